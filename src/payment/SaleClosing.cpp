#include "payment/SaleClosing.h"

#include <cmath>

#include <QFileInfo>

#include "common/TextHelpers.h"
#include "platform/Services.h"
#include "tables/TableService.h"

namespace pel::payment {

namespace {

using sql::Params;
using sql::Snapshot;

using step::failure;
using step::load;
using step::run;

QVariant money(Currency c) { return QVariant::fromValue(c); }

// The card part of a payment: the fee of its card, and the whole net and fee the card row and
// the card total both keep. BadFee for a fee no card may carry.
PayRefusal settleCard(PaymentRows& r, Currency amount, double feePercent) {
    if (!FeeInRange(feePercent)) return PayRefusal::BadFee;
    const Currency fee = CardFee(amount, feePercent);
    const CardTotalAmounts whole = CardTotalOf(amount - fee, fee);
    r.cardRow = true;
    r.cardNet = whole.netMoney();
    r.fee = whole.feeMoney();
    return PayRefusal::None;
}

// The payment rows of one stamp and table.
std::optional<DbFailure> writePaymentRows(sql::Database& db, const QString& stamp, int tableNo, const Tender& t,
                                          const PaymentRows& rows) {
    const QString deposit =
        QStringLiteral("INSERT INTO Deposit (DealDate, Gubun, Kum, DC, TableNo) VALUES (?, ?, ?, ?, ?)");
    if (rows.cardRow) {
        if (auto f = run(db, deposit, {stamp, 1, money(rows.cardNet), money(rows.fee), tableNo})) return f;
    }
    if (rows.cashRow) {
        if (auto f = run(db, deposit, {stamp, 0, money(rows.cashKept), money(rows.cashDc), tableNo})) return f;
    }
    if (rows.cardRow) {
        const QString q =
            QStringLiteral("INSERT INTO CardTotal (Code, TradeKum, VatKum, DealDate) VALUES (?, ?, ?, ?)");
        const CardTotalAmounts total = CardTotalOf(rows.cardNet, rows.fee);
        if (auto f = run(db, q, {static_cast<qlonglong>(t.cardCode), static_cast<qlonglong>(total.net),
                                 static_cast<qlonglong>(total.fee), stamp}))
            return f;
    }
    return std::nullopt;
}

// The credit database attached to the main connection for as long as this lives, so the credit
// book's tables are reached without a schema name inside the sale's transaction. The file must
// exist: the connection never creates a database.
class CreditAttachment {
public:
    CreditAttachment(sql::Database& db, const QString& file) : m_db(db) {
        const QFileInfo fi(file);
        if (file.isEmpty() || !fi.isFile() || fi.size() == 0) {
            m_db.setError({SQLITE_CANTOPEN, SQLITE_CANTOPEN, QStringLiteral("외상 자료파일을 열 수 없습니다."),
                           QStringLiteral("unable to open database: %1").arg(file)});
            m_failure = failure(m_db, QStringLiteral("ATTACH DATABASE"));
            return;
        }
        const QString q = QStringLiteral("ATTACH DATABASE ? AS credit");
        if (!m_db.exec(q, {file})) {
            m_failure = failure(m_db, q);
            return;
        }
        m_attached = true;
        // The credit file may lie on a network share like the main one.
        if (!m_db.exec(QStringLiteral("PRAGMA credit.synchronous = FULL"))) m_failure = failure(m_db, q);
    }
    ~CreditAttachment() {
        if (m_attached) m_db.exec(QStringLiteral("DETACH DATABASE credit"));
    }
    CreditAttachment(const CreditAttachment&) = delete;
    CreditAttachment& operator=(const CreditAttachment&) = delete;
    const std::optional<DbFailure>& failed() const { return m_failure; }

private:
    sql::Database& m_db;
    bool m_attached = false;
    std::optional<DbFailure> m_failure;
};

}  // namespace

QString PayRefusalText(PayRefusal r) {
    switch (r) {
    case PayRefusal::None: return {};
    case PayRefusal::NoAmount: return QStringLiteral("금액이 입력되지 않았습니다.");
    case PayRefusal::NegativeAmount: return QStringLiteral("금액은 0보다 작을 수 없습니다.");
    case PayRefusal::Underpaid:
        return QStringLiteral("받은금액이 판매금액보다 적습니다.\r\n모자라는 금액은 D/C나 외상으로 처리하여 주십시오.");
    case PayRefusal::DiscountTooLarge: return QStringLiteral("D/C 금액이 판매금액보다 많습니다.");
    case PayRefusal::CardTooLarge: return QStringLiteral("카드수금액이 판매금액보다 많습니다.");
    case PayRefusal::NoCard: return QStringLiteral("결제할 카드를 선택하여 주십시오.");
    case PayRefusal::CreditTooLarge: return QStringLiteral("외상금액이 판매금액보다 많습니다.");
    case PayRefusal::NoCreditBook: return QStringLiteral("외상장부를 사용할 수 없습니다.");
    case PayRefusal::NoLines:
        return QStringLiteral("계산할 주문내역이 없습니다.\r\n다른 곳에서 이미 계산되었을 수 있습니다.");
    case PayRefusal::DueChanged:
    case PayRefusal::PartyChanged:
        return QStringLiteral("다른 곳에서 주문내역이 변경되었습니다.\r\n판매금액을 확인하신 후 다시 계산하여 주십시오.");
    case PayRefusal::ChangePastRange:
        return QStringLiteral("거스름돈이 ") + MoneyRangeText() +
               QStringLiteral("를 벗어납니다.\r\n받은금액을 확인하여 주십시오.");
    case PayRefusal::CardAmountTooLarge:
        return QStringLiteral("카드수금액은 2,147,483,647원을 넘을 수 없습니다.");
    case PayRefusal::PaymentGone: return QStringLiteral("수정할 수금 자료가 다른 곳에서 변경되었습니다.");
    case PayRefusal::BadFee:
        return QStringLiteral("선택한 카드의 수수료(%)가 올바르지 않습니다.\r\n"
                              "카드 수수료 설정에서 0에서 100 사이로 입력하여 주십시오.");
    }
    return {};
}

std::optional<Currency> TenderOver(Currency net, Currency received, Currency second) {
    return Currency::sum({received, second, -net});
}

PaymentRows SettlePayment(Currency due, Currency credit, const Tender& t) {
    PaymentRows r;
    const Currency zero;
    auto refuse = [&r](PayRefusal why) {
        r.refusal = why;
        return r;
    };
    if (t.received < zero || credit < zero) return refuse(PayRefusal::NegativeAmount);
    // Exact: none only for a credit above a due far below 0, which is refused below either way.
    const std::optional<Currency> owed = Currency::sum({due, -credit});
    // The card screen shows a negative cash part for a card amount above due: say what is wrong.
    if (t.kind == PayKind::Card && (!owed || t.received > *owed)) return refuse(PayRefusal::CardTooLarge);
    if (t.second < zero) return refuse(PayRefusal::NegativeAmount);
    // A sale of free lines only owes nothing: it closes with nothing typed.
    if (t.received == zero && t.second == zero && credit == zero && due != zero) return refuse(PayRefusal::NoAmount);
    if (credit > due || !owed) return refuse(PayRefusal::CreditTooLarge);
    const Currency net = *owed;  // from 0 to due
    if (t.kind == PayKind::Cash && t.second > net) return refuse(PayRefusal::DiscountTooLarge);
    // Two amounts of the range together may pass it (and 64 bits): reckoned exactly. With the D/C
    // or the card amount at most the due, the change stays within the range.
    const std::optional<Currency> over = TenderOver(net, t.received, t.second);
    if (!over) return refuse(PayRefusal::ChangePastRange);
    if (*over < zero) return refuse(PayRefusal::Underpaid);
    r.change = *over;
    if (t.kind == PayKind::Cash || t.received == zero) {
        r.cashRow = true;
        if (t.kind == PayKind::Cash) {
            r.cashKept = t.received - r.change;
            r.cashDc = t.second;
        } else {
            r.cashKept = t.second - r.change;  // card mode without a card amount: only the cash part
        }
        return r;
    }
    if (t.cardCode == 0) return refuse(PayRefusal::NoCard);
    if (t.received > kCardAmountLimit) return refuse(PayRefusal::CardAmountTooLarge);
    if (const PayRefusal why = settleCard(r, t.received, t.feePercent); why != PayRefusal::None) return refuse(why);
    r.cashKept = t.second - r.change;  // the change comes out of the cash part
    r.cashRow = r.cashKept != zero;
    return r;
}

PaymentRows SettleCorrection(const Tender& t) {
    PaymentRows r;
    const Currency zero;
    if (t.received < zero || t.second < zero) {
        r.refusal = PayRefusal::NegativeAmount;
        return r;
    }
    if (t.received == zero && t.second == zero) {
        r.refusal = PayRefusal::NoAmount;
        return r;
    }
    if (t.kind == PayKind::Cash) {
        r.cashRow = true;
        r.cashKept = t.received;
        r.cashDc = t.second;
        return r;
    }
    if (t.received != zero) {
        if (t.cardCode == 0) {
            r.refusal = PayRefusal::NoCard;
            return r;
        }
        if (t.received > kCardAmountLimit) {
            r.refusal = PayRefusal::CardAmountTooLarge;
            return r;
        }
        if (const PayRefusal why = settleCard(r, t.received, t.feePercent); why != PayRefusal::None) {
            r.refusal = why;
            return r;
        }
    }
    r.cashKept = t.second;
    r.cashRow = t.second != zero;
    return r;
}

QString PaymentStamp(const QDateTime& at) { return at.toString(QStringLiteral("yyyy-MM-dd-HH-mm-ss")); }

Outcome<std::vector<ReceiptLine>> ReadReceiptLines(sql::Database& db, int tableNo) {
    Snapshot rs;
    const QString q = QStringLiteral(
        "SELECT s.PCode, p.PName, SUM(s.Quant), SUM(s.Kum) FROM Sale s LEFT JOIN Product p ON p.Code = s.PCode"
        " WHERE s.Code = ? AND s.Kum <> 0 GROUP BY s.PCode, p.PName ORDER BY p.PName, s.PCode");
    if (auto f = load(db, rs, q, {tableNo})) return *f;
    std::vector<ReceiptLine> out;
    for (const auto& r : rs.rows())
        out.push_back({static_cast<long>(sql::toText(r[0]).toLong()), sql::toText(r[1]), sql::toDouble(r[2]),
                       sql::toCurrency(r[3])});
    return out;
}

Outcome<Currency> ReadDue(sql::Database& db, int tableNo) {
    const auto open = tables::ReadOpenLines(db, tableNo);
    if (!open) return open.failure();
    return open->total;
}

Outcome<QString> CreditDetail(sql::Database& db, int tableNo, const QTime& at) {
    const auto lines = tables::ReadGroupedLines(db, tableNo);
    if (!lines) return lines.failure();
    QString text = QStringLiteral("[%1]").arg(tableNo, 2, 10, QLatin1Char('0')) + at.toString(QStringLiteral("HH:mm"));
    for (const auto& g : lines->lines) {
        if (g.kum > Currency()) text += QStringLiteral(", ") + g.name + QStringLiteral("x") + QString::number(g.quant);
    }
    return text;
}

Outcome<ClosedSale> CloseSale(sql::Database& db, const SaleToClose& sale) {
    ClosedSale out;
    const int table = sale.tableNo;
    Currency credit;
    for (const auto& c : sale.credits) credit += c.amount;
    if (!sale.credits.empty() && !creditBooker()) {
        out.refusal = PayRefusal::NoCreditBook;
        return out;
    }

    std::vector<ReceiptLine> receipt;
    {
        std::optional<CreditAttachment> attached;
        if (!sale.credits.empty()) {
            attached.emplace(db, sale.creditFile);
            if (attached->failed()) return *attached->failed();
        }
        sql::Transaction tr(db);
        if (!tr.active()) return failure(db, QStringLiteral("BEGIN IMMEDIATE"));

        // The due alone may be the same for another party seated since (paid or cleared at
        // another station), or for other lines of this one: the sale closes only the party the
        // board showed, and pays just the lines it listed.
        // In this transaction; only a refusal reads again, to tell a party gone from lines changed.
        const auto asListed = tables::PartyStandsAsListed(db, table, sale.shownParty);
        if (!asListed.ok()) return asListed.failure();
        if (!asListed.value()) {
            const auto stands = tables::PartyStands(db, table, sale.shownParty);
            if (!stands.ok()) return stands.failure();
            out.refusal = stands.value() ? PayRefusal::DueChanged : PayRefusal::PartyChanged;
            return out;
        }
        const auto open = tables::ReadOpenLines(db, table);
        if (!open) return open.failure();
        if (open->count == 0) {
            out.refusal = PayRefusal::NoLines;
            return out;
        }
        const Currency stored = open->total;
        if (stored != sale.shownDue) {
            out.refusal = PayRefusal::DueChanged;
            return out;
        }
        out.rows = SettlePayment(stored, credit, sale.tender);
        if (out.rows.refusal != PayRefusal::None) {
            out.refusal = out.rows.refusal;
            return out;
        }

        const QDateTime at = clock().now();
        out.stamp = PaymentStamp(at);
        // One history row per product and kind: free lines never count as sold.
        const QString history = QStringLiteral(
            "INSERT INTO SaleView (PCode, DealDate, Quant, Gubun, TableNo)"
            " SELECT PCode, ?, CAST(SUM(ifnull(Quant, 0)) AS REAL), CASE WHEN ifnull(Kum, 0) = 0 THEN 1 ELSE 0 END, ?"
            " FROM Sale WHERE Code = ? GROUP BY PCode, CASE WHEN ifnull(Kum, 0) = 0 THEN 1 ELSE 0 END"
            " ORDER BY PCode, 4");
        if (auto f = run(db, history, {out.stamp, table, table})) return *f;

        auto released = tables::ReleaseJoinedTables(db, table);
        if (!released) return released.failure();
        out.releasedChildren = std::move(*released);

        if (sale.printReceipt) {
            auto lines = ReadReceiptLines(db, table);
            if (!lines) return lines.failure();
            receipt = std::move(*lines);
        }

        if (auto ended = tables::EndTableSale(db, table); !ended) return ended.failure();
        if (auto f = writePaymentRows(db, out.stamp, table, sale.tender, out.rows)) return *f;
        for (const auto& c : sale.credits) {
            const VoidOutcome booked = creditBooker()(db, c, at);
            if (!booked) return booked.failure();
        }
        if (!tr.commit()) return failure(db, QStringLiteral("COMMIT"));
    }

    // The sale is closed: what follows may fail, but never reopens it.
    if (sale.printReceipt) {
        if (const ReceiptPrinter& print = receiptPrinter())
            out.receiptMessage = print(db, ReceiptJob{table, clock().now(), std::move(receipt)});
        else
            out.receiptMessage = QStringLiteral("영수증 프린터가 준비되지 않아 영수증을 출력하지 못했습니다.");
    }
    if (sale.openDrawer) {
        if (const DrawerOpener& open = drawerOpener())
            out.drawerMessage = open();
        else
            out.drawerMessage = QStringLiteral("금전함이 준비되지 않아 금전함을 열지 못했습니다.");
    }
    return out;
}

// ------------------------------------------------------------------ correcting a payment

Outcome<StoredPayment> ReadStoredPayment(sql::Database& db, const QString& stamp, int tableNo) {
    StoredPayment p;
    Snapshot rs;
    if (auto f = load(db, rs,
                      QStringLiteral("SELECT Gubun, Kum, DC FROM Deposit WHERE DealDate = ? AND TableNo = ?"
                                     " ORDER BY Gubun, rowid"),
                      {stamp, tableNo}))
        return *f;
    CardTotalAmounts cardTotal, earlierCardTotal;
    for (const auto& r : rs.rows()) {
        p.found = true;
        ++p.rows;
        const Currency kum = sql::toCurrency(r[1]), dc = sql::toCurrency(r[2]);
        // Read exactly: past the range toCurrency gives the range's end, which no box takes and
        // nothing reckons with.
        const bool card = sql::toInt64(r[0]) != 0;
        if (!sql::toFigure(r[1]).value() || !sql::toFigure(r[2]).value() || (card && !Currency::sum({kum, dc})))
            p.pastRange = true;
        // The amounts as stored, so a correction saved unchanged stores them unchanged.
        if (!card) {
            p.cashKum = kum;
            p.cashDc = dc;
        } else {
            p.byCard = true;
            p.cardKum = kum;
            p.cardDc = dc;
            if (p.pastRange) continue;
            // The card amount is net + fee of the payment (1,125 for 1111.5 / 13.5, never 1,126);
            // the card total is looked up by the whole figures it holds of them.
            cardTotal = CardTotalOf(kum, dc);
            // Payments stored before the net was the amount less the rounded fee: each half rounded alone.
            earlierCardTotal = EarlierCardTotalOf(kum, dc);
        }
    }
    if (!p.byCard || p.pastRange) return p;
    Snapshot card;
    const QString q = QStringLiteral(
        "SELECT t.Code, t.TradeKum, t.VatKum, c.NAME, c.VAT FROM CardTotal t LEFT JOIN Card c ON c.CODE = t.Code"
        " WHERE t.DealDate = ? AND t.TradeKum = ? AND t.VatKum = ? ORDER BY t.rowid LIMIT 1");
    for (const CardTotalAmounts& key : {cardTotal, earlierCardTotal}) {
        if (auto f = load(db, card, q, {stamp, static_cast<qlonglong>(key.net), static_cast<qlonglong>(key.fee)})) return *f;
        // Found, or the earlier rounding gives the same key (as it does for most amounts): no second look.
        if (card.RecordCount() > 0 || earlierCardTotal == cardTotal) break;
    }
    if (card.RecordCount() == 0) return p;
    const auto& r = card.row(0);
    p.cardTotal = CardTotalKey{static_cast<long>(sql::toInt64(r[0])), sql::toInt64(r[1]), sql::toInt64(r[2])};
    p.cardName = sql::toText(r[3]);
    p.feePercent = sql::toDouble(r[4]);
    return p;
}

Outcome<PaymentRows> CorrectPayment(sql::Database& db, const PaymentCorrection& c, const StoredPayment* shown) {
    PaymentRows rows = SettleCorrection(c.tender);
    if (rows.refusal != PayRefusal::None) return rows;
    sql::Transaction tr(db);
    if (!tr.active()) return failure(db, QStringLiteral("BEGIN IMMEDIATE"));
    if (shown) {
        // Corrected at another station meanwhile, its figures (or its kind, and with it the card
        // total row to replace) are not what this screen would replace.
        const auto now = ReadStoredPayment(db, c.stamp, c.tableNo);  // in this transaction
        if (!now) return now.failure();
        const StoredPayment& was = *shown;
        if (!now->found || now->rows != was.rows || now->byCard != was.byCard || now->cashKum != was.cashKum ||
            now->cashDc != was.cashDc || now->cardKum != was.cardKum || now->cardDc != was.cardDc ||
            now->cardTotal != was.cardTotal) {
            rows.refusal = PayRefusal::PaymentGone;
            return rows;
        }
    }
    if (auto f = run(db, QStringLiteral("DELETE FROM Deposit WHERE DealDate = ? AND TableNo = ?"), {c.stamp, c.tableNo}))
        return *f;
    if (db.changes() == 0) {
        rows.refusal = PayRefusal::PaymentGone;
        return rows;
    }
    if (c.oldCard) {
        // Exactly the row that was found: another payment of the same second and card keeps its own.
        const QString q = QStringLiteral(
            "DELETE FROM CardTotal WHERE rowid = (SELECT rowid FROM CardTotal WHERE DealDate = ? AND Code = ?"
            " AND TradeKum = ? AND VatKum = ? ORDER BY rowid LIMIT 1)");
        if (auto f = run(db, q,
                         {c.stamp, static_cast<qlonglong>(c.oldCard->code), c.oldCard->tradeKum, c.oldCard->vatKum}))
            return *f;
        if (db.changes() == 0) {
            rows.refusal = PayRefusal::PaymentGone;
            return rows;
        }
    }
    if (auto f = writePaymentRows(db, c.stamp, c.tableNo, c.tender, rows)) return *f;
    if (!tr.commit()) return failure(db, QStringLiteral("COMMIT"));
    return rows;
}

}  // namespace pel::payment

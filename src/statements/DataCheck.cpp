#include "statements/DataCheck.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <QHash>

#include "db/Dao.h"
#include "db/ReportDb.h"
#include "products/PeriodStock.h"
#include "products/ProductStock.h"
#include "purchase/PurchaseBook.h"
#include "suppliers/SupplierRecord.h"

namespace pel::statements {

namespace {

const QString kTable = QStringLiteral("고객별미수금");
const QString kArrow = QStringLiteral(" ▷ ");
const QString kFixed = QStringLiteral(" 수정");
const QString kKept = QStringLiteral(" 유지");

QString tail(const char* procedure) {
    return QStringLiteral(") in procedure ") + QString::fromLatin1(procedure) + QStringLiteral(" of Form FrmVerify");
}


QString moneyText(const std::optional<CurrencyTotal>& v) { return v ? v->toPlainString() : QString(); }

// A line's figure as the report names it: as read, or as stored where that lies past the money
// range (read as the range's end, it would name another figure).
QString figureText(Currency read, const QVariant& stored) {
    return CurrencyTotal(read).value() ? read.toPlainString() : sql::toFigure(stored).toPlainString();
}

// A stored figure exactly as its column holds it, also past the money range; none when empty.
std::optional<CurrencyTotal> storedFigure(const QVariant& v) {
    return v.isNull() ? std::nullopt : std::optional(sql::toFigure(v));
}

// The rows a check compares, kept in the shared work table: code, name, recomputed (이월) and
// stored (판매금액).
VoidOutcome writeCheckRows(sql::Database& report, const std::vector<std::array<QVariant, 4>>& rows, const char* proc) {
    sql::Transaction tr(report);
    if (!tr.active()) return procedureFailure(report, tail(proc));
    if (const VoidOutcome cleared = ClearCheckTable(report); !cleared) return cleared.failure();
    sql::Statement ins(report, QStringLiteral("INSERT INTO \"고객별미수금\" (\"고객코드\", \"고객명\", \"이월\", \"판매금액\")"
                                              " VALUES (?,?,?,?)"));
    if (!ins.prepared()) return procedureFailure(report, tail(proc));
    for (const auto& r : rows) {
        ins.reset();
        ins.bindAll({r[0], r[1], r[2], r[3]});
        if (ins.step() != SQLITE_DONE) return procedureFailure(report, tail(proc));
    }
    if (!tr.commit()) return procedureFailure(report, tail(proc));
    return {};
}

}  // namespace

QString GeneralNumber(double v) { return QString::number(v, 'g', 15); }

VoidOutcome ClearCheckTable(sql::Database& report) { return RPTClearTblDao(report, kTable); }

long long CountCheckSteps(sql::Database& basic, sql::Database& credit) {
    auto count = [](sql::Database& db, const QString& q) -> long long {
        if (!db.isOpen()) return 0;
        const auto v = db.scalar(q);
        return v ? v->toLongLong() : 0;
    };
    return 3 * count(basic, QStringLiteral("SELECT COUNT(*) FROM Trader")) +
           3 * count(credit, QStringLiteral("SELECT COUNT(*) FROM Client")) +
           count(basic, QStringLiteral("SELECT COUNT(*) FROM Buy")) +
           5 * count(basic, QStringLiteral("SELECT COUNT(*) FROM Product WHERE NonStock = 0"));
}

VoidOutcome CheckPurchaseTotals(sql::Database& basic, Findings& found, const CheckProgress& step) {
    const QString q = QStringLiteral(
        "SELECT Buy.CODE, BuyDate, Trader.C_Name, Product.PName, Quantity, Price, DC, Total FROM Buy"
        " LEFT JOIN Trader ON Buy.TCode = Trader.CODE LEFT JOIN Product ON Buy.PCode = Product.Code"
        " ORDER BY BuyDate, Buy.CODE");
    sql::Transaction tr(basic);
    if (!tr.active()) return procedureFailure(basic, tail("Check_Total_Buy"));
    const auto rs = OpenSnapshot(basic, q);
    if (!rs) return rs.failure();
    Findings made;
    for (const auto& r : rs->rows()) {
        const std::optional<CurrencyTotal> stored = storedFigure(r[7]);
        const double qty = sql::toDouble(r[4]);
        const Currency price = purchase::PriceOf(r[5]);
        const Currency dc = sql::toCurrency(r[6]);
        // An empty quantity, price or discount is no figure to reckon from: the line keeps what it
        // holds, and the report names the empty field instead of showing it as 0.
        const bool emptyField = r[4].isNull() || r[5].isNull() || r[6].isNull();
        const std::optional<Currency> reckoned =
            emptyField ? std::nullopt : purchase::LineTotal(qty, price, dc);
        // The line as the report names it: date, supplier, product and the figures it was reckoned from.
        const auto described = [&] {
            return sql::toText(r[1]) + QLatin1Char(' ') + sql::toText(r[2]) + QLatin1Char(' ') + sql::toText(r[3]) +
                   QLatin1Char(' ') + (r[4].isNull() ? QStringLiteral("(수량 없음)") : GeneralNumber(qty)) +
                   QLatin1Char('x') + (r[5].isNull() ? QStringLiteral("(단가 없음)") : figureText(price, r[5])) +
                   (r[6].isNull() ? QStringLiteral("(할인금액 없음)") : QStringLiteral("(할인금액:") + figureText(dc, r[6]) + QLatin1Char(')')) +
                   QStringLiteral("   ");
        };
        if (!reckoned) {
            made.lines << QStringLiteral("[매입 합계금액 확인 필요] : ") + described() + moneyText(stored) + kKept;
            ++made.kept;
            if (step) step();
            continue;
        }
        const Currency total = *reckoned;
        if (!stored || *stored != CurrencyTotal(total)) {
            if (!purchase::RepairPurchaseTotal(basic, static_cast<int>(sql::toInt64(r[0])), total))
                return procedureFailure(basic, tail("Check_Total_Buy"));
            made.lines << QStringLiteral("[매입 합계금액 오류 수정] : ") + described() + moneyText(stored) + kArrow +
                              total.toPlainString() + kFixed;
        }
        if (step) step();
    }
    if (!tr.commit()) return procedureFailure(basic, tail("Check_Total_Buy"));
    found.lines << made.lines;
    found.kept += made.kept;
    return {};
}

VoidOutcome CheckBalances(sql::Database& book, sql::Database& report, Side side, Findings& found,
                          const CheckProgress& step) {
    const SideTables& t = tablesOf(side);
    struct Client {
        QString code, name;
        CurrencyTotal recomputed;
        std::optional<CurrencyTotal> stored;
    };
    std::vector<Client> clients;
    QHash<QByteArray, size_t> byCode;
    sql::Transaction tr(book);
    if (!tr.active()) return procedureFailure(book, tail("Check_Client"));
    {
        const auto rs = OpenSnapshot(
            book, QStringLiteral("SELECT CODE, %1, BaseBalance, NowBalance FROM %2 ORDER BY CODE").arg(t.nameField, t.clients));
        if (!rs) return rs.failure();
        for (const auto& r : rs->rows()) {
            byCode.insert(sql::toText(r[0]).toUtf8(), clients.size());
            clients.push_back({sql::toText(r[0]), sql::toText(r[1]), sql::toFigure(r[2]), storedFigure(r[3])});
            if (step) step();
        }
    }
    // Each movement row read as its column holds it and added here, exactly: the engine's sums
    // went through REAL (not exact near the top of the range) or fail past 64 bits.
    const struct {
        QString q;
        bool credit;
    } passes[] = {{QStringLiteral("SELECT TCODE, TOTAL, NULL FROM %1").arg(t.debits), false},
                  {QStringLiteral("SELECT TCODE, AMOUNT, DC FROM %1").arg(t.credits), true}};
    for (const auto& p : passes) {
        sql::Statement st(book, p.q);
        if (!st.prepared()) return procedureFailure(book, tail("Check_Client"), p.q);
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) {
            const auto it = byCode.constFind(st.textBytes(0).toByteArray());
            if (it == byCode.cend()) continue;
            CurrencyTotal& sum = clients[*it].recomputed;
            if (p.credit) {
                sum -= st.figure(1);
                sum -= st.figure(2);
            } else {
                sum += st.figure(1);
            }
        }
        if (rc != SQLITE_DONE) return procedureFailure(book, tail("Check_Client"), p.q);
        if (step)
            for (size_t i = 0; i < clients.size(); ++i) step();
    }
    std::vector<std::array<QVariant, 4>> rows;
    rows.reserve(clients.size());
    for (const Client& c : clients)
        rows.push_back({c.code, c.name, FigureValue(c.recomputed), c.stored ? FigureValue(*c.stored) : QVariant()});
    if (const VoidOutcome written = writeCheckRows(report, rows, "Check_Client"); !written) return written.failure();

    Findings made;
    // Suppliers through their record; the credit book lies below this folder, so its one
    // statement stays here.
    const auto repair = [&](const Client& c, Currency balance) -> bool {
        if (side == Side::Supplier) return suppliers::Supplier::RepairBalance(book, c.code, balance).ok();
        return book.exec(QStringLiteral("UPDATE %1 SET NowBalance = ? WHERE CODE = ?").arg(t.clients),
                         {QVariant::fromValue(balance), c.code});
    };
    for (const Client& c : clients) {
        const std::optional<Currency> balance = c.recomputed.value();
        if (!balance) {
            // The rows add up past the money range: no balance column holds that, so the stored
            // one stays and is reported as kept.
            made.lines << QStringLiteral("[잔액계산 확인 필요] : ") + c.name + QStringLiteral(" (금액 범위를 벗어남) ") +
                              moneyText(c.stored) + kKept;
            ++made.kept;
            continue;
        }
        // Compared with what the column gives back once the balance is written: a write that
        // would leave the stored figure as it is repairs nothing.
        const Currency kept = balance->keptAs();
        if (c.stored && *c.stored == CurrencyTotal(kept)) continue;
        if (!repair(c, *balance)) return procedureFailure(book, tail("Check_Client"));
        made.lines << QStringLiteral("[잔액계산 오류 수정] : ") + c.name + QLatin1Char(' ') + moneyText(c.stored) + kArrow +
                          kept.toPlainString() + kFixed;
    }
    if (!tr.commit()) return procedureFailure(book, tail("Check_Client"));
    found.lines << made.lines;
    found.kept += made.kept;
    return {};
}

VoidOutcome CheckStock(sql::Database& basic, sql::Database& report, Findings& found, const CheckProgress& step) {
    struct Product {
        QString code, name;
        std::optional<double> stored;
        Decimal4 closing;  // from the movements, once they are summed
    };
    std::vector<Product> products;
    std::unordered_map<std::string, StockMoves> stock;
    sql::Transaction tr(basic);
    if (!tr.active()) return procedureFailure(basic, tail("Check_Stock"));
    {
        const auto rs = OpenSnapshot(basic, QStringLiteral("SELECT Code, PName, PNorm, BaseStock, NowStock FROM Product"
                                                           " WHERE NonStock = 0 ORDER BY Code"));
        if (!rs) return rs.failure();
        for (const auto& r : rs->rows()) {
            const QString norm = sql::toText(r[2]);
            const QString name = norm.isEmpty() ? sql::toText(r[1]) : sql::toText(r[1]) + QLatin1Char('(') + norm + QLatin1Char(')');
            products.push_back({sql::toText(r[0]), name, r[4].isNull() ? std::nullopt : std::optional(sql::toDouble(r[4])), {}});
            stock.emplace(products.back().code.toStdString(), StockMoves{StockQuantity(sql::toDouble(r[3])), {}, {}, {}});
            if (step) step();
        }
    }
    // Each movement table read once in stored order and summed per product here: a grouped query
    // over the sales history would sort millions of rows. No period: every row counts into its sum.
    std::unordered_set<std::string> emptyQuantity;
    for (const StockMovement& m : StockMovements()) {
        if (const VoidOutcome summed = products::SumStockMovement(basic, m, std::nullopt, stock, &emptyQuantity); !summed)
            return summed.failure();
        if (step)
            for (size_t i = 0; i < products.size(); ++i) step();
    }
    std::vector<std::array<QVariant, 4>> rows;
    rows.reserve(products.size());
    for (Product& p : products) {
        p.closing = stock.at(p.code.toStdString()).closing();
        rows.push_back({p.code, p.name, p.closing.toDouble(), p.stored ? QVariant(*p.stored) : QVariant()});
    }
    if (const VoidOutcome written = writeCheckRows(report, rows, "Check_Stock"); !written) return written.failure();

    Findings made;
    for (const Product& p : products) {
        if (p.stored && StockQuantity(*p.stored) == p.closing) continue;
        if (emptyQuantity.count(p.code.toStdString())) {
            // A row with no quantity is no figure to reckon from: the stock stays as it is.
            made.lines << QStringLiteral("[재고계산 확인 필요] : ") + p.name + QStringLiteral(" (수량 없는 자료 있음) ") +
                              (p.stored ? GeneralNumber(*p.stored) : QString()) + kKept;
            ++made.kept;
            continue;
        }
        if (!RepairStoredStock(basic, p.code, p.closing)) return procedureFailure(basic, tail("Check_Stock"));
        made.lines << QStringLiteral("[재고계산 오류 수정] : ") + p.name + QLatin1Char(' ') +
                    (p.stored ? GeneralNumber(*p.stored) : QString()) + kArrow + GeneralNumber(p.closing.toDouble()) + kFixed;
    }
    if (!tr.commit()) return procedureFailure(basic, tail("Check_Stock"));
    found.lines << made.lines;
    found.kept += made.kept;
    return {};
}

CheckRun RunDataCheck(sql::Database& basic, sql::Database& credit, sql::Database& report, const CheckProgress& step) {
    CheckRun run;
    const std::function<VoidOutcome()> checks[] = {
        [&] { return CheckPurchaseTotals(basic, run, step); },
        [&] { return CheckBalances(basic, report, Side::Supplier, run, step); },
        [&] { return CheckBalances(credit, report, Side::Customer, run, step); },
        [&] { return CheckStock(basic, report, run, step); },
    };
    for (const auto& check : checks)
        if (const VoidOutcome done = check(); !done) run.failures.push_back(done.failure());
    return run;
}

}  // namespace pel::statements

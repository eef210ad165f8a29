#include "printing/CounterPrinting.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include <QPrinter>

#include "platform/Services.h"
#include "platform/SettingsStore.h"
#include "printing/CounterDocuments.h"
#include "printing/PageCanvas.h"
#include "printing/PrintData.h"
#include "printing/PrintRoute.h"
#include "tables/TableService.h"

namespace pel::printing {

namespace {

// One printing purpose, its route checked before anything prints.
struct Stop {
    Purpose purpose;
    bool direct = false;
    std::optional<SerialTarget> serial;
    PageRoute page;
};

// The route of a purpose, or the sentence why there is none.
std::optional<Stop> routeOf(Purpose p, QString* problem) {
    Stop s{p, isDirect(p), {}, {}};
    if (s.direct) {
        SerialRoute r = serialRouteFor(p);
        if (!r.target) {
            *problem = r.problem;
            return std::nullopt;
        }
        s.serial = r.target;
    } else {
        s.page = pageRouteFor(driveValue(p));
        if (!s.page.problem.isEmpty()) {
            *problem = s.page.problem;
            return std::nullopt;
        }
    }
    return s;
}

// One page document: "" when it printed, that is when the printer or its print server took it.
QString printPage(const PageRoute& route, const std::function<void(PageCanvas&)>& layout) {
    std::unique_ptr<PrintJob> job = makePageJob(route);
    PrinterCanvas canvas(job->printer(), job->name());
    layout(canvas);
    const QString why = canvas.endDoc();
    return why.isEmpty() ? job->send() : why;
}

QString notSent(const QString& what, Purpose p, const QString& why) {
    return keysOf(p).label + QStringLiteral(" 프린터로 ") + what + QStringLiteral(" 보내지 못했습니다.\r\n") + why;
}

// The board's party is gone from the table: the result that says so.
PrintResult partyChanged() {
    PrintResult out;
    out.changedElsewhere = true;
    out.message = tables::RefusalText(tables::Refusal::LineGone);
    return out;
}

// A fresh ticket: the table's unprinted lines and its stored guest count, in one read that also
// checks the board's party. The read ends before anything prints, so no other station waits on
// a printer.
struct TicketRead {
    std::vector<UnprintedLine> lines;
    long long guests = 0;
};
Outcome<std::optional<TicketRead>> readTicket(sql::Database& db, int tableNo,
                                              const std::optional<tables::PartyShown>& party) {
    sql::ReadTransaction reading(db);
    if (!reading.active()) return DbFailure::fromDatabase(db, QStringLiteral("BEGIN"));
    if (party) {
        const auto stands = tables::PartyStands(db, tableNo, *party);
        if (!stands.ok()) return stands.failure();
        if (!stands.value()) return std::optional<TicketRead>();
    }
    auto lines = ReadUnprintedLines(db, tableNo);
    if (!lines) return lines.failure();
    const auto facts = tables::ReadBoardFacts(db, tableNo);
    if (!facts) return facts.failure();
    return std::optional<TicketRead>(TicketRead{std::move(*lines), facts->guests});
}

// What a fresh press prints: the table's unprinted lines with the guest count, for every printer
// of the request. Empty when the table no longer holds the board's party.
Outcome<std::optional<Reprint>> readOrderTicket(sql::Database& db, const TicketRequest& req) {
    const auto read = readTicket(db, req.tableNo, req.party);
    if (!read) return read.failure();
    if (!*read) return std::optional<Reprint>();
    Reprint batch;
    batch.to = {Purpose::Counter, Purpose::Kitchen1, Purpose::Kitchen2};
    batch.ticket.tableNo = req.tableNo;
    batch.ticket.guests = QString::number((*read)->guests);
    batch.ticket.staff = req.staff;
    batch.ticket.at = clock().now();
    for (const UnprintedLine& l : (*read)->lines) {
        batch.ticket.lines.push_back(l.line);
        batch.lines.push_back(l.stored);
    }
    return std::optional<Reprint>(std::move(batch));
}

std::function<void()>& ticketsSent() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

void SetTicketsSentHook(std::function<void()> hook) { ticketsSent() = std::move(hook); }

int TicketCopies() {
    const QString v = SettingsStore::get(kAppSettings, QStringLiteral("Registration"), QStringLiteral("출력장수")).trimmed();
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d)) return 1;
    return static_cast<int>(std::nearbyint(std::clamp(d, -1000.0, 1000.0)));
}

PrintResult PrintOrderTickets(sql::Database& db, const TicketRequest& req) {
    PrintResult out;
    Reprint batch;
    if (req.reprint) {
        batch = *req.reprint;
    } else {
        auto read = readOrderTicket(db, req);
        if (!read) {
            out.failure = read.failure();
            return out;
        }
        if (!*read) return partyChanged();
        batch = std::move(**read);
    }
    const int copies = TicketCopies();
    if (copies < 1) {
        out.message = QStringLiteral("출력장수가 ") + QString::number(copies) +
                      QStringLiteral("(으)로 설정되어 있어 주문서를 출력하지 않았습니다.\r\n시작 설정에서 출력장수를 1 이상으로 입력하십시오.");
        return out;
    }

    std::vector<Purpose> wanted;
    auto asked = [&batch](Purpose p) { return std::find(batch.to.begin(), batch.to.end(), p) != batch.to.end(); };
    if (req.target != TicketTarget::Kitchen && asked(Purpose::Counter)) wanted.push_back(Purpose::Counter);
    if (req.target != TicketTarget::Counter) {
        bool anyKitchen = false;
        for (Purpose k : {Purpose::Kitchen1, Purpose::Kitchen2}) {
            if (driveValue(k).isEmpty()) continue;  // that kitchen has no printer
            anyKitchen = true;
            if (asked(k)) wanted.push_back(k);
        }
        if (!anyKitchen) {
            out.message = QStringLiteral("주방 프린터가 설정되지 않아 주문서를 출력하지 않았습니다.\r\n"
                                         "프린터 설정에서 주방 프린터를 선택하십시오.");
            return out;
        }
    }
    std::vector<Stop> stops;
    for (Purpose p : wanted) {
        QString problem;
        auto s = routeOf(p, &problem);
        if (!s) {
            out.message = problem + QStringLiteral("\r\n주문서를 출력하지 않았습니다.");
            return out;
        }
        stops.push_back(*s);
    }

    Ticket& t = batch.ticket;
    for (size_t i = 0; i < stops.size(); ++i) {
        const Stop& s = stops[i];
        t.kitchen = s.purpose != Purpose::Counter;
        for (int copy = 1; copy <= copies; ++copy) {
            const QString why = s.direct ? sendSerialDocument(*s.serial, joined(ticketSends(t)))
                                         : printPage(s.page, [&](PageCanvas& c) { layoutTicketPage(c, t, req.fontSize, true); });
            if (!why.isEmpty()) {
                batch.to.clear();
                for (size_t j = i; j < stops.size(); ++j) batch.to.push_back(stops[j].purpose);
                out.reprint = batch;
                out.message = notSent(QStringLiteral("주문서를"), s.purpose, why);
                if (out.printedTo.empty())
                    out.message += QStringLiteral("\r\n주문은 출력하지 않은 것으로 남아 있으니 확인 후 다시 출력하십시오.");
                else  // what did come out must not come out twice
                    out.message = PrinterNames(out.printedTo) + QStringLiteral(" 프린터로는 주문서를 출력했습니다.\r\n") +
                                  out.message;
                return out;
            }
        }
        out.printedTo.push_back(s.purpose);
    }
    if (ticketsSent()) ticketsSent()();
    auto marked = tables::MarkLinesPrinted(db, t.tableNo, batch.lines);
    if (!marked) {
        // The tickets are in the kitchen: the box says so in words, never as a database box with
        // the statement, and the lines stay for the next press.
        out.sentUnmarked = true;
        out.message = QStringLiteral("주문서는 출력했지만 출력한 주문을 표시하지 못했습니다.\r\n") +
                      marked.failure().description +
                      QStringLiteral("\r\n이 주문은 다음에 출력할 때 다시 출력됩니다.");
    }
    return out;
}

QString PrinterNames(const std::vector<Purpose>& purposes) {
    QStringList names;
    for (Purpose p : purposes) names << keysOf(p).label;
    return names.join(QStringLiteral(", "));
}

PrintResult PrintBill(sql::Database& db, int tableNo, const tables::PartyShown* party) {
    PrintResult out;
    Outcome<std::vector<PricedLine>> lines = std::vector<PricedLine>();
    {
        sql::ReadTransaction reading(db);
        if (!reading.active()) {
            out.failure = DbFailure::fromDatabase(db, QStringLiteral("BEGIN"));
            return out;
        }
        // The bill names every line and the sum: it goes out only as the board listed it, never
        // with a line ordered elsewhere that the board does not show.
        if (party) {
            const auto stands = tables::PartyStandsAsListed(db, tableNo, *party);
            if (!stands.ok()) {
                out.failure = stands.failure();
                return out;
            }
            if (!stands.value()) return partyChanged();
        }
        lines = ReadBillLines(db, tableNo);
    }
    if (!lines) {
        out.failure = lines.failure();
        return out;
    }
    QString problem;
    auto stop = routeOf(Purpose::Counter, &problem);
    if (!stop) {
        out.message = problem + QStringLiteral("\r\n계산서를 출력하지 않았습니다.");
        return out;
    }
    const BillDoc bill{tableNo, *lines, clock().now(), ReadShopForPrint(db).company};
    const QString why = stop->direct ? sendSerialDocument(*stop->serial, joined(billSends(bill)))
                                     : printPage(stop->page, [&](PageCanvas& c) { layoutBillPage(c, bill); });
    if (!why.isEmpty()) out.message = notSent(QStringLiteral("계산서를"), Purpose::Counter, why);
    return out;
}

QString PrintReceipt(sql::Database& db, const payment::ReceiptJob& job) {
    ReceiptDoc r;
    r.tableNo = static_cast<int>(job.tableNo);
    r.at = job.printedAt.isValid() ? job.printedAt : clock().now();
    for (const payment::ReceiptLine& l : job.lines)
        r.lines.push_back({l.productName, std::llround(l.quantity), l.amount});
    r.shop = ReadShopForPrint(db);
    QString problem;
    auto stop = routeOf(Purpose::Counter, &problem);
    if (!stop) return problem + QStringLiteral("\r\n영수증을 출력하지 않았습니다.");
    const QString why = stop->direct ? sendSerialDocument(*stop->serial, joined(receiptSends(r)))
                                     : printPage(stop->page, [&](PageCanvas& c) { layoutReceiptPage(c, r); });
    return why.isEmpty() ? QString() : notSent(QStringLiteral("영수증을"), Purpose::Counter, why);
}

}  // namespace pel::printing

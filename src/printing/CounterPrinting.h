#pragma once
// Printing the counter's documents on their routes: the order tickets of a table, its bill and
// the receipt of a closed sale. Each reads what it needs, chooses the route of its purpose
// (printer by name, or raw codes on the purpose's serial port) and prints; nothing here shows a
// box: the caller shows the message or the data failure afterwards.
#include <functional>
#include <optional>
#include <vector>

#include <QString>

#include "db/Outcome.h"
#include "db/Sql.h"
#include "payment/CounterSeams.h"
#include "printing/CounterDocuments.h"
#include "printing/PrintRoute.h"
#include "tables/TableService.h"

namespace pel::printing {

// What a press of order tickets left to print: the printer that failed with those not reached
// after it, and the ticket exactly as it went out to the others (its lines, guest count, staff and
// time, with the stored line and quantity behind each). A repeat prints this ticket, never the
// table as it stands by then: a line ordered or changed meanwhile stays for the next ticket.
struct Reprint {
    std::vector<Purpose> to;
    Ticket ticket;
    std::vector<tables::ShownLine> lines;
};

struct PrintResult {
    std::optional<DbFailure> failure;  // a read or the marking failed
    QString message;                   // the Korean sentence when it did not print
    // Order tickets: the printers every copy went out on (empty when nothing was tried), and what
    // is left when a printer failed.
    std::vector<Purpose> printedTo;
    std::optional<Reprint> reprint;
    // The table no longer holds the party the board showed: nothing printed or marked, and the
    // message is the board's "changed elsewhere" sentence.
    bool changedElsewhere = false;
    // Every ticket went out but its lines could not be marked printed (a lock, a full disk, a
    // read-only file): the message says so and that the next press prints them again.
    bool sentUnmarked = false;
    bool ok() const { return !failure && message.isEmpty(); }
};

// Copies of each ticket: the setting 출력장수; missing or not a number counts as 1.
int TicketCopies();

enum class TicketTarget { Counter = 0, Kitchen = 1, Both = 2 };
struct TicketRequest {
    int tableNo = 0;
    TicketTarget target = TicketTarget::Counter;
    QString staff;   // the board's order-staff text
    int fontSize = 9;
    std::optional<Reprint> reprint = {};  // set: print this again only to its printers (after a partly failed press)
    // Set (the board's): a fresh ticket is read only while the table still holds that party.
    std::optional<tables::PartyShown> party = {};
};
// Every unprinted line of the table on the counter ticket, both kitchen tickets or all three,
// with the guest count stored for the table, read together with the lines (0 without a seating,
// as the board shows it), each in TicketCopies() copies, counter first, then kitchen 1, then
// kitchen 2 (a kitchen without a printer is skipped). Every route is checked before anything prints: no kitchen printer at all
// for a kitchen ticket, a direct route without a port, no printer or copies below 1 refuse the
// whole press. The lines are marked printed only when every ticket went out, and only as they
// were printed, wherever their party sits by then (MarkLinesPrinted); otherwise they stay unprinted, the message says which printer
// failed (and, when others printed, names them) and `reprint` holds what a repeat prints.
PrintResult PrintOrderTickets(sql::Database& db, const TicketRequest& req);

// Test seam: runs when a press's tickets have gone out, before their lines are marked printed (the
// moment another station's work must not be marked with them). Empty: nothing runs.
void SetTicketsSentHook(std::function<void()> hook);

// The names of printers for a message: "카운터, 주방1".
QString PrinterNames(const std::vector<Purpose>& purposes);

// The bill of an open table on the counter route; with the party a board showed, only while the
// table holds just the lines the board listed, each as listed (tables::PartyStandsAsListed).
PrintResult PrintBill(sql::Database& db, int tableNo, const tables::PartyShown* party = nullptr);

// The receipt of a closed sale on the counter route; the shop record is read from db.
QString PrintReceipt(sql::Database& db, const payment::ReceiptJob& job);

}  // namespace pel::printing

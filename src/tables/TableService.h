#pragma once
// The data of table service: what the table map and the menu board read (table states, button
// captions, order lines) and every write of seating, joining, order lines, merging, moving,
// clearing, guest counts and order-staff assignment.
//
// Shape of every function here: the database comes as a parameter, nothing shows a box. Reads
// give Outcome<T>; writes give Outcome<a result struct> whose `refusal` says why the action was
// refused (RefusalText gives the sentence to show) or is Refusal::None when it was done. Every
// write that touches several rows runs in one transaction here: it all lands or none of it does.
// A screen shows the refusal or ShowDbFailure(outcome.failure()) after the call has returned,
// when no write lock is held any more.
//
// Tables: Sale (order lines), TableInfo (seated party), Hap (joined child -> parent), ServMan
// (order staff of a table), Maneage (order-staff register), TableName (labels), Init (count).
#include <map>
#include <optional>
#include <vector>

#include <QString>

#include "db/Currency.h"
#include "db/Outcome.h"
#include "db/Picked.h"
#include "db/Sql.h"
#include "shell/StartOfDay.h"

namespace pel::tables {

// Highest amount and quantity a line may carry (a whole-number field).
constexpr long long kAmountLimit = 2147483647LL;
// The map holds flags for at most this many tables (the start of day stores no more).
constexpr int kMaxTables = pel::kMaxTables;
// Product lines shown in a table button's caption before " ...".
constexpr int kCaptionProductLines = 6;

// ------------------------------------------------------------------ states and captions

// A table's state as its button shows it. Joined children are InUse with joinedTo set.
enum class TableState { Empty, Waiting, InUse };

// One product line of a table summary: lines grouped by product name.
struct ProductSum {
    QString name;       // PName ("" when the product row is gone)
    long long quant = 0;  // summed Sale.Quant
    Currency kum;       // summed Sale.Kum
    QString lastTime;   // latest OrdTime of the group ("HH:MM")
};

// What one table button shows.
struct TableButton {
    int tableNo = 0;
    TableState state = TableState::Empty;
    int joinedTo = 0;          // parent table number when this table is a joined child, else 0
    bool hasChildren = false;  // some table is joined to this one
    QString label;             // GetTableLabel: " [ name ]" or " [ n ]"
    std::optional<long long> guests;  // TableInfo.CustomerNum; none without a row (or Null)
    QString time;              // InUse: latest order time; Waiting: seat time
    std::vector<ProductSum> products;  // all groups, latest order time first, then name
    Currency total;            // sum of every line's amount
    QString caption;           // the finished caption text (lines joined with "\r\n")
};

// Caption texts (lines separated by "\r\n").
// " [ name ]" when name is not empty, else " [ n ]".
QString TableLabel(int tableNo, const QString& name);
// label + "  " + guests + "명 " + time
QString WaitingCaption(const QString& label, long long guests, const QString& time);
// Ten lines: label + "  " + guests ("" when none) + "명 " + lastTime; up to six product lines
// " k. name x quant"; " ..." when there are more; empty lines up to line 9; line 10
// "합계: \" + total formatted "#,##0".
QString InUseCaption(const QString& label, std::optional<long long> guests, const QString& lastTime,
                     const std::vector<ProductSum>& products, Currency total);
// label + five "\r\n" + "     [ " + parentNo + " ]번 자리와 합석중"
QString JoinedChildCaption(const QString& label, int parentNo);

// ------------------------------------------------------------------ reads for the map

// The number of tables (ReadStartOfDay: 0..160, 0 without an Init row).
Outcome<int> ReadTableCount(sql::Database& db);

// The label of one table from TableName (the first row of that number with a non-empty NAME).
Outcome<QString> GetTableLabel(sql::Database& db, int tableNo);

// The full rebuild of the map: one button per table 1..tableCount (index = tableNo - 1).
// A table with any order line (zero-amount lines too) is InUse with the ten-line caption; a
// joined child is InUse with the joined-child caption naming its parent; a parent is InUse
// (caption unchanged); every other table is Empty with its label, even when it is seated.
// Join rows that name a table beyond tableCount are skipped.
Outcome<std::vector<TableButton>> ReadTableMap(sql::Database& db, int tableCount);

// One button repainted from the table's stored rows (after the menu board closed, a join was
// cancelled, or before a click acts on it): a joined child as the full map shows it; else from its
// priced lines (Kum <> 0) as InUse, or, without any, Waiting from its TableInfo row; a parent of a
// join with neither is InUse with its label, as the full map shows it; a table that holds no party
// at all (no line, no seating, no join) is Empty with its label. A table with free lines only and
// no seating row is Waiting with 0 guests and no time.
Outcome<TableButton> ReadTableButton(sql::Database& db, int tableNo);

// ------------------------------------------------------------------ reads for the menu board

// One order line (detail view).
struct OrderLine {
    long long rowId = 0;  // the Sale row, which names the line in the board's checks (ShownLine)
    int seq = 0;         // line number within the table; 0 = an old line that is never changed
    QString pcode;
    QString name;        // product name, "" when the product row is gone
    long long quant = 0;
    Currency kum;
    QString ordTime;
    bool printed = false;  // bPrint: already on an order ticket
};

// One row of the grouped view: lines of the same product name summed.
struct GroupedLine {
    QString name;
    long long quant = 0;
    Currency kum;
    QString lastTime;  // latest OrdTime of the group
};

template <class Line>
struct OrderList {
    std::vector<Line> lines;  // lines of quantity 0 are left out, as the grid leaves them out
    Currency total;           // sum of the listed lines' amounts
};

// Detail view: by Seq, then product code.
Outcome<OrderList<OrderLine>> ReadOrderLines(sql::Database& db, int tableNo);
// Grouped view: by product name.
Outcome<OrderList<GroupedLine>> ReadGroupedLines(sql::Database& db, int tableNo);

// What the board shows beside the grid.
struct BoardFacts {
    long long guests = 0;               // TableInfo.CustomerNum, 0 without a row or for Null
    bool seated = false;                // a TableInfo row exists
    std::optional<long long> staffCode;  // ServMan.MCode of the table
    QString staffName;                  // GetStaffName(staffCode), "" for none
};
Outcome<BoardFacts> ReadBoardFacts(sql::Database& db, int tableNo);

// ------------------------------------------------------------------ the party a board shows

// The stored layout gives a party no id of its own (SeatTime is only "HH:MM"), so a board keeps
// what it loaded, and every write it asks for checks that inside its own transaction:
// - the seating: whether the table had a TableInfo row and, if so, its guest count and seat time;
// - the lines it listed (quantity not 0), each by row id, line number, product, quantity, amount
//   and order time. A row id is a line's own for good (AddOrderLine never gives a key twice), so a
//   line is found as listed wherever it moved; line numbers and minutes come back.
// The party stands while its seating is unchanged and, when the board listed lines, at least one
// of them is still on the table as listed: a payment, a clear, a move or merge away and the day
// close take every line of a party, and a quantity change, a cancel or a renumbering elsewhere
// leaves the other lines as they were. A board that showed a seating without lines takes lines
// another station added under it; one that showed neither finds the table still without both.
// A line action also needs its own line exactly as listed. A party ended and another seated in the
// same minute with the same guest count and the same dishes is told apart by its lines' keys.
struct ShownLine {
    long long rowId = 0;
    int seq = 0;
    QString pcode;
    long long quant = 0;
    Currency kum;
    QString ordTime;
    bool operator==(const ShownLine&) const = default;
};
struct Seating {
    bool seated = false;               // a TableInfo row
    std::optional<long long> guests;   // its CustomerNum (none for Null)
    QString seatTime;                  // its SeatTime ("" for Null)
    bool operator==(const Seating&) const = default;
};
struct PartyShown {
    Seating seating;
    std::vector<ShownLine> lines;
};

// Whether tableNo still holds the party a board loaded (the rule above). Reads in the caller's
// transaction, or in one read of its own.
Outcome<bool> PartyStands(sql::Database& db, int tableNo, const PartyShown& shown);
// Whether tableNo holds the seating shown and just the lines the board listed, each as listed: none
// added, cancelled or changed since. A payment takes every line, so it takes only a bill the board
// showed whole. Reads in the caller's transaction, or in one read of its own.
Outcome<bool> PartyStandsAsListed(sql::Database& db, int tableNo, const PartyShown& shown);

// The writes a board asks for take the party it showed as `shown`. Given, the write checks it in
// its own transaction before anything else it writes (a line action also its line: the listed
// line of that number, as listed, and then that row; number 0, which every line an older version
// left carries, names no one line, so only the party is checked) and is refused with LineGone,
// storing nothing, when it no longer stands. Without it a write acts on the table as stored (callers that read the rows in
// the same step: the day's end-to-end run, benchmarks, the data modules' own tests).

// Everything the board shows of a table in one read, so its boxes, its grid and the party its
// writes are checked against agree. The groups are read only for the grouped view.
struct BoardRead {
    BoardFacts facts;
    OrderList<OrderLine> lines;
    OrderList<GroupedLine> groups;
    PartyShown party;
};
Outcome<BoardRead> ReadBoard(sql::Database& db, int tableNo, bool grouped);

// What a click on the map read of a table, in one read: its button and the party stored there.
// Seating the table or joining it acts only on the table as the click found it: the write checks
// in its own transaction that the table still holds just that (the same seating, the same lines
// and no join naming it; a table joined either way is in use, which a click never seats or
// picks) and is refused with LineGone, storing nothing, when another station changed it meanwhile.
struct TableRead {
    TableButton button;
    PartyShown party;
};
Outcome<TableRead> ReadTableForClick(sql::Database& db, int tableNo);

// ------------------------------------------------------------------ refusals

// Why a write was not done. Each has its sentence (RefusalText).
enum class Refusal {
    None,
    NoSuchTable,       // "해당테이블이 존재하지 않습니다"
    CannotMerge,       // "합석을 할 수 없는 테이블입니다." (itself, its own child, ...)
    TableInUse,        // "이미 사용중인 테이블입니다" (move target with lines)
    TargetJoined,      // a move onto a joined child
    SameTable,         // a move onto the table itself
    NoProduct,         // the product row is gone
    ProductChanged,    // the product under the code is not the one its button showed (renamed, or
                       // deleted and another registered under its code)
    NoPrice,           // the product has no sale price
    NoQuantity,        // "수량이 입력되지 않았습니다." (0 for an order or a service line)
    TooMuch,           // "입력된 수량이 너무 많습니다." (price x quantity above the limit)
    LineGone,          // the line, or the party a board showed (PartyShown), was changed at another station
    OldLine,           // a line of Seq 0 is never changed
    NotSeated,         // "자료 갱신중 오류가 발생했습니다." (guest count or staff of a table with no party)
    SourceJoined,      // a move of a joined child (its party pays with the parent's)
    OrderOnJoined,     // an order or service line on a joined child (the bill is the parent's)
    ClearJoined,       // a clear of a joined child (its party is the parent's)
    NegativeGuests,    // a guest count below 0
    AlreadyJoined,     // a table already joined to another one
    EmptyName,         // "주문담당자의 이름을 입력하여 주세요"
    NameTooLong,       // staff name longer than 10 characters
    StaffChanged,      // the staff row as listed is gone (deleted, or its code taken by another name)
    NoLineNumber,      // a line of the table would need a line number past the largest a Long holds
    NoOrderKey,        // the highest order-line key ever given is the largest key there is
};
// The Korean sentence for a refusal (product code or table number filled in where one is named).
QString RefusalText(Refusal r, const QString& subject = QString());

// ------------------------------------------------------------------ seating and joining

// Seats a party: inserts or overwrites the TableInfo row (guests, seat time "HH:MM" from the
// clock). Refuses (NoSuchTable) a number outside 1..Init.TableNum and (NegativeGuests) a guest
// count below 0. Given the table as the click read it (TableRead::party), refuses LineGone when
// the table no longer holds just that: the guest count was asked meanwhile, and a party another
// station seated then is not overwritten.
struct SeatResult {
    Refusal refusal = Refusal::None;
    QString seatTime;
};
Outcome<SeatResult> SeatTable(sql::Database& db, int tableNo, long long guests, const PartyShown* read = nullptr);

// The guest-count box of the board: updates CustomerNum. A table without a TableInfo row that
// still holds a party (order lines, or tables joined to it) gets its row, seated now; any other
// table without a row is NotSeated (its party has ended, perhaps paid at another station). A count
// below 0 is NegativeGuests, and nothing is written.
struct Done {
    Refusal refusal = Refusal::None;
};
Outcome<Done> SetGuestCount(sql::Database& db, int tableNo, long long guests, const PartyShown* shown = nullptr);

// Confirms join mode (NoSuchTable when a selected number is outside 1..Init.TableNum): the lowest
// selected number becomes the parent; each other selected table's
// lines move to it as a merge does (same-product amounts and quantities summed into exactly one
// parent line of the same kind, free or charged, and of the same print state; other lines re-keyed
// with fresh line numbers), its own children are re-pointed to the parent, and Hap(parent, child) is written. One transaction for the whole join.
// AlreadyJoined when a selected table is a joined child meanwhile. Given each selected table as
// the click that picked it read it (TableRead::party, by table number), LineGone when one is
// missing there or no longer holds just that: a party seated or an order taken at another station
// on a picked table is not merged into the join's bill. NoLineNumber, nothing written, when a moved
// line would need a line number past the largest.
struct JoinResult {
    Refusal refusal = Refusal::None;
    int parent = 0;            // 0 when fewer than two tables were selected (nothing written)
    std::vector<int> children;
};
Outcome<JoinResult> JoinTables(sql::Database& db, std::vector<int> selected,
                               const std::map<int, PartyShown>* read = nullptr);

// Cancels the join of childNo to parentNo, the parent its button showed: only that Hap row goes.
// Refused LineGone, nothing written, when the child is no longer joined to that parent (the join
// was cancelled or made again elsewhere since).
Outcome<Done> CancelJoin(sql::Database& db, int childNo, int parentNo);

// ------------------------------------------------------------------ order lines

// Enters one order line of the product its button or row showed (code and name) and takes its
// quantity off stock, in one transaction.
// The row key is one above every key ever given (SaleKey keeps the highest), never a key freed by a
// payment, a clear, a cancel or a fold: a ticket, a board or a payment that read a line names it
// and no other. Seq = the table's highest + 1; Kum = SalePrice x quant rounded (halves to even), 0 for a
// service line; OrdTime from the clock; bPrint False. Refused: a table outside 1..Init.TableNum,
// a joined child (OrderOnJoined: its party's bill is the parent's, so a line there would be left
// out of it), quantity below 1 (service lines too), product gone (NoProduct), a product under the
// code other than the one shown (ProductChanged: the code of a deleted product nothing refers to
// comes back for the next one registered, which would be ordered, priced, taken off stock and
// sent to the kitchen in its place), no sale price, SalePrice x quant above kAmountLimit, a table whose
// highest line number is the largest (NoLineNumber), no key left (NoOrderKey).
struct LineResult {
    Refusal refusal = Refusal::None;
    int seq = 0;
};
Outcome<LineResult> AddOrderLine(sql::Database& db, int tableNo, const Picked& product, long long quant,
                                 bool service, const PartyShown* shown = nullptr);

// Changes the quantity of line (tableNo, seq) to newQuant (>= 1): the amount is rescaled from the
// stored one (Kum / Quant x newQuant, rounded), stock moves by old - new; one transaction.
// Refused: TooMuch (the current price, or the line's own unit amount when the product is gone,
// times newQuant above the limit), LineGone, OldLine, NoQuantity for 0 (use CancelOrderLine).
Outcome<Done> ChangeLineQuantity(sql::Database& db, int tableNo, int seq, long long newQuant,
                                 const PartyShown* shown = nullptr);

// Deletes line (tableNo, seq) and gives its quantity back to stock; one transaction.
Outcome<Done> CancelOrderLine(sql::Database& db, int tableNo, int seq, const PartyShown* shown = nullptr);

// The print flag of one line (bPrint).
Outcome<Done> SetLinePrinted(sql::Database& db, int tableNo, int seq, bool printed, const PartyShown* shown = nullptr);

// After an order ticket was sent: marks printed exactly the lines it carried (each as the ticket
// read it, a ShownLine) that are still as it read them, in one transaction, wherever their party now
// sits: at tableNo while any of them is still there, else at the one table they were all moved to
// together. The key names the line for good; the rest of what the ticket read says whether it is
// still the line printed, and tells apart a key an older version gave again. A line cancelled, given
// another quantity, renumbered by a merge or folded into another line meanwhile is left unprinted,
// so the next ticket carries what stands. Gives the number of lines marked.
Outcome<int> MarkLinesPrinted(sql::Database& db, int tableNo, const std::vector<ShownLine>& lines);

// ------------------------------------------------------------------ merge, move, clear

// Merges table n into table t (1..tableCount). t is resolved to its parent when it is a joined
// child. Same-product lines are summed into exactly one of the target's lines (amounts added,
// never repriced; free service lines only with free ones, charged lines only with charged ones;
// a line on no ticket yet only with one on no ticket, a printed one only with a printed one;
// kept separate when the sum would pass the limit); other lines are re-keyed with
// fresh line numbers; n's own children are re-pointed to the target; Hap(target, n) is written.
// n keeps its TableInfo and ServMan rows. Stock does not move. One transaction.
// Refused: NoSuchTable, CannotMerge (t = n, t joined to n, n itself a joined child), NoLineNumber
// (a moved line would need a line number past the largest).
struct MergeResult {
    Refusal refusal = Refusal::None;
    int target = 0;  // the table that now holds the lines
    std::vector<int> movedChildren;  // n's former children, now joined to target
};
Outcome<MergeResult> MergeTable(sql::Database& db, int n, int t, int tableCount, const PartyShown* shown = nullptr);

// Moves every line of n to t (1..tableCount) and carries n's TableInfo, ServMan and parent Hap
// rows along (replacing t's own TableInfo/ServMan rows when n has them). Stock does not move.
// Refused: NoSuchTable, SameTable, TableInUse (t has any line), TargetJoined (t is a joined child),
// SourceJoined (n is a joined child: its party pays with the parent's, as merge refuses it too).
Outcome<Done> MoveTable(sql::Database& db, int n, int t, int tableCount, const PartyShown* shown = nullptr);

// Clears n: stock back for every line of non-zero quantity, deletes its lines, its TableInfo and
// ServMan rows, and releases its joined children as a payment does (ReleaseJoinedTables: their
// Hap, TableInfo and ServMan rows go). One transaction. Refused (ClearJoined): n is a joined child
// (a board still open for it after another station joined it), whose party ends with its parent's.
// With shown, the party must stand and the table hold no line of non-zero quantity but the ones
// listed, each as listed (a line ordered or changed at another station since is not deleted
// unseen): else LineGone.
struct ClearResult {
    Refusal refusal = Refusal::None;
    std::vector<int> releasedChildren;
};
Outcome<ClearResult> ClearTable(sql::Database& db, int n, const PartyShown* shown = nullptr);

// The tables joined to parent, set free when parent's sale closes: their Hap, TableInfo and
// ServMan rows go. Gives their numbers. Runs inside the caller's transaction.
Outcome<std::vector<int>> ReleaseJoinedTables(sql::Database& db, int parent);

// ------------------------------------------------------------------ order staff

// Assigns staff member code to table n (ServMan: insert, or update the table's rows). Refused
// (NotSeated) when n holds no party (no seating, no order line, no table joined to it): its party
// ended, perhaps at another station, and the row would greet the next party there. Given the name
// the picker showed, refused StaffChanged (nothing stored) unless code still names that person: a
// deleted person's code comes back for the next one registered.
Outcome<Done> AssignStaff(sql::Database& db, int n, long long code, const PartyShown* shown = nullptr,
                          const QString* shownName = nullptr);

// The staff member's name; "" when there is none or the read fails.
QString GetStaffName(sql::Database& db, long long code);

struct StaffRow {
    long long code = 0;
    QString name;
};
// The register's list, by code.
Outcome<std::vector<StaffRow>> ReadStaffList(sql::Database& db);
// The picker's search: single quotes dropped; text starting with a non-ASCII (Korean) character
// searches names containing it, other text codes containing it (wildcards typed are literal);
// empty text lists everybody. By name.
Outcome<std::vector<StaffRow>> SearchStaff(sql::Database& db, const QString& text);

// Adds a staff member: code = one above every code in Maneage and ServMan (never reused).
// Refused: EmptyName, NameTooLong (more than 10 characters).
struct StaffResult {
    Refusal refusal = Refusal::None;
    long long code = 0;
};
Outcome<StaffResult> AddStaff(sql::Database& db, const QString& name);
// Deletes a staff member. Given the name the list showed, only the row of that code and name:
// the highest code comes back once deleted and unassigned, so a list showing a person deleted
// elsewhere must not delete the one who took the code (StaffChanged, nothing deleted).
Outcome<Done> DeleteStaff(sql::Database& db, long long code, const QString* shownName = nullptr);

// Maneage.Name holds at most this many characters.
constexpr int kStaffNameLength = 10;

// ------------------------------------------------------------------ for the areas that end a sale or a day

// The open order lines and the sum of their amounts (free lines counted, adding 0). Neither opens a
// transaction: a caller whose facts must agree reads them inside its own.
struct OpenLines {
    long long count = 0;
    Currency total;
};
// Of every table: the day close refuses while any is left, the current takings show their sum.
Outcome<OpenLines> ReadOpenLines(sql::Database& db);
// Of one table: its due at the payment.
Outcome<OpenLines> ReadOpenLines(sql::Database& db, int tableNo);

// The table's sale was closed: its order staff, order lines and seating go. Stock does not move
// (each line moved it when ordered). Runs inside the caller's transaction, so the close of the
// sale lands or is undone as a whole.
VoidOutcome EndTableSale(sql::Database& db, int tableNo);

// The day was closed: every party ends, its seating, order staff and joins go (the close refuses
// while any order line is open). Runs inside the caller's transaction.
VoidOutcome EndAllParties(sql::Database& db);

}  // namespace pel::tables

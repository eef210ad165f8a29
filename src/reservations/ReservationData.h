#pragma once
// Records of the table names (TableName, main database), the reservation book (Reservation,
// credit database) and the shared memo pad (MEMO, its own database). Nothing here shows a box:
// each function gives back its value, the Korean sentence that refuses a typed value, or the
// database failure, and the screen tells the user.
#include <map>
#include <optional>
#include <vector>

#include <QString>

#include "db/Currency.h"
#include "db/Outcome.h"
#include "db/Sql.h"

namespace pel::reservations {

// ------------------------------------------------------------------ table names

inline constexpr int kTableNameWidth = 50;

struct TableNames {
    int tableCount = 0;              // Init.TableNum
    std::map<int, QString> names;    // the first stored row of each table number
};
Outcome<TableNames> ReadTableNames(sql::Database& db);

// Stores the name of a table without its surrounding blanks ("" = no name): the first row of the
// number is updated, or a row is added. Returns the refusal sentence, empty when stored.
Outcome<QString> SaveTableName(sql::Database& db, int tableNo, const QString& typed);

// The non-empty names containing text (all of them for an empty text), by table number; a name
// stored for two tables comes twice.
Outcome<std::vector<QString>> FindTableNames(sql::Database& db, const QString& text);

// ------------------------------------------------------------------ reservations

// The fields a grid column of the book writes.
enum class Field { RDate, RTime, Date, Time, Name, TelNum, Memo, MemNum, TableNum, Earnest, MoneyLeft };

// The field a column tag names (letter case ignored: the grid tags TelNum as "Telnum").
std::optional<Field> FieldByTag(const QString& tag);
QString FieldColumn(Field f);   // the stored name
QString FieldCaption(Field f);  // the grid's header, for messages
// Whether the field takes an empty text.
bool FieldTakesEmpty(Field f);

// Why a typed value cannot be stored in f (a sentence naming the field), or nullopt when it can.
// Texts are held to their field's width; a guest count must be a whole number, the amounts
// numbers of -100,000,000 to 100,000,000; an empty number counts as 0.
std::optional<QString> CheckFieldText(Field f, const QString& text);

struct Reservation {
    QString rDate, rTime, date, time, name, telNum, memo;
    std::optional<qint64> memNum;  // empty when stored as Null
    QString tableNum;
    std::optional<Currency> earnest, moneyLeft;
    qint64 code = 0;
    friend bool operator==(const Reservation&, const Reservation&) = default;
};

// Reservations dated from..to (both included, compared as text), of one customer name when name
// is not empty, by date and time.
Outcome<std::vector<Reservation>> ListReservations(sql::Database& db, const QString& from, const QString& to,
                                                   const QString& name);

// The texts of a new reservation's cells; numbers as typed ("" = 0).
struct NewReservation {
    QString rDate, rTime, date, time, name, telNum, memo, memNum, tableNum, earnest, moneyLeft;
};
struct Added {
    QString refusal;  // a value that does not fit: nothing stored
    qint64 code = 0;  // the key the engine gave the row
    Reservation stored{};  // the row as stored
};
Outcome<Added> AddReservation(sql::Database& db, const NewReservation& r);

// Another station may have changed the reservation a book shows, or stored another under its key
// (a table laid down elsewhere may number without AUTOINCREMENT): a write or a delete given the
// reservation as the book showed it (shown) checks, in its transaction, that the row under the key
// still holds every field as shown, and otherwise writes nothing.
struct Written {
    QString refusal{};     // the value does not fit its field: nothing written
    bool gone = false;     // the reservation is no longer stored
    bool changed = false;  // the reservation under the key is no longer the one shown: nothing written
    Reservation stored{};  // the row as the write left it
};
// Writes one field of a stored reservation.
Outcome<Written> WriteReservationField(sql::Database& db, qint64 code, Field f, const QString& text,
                                       const std::optional<Reservation>& shown = std::nullopt);

enum class Deleted { Done, NotFound, Changed };
Outcome<Deleted> DeleteReservation(sql::Database& db, qint64 code,
                                   const std::optional<Reservation>& shown = std::nullopt);

// Phone1 of the customer code ("" when empty or unknown).
Outcome<QString> GetClientPhone(sql::Database& db, const QString& code);

// ------------------------------------------------------------------ memo pad

// The memo database: the setting dbMemo, or dbMemo.db in the data folder.
QString MemoDatabasePath();

struct MemoOpened {
    QString text;
};
// The text of note seq, its row added (empty title and contents) when missing. A database that
// does not open is a failure: under another's lock the busy one, else the warning naming the file
// with the engine's number.
Outcome<MemoOpened> OpenMemo(const QString& path, int seq);
// Whether note seq holds any text, read without writing anything; nullopt when the memo database
// is missing or cannot be read.
std::optional<bool> MemoHasText(const QString& path, int seq);
// Stores text verbatim as the contents of note seq. Given the contents the pad loaded or last
// saved (`loaded`), writes only while the stored contents are still those (or already the text):
// a note another station saved since is not overwritten (nothing is written, and `stored` gives
// that note). A row deleted meanwhile is added again with the text. A database that does not open
// fails as in OpenMemo.
struct MemoSaved {
    bool saved = false;  // false: the stored note was changed elsewhere, nothing was written
    QString stored;      // the contents stored now
};
Outcome<MemoSaved> SaveMemo(const QString& path, int seq, const QString& text,
                            const std::optional<QString>& loaded = std::nullopt);

}  // namespace pel::reservations

#pragma once
// The settlement's records: the daily closing (Magam), the current takings, the summary of a
// period between two closing stamps, its quantity and cash corrections and the cancellation of a
// closing. Nothing here shows a box: each function gives back its value, the reason it refused, or
// the database failure, and the screen tells the user after the transaction has ended.
//
// Stamps are "YYYY-MM-DD-HH-MM-SS" compared as text; a settlement with stamp T covers the rows
// stamped S with P < S <= T, P being the closing before it. Period conditions compare the stored
// stamp itself, so the DealDate indexes serve them.
#include <array>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "db/Currency.h"
#include "db/Outcome.h"
#include "db/Sql.h"

namespace pel::settlement {

// The stamp before any closing.
inline const QString kNoStamp = QStringLiteral("0000-00-00-00-00-00");

// Why a write was not made although the database did its part. The screen words it.
enum class Refusal {
    OpenLines,      // order lines are still open on a table
    NotAfterLast,   // the closing stamp is not later than the last one (detail: the last stamp)
    NoSettlement,   // no closing has the stamp (another station may have cancelled it)
    ProductGone,    // a product of the correction no longer exists (detail: its code)
    BadFigure,      // a quantity stock arithmetic cannot take (detail: the product code)
    NegativeQuantity,  // a corrected quantity below 0 (detail: the product code)
    AmountTooLarge,    // a corrected quantity whose value passes the money range (detail: the product code)
    Changed,           // a product's figure of the period, or the closing a cancellation takes back, is no longer
                       // the one shown (detail: the product code, or the closing's stamp)
};

struct Refused {
    Refusal reason;
    QString detail;
};

// A value, the reason it was refused, or the database failure that stopped it.
template <class T>
using Result = Refusable<T, Refused>;

// ------------------------------------------------------------------ stamps

// A typed closing time brought to "YYYY-MM-DD-HH-MM-SS": the first ten characters a date
// (separated by '-', '/' or '.'), the eleventh any separator but a digit, then hours, minutes and optionally
// seconds separated by '-' or ':'. No value for anything else.
std::optional<QString> NormaliseStamp(const QString& typed);

enum class StampProblem { NotADate, NotAfterLast, InFuture };
struct StampCheck {
    QString stamp;  // the normalised stamp, when there is no problem
    std::optional<StampProblem> problem;
};
// The closing time a person typed, checked against the last closing and the clock: it must be a
// date and time, later than lastStamp and not later than now.
StampCheck CheckClosingStamp(const QString& typed, const QString& lastStamp, const QDateTime& now);

// "YYYY-MM-DD-HH-MM-SS" of a moment.
QString StampOf(const QDateTime& at);

// ------------------------------------------------------------------ daily closing

struct CloseStart {
    int openLines = 0;   // order lines on any table
    QString lastStamp;   // the latest closing, kNoStamp when there is none
};
Outcome<CloseStart> ReadCloseStart(sql::Database& db);

struct Closed {
    QString stamp;
    Currency startKum;  // the starting cash recorded with it, a whole amount (0 when Init holds one
                        // past the money range, which the closing copies as stored)
};
// Records the closing at stamp (normalised) with the starting cash of Init and ends every party
// (its seating, order staff and joins: tables::EndAllParties), in one transaction. Refused: OpenLines when an order line appeared meanwhile,
// NotAfterLast when another closing at or after stamp was recorded meanwhile.
Result<Closed> RecordClosing(sql::Database& db, const QString& stamp);

// ------------------------------------------------------------------ current takings

// Payments count as the summary counts them (CountedTakings), so these agree with its boxes.
struct Takings {
    Currency received;  // Deposit.Kum since the latest closing (all rows when there is none)
    Currency dc;        // Deposit.DC over the same rows
    Currency open;      // Sale.Kum of every open order line
    // received or dc passes the money range, or a payment since the closing was stored past it:
    // neither has a figure.
    bool pastRange = false;
};
Outcome<Takings> ReadTakings(sql::Database& db);

// ------------------------------------------------------------------ the summary of a period

struct Period {
    QString start;  // exclusive
    QString end;    // inclusive
};

// The latest closing and the one before it ("" when there is none).
struct LastClosings {
    QString latest, previous;
};
Outcome<LastClosings> ReadLastClosings(sql::Database& db);

// The times ("HH-MM-SS") of the closings on date ("YYYY-MM-DD"), in order.
Outcome<QStringList> ClosingTimes(sql::Database& db, const QString& date);

struct ItemRow {
    QString name;
    double quantity = 0;
    Currency amount;  // the current sale price times the quantity
    QString code;
};
// The card takings of one card: the sums of its payments' card parts as CardTotalOf makes them,
// so the list adds up to boxes 1 and 4.
struct CardRow {
    QString name;  // empty when the card is no longer registered (or its card total is missing)
    Currency trade, fee;
    QString code;  // empty for card parts whose card total is missing
};

// A closing as stored, with the corrections stored under its stamp (the rows of table 0 in
// SaleView and Deposit), each figure as stored: what its cancellation takes back.
struct CorrectedQuantity {
    QString code;
    qint64 gubun = 0;
    double quantity = 0;
    bool operator==(const CorrectedQuantity&) const = default;
};
struct CorrectedCash {
    qint64 gubun = 0;
    CurrencyTotal amount, dc;
    bool operator==(const CorrectedCash&) const = default;
};
struct ClosingRecord {
    QString stamp;
    CurrencyTotal startKum;
    std::vector<CorrectedQuantity> quantities;  // in the order stored
    std::vector<CorrectedCash> cash;
    bool operator==(const ClosingRecord&) const = default;
};

// The twelve figures, numbered as the boxes of the summary.
enum Box : int {
    kCash = 0, kCard = 1, kReceived = 2, kCashDc = 3, kCardFee = 4, kDcTotal = 5, kStartCash = 6,
    kCashTotal = 7, kCredit = 8, kCreditReceipts = 9, kSalesTotal = 10, kTaken = 11
};
using Boxes = std::array<Currency, 12>;

struct Summary {
    int settlements = 0;            // closings in the period
    bool endIsSettlement = false;   // the period ends at the stamp of a closing
    bool deletedProducts = false;   // sold items of deleted products were left out
    std::vector<ItemRow> sold, service;
    Currency salesTotal;            // the amounts of the sold items (0 past the money range)
    std::vector<CardRow> cards;
    Boxes box{};
    // A figure of the period passes the money range (a sum, or a row another program stored past
    // it): the boxes hold no figures (all 0) and the card list, whose sums they are, is empty.
    bool pastRange = false;
    // The closing that ends the period, as read with the rest (when the period ends at one).
    std::optional<ClosingRecord> closing;
    // Correction and cancellation work on exactly one closing that ends the period.
    bool correctable() const { return settlements == 1 && endIsSettlement; }
};

// Everything the summary shows for the period, read in one read transaction on each database
// (main, credit). A period without a closing gives settlements 0 and nothing else.
Outcome<Summary> LoadSummary(sql::Database& main, sql::Database& credit, const Period& p);

// The figures derived from the others. On entry boxes 2 and 5 hold the parts of kinds other than
// cash and card (none are written; stored ones still count). Box 2 becomes box 0 as shown
// ("#,##0") + box 1 (+ those parts, whole), so the takings are cash plus card as the boxes show
// them; box 5 becomes box 3 + box 4 (+ those parts); box 7 takes box 0 as shown; then 10 and 11.
// False when a derived figure passes the money range (the boxes are then not all derived).
bool DeriveBoxes(Boxes& b);

// The boxes as the summary will show them once a quantity correction books cashDiff in cash:
// 현금 수금액 and with it 수금 합계, 현금 합계, 매상 합계 and 실 수금액 move by it (a whole amount).
// No value when one of them would pass the money range.
std::optional<Boxes> CorrectedBoxes(const Boxes& b, Currency cashDiff);

// The sold items of the period (what the printed report lists).
Outcome<std::vector<ItemRow>> LoadSoldItems(sql::Database& db, const Period& p);

// A sold item's value: price times quantity, to the nearest whole amount (halves to even); no
// value when it passes the money range.
std::optional<Currency> CheckedItemAmount(Currency price, Decimal4 quantity);
// The same, 0 past the range.
Currency ItemAmount(Currency price, Decimal4 quantity);

// The current sale price of a product as a whole amount; no value when the product is gone.
Outcome<std::optional<Currency>> WholeSalePrice(sql::Database& db, const QString& code);

// ------------------------------------------------------------------ correction and cancellation

struct QuantityLine {
    QString code;
    Decimal4 quantity;    // as the grid shows it now
    int gubun = 0;        // 0 sold, 1 service
    // The period's figure the grid showed before the edit (as searched, or as last saved); when
    // given, the stored figure must still be it.
    std::optional<Decimal4> shown{};
};
struct Corrected {
    int rows = 0;          // correction rows written in SaleView
    bool cashRow = false;  // a cash correction was written
};
// Stores, under the period's end stamp (which must be a closing), one correction row per product
// whose quantity differs from the stored sum of the period, moves its stock, and books cashDiff as
// a cash correction; all in one transaction. Refused: NoSettlement, ProductGone, BadFigure,
// NegativeQuantity, AmountTooLarge, and Changed when a line's stored sum is no longer the figure
// it was shown with: another station corrected it, or deleted a sale of it, since the search
// (nothing is written). The screen sends only the lines it changed, so what another station did
// to the others stands.
Result<Corrected> SaveCorrection(sql::Database& db, const Period& p, const std::vector<QuantityLine>& lines,
                                 Currency cashDiff);

struct Cancelled {
    int productsRestocked = 0;
};
// Removes the closing stamped stamp and the correction rows stored under it (TableNo 0 in SaleView
// and Deposit), giving the corrected quantities back to stock; one transaction. Rows of payments
// made in that very second stay. Refused: NoSettlement; given the closing as the search read it
// (Summary::closing), Changed unless the closing and its corrections are still stored so: another
// station saved a correction under it since (nothing is removed).
Result<Cancelled> CancelSettlement(sql::Database& db, const QString& stamp,
                                   const std::optional<ClosingRecord>& searched = std::nullopt);

}  // namespace pel::settlement

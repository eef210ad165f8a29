#pragma once
// Closing a table's sale into history and payment rows, and correcting a stored payment.
//
// A sale is closed entirely or not at all: one transaction on the main database (with the credit
// database attached when a credit is booked for the sale) writes the sales history under one
// stamp, releases the joined tables, reads the receipt's lines, has table service remove the
// table's order staff, order lines and seating, writes the payment rows and books the credit.
// Only after the commit does the receipt print and the drawer open; their failures are reported
// and never reopen or double the sale. Stock is not moved here: each order line took its quantity off stock when it
// was entered, and the line only passes from the open lines to the history.
//
// Rows written (one stamp "YYYY-MM-DD-HH-MM-SS" for all of a payment):
//   SaleView  per product and kind: sold lines (Kum <> 0) as Gubun 0, free lines as Gubun 1.
//   Deposit   cash row (Gubun 0: money kept, D/C) and/or card row (Gubun 1: amount less fee, fee).
//   CardTotal per card payment: card code, amount less fee and fee as whole numbers.
//
// Nothing here shows a box: each function gives back its value, the refusal (PayRefusalText) or the
// database failure, and the screen tells the user after the transaction has ended.
#include <optional>
#include <vector>

#include <QDateTime>
#include <QString>

#include "db/Currency.h"
#include "db/Outcome.h"
#include "db/Sql.h"
#include "payment/CardFees.h"
#include "payment/CounterSeams.h"
#include "tables/TableService.h"

namespace pel::payment {

enum class PayKind { Cash = 0, Card = 1 };

// What the cashier entered on the payment screen.
struct Tender {
    PayKind kind = PayKind::Cash;
    Currency received;      // cash: the money received; card: the card amount
    Currency second;        // cash: the D/C; card: the cash part
    long cardCode = 0;      // card picked on this screen, 0 = none
    double feePercent = 0;  // that card's fee
};

// Why a payment was not saved.
enum class PayRefusal {
    None,
    NoAmount,          // "금액이 입력되지 않았습니다."
    NegativeAmount,    // an amount below 0
    Underpaid,         // received + D/C (or card + cash part) below what is due
    DiscountTooLarge,  // D/C above what is due: the money kept would be negative
    CardTooLarge,      // a card amount above what is due
    NoCard,            // card mode without a card picked on this screen
    CreditTooLarge,    // credit above the amount due
    NoCreditBook,      // a credit part while no credit book is plugged in
    NoLines,           // the table has no order lines (already paid at another station)
    DueChanged,        // another station changed the order lines since the screen opened
    PartyChanged,      // the party the board showed is no longer on the table (the DueChanged sentence)
    ChangePastRange,   // the change the boxes make lies past the money range (the screen's change box)
    PaymentGone,       // the payment being corrected was changed at another station
    CardAmountTooLarge,  // a card amount above kCardAmountLimit (CardTotal keeps whole 32-bit figures)
    BadFee,              // the card's fee is not a number from 0 to 100
};
// The largest card amount a card row can hold.
inline constexpr Currency kCardAmountLimit = Currency::fromWhole(2147483647LL);
QString PayRefusalText(PayRefusal r);

// The rows a payment stores.
struct PaymentRows {
    PayRefusal refusal = PayRefusal::None;
    Currency change;    // handed back
    bool cashRow = false;
    Currency cashKept;  // Deposit Gubun 0 Kum
    Currency cashDc;    // Deposit Gubun 0 DC
    bool cardRow = false;
    Currency cardNet;   // Deposit Gubun 1 Kum: card amount less fee, whole (CardTotalOf)
    Currency fee;       // Deposit Gubun 1 DC: the fee, whole (CardTotalOf)
};



// What received and second give beyond net (the due less the credit): the change when above 0,
// what is short when below. Exact; no value when it lies past the money range (the amounts come
// from boxes that each take the whole range).
std::optional<Currency> TenderOver(Currency net, Currency received, Currency second);

// A new payment of a sale with amount due `due` of which `credit` goes on credit. Change is what
// the tender passes the due net of credit; the money kept is what was received less the change.
// Refuses: NoAmount (nothing received, no D/C and no credit while something is due; a due of 0
// stores a cash row of 0), NegativeAmount, CreditTooLarge, Underpaid, DiscountTooLarge,
// CardTooLarge, NoCard, CardAmountTooLarge, BadFee, ChangePastRange. A card mode payment with a card amount of 0
// stores only its cash. The card row holds the whole net and fee CardTotalOf makes of the fee
// (CardFee), the same figures the card total keeps.
PaymentRows SettlePayment(Currency due, Currency credit, const Tender& t);

// A stored payment rewritten: the amounts as entered, no change. Refuses: NoAmount,
// NegativeAmount, NoCard, CardAmountTooLarge, BadFee.
PaymentRows SettleCorrection(const Tender& t);

// "YYYY-MM-DD-HH-MM-SS".
QString PaymentStamp(const QDateTime& at);

// The amount due of a table: the sum of its order lines' amounts (0 without lines).
Outcome<Currency> ReadDue(sql::Database& db, int tableNo);

// The receipt's lines of a table: the priced lines (amount not 0) summed per product, by name then
// code. The close reads them inside its transaction, before the lines go.
Outcome<std::vector<ReceiptLine>> ReadReceiptLines(sql::Database& db, int tableNo);

// The credit detail text: "[NN]HH:MM" then ", <name>x<quantity>" per product name with an
// amount above 0, in name order.
Outcome<QString> CreditDetail(sql::Database& db, int tableNo, const QTime& at);

struct SaleToClose {
    int tableNo = 0;
    Currency shownDue;                   // the amount due the screen showed
    // The party the menu board showed (tables::ReadBoard), which every close takes: the sale closes
    // only while the table still holds it with just the lines listed, each as listed
    // (tables::PartyStands, tables::PartyStandsAsListed), checked first in the sale's transaction.
    tables::PartyShown shownParty;
    Tender tender;
    std::vector<PendingCredit> credits;  // booked with the sale, through creditBooker()
    QString creditFile;                  // the credit database, attached when credits are booked
    bool printReceipt = false;
    bool openDrawer = false;
};

struct ClosedSale {
    PayRefusal refusal = PayRefusal::None;
    QString stamp;
    PaymentRows rows;
    std::vector<int> releasedChildren;  // joined tables set free
    QString receiptMessage;             // not empty: the receipt did not print, and why
    QString drawerMessage;              // not empty: the drawer did not open, and why
};

// Closes the sale of sale.tableNo (see the top of this file). Refused, with nothing written:
// PartyChanged (the table no longer holds sale.shownParty: paid, cleared or moved at another
// station, perhaps with another party seated since), DueChanged (the party stands, but a line was
// added, cancelled or changed since the board listed them, whatever the due; or the stored due
// differs from shownDue), NoLines, every refusal of SettlePayment.
Outcome<ClosedSale> CloseSale(sql::Database& db, const SaleToClose& sale);

// ------------------------------------------------------------------ correcting a payment

// The CardTotal row of a card payment.
struct CardTotalKey {
    long code = 0;
    long long tradeKum = 0;
    long long vatKum = 0;
    bool operator==(const CardTotalKey&) const = default;
};

struct StoredPayment {
    bool found = false;    // any Deposit row of that stamp and table
    int rows = 0;          // how many
    bool byCard = false;
    Currency cashKum, cashDc;  // as stored; the last cash row read counts
    Currency cardKum, cardDc;  // as stored (net, fee); the last card row read counts
    std::optional<CardTotalKey> cardTotal;  // the card row found by stamp and the two amounts
    QString cardName;      // "" when the card row has no Card
    double feePercent = 0;
    // A figure of its rows, or a card amount (net + fee), lies past the money range (another
    // program's row; the figure above is then the range's end): no box holds it, so the payment is
    // not corrected, and its card total is not looked up.
    bool pastRange = false;
};
Outcome<StoredPayment> ReadStoredPayment(sql::Database& db, const QString& stamp, int tableNo);

struct PaymentCorrection {
    QString stamp;
    int tableNo = 0;
    std::optional<CardTotalKey> oldCard;  // the card row to replace, exactly that one
    Tender tender;
};

// Replaces the payment rows of (stamp, table) in one transaction: its Deposit rows, the one
// CardTotal row found for it, then the new rows under the same stamp. Sales history, order lines,
// the receipt and the drawer are not touched. Refused: SettleCorrection's refusals, PaymentGone
// (no Deposit row of the payment, or its card row, is there any more; or, given the payment as the
// screen showed it (ReadStoredPayment), its rows no longer hold those figures: corrected or
// deleted at another station since).
Outcome<PaymentRows> CorrectPayment(sql::Database& db, const PaymentCorrection& c, const StoredPayment* shown = nullptr);

}  // namespace pel::payment

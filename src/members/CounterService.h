#pragma once
// What the retail counter does with a member's card: find it, price and earn
// by its card type, credit and take back a sale, pay from the stored value,
// give a return's refund back to it, and undo such payments and refunds.
//
// Every call runs on the caller's connection inside the caller's unit of
// work (the posting's), so it commits or rolls back with the document. The
// totals change only by relative updates; a payment lowers the balance only
// while it still covers the amount, so two tills paying from one card at
// once can never take more than it holds.
#include "data/AdoConn.h"

#include <QString>
#include <optional>

namespace members {

// A card with the rules of its type.
struct Card {
    qint64 hyid = 0;
    QString bianhao, ming, dianhua;
    bool valid = false;  // zuofei '否'
    qint64 hylid = 0;
    QString cardType;
    bool discount = false;  // the type prices at `percent` of the retail price
    double percent = 100;
    bool points = false;  // the type's purchases earn `bili` points per unit of money
    double bili = 0;
    double jine = 0, yfjine = 0, jifen = 0;  // the totals when read
};

// A sale's lookup: the card with the lowest hyid among the matches, and how
// many members matched (a name or phone may belong to several).
struct CardMatch {
    std::optional<Card> card;
    int matches = 0;
};

// A valid card whose number, holder's name or phone is exactly `text`.
CardMatch findForSale(CAdoConn& conn, const QString& text);
// The card with that number, valid or void (the return, the card dialog).
std::optional<Card> cardByNumber(CAdoConn& conn, const QString& number);

// What a sale gave a member: whether the card was valid and credited, and
// the points added (or, for takeBack, taken).
struct Credit {
    bool applied = false;
    qint64 points = 0;
};
// Adds the collected amount to the member's spending and the points its card
// type earns on it; a void or missing card gets nothing. False on a database
// error, with *error set.
bool creditSale(CAdoConn& conn, qint64 hyid, double collected, Credit* credit, QString* error);
// The same taken away again (a return, a voided or reversed sale).
bool takeBack(CAdoConn& conn, qint64 hyid, double amount, Credit* credit, QString* error);
// What a return of a sale may take back from the member the sale credited:
// the points the sale earned less those its other returns took (nullopt
// when the sale kept none), and whether this return brings the last of the
// sale's goods back.
struct SaleShare {
    std::optional<qint64> pointsLeft;
    bool completes = false;
};
// A return's debit from the member its sale credited, the card void or not
// (as the sale's reversal takes its credit back): the amount off the
// spending, and the points the card type's rate gives on it, never more
// than the share's points left and exactly those when the return completes
// the sale.
bool takeBackShare(CAdoConn& conn, qint64 hyid, double amount, const SaleShare& share, Credit* credit, QString* error);
// The member's row held to the commit before what a return may take back is
// read (PostgreSQL; the embedded store has one writer at a time), so that
// two returns of one sale take turns.
bool holdMember(CAdoConn& conn, qint64 hyid, QString* error);
// Undoes a sale's credit exactly: `amount` off the spending and the `points`
// the sale gave, whatever became of the card since (a card made void after
// the sale still loses them). A sale that kept no points (nullopt) loses what
// its card type's rate gives on the amount now.
bool undoSaleCredit(CAdoConn& conn, qint64 hyid, double amount, std::optional<qint64> points, Credit* credit,
                    QString* error);
// Undoes a return's takeBack exactly: `amount` back onto the spending and the
// `points` the return took (nullopt: what the rate gives on the amount now).
bool undoReturnDebit(CAdoConn& conn, qint64 hyid, double amount, std::optional<qint64> points, Credit* credit,
                     QString* error);

// A payment from the stored value for a retail document.
struct CardPayment {
    QString number;  // the retail document's number
    qint64 hyid = 0;
    qint64 ygid = 0;  // the sale's handler
    double amount = 0;
    QString memo;
    bool unsettled = false;  // a sale kept unsettled: its movement waits (hong 2)
};
enum class PayResult {
    Paid,
    Refused,  // a void or missing card, an amount not above 0, or a balance that no longer covers it
    Failed,   // a database error (*error)
    Void,     // refundToCard: the card was made void
};
// Lowers the balance and writes the "消费" movement with the balance after
// it, which *balance receives.
PayResult payFromCard(CAdoConn& conn, const CardPayment& p, double* balance, QString* error);

// A posted sale's payment from a card, and what returns of it gave back to
// the card so far: a return credits the card up to what is left.
struct SaleCard {
    qint64 hyid = 0;
    QString cardNumber;
    double balance = 0;   // the card's balance when read
    double paid = 0;      // the sale's payment from the card
    double refunded = 0;  // given back by the sale's returns, not reversed
    bool valid = true;    // a void card takes no refund
    double available() const { return paid - refunded; }
};
// The card payment of the posted sale `saleNumber`; nullopt when it was not
// paid by card (or on a database error: *ok false).
std::optional<SaleCard> saleCardPayment(CAdoConn& conn, const QString& saleNumber, bool* ok);

// A counter return's refund onto the card the sale was paid from.
struct CardRefund {
    QString number;      // the return's number
    QString saleNumber;  // the sale taken back, kept as the movement's note
    qint64 hyid = 0;
    qint64 ygid = 0;
    double amount = 0;
    double balance = 0;  // read back: the balance after it
    QString cardNumber{};  // read back
};
// Raises the balance and writes the "退货" movement (jine2 the amount taken
// off the consumption, negative; jine3 the balance after), refused when the
// sale's card payment left is below the amount (another return took it);
// Void when the card was made void.
PayResult refundToCard(CAdoConn& conn, const CardRefund& r, double* balance, QString* error);
// The refund the return `number` put onto a card (reversed since or not).
std::optional<CardRefund> cardRefundOf(CAdoConn& conn, const QString& number);
// The card refunds of a posted return are marked reversed (hong 1) and
// taken off the cards again; *takenBack receives the sum.
bool reverseCardRefunds(CAdoConn& conn, const QString& number, double* takenBack, QString* error);

// The card payments of an unsettled sale become settled (hong 2 to 0).
bool settleCardPayments(CAdoConn& conn, const QString& number, QString* error);
// The card payments of an unsettled sale are removed and their amounts
// given back; *givenBack receives the sum.
bool voidCardPayments(CAdoConn& conn, const QString& number, double* givenBack, QString* error);
// The card payments of a posted sale are marked reversed (hong 1) and their
// amounts given back; *givenBack receives the sum.
bool reverseCardPayments(CAdoConn& conn, const QString& number, double* givenBack, QString* error);
}

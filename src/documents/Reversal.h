#pragma once
// Red-letter reversal of a posted document: one transaction that first claims
// the document (its journal row goes from hong 0 to 1 only if it still is 0,
// so two computers cannot both reverse it), then flags its ledger rows, lets
// the kind's branch undo its lines and stock, takes the partner's balance back
// by the journal amounts, and writes the log row. A refusal changes and logs
// nothing.
//
// A kind adds only its branch: a function on the Context, listed in the
// dispatch table of Reversal.cpp. Branches that moved stock through the
// stock ledger undo it with undoMovements(), which adds one counter movement
// row (hong 2) per undone row: kinds that move goods at their line amount
// take back the quantity and the value each movement row recorded; the sales
// family, whose goods move at the average cost, moves each row's quantity
// back at the warehouse's average cost of the reversal's time. The sales
// family's branch also takes its statistics back (salesstats::takeBack). The
// frame takes back the handler's performance by the kind's sign: the posted
// document's quantity and the journal row's amount, on the journal row's
// handler.
#include "data/AdoConn.h"
#include "documents/DocKind.h"
#include "documents/DocumentSession.h"

#include <QDateTime>
#include <QString>

namespace doc::reversal {

inline const QString kRightName = QStringLiteral("单据红冲");
inline const QString kConfirm = QStringLiteral("是否要真的要红冲该单据?");
inline const QString kAlreadyReversed = QStringLiteral("该单据已被红冲,不能再反冲!");
inline const QString kNotFound = QStringLiteral("该单据不存在!");
inline const QString kLogText = QStringLiteral("单据红冲");
// Ours: a kind whose reversal is not available yet is refused untouched.
QString notSupported(const QString& kind);
// Ours: a document that a posted return still takes back is refused
// untouched: its return gave back the goods, points and card money of what
// it returned, so reversing the whole document would give them again. The
// return is reversed first.
QString returnStands(const QString& returnKind, const QString& returnNumber);

// What a branch works on, read from the claimed journal row.
struct Context {
    CAdoConn& conn;
    const DocKind& kind;
    QString number;
    qint64 dwid = 0;
    double booked = 0;  // liushui.jine: added to the partner's booked balance
    double cash = 0;    // liushui.jine2: added to the partner's settled balance
    qint64 handler = 0;  // liushui.ygid1, whose performance the posting changed
    QDateTime time{};    // liushui.shijian: the posting's time, the period of its statistics
    DocumentSession* document = nullptr;  // the posted document as it was read (lines still '过')
};

// The stock restoration step: every movement row of the document (hong 0) is
// undone through the stock ledger (by its value, or for the sales family at
// the average cost), flagged hong 1, and gets a counter row. A warehouse row
// that is gone is made again, so that the warehouses keep adding up.
bool undoMovements(Context& c, QString* error);
// The document's rows in the kind's tables: '过' becomes '红' on the rows
// (or the header row) that keep the state.
bool flagLines(Context& c, QString* error);
// The handler's performance as the posting of c.document added it, taken back.
bool takeBackPerformance(Context& c, KindBehaviour& behaviour, QString* error);
// The branch of the kinds whose posting only moved stock: rows '红', the
// movements undone.
bool reverseStockMovements(Context& c, QString* error);
// The sales family's part: rows '红', the movements undone at the average
// cost, the statistics taken back exactly as the posting changed them.
bool reverseSalesFamily(Context& c, QString* error);
// The stocktaking's part: rows '红', each count's change of quantity and
// value taken back from its movement row, the header row (pandian) deleted.
bool reverseStocktaking(Context& c, QString* error);

// The counter kinds reverse as the sales family; their member step runs
// last, after the partner and the performance (LockOrder.h).
// The counter sale's: the member's spending, the points the sale gave, and
// its card payment given back.
bool undoRetailSaleMember(Context& c, QString* error);
// The counter return's: the member's spending and exactly the points the
// return took, given back.
bool undoRetailReturnMember(Context& c, QString* error);

// The member top-up's: its movement rows flagged hong 1 and the card's
// balance lowered by the amounts they credited (it may go below 0).
bool reverseTopUp(Context& c, QString* error);

// Refused: a rule of the store turned the reversal down (the books are not
// open, a posted return of the document stands), shown with the warning
// icon as the other refusals; Failed: the database failed it, shown with the
// error icon. Neither changed anything.
enum class Outcome { Reversed, AlreadyReversed, NotFound, NotSupported, Refused, Failed, Cancelled, Denied };

// What a caller other than the journal writes and shows: its log text and
// its refusal of a document reversed already (empty: the journal's).
struct Texts {
    QString log;
    QString alreadyReversed;
};

// The transaction alone (no right test, no question); the refusal or error is
// shown. Safe to run from two connections at once.
Outcome reverse(const QString& number, const QString& kind, const QString& connectionName = QString(),
                const Texts& texts = {});

// The journal's command: right 单据红冲 (3), the question, then reverse().
Outcome reverseDocument(const QString& number, const QString& kind, const QString& connectionName = QString());
}

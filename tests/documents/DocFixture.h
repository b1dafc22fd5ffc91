#pragma once
// The document tests' store on the schema the program creates: one
// employee, one supplier, two warehouses, products with a category, books
// open; for the sales family a customer, a store bound to this computer, the
// employee's performance row, and members on a card type with a discount and
// points, one of them with a stored value.
#include "support/TestDb.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <functional>
#include <memory>

class ScriptedPrompter;
class QTestData;

namespace stock {
class Batch;
}

namespace doc {
class DocumentSession;
class KindBehaviour;
struct DocKind;
enum class Field;
}

namespace docfixture {
// Empties every table and seeds the store of account 1; signs in as administrator.
bool seed(QString* why);

struct Ids {
    qint64 employee = 0, supplier = 0, warehouse = 0, warehouse2 = 0, product = 0, product2 = 0, category = 0;
    qint64 customer = 0, store = 0, cardType = 0, member = 0, member2 = 0;
};
// The sales family's fixed values.
inline const QString kThisComputer = QStringLiteral("doc-test-pc");
inline constexpr double kCardPercent = 90;     // the card type's price, % of retail
inline constexpr double kCardPointsRate = 0.1;  // points per unit of money
inline constexpr double kStoredValue = 200;     // yfjine of the first member
Ids ids();

// The test case's start and each test's start; a failure fails the test
// (and so skips what it would have run).
void openDatabase(TestDb& db);  // a private database with the central schema
void seedStore();                // the seeded store, signed in

// The invariants every action keeps: every product's warehouse rows add up
// to its stock row in quantity and value (to the cent), every value is a
// finite number, and every posted document of a journal kind has exactly one
// journal row. Empty when they hold, else what breaks them.
QString invariantFault();

// A product's stock: `qty` at `jia` in warehouse `ckid`, and its product row alike.
void putStock(qint64 spid, qint64 ckid, double qty, double jia);

// Sales records of a product: `qty` sold for `amount` in all and in the
// store, one detail row of them to the customer; and the handler's
// performance at 50 for 500.
void soldBefore(qint64 spid, double qty, double amount);

// Signs in as an ordinary employee who holds exactly these rights
// (function, level; a level of 0 grants nothing).
void grantRights(const QList<QPair<QString, int>>& rights);

// Runs `post` on two threads at once, each on its own connection ("<name>0",
// "<name>1") as two computers would, closing its connections when done;
// ok[i] receives what the i-th returned.
void atOnce(const QString& name, const std::function<bool(const QString& connection)>& post, bool* ok);

// While it lives, every `event` ("INSERT", "UPDATE") on catalog.table
// fails with the error "refused": a statement that fails inside a unit.
class RefusingTable {
public:
    RefusingTable(const QString& catalog, const QString& table, const QString& event);
    ~RefusingTable();

private:
    QString m_catalog, m_table;
    bool m_pg = false;
};

// Reverses the document on two connections at once; true when exactly one
// reversed it and the other found it reversed already.
bool reversedOnceOfTwo(const QString& number, const QString& kind);

// A stock row as "quantity/value/jia": of warehouse `ckid`, or (ckid 0) the
// product's; "none" when it has none.
QString stockRow(qint64 spid, qint64 ckid = 0);
// The same for the fixture's product unless `spid` is given.
QString productRow(qint64 spid = 0);
QString warehouseRow(qint64 ckid, qint64 spid = 0);
// What a posting or a reversal writes, as one text: the rows of the journal,
// the line tables named, movements, ledger, log and drafts counted, the
// counters, and every stock row. A refused action leaves it as it was.
QString books(const QStringList& lineTables);

// The rows of each table counted, then the figure of each statement, as one
// text: what a refused action leaves as it was.
QString counted(const QStringList& tables, const QStringList& figures);

// Rows of a table for account 1 (no account rule: counts what is there).
qint64 count(const QString& table, const QString& where = QString());
double value(const QString& sql);
QString text(const QString& sql);
bool exec(const QString& sql);
// Bookings a test wrote into mingxi by hand: their monthly summary made from
// them, as the program keeps it for the bookings it writes.
bool summariseBookings();

// Queues on `b` goods in (qty above 0, at `price` a piece) or out (below 0,
// `price` the deal price) of warehouse `ckid`, or `qty` moved on to warehouse
// `to` at cost, each with its movement row of `kind`: what a document of
// that kind queues for the stock ledger.
void queueMove(stock::Batch& b, const QString& kind, qint64 spid, qint64 ckid, double qty, double price, qint64 to = 0);

// Changes a filled form as a refusal case names it, "key=value;...": a
// header field (partner, store, handler, warehouse, warehouse2, number), a
// cell of the first line (shu, jia, jine), the paid amount typed (paid), the
// first line of the first or second list cleared (lines=, lines2=), the books closed (books=), the product deleted
// (deleted=), or the signed-in employee holding the kind's right at level N
// only (right=N).
void changeForm(doc::DocumentSession& s, const QString& change);

// A document of `kind` opened as a list screen opens it (mode and number);
// the banners it shows are added to *banners.
std::unique_ptr<doc::DocumentSession> openAs(const doc::DocKind& kind, doc::KindBehaviour& behaviour, const QString& mode,
                                             const QString& number, QStringList* banners = nullptr);

// A new purchase document of `kind` (receipt or return) with 供货商甲 and
// 总仓, as the screen starts it; and a product line typed into it.
std::unique_ptr<doc::DocumentSession> newPurchase(const doc::DocKind& kind);
void addLine(doc::DocumentSession& s, int row, qint64 spid, const QString& qty, const QString& amount);

// Refusal tables of 确定 for the kinds whose lines move stock (loss and
// overflow, stocktaking, transfer, purchase return). A row: what differs from
// a form that would post ("key=value,..."), the message, its caption and the
// field that takes the focus.
void refusalColumns();
QTestData& refusalRow(const QByteArray& name, const QString& change, const QString& text, const QString& caption,
                      doc::Field field);
// The cases of the line table these kinds refuse alike, rows named `tag` +
// case: no line, a quantity below 0 on `product`, the print right only.
void lineRefusalRows(const QByteArray& tag, const QString& product, const QString& noLines);
// The cases of the names and books: no handler, no number, an unknown
// handler, the books not open, `product` deleted.
void nameRefusalRows(const QByteArray& tag, const QString& product);
// No warehouse and an unknown one, for the kinds of one warehouse.
void warehouseRefusalRows(const QByteArray& tag);
// The current row's change as key → value.
QMap<QString, QString> refusalChange();

// How a kind's form is made for a refusal case.
struct RefusalForm {
    QString right;     // the function whose level right=N grants
    QString quantity;  // of the line typed unless lines=q or lines=q+q (two lines)
    // The form as its screen opens it, with the case's warehouses set.
    std::function<std::unique_ptr<doc::DocumentSession>(const QMap<QString, QString>& change)> open;
    std::function<void(doc::DocumentSession&, int row, const QString& quantity)> addLine;
    // The rows a refusal leaves as they were.
    std::function<QString()> written;
};
// Runs the current row of a refusal table: books (closed) and right=N before
// the form opens; handler=, number=, the lines, nolines, paid= and deleted
// on it. 确定 must refuse with exactly the row's message and caption, focus
// its field, offer the books dialog only when the books are closed, write
// nothing, and keep the number and the lines typed.
void expectRefusal(const RefusalForm& form);

// Refusal tables of the sales kinds: what differs from a filled form that
// would post (changeForm), and what is shown, "caption|text".
void salesRefusalColumns();
// The cases the sale and the sales return refuse alike, in no order: the
// names missing or unknown, the books, the line's product and quantity, the
// right.
void salesRefusalRows();
// The current row on the filled form `s`: 确定 shows exactly that one text,
// writes nothing (`written()` stays `before`), and a refused paid amount
// takes the focus.
void expectSalesRefusal(doc::DocumentSession& s, const ScriptedPrompter& prompts, const QString& before,
                        const std::function<QString()>& written);
}

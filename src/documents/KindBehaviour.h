#pragma once
// What one document kind adds to the shared session. The session runs one
// path for every kind: checks, questions, one posting unit, the completion
// afterwards; numbering, drafts, templates, loading, browsing and the print
// hand-off are shared. A kind implements only the hooks where it differs.
//
// Order of a confirm (DocumentSession::OnConfirm):
//   checkRequired, lines present, names (or names, then lines present,
//   where the kind asks so), books open (before the names where the kind
//   asks so), checkLine and askAboutLine per line,
//   stock of goods that leave (stockNeeds/onShortage), checkAmounts,
//   askBeforePosting                                   -- nothing written yet
//   one unit: beginPosting, the products locked and the stock read again
//   for the needs, postLine per line (queueing stock changes and movements),
//   the stock written, log and performance, the number taken, then the rows
//   that carry it: lines and header row, movements, recordStatistics per
//   line, postDocument, journal, ledgerRows, partner balance,
//   applyMemberEffects
//   afterPosting                                       -- after the commit
// A shortage the user was asked about may arise only inside the unit (the
// stock went meanwhile): the unit is rolled back, the question asked, and
// Yes posts again.
// The number is taken late so that postings of one kind hold its counter
// for the shortest time.
#include "data/AdoConn.h"
#include "data/Recordset.h"
#include "data/Sql.h"
#include "documents/DocKind.h"
#include "documents/Document.h"
#include "documents/StockLedger.h"

#include <QDateTime>
#include <QHash>
#include <QVariantMap>
#include <optional>

namespace salesstats {
class Recorder;
}

namespace doc {

class DocumentSession;

struct Refusal {
    QString text;
    Field field = Field::None;
    QString caption = QStringLiteral("提示信息");
    // Stops the confirm without a message (a question answered No).
    bool stop = false;
    bool refused() const { return stop || !text.isEmpty(); }
};

// What a running posting (or draft or template save) works on.
struct Posting {
    DocumentSession& s;
    CAdoConn& conn;
    QString number;   // the number the rows carry (set before recordStatistics)
    QString state;    // kPosted, kDraft, kTemplate, kUnsettled
    QDateTime time;   // the server time, read once inside the unit (with the number)
    stock::Batch* stock = nullptr;  // the posting's stock changes (postLine queues into it)
    // The lines' sales statistics (recordStatistics gathers into it; the
    // posting writes them once every line is recorded).
    salesstats::Recorder* sales = nullptr;
    // A document kept unsettled being settled: its rows exist (the kind turns
    // their state), its stock may go below 0 without a question.
    bool settling = false;
    // A movement row of a line, its document fields filled.
    stock::Movement movement(const Line& l, qint64 ckid) const;
    // The stock change a line queued, noted by postLine, so that its
    // statistics can read what the change did (cost, levels) once applied.
    int noteStock(const Line& l, int op)
    {
        m_stockOps.insert(&l, op);
        return op;
    }
    const stock::Change* stockChange(const Line& l) const;

    QHash<const Line*, int> m_stockOps{};
};

// Goods one line takes out of a warehouse. The session adds up the lines of
// a product and warehouse before it compares them with the stock; a shortage
// names the line at which they pass the stock, with their sum as quantity.
struct StockNeed {
    qint64 spid = 0, ckid = 0;
    double quantity = 0;
    int list = 0, row = 0;
    QString name;
};

// What the shared check does when a need exceeds the stock.
struct Shortage {
    enum Action { Allow, Refuse, Ask } action = Allow;
    QString text;
    QString caption = QStringLiteral("报错信息");
};

// A finance ledger row (mingxi).
struct LedgerRow {
    QString direction;  // "收入" / "支出"
    QString code;       // km_bianhao
    double amount = 0;
};

// The handler's performance change (ygyeji), before the kind's sign.
struct Performance {
    double quantity = 0, amount = 0;
};

class KindBehaviour {
public:
    virtual ~KindBehaviour() = default;

    // --- the form
    // Empty header fields, in the kind's order (names are resolved afterwards).
    virtual Refusal checkRequired(const DocumentSession& s) const = 0;
    // Whether "no lines" is refused before the header names are looked up
    // (else after them).
    virtual bool linesBeforeNames() const { return true; }
    // Which header names take part.
    virtual bool hasPartner() const { return true; }
    virtual bool partnerOptional() const { return false; }
    virtual bool hasWarehouse() const { return true; }
    virtual bool hasWarehouse2() const { return false; }
    // Whether a new document puts the bound (or only) warehouse into the
    // second warehouse field as well.
    virtual bool startsWarehouse2() const { return false; }
    virtual bool hasStore() const { return false; }
    virtual bool hasMember() const { return false; }
    virtual bool hasPayMethod() const { return false; }
    // Whether a posting waits for another unit that holds the serial it
    // shows, instead of passing it over: kinds whose postings may still be
    // refused after the number (a card that no longer covers the sale), so
    // that a refusal leaves no gap in their numbers (Numbering.h).
    virtual bool numbersWithoutGaps() const { return false; }
    // The refusal of a header name that matches no row; the shared texts
    // unless the kind names its fields otherwise.
    virtual Refusal unknownName(Field f) const;
    // The order in which header names that match no row are refused.
    virtual QList<Field> nameOrder() const
    {
        return {Field::Partner, Field::Store, Field::Handler, Field::Warehouse, Field::Warehouse2};
    }
    // The name of list `list` in line refusals where the kind has two grids
    // ("换入列表"); empty for one.
    virtual QString listName(int /*list*/) const { return QString(); }
    // Whether the books are tested before the header's names.
    virtual bool booksBeforeNames(const DocumentSession&) const { return false; }
    // Whether "no lines" waits until the books were tested (after the names
    // where those come first).
    virtual bool noLinesAfterBooks() const { return false; }
    // Whether the lines are checked right after the books, before the
    // header's names (with booksBeforeNames).
    virtual bool linesCheckedBeforeNames() const { return false; }
    // Whether saving an opened draft as a template removes that draft.
    virtual bool templateReplacesDraft() const { return false; }
    // Whether the form cleared after a template save empties the warehouse
    // too (it keeps the warehouses, handler and clerk otherwise).
    virtual bool templateSaveClearsWarehouse() const { return false; }
    // Whether a template saved from a new document (or one opened from a
    // template) uses up the number shown: the counter moves on and the form
    // takes the next number; an opened draft's number then stays.
    virtual bool templateTakesNumber() const { return false; }
    // Whether a document opened from a template takes the template's note.
    virtual bool templateKeepsNote() const { return false; }
    // One line's own checks (product gone is shared); the default refuses a
    // quantity that is not above 0.
    virtual Refusal checkLine(const DocumentSession& s, const Line& l, int list, int row) const;
    // Questions about one line once its checks passed, before the next line
    // is checked; false stops with nothing written (the kind may point the
    // screen at a field through s.focusField).
    virtual bool askAboutLine(DocumentSession&, const Line&, int /*list*/, int /*row*/) { return true; }
    // Reads at once what askAboutLine needs for every line, before the first
    // is asked about; false when the read failed (its message shown).
    virtual bool readForLineQuestions(DocumentSession&) { return true; }
    // Checks that come after the line checks (amounts and the like).
    virtual Refusal checkAmounts(const DocumentSession&) const { return {}; }
    // Goods that leave stock; the session sums them and tests them before
    // the unit and again inside it, under the locks.
    virtual QList<StockNeed> stockNeeds(const DocumentSession&) const { return {}; }
    virtual Shortage onShortage(const DocumentSession&, const StockNeed&) const { return {}; }
    // Questions asked before the unit; false stops with nothing written.
    // What was answered is kept for the posting to read.
    virtual bool askBeforePosting(DocumentSession&) { return true; }
    // The price a new line starts with, as one SQL value of the product
    // :spid (its other placeholders named lp_*): the product read carries
    // it, so that placing a product is one statement. "0" by default.
    virtual Sql lastPriceValue(DocumentSession& s);
    // That price read on its own, made positive.
    double lastPrice(DocumentSession& s, qint64 spid);
    // The deal price and discount a new line starts with where the kind
    // prices by its own rules (the counter's member prices); nullopt:
    // lastPrice and the discount that price gives.
    struct StartPrice {
        double price = 0;
        int discount = 0;
    };
    // `product` is the product's row as placing it read it, with its prices
    // linshou, huiyuanjia, zhekou and chengjiao.
    virtual std::optional<StartPrice> startPrice(DocumentSession&, const CRecordset& /*product*/) { return std::nullopt; }
    // A new line's figures once its product is chosen, `price` made
    // positive; by default quantity 1 at that price.
    virtual void startLine(DocumentSession& s, Line& l, double price);
    // A typed cell the kind computes itself (a discount, a count); nullopt
    // leaves it to the shared quantity, price and amount arithmetic.
    virtual std::optional<bool> editCell(DocumentSession&, Line&, const QString& /*field*/, const QString& /*text*/)
    {
        return std::nullopt;
    }
    // A cell the kind computes for the grid (gains); a null text: the shared one.
    virtual QString cellText(const DocumentSession&, const Line&, const QString& /*field*/) const { return QString(); }
    // Whether the form keeps its entry date for the next document, whose
    // number then carries that date (else both take the server date).
    virtual bool keepsEntryDate() const { return false; }
    // Whether the next document keeps the partner too, beside the handler,
    // clerk, store and warehouses every kind keeps.
    virtual bool keepsPartner() const { return false; }
    // The booked amount that follows the lines (the payable of a purchase).
    virtual double payableFromLines(const DocumentSession& s) const;
    // Whether the settled amount follows the booked one in a reopened draft
    // too (until the user types another), not only in a new document.
    virtual bool paidFollowsInDraft() const { return false; }
    // Whether the settled amount follows the booked one again whenever the two
    // read alike (else a click or a keystroke into it stops it for good).
    virtual bool paidFollowsWhileEqual() const { return false; }
    // Whether a product search that opens no pick list counts as an entry
    // (unsaved document, draft button), also when it found nothing.
    virtual bool searchCountsAsEntry() const { return false; }

    // --- rows (posting, drafts, templates)
    // The kind's own line columns besides the shared ones (and overrides).
    virtual QVariantMap lineColumns(const DocumentSession&, const Line&, int /*list*/) const { return {}; }
    // The kind's own header-row columns.
    virtual QVariantMap headerColumns(const DocumentSession&) const { return {}; }
    // Columns a save writes from what it did itself (a posting's stock
    // changes, once applied): of line `l`, or of the header row when `l` is
    // null. They take the place of lineColumns and headerColumns of that name.
    virtual QVariantMap savedColumns(const Posting&, const Line* /*l*/, int /*list*/) const { return {}; }

    // --- inside the posting's unit
    // The state a confirm writes: posted, or kept unsettled (the lines and
    // header row, the log and the member's effects; no stock, statistics,
    // journal, ledger or performance).
    virtual QString postingState(const DocumentSession&) const { return kPosted; }
    // Rows the lines need before they are written (the payment method's id).
    virtual bool beginPosting(Posting&, QString*) { return true; }
    // The stock effect of one posted line, its movement row included: queued
    // into p.stock, which is written once all lines are queued.
    virtual bool postLine(Posting& p, const Line& line, int list, QString* error) = 0;
    virtual bool recordStatistics(Posting&, const Line&, int /*list*/, QString*) { return true; }
    // Anything else the kind writes once per document.
    virtual bool postDocument(Posting&, QString*) { return true; }
    virtual bool applyMemberEffects(Posting&, QString*) { return true; }
    // How the form names the booked and settled amounts, for refusals.
    virtual QString bookedCaption(const DocumentSession&) const { return QStringLiteral("金额"); }
    virtual QString settledCaption(const DocumentSession&) const { return QStringLiteral("金额"); }
    // Journal amounts: booked (jine) and cash (jine2).
    virtual QString journalAmount(const DocumentSession& s) const;
    virtual QString journalCash(const DocumentSession& s) const;
    // Finance ledger rows; by default one with the kind's code and the
    // journal amount.
    virtual QList<LedgerRow> ledgerRows(const DocumentSession& s) const;
    // The amount a draft or template header keeps (caogao/moban jine).
    virtual double draftAmount(const DocumentSession& s) const;
    virtual Performance performance(const DocumentSession& s) const;

    // --- after the commit
    virtual void afterPosting(DocumentSession&) {}
    // After the print question of a confirm, before the form is cleared: the
    // kind's notices (an SMS to the customer).
    virtual void notify(DocumentSession&) {}

    // --- reading back
    // Header values a kind keeps on its rows (amounts and the like).
    virtual void headerFromRow(DocumentSession&, const CRecordset&) {}
    virtual void lineFromRow(DocumentSession&, Line&, const CRecordset&) {}
    // The document's print rows: one row per line whose column names are the
    // print table's columns; `rows` restricts to the shown state's lines.
    virtual Sql printQuery(const DocumentSession& s, const QString& number, const QString& state) const;
};

// Hooks that several kinds answer alike.
// The head of a document on one warehouse's stock alone (loss, overflow,
// stocktaking): the warehouse, the handler and the number.
Refusal stockHeadRequired(const DocumentSession& s);
// Whether the kind's goods leave the warehouse (a return, a loss).
bool goodsLeave(const DocumentSession& s);
// Each product line as goods leaving warehouse `ckid`.
QList<StockNeed> linesLeaving(const DocumentSession& s, qint64 ckid);
// With 自动记忆价格 on, the price of the newest posted line of the product
// of this kind; else (or without one) `before` when it gives one, else the
// product's opening price, or with `averageCost` its current average cost;
// NULL when there is none. A lastPriceValue.
Sql lastPostedPriceValue(DocumentSession& s, bool averageCost = false, const QString& before = QString());
// `text` with the kind's lastPriceValue in place of its %1, and that value's placeholders bound.
Sql withLastPrice(DocumentSession& s, const QString& text);
// The id of the partner the header names, as an SQL value of `sql` (-1 for
// no name; NULL for a name that is no partner's).
QString partnerIdValue(const DocumentSession& s, Sql& sql);
// The print rows of a product document's lines `a` in `table` (key `key`)
// of the shown state: key, number and kind (where the table names it), the
// document's names `head`, the products' columns (sp_spming … sp_pifajia),
// the figures (quantity, price and amount unless `figures` names others),
// `more`, the entry date, clerk, posting time (zzshijian, else shijian) and
// both notes; `joins` brings what `head` and `more` read.
Sql productPrintRows(const DocumentSession& s, const QString& table, const QString& number, const QString& state,
                     const QString& head, const QString& more = QString(), const QString& joins = QString(),
                     const QString& figures = QString());
// A print column: the name in `table`.`name` of the row whose `key` is the line's `column`.
QString printName(const char* table, const char* name, const char* key, const char* column, const char* as);
// The partner's print columns (dw_danwei … dw_lianxiren) of the partner row `alias`.
QString partnerPrintColumns(const QString& alias);
// The product's print columns (sp_spming … sp_pifajia) of the product row
// `c` and its category row `d`.
extern const QString kProductPrintColumns;
}

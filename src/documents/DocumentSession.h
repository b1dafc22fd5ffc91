#pragma once
// The screen roles every document kind shares, without widgets: open modes,
// numbering, line arithmetic and totals, the confirm sequence and posting,
// drafts, templates, browsing and the print hand-off. A document screen is a
// thin view over one session; a kind adds a KindBehaviour.
//
//     doc::DocumentSession s(doc::purchaseReceipt(), behaviour);
//     s.open();                       // takes theApp's open request
//     s.document().head.partner = "供货商甲"; s.setProduct(0, spid); s.setQuantity(0, "10");
//     if (s.OnConfirm()) ...;          // checks, asks, posts in one transaction, resets
#include "data/AdoConn.h"
#include "data/StatementBatch.h"
#include "documents/DocKind.h"
#include "documents/Document.h"
#include "documents/KindBehaviour.h"
#include "documents/LineEntry.h"

#include <QHash>
#include <QPair>
#include <QSet>
#include <optional>
#include <functional>

namespace doc {

class DocumentSession {
public:
    DocumentSession(const DocKind& kind, KindBehaviour& behaviour, const QString& connectionName = QString());

    const DocKind& kind() const { return m_kind; }
    KindBehaviour& behaviour() { return m_behaviour; }
    CAdoConn& conn() { return m_conn; }
    Document& document() { return m_doc; }
    const Document& document() const { return m_doc; }
    Header& head() { return m_doc.head; }
    const Header& head() const { return m_doc.head; }

    QString m_strMode;              // open mode
    bool m_bModified = false;       // lines not yet posted or saved
    QString m_strOpenNumber;        // number (or template name) the form was loaded under
    QString m_strOrderNumber;       // imported order, completed on request when posted
    QString m_strMemoCopy;          // memo as it stood when 确定 was pressed (printing)
    bool m_bPaidTouched = false;    // the paid field no longer follows the payable
    QDate m_serverDate;             // server date read when the screen opened
    qint64 m_nSerial = 0;
    // The counter's serial as the last unit that took a number left it, for
    // the fresh form's number (0: not known, read again).
    qint64 m_counterAfterUnit = 0;
    // The serial the unit claimed from the counter's form: the counter is
    // moved past it with the unit's last rows (0: nothing to move).
    qint64 m_serialToMove = 0;
    // The typed payment method's id and the account's first method, as the
    // confirm read them with the names (id 0: not there yet).
    QPair<QString, qint64> m_payMethodFound;
    QString m_firstPayMethod;
    QString m_strPostingNumber;     // the number a running posting writes (may be rebuilt)
    QString m_strLogText;           // operation log text; the kind name when empty

    // Hooks the screen sets: close the window, focus a field, run the
    // open-the-books dialog, show the completion notice of a kind.
    std::function<void()> closeRequested;
    std::function<void(Field)> focusField;
    std::function<void()> openBooksDialog;
    std::function<void(const QString& text)> showCompletion;

    // --- opening
    // Takes theApp.m_strOpenMode/m_strOpenBianhao; false when the requested
    // document does not exist (the screen then closes).
    bool open();
    // Shows the status banner for a stored mode; the screen installs it.
    std::function<void(const QString& mode)> showBanner;
    void InitNewDocument();
    bool LoadPostedDocument();
    bool LoadReversedDocument();
    bool LoadUnsettledDocument();
    bool LoadDraftDocument();
    bool LoadTemplateDocument();
    // Reads a stored document of `state` into the form without asking or
    // showing anything (reversals and tools); false when it has no rows.
    bool readStored(const QString& number, const QString& state);

    // --- numbering
    qint64 TakeSerialNumber();  // reads the counter (postings move it)
    void MakeDocNumber();       // number from the server date and the counter

    // --- settings (shezhi of the kind's group)
    void LoadSettings();
    bool option(const QString& name) const { return m_options.contains(name); }

    // --- lines (list 0 unless named)
    void ensureRows(int n, int list = 0);
    bool setProduct(int row, qint64 spid, int list = 0);  // fills the product columns and the remembered price
    // Account lines (payments and receipts): the account of the kind's
    // ledger direction whose name or code is exactly `text` (0 when none),
    // and an account put on a row with the amount 0.
    qint64 accountByText(const QString& text);
    bool setAccount(int row, qint64 kmid, int list = 0);
    // The account accountByText finds for `text` put on a row, read once;
    // false (nothing placed) when none.
    bool setAccountByText(int row, const QString& text, int list = 0);
    // The row after the list's last line: where an appended line goes.
    int nextFreeRow(int list = 0) const;
    // A typed cell (a field of the kind's grid); false (message shown, line
    // unchanged) when refused, for example an amount at quantity 0.
    bool editCell(int list, int row, const QString& field, const QString& text);
    bool editLine(int row, LineCell cell, const QString& text);
    void setQuantity(int row, const QString& text);
    void setPrice(int row, const QString& text);
    bool setAmount(int row, const QString& text);
    void setNote(int row, const QString& text);
    void clearRow(int row, int list = 0);
    // Whether the lines of list `list` are priced from the retail price with a discount.
    bool showsDiscount(int list) const;
    // What a grid cell shows.
    QString cellText(const Line& l, const QString& field) const;
    void UpdateTotalsRow();
    // The settled amount as typed, and a click into it: each stops it
    // following the booked amount, unless the kind lets it follow while the
    // two read alike.
    void typePaid(const QString& text);
    void touchPaid();
    double totalQuantity(int list = 0) const;
    double totalAmount(int list = 0) const;
    // The sum the totals row shows under a field of list `list`.
    double columnTotal(int list, const QString& field) const;

    // --- entries as their columns take them
    // A figure that is no number or a text longer than its column, on the
    // header or a line; a template save also checks its name. Nothing is
    // written before it passed: drafts, templates and postings ask it first.
    Refusal checkEntries(const QString& templateName = QString()) const;
    // The caption of a line field that holds a number ("数量"); empty for a text field.
    QString numberField(int list, const QString& field) const;
    // The decimals a line field keeps when it holds a figure, else -1.
    int figureDecimals(int list, const QString& field) const;
    // The refusal of `text` typed into `field` of line `l` (row `row` of list
    // `list`): no number where the field holds one, or longer than its
    // column; empty when it may stay.
    QString cellRefusal(const Line& l, int list, int row, const QString& field, const QString& text) const;
    // How many characters a header column (beizhu, bianhao) may hold in every
    // table the kind writes it to, and a line column in list `list`'s table.
    int textWidth(const QString& column) const;
    int lineTextWidth(int list, const QString& column) const;

    // --- actions
    bool OnConfirm();      // print in view/hong; else check, post, ask to print, reset
    bool PostDocument();   // one transaction; shows the error and keeps the form on failure
    bool PrintDocument();  // fills the print table and opens the print view
    bool OnSaveAsDraft();  // refuses a posted document
    bool SaveAsDraft();
    bool SaveAsTemplate(const QString& name);
    void ResetForNewDocument();
    // Posts a document kept unsettled, read with readStored(number,
    // kUnsettled), under its number and `time` inside the caller's unit: the
    // stock without a question, movements, statistics, the kind's own rows,
    // journal, ledger, log (`logText`) and performance. Its member's effects
    // were applied when it was kept.
    bool settleStored(const QDateTime& time, const QString& logText, QString* error);
    bool OnPrevDocument();
    bool OnNextDocument();
    bool OnQuickLocate(const QString& number);
    // Takes over the open lines of order `number` of the kind's order kind:
    // its partner and warehouse come onto the form and its lines
    // replace the form's, each with the order's quantity, price, amount and
    // note; the order is remembered for completion at posting. An order
    // without open lines shows "该订单不存在!" and leaves the form as it was.
    bool LoadOrderLines(const QString& number);
    // Whether the order import is offered in the current mode.
    bool importsOrders() const
    {
        return !m_kind.orderKind.isEmpty()
               && (m_strMode == kModeNew || m_strMode == kModeTemplate || m_strMode == kModeDraft);
    }

    // A shown document only prints, unless its kind is saved again while open.
    bool isReadOnly() const { return (m_strMode == kModeView && !m_kind.rewritable) || m_strMode == kModeReversed; }
    // A stored document shown to be saved again (an order in "view").
    bool rewrites() const { return m_strMode == kModeView && m_kind.rewritable; }
    // The state of the lines on screen: what a print reads.
    QString shownState() const { return m_strMode == kModeReversed ? kReversed : kPosted; }
    // The unsaved-document prompt applies (new or draft with entries).
    // Only kinds that keep drafts ask: the prompt offers to save one.
    bool holdsUnsavedEntries() const
    {
        return m_kind.drafts && m_bModified && (m_strMode == kModeNew || m_strMode == kModeDraft);
    }
    // The caption of a refusal a kind makes inside the posting's unit.
    void setUnitRefusalCaption(const QString& caption) { m_unitRefusalCaption = caption; }
    // Answers of the questions asked before the posting (keys are the kind's).
    QVariantMap& answers() { return m_answers; }
    const QVariantMap& answers() const { return m_answers; }
    // Shortages the user allowed before the posting, as "spid/ckid".
    QSet<QString>& allowedShortages() { return m_allowedShortages; }
    // Whether the warehouse has a row for the product, as the confirm read it
    // with the lines' products; nullopt where that read did not cover them.
    std::optional<bool> warehouseRowRead(qint64 spid, qint64 ckid) const;

    // Resolves a name to its id (0 when empty or unknown).
    qint64 partnerId(const QString& name);
    qint64 employeeId(const QString& name);
    qint64 warehouseId(const QString& name);
    qint64 storeId(const QString& name);
    qint64 payMethodId(const QString& name);
    // The id of the payment method `text`, where the confirm found it before
    // the unit (methods are never deleted once the books are open); 0 else.
    qint64 payMethodFound(const QString& text) const
    {
        return m_payMethodFound.first == text ? m_payMethodFound.second : 0;
    }
    // The account's first payment method, which a fresh sale starts with, as
    // the last confirm read it (asked now when it found none).
    QString firstPayMethod();
    QString partnerName(qint64 id);
    QString employeeName(qint64 id);
    QString warehouseName(qint64 id);
    QString storeName(qint64 id);
    QString payMethodName(qint64 id);

    // The rows a save writes, filtered to the table's columns (empty with
    // *error when the kind names a column its table lacks).
    // A line's row is laid over the values every line of the list shares
    // (sharedLineValues, made once a document; null when those did not fit).
    QVariantMap lineRow(const Line& l, int list, const Posting& p, const QVariantMap* sharedValues, QString* error) const;
    QVariantMap sharedLineValues(const Posting& p) const;
    QVariantMap headerRow(const Posting& p, QString* error) const;

private:
    bool load(const QString& state, const QString& number, bool memoFromDraft);
    bool entriesFit(const QString& templateName = QString());
    bool fillFromRows(const QString& number, const QString& state);
    void headerFromRecord(const CRecordset& rs, bool withClerk);
    // A line's figures and note as its stored row keeps them, in plain number
    // text ("1.5", not "1.50"): a loaded document and an order taken over
    // show the same text, and the same text posts.
    static void storedFigures(Line& l, const CRecordset& rs);
    bool resolveNames(bool* booksOpen);
    bool placeAccount(int row, int list, const CRecordset& k);
    bool checkLines(Refusal* r);
    bool checkStock(Refusal* r);
    bool lockStock(Posting& p, QString* error);
    // The header and line rows; with `into`, queued there for the caller to send.
    bool writeRows(Posting& p, QString* error, StatementBatch* into = nullptr);
    bool deleteRows(const QString& number, const QString& state, QString* error);
    // The draft of `number`: its lines and its caogao row.
    bool deleteDraft(const QString& number, QString* error);
    bool postStock(Posting& p, QString* error, StatementBatch* numbered = nullptr);
    bool postNumbered(Posting& p, StatementBatch& writes, QString* error);
    // `writes` holds the unit's writes not sent yet (the document's rows);
    // postBooks sends them with its own.
    bool postBooks(Posting& p, StatementBatch& writes, QString* error);
    bool postOnce();
    struct PostedLine {
        const Line* line;
        int list;
    };
    // The filled lines of every list, in product order (the order stock is locked in).
    QList<PostedLine> postedLines() const;
    // The products of postedLines(), in that order.
    QVariantList postedProducts() const;
    // Queues the journal and ledger rows; *months gets the bookings' months
    // and *partner the partner's row where it has one, to send after them.
    bool writeJournal(Posting& p, StatementBatch& into, QList<Sql>* months, std::optional<Sql>* partner, QString* error);
    // Moves the counter past the serial the unit claimed, if any.
    bool moveCounter();
    bool browse(bool forward);
    void showPosted(const QString& number);
    void prepareUnchecked();
    void clearForm();
    // The category paths from the text the first product's read joined them into.
    void readCategoryPaths(const QString& joined);
    // The path of category `leiid` (empty where there is none).
    QString categoryPath(qint64 leiid);
    bool resolveNumber(bool fresh, QString* number, QString* error, QDateTime* time);
    bool claimNumber(qint64 shown, const QDate& date, bool fresh, QString* number, QString* error, QDateTime* time);
    QString numberTaken(const QString& number, bool* known, bool drafts = false, qint64* counter = nullptr);

    const DocKind& m_kind;
    KindBehaviour& m_behaviour;
    CAdoConn m_conn;

    Document m_doc;
    QSet<QString> m_options;
    QVariantMap m_answers;
    QSet<QString> m_allowedShortages;
    // The account's category paths by id, read with a document's first product.
    std::optional<QHash<qint64, QString>> m_categoryPaths;
    // What the warehouses hold of the lines' products, read with the test
    // that the products are still there, for the stock check after it.
    struct StockAhead {
        QSet<qint64> spids, ckids;
        QHash<QPair<qint64, qint64>, double> have;
    };
    std::optional<StockAhead> m_stockAhead;
    // The lines' products that are still there and, where the kind checks
    // stock, what the header's warehouses (as named) hold of them: read with
    // the names in one statement, for the line check that follows them.
    struct LinesAhead {
        QVariantList spids;  // the products asked about, in posted order
        QSet<QString> present;
        std::optional<StockAhead> stock;
    };
    std::optional<LinesAhead> m_linesAhead;
    // The caption of a refusal from inside the posting's unit (a shortage
    // found under the locks shows as it would before the unit).
    QString m_unitRefusalCaption;
    bool m_completeOrder = false;
    // A shortage to be asked about that the posting met under its locks.
    struct LateShortage {
        QString key;
        Shortage shortage;
    };
    std::optional<LateShortage> m_lateShortage;
};

// Removes the rows of a draft or template (`state`) of the kind: its lines
// and, where the kind keeps one in that state, its header row. Call inside a unit.
bool deleteDocumentRows(CAdoConn& conn, const DocKind& kind, const QString& number, const QString& state, QString* error);

// Template names: "模板" + (templates of the account + 1); and the test of a typed name.
QString proposeTemplateName(CAdoConn& conn);
// Empty when the name may be used, else the refusal text.
QString templateNameRefusal(CAdoConn& conn, const QString& name);
}

#pragma once
// The sixteen document kinds as data. A screen, a posting or a list asks the
// kind what differs (tables, prefix, settings group, effects, texts) instead
// of carrying its own copy.
#include "documents/LineLayout.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace doc {

// Line states (column guozang).
inline const QString kPosted = QStringLiteral("过");
inline const QString kReversed = QStringLiteral("红");
inline const QString kDraft = QStringLiteral("草");
inline const QString kTemplate = QStringLiteral("模");
inline const QString kUnsettled = QStringLiteral("结");

// The column of a return's lines, and the header value, that names the
// posted document it was taken over from.
inline const QString kTakenFrom = QStringLiteral("yuandan");

// Open modes handed over by list screens (theApp.m_strOpenMode).
inline const QString kModeNew;
inline const QString kModeView = QStringLiteral("view");
inline const QString kModeReversed = QStringLiteral("hong");
inline const QString kModeDraft = QStringLiteral("cao");
inline const QString kModeTemplate = QStringLiteral("mo");
inline const QString kModeUnsettled = QStringLiteral("jiecun");

enum class StockEffect { None, In, Out, Exchange, Transfer, Count };

// One column of a document grid: the line field it shows, its caption and
// its width. Product columns name their kProductColumns entry.
struct GridColumn {
    QString field;    // "spming", "shu", "jia", "jine", "zhekou", "book", "beizhu", "linshou", ...
    QString caption;  // "数  量"
    int twips = 0;    // its width as the screen's layout gives it
    bool editable = false;
    // The totals row adds it up (quantity and amount always are).
    bool total = false;
    // Kept for the session, never shown (a flag the grid draws otherwise).
    bool hidden = false;
    // A product column shown as read-only text: a double-click shows the
    // text and never chooses the line's product.
    bool textOnly = false;
};

struct DocKind {
    QString name;           // "进货单": journal lei, counter lei, right name, title
    QString screen;         // class of its screen
    QString prefix;         // "JH-"
    QString settingsGroup;  // shezhi.lei; empty when the kind has none
    // The function whose level 3 changes the group's switches; the kind's own when empty.
    QString settingsRight;
    QList<LineTable> tables;  // its line tables (none for the top-up)
    // Its own header table besides the journal (may be empty), and the
    // states in which the shared saves write a row of it.
    QString headerTable;
    QString headerStates;
    // The `lei` of its header rows when it is not the kind name (the top-up's "充值").
    QString headerLei;
    bool journal = true;    // has a liushui row
    bool modal = false;     // its screen is a modal dialog (retail, top-up)
    bool drafts = false;
    bool templates = false;
    // A document opened from a template keeps the template's entry date
    // (else it takes the server date); its number is on the server date.
    bool templateKeepsDate = false;
    QStringList openModes;  // modes the screen knows
    QString states;         // line states the kind uses, e.g. "过红草模"
    // Numbering: where a number must be unused (liushui for journal kinds),
    // whether a taken number is silently replaced once by the counter's, and
    // the refusal when it stays taken.
    QString numberTable = QStringLiteral("liushui");
    bool renumber = true;
    QString numberTakenText;
    // The refusal of a document without lines.
    QString noLinesText;
    // The header row only marks the state: the names and the money come from
    // the document's first line.
    bool headerFromLines = false;
    // 快速定位 of a number that is not posted (empty: the shared "编号不存在!").
    QString locateMissingText;
    // Shown when a stored document asked for is not there.
    QString notFoundText;
    // Saved, not posted (orders): a stored document stays editable in
    // "view", and 确定 writes it again over its stored rows.
    bool rewritable = false;
    // Whether a stored document's screen closes after it was saved again
    // (else it starts a new document).
    bool closesAfterRewrite = false;
    // The order kind whose open orders a document of this kind can take
    // over, and complete when it is posted; empty when none.
    QString orderKind;
    // The return kind whose lines may name a document of this kind as the
    // one they take back (kTakenFrom); empty when none. Such a document is
    // not reversed while a posted return of it stands.
    QString returnedBy;
    // Finance ledger: shouzhi and account code; empty when none (or per line).
    QString ledgerDirection;  // "收入" / "支出"
    QString ledgerCode;       // "Z003"
    StockEffect stock = StockEffect::None;
    // Its goods move at the warehouse's average cost, not at the line amount
    // (the sales family): its reversal takes them back at the average cost
    // of that time.
    bool stockAtCost = false;
    // Partner balance: booked and settled columns of danwei, and the sign.
    QString partnerBooked;  // "yfu" / "yshou"
    QString partnerPaid;    // "yfud" / "yshoud"
    int partnerSign = 0;    // +1, -1, 0 = no partner balance
    int performanceSign = 0;  // ygyeji: +1, -1, 0
    QString printKey;        // print table and style key of the print database
    // The question after a posting: "<kind>过账成功!是否打印单据?" unless set.
    QString printQuestion;
    // The rows each grid of a new form starts with.
    int startRows = 15;
    // The grids of its screen (list 0 and list 1).
    QList<GridColumn> grid;
    QList<GridColumn> grid2;

    QString title() const { return name; }
    QString rightName() const { return name; }
    QString configRight() const { return settingsRight.isEmpty() ? name : settingsRight; }
    bool supportsMode(const QString& mode) const { return openModes.contains(mode); }
    bool usesState(const QString& state) const { return states.contains(state); }
    bool writesHeaderIn(const QString& state) const { return !headerTable.isEmpty() && headerStates.contains(state); }
    // The table of the document's lines of list `i` (nullptr when none).
    const LineTable* table(int list) const
    {
        for (const LineTable& t : tables)
            if (t.list == list)
                return &t;
        return nullptr;
    }
    const QList<GridColumn>& gridOf(int list) const { return list == 0 ? grid : grid2; }
    // The `lei` its rows of `table` carry.
    QString leiIn(const QString& table) const
    {
        return table == headerTable && !headerLei.isEmpty() ? headerLei : name;
    }
};

// All kinds, in the order of the kind table.
const QList<DocKind>& allKinds();
// The kind of that name; nullptr when unknown.
const DocKind* kindByName(const QString& name);
// Shorthand for the kinds this folder builds.
const DocKind& purchaseReceipt();
const DocKind& purchaseReturn();
}

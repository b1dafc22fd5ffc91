#pragma once
// The sixteen document kinds as data. A screen, a posting or a list asks the
// kind what differs (tables, prefix, settings group, effects) instead of
// carrying its own copy.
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

// Open modes handed over by list screens (theApp.m_strOpenMode).
inline const QString kModeNew;
inline const QString kModeView = QStringLiteral("view");
inline const QString kModeReversed = QStringLiteral("hong");
inline const QString kModeDraft = QStringLiteral("cao");
inline const QString kModeTemplate = QStringLiteral("mo");
inline const QString kModeUnsettled = QStringLiteral("jiecun");

enum class StockEffect { None, In, Out, Exchange, Transfer, Count };

struct DocKind {
    QString name;           // "进货单": journal lei, counter lei, right name, title
    QString screen;         // class of its screen
    QString prefix;         // "JH-"
    QString settingsGroup;  // shezhi.lei; empty when the kind has none
    QString lineTable;      // dian.<table> of its lines; empty for the top-up
    QString lineKey;        // identity column of the line table
    QString headerTable;    // own header table besides the journal (may be empty)
    QString goodsNoun;      // "进货" in "没有可进货的商品信息!"
    bool journal = true;    // has a liushui row
    bool drafts = false;
    bool templates = false;
    QStringList openModes;  // modes the screen knows
    QString states;         // line states the kind uses, e.g. "过红草模"
    // Finance ledger: shouzhi and account code; empty when none (or per line).
    QString ledgerDirection;  // "收入" / "支出"
    QString ledgerCode;       // "Z003"
    StockEffect stock = StockEffect::None;
    // Partner balance: booked and settled columns of danwei, and the sign.
    QString partnerBooked;  // "yfu" / "yshou"
    QString partnerPaid;    // "yfud" / "yshoud"
    int partnerSign = 0;    // +1, -1, 0 = no partner balance
    int performanceSign = 0;  // ygyeji: +1, -1, 0
    QString printKey;        // print table and style key of the print database

    QString title() const { return name; }
    QString rightName() const { return name; }
    bool supportsMode(const QString& mode) const { return openModes.contains(mode); }
    bool usesState(const QString& state) const { return states.contains(state); }
};

// All kinds, in the order of the kind table.
const QList<DocKind>& allKinds();
// The kind of that name; nullptr when unknown.
const DocKind* kindByName(const QString& name);
// Shorthand for the kinds this folder builds.
const DocKind& purchaseReceipt();
}

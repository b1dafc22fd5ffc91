#pragma once
// The kinds of the find dialog as data: for every query kind the criteria it
// offers, how the value is given (typed, picked from a list, none), and the
// condition each criterion makes. buildFilter() turns the user's choice into a
// structured Filter; the list screen maps the logical fields to its columns.
//
// Logical fields used here (the screen maps each one it can be filtered on):
//   products   spming pinyin bianma huohao guige chandi fguige quan(category path)
//   partners   danwei pinyin lei dizhi tel lianxiren kaihu shuihao yshou yshoud yfu yfud
//   people     ming pinyin bianhao zhiwu tel dizhi mendian(store name)
//   documents  bianhao lei danwei cangku mendian fangshi wancheng hong shijian ming(template name)
//              jingshou(handler name) ludan(entry clerk name) shenhe(auditor name)
//   members    bianhao ming pinyin hylei(card type name) dianhua dizhi zheng zuofei
#include "controls/find/Filter.h"

#include <QStringList>

class CAdoConn;

namespace find {

enum class Input { Text, List, None };
enum class ListSource { Fixed, Stores, Employees, Warehouses, DocKinds, PayMethods, CardTypes };
enum class Preselect { Nothing, First, LocalStore, Cash };

struct CriterionDef {
    QString caption;
    Input input = Input::Text;
    Op op = Op::Contains;
    QStringList fields;          // the value is compared with each; any may match
    ListSource list = ListSource::Fixed;
    QStringList fixed;           // entries of a fixed list
    Preselect preselect = Preselect::Nothing;
    QList<Condition> constant;   // Input::None: the condition itself
    bool emptyValueIsNoFilter = false;
    bool categoryButton = false; // "类别" picks a full category path
    bool offered = true;         // in the dialog's list; else only understood (the other balance of the partner kinds)
};

struct KindDef {
    QString kind;
    bool timeBox = false;   // "按时间范围" offered
    bool advanced = false;  // "高级查询" enabled
    bool journal = false;   // carries the journal's document kind and period
    QList<CriterionDef> criteria;  // in the order the dialog offers them

    const CriterionDef* criterion(const QString& caption) const;
};

const QList<KindDef>& kinds();
const KindDef* kind(const QString& kind);

inline const QString kNoCriterion = QStringLiteral("选择类别查找");
inline const QString kPickCriterion = QStringLiteral("请选择相应类别查找!");
inline const QString kAllTime = QStringLiteral("查询时间段:全部时间段");
inline const QString kCashPayment = QStringLiteral("现金付款");

// What the user chose in the find dialog.
struct FindInput {
    QString kind;
    QString criterion;            // caption, or empty / kNoCriterion
    QString text;                 // typed value
    QString value;                // value picked from (or typed into) the list
    bool categoryPicked = false;  // text is a full category path from the category picker
    std::optional<dialect::Period> range;  // the time box, when ticked
    // Journal only: the kind it shows (empty: all kinds) and its period (none: all time).
    QString journalDocKind;
    std::optional<dialect::Period> journalPeriod;
};

// The filter of the choice; an empty filter lists everything.
Filter buildFilter(const FindInput& in);

// Entries of a database value list, in the order the list shows them.
QStringList valueList(ListSource source, CAdoConn& conn, QString* error = nullptr);
// Name of the store bound to this computer, or empty.
QString localStoreName(CAdoConn& conn);
// The journal's kind filter without the "流水" of its caption.
QString journalKind(const QString& journalFilter);
}

namespace find {
// The advanced product query: one keyword over name, code, initials,
// specification and item number, a category (full path, the subtree counts),
// an auxiliary category (equal) and an origin (contains). Empty parts add nothing.
struct AdvancedInput {
    QString kind;
    QString keyword;
    QString category;
    QString fguige;
    QString chandi;
};
Filter advancedFilter(const AdvancedInput& in);
// The auxiliary category values of the account, sorted.
QStringList fguigeList(CAdoConn& conn, QString* error = nullptr);
}

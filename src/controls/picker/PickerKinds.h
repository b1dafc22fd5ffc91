#pragma once
// The kinds of the entity picker as data: what each kind lists, its grid
// columns, the searches its criterion combo recognises, and what "新增" adds.
// The queries are made of these constants and bound values only, so that
// tests run them headless on both engines.
#include "controls/find/Filter.h"
#include "data/Paging.h"

#include <QList>
#include <QString>
#include <QStringList>

class CAdoConn;

namespace picker {

// What "新增" creates for a kind (the record dialogs register themselves).
enum class Record { None, Warehouse, Partner, Customer, Employee, Product, IncomeAccount, ExpenseAccount, Member, Store, SmsTemplate };

// The list "新增" leaves behind: the saved record alone (row 1 is it), the
// kind's whole list newest first (row 1 is it), or the whole list in
// ascending keys (it is the last row).
enum class AfterAdd { Alone, NewestFirst, Ascending };

struct Column {
    QString header;
    QString field;      // result column; empty for the tick column
    int twips = 0;      // width as the layouts give it; 0 hides the column
    bool centred = false;
    int switchIndex = -1;  // products: shown only when this column switch is "1"
    // Its cells at the left whatever they hold; else, not centred, they
    // stand as a plain grid has them (a number at the right).
    bool left = false;
};

struct Search {
    QString caption;
    QStringList fields;   // logical fields (see the kind's column map); any may match
    bool equals = false;  // compare for equality instead of "contains"
    bool partnerKind = false;  // the value comes from the partner-kind combo
};

struct KindDef {
    QString kind;        // caption and kind text, "选择仓库"
    QString key;         // result column returned as the chosen id
    QString keyExpr;     // the same, qualified ("a.ckid")
    QString columns;     // select list
    QString from;
    QString ownFrom;     // the kind's own table in `from` ("dian.shangpin a")
    QStringList joined;  // aliases of the tables `from` outer-joins to it on their keys
    QString where;       // the kind's own restriction, with :userid
    QString firstOrder;  // order of the first list
    QString searchOrder; // order of search results
    find::ColumnMap map; // logical field -> column of this kind's query
    QList<Column> grid;  // from column 2 (0 is the serial number, 1 the hidden id)
    QList<Search> searches;
    QStringList presetFields;  // fields a search text handed over by the caller matches
    // Fields a text searched under the prompt "选择类别查找" matches: the
    // preset fields, else those of the first criterion (names with their
    // pinyin initials where the kind keeps them).
    QStringList defaultFields;
    bool multi = false;        // products and accounts: m_arrIds / m_nSelected
    bool ticks = false;        // products: the tick column
    bool centredHeaders = false;
    QString serialHeader = QStringLiteral("  序号");
    Record add = Record::None;
    AfterAdd afterAdd = AfterAdd::Alone;
    QString addRight;          // rights function tested before "新增" (empty: none)

    const Search* search(const QString& caption) const;
};

const QList<KindDef>& kinds();
const KindDef* kind(const QString& kindText);

// What the caller handed over.
struct Options {
    QString mode;                    // only empty versus not matters
    QString ckid = QStringLiteral("0");  // products: warehouse whose stock is shown
    QString search;                  // text typed in the calling field
};

inline constexpr int kPageSize = 100;

// The list when the picker opens.
PagedQuery firstList(const KindDef& k, const Options& o);
// The list of a search; *known is false (and the query empty) when the kind
// does not recognise the criterion.
PagedQuery search(const KindDef& k, const Options& o, const QString& criterion, const QString& text,
                  const QString& partnerKind, bool* known);
// A text searched under the prompt or a caption the kind does not know: the
// first list of the kind with the text in its default fields; the first list
// itself for an empty text.
PagedQuery defaultSearch(const KindDef& k, const Options& o, const QString& text);
// One record by its key.
PagedQuery byKey(const KindDef& k, const Options& o, qint64 key);
// The list after "新增" saved the record `key` (see AfterAdd); products show
// their overall stock whatever warehouse the picker was opened for.
PagedQuery afterAdd(const KindDef& k, const Options& o, qint64 key);

// Show switches of the optional product columns (shezhi group 'shangpin', sid order).
QStringList productColumnSwitches(CAdoConn& conn);
}

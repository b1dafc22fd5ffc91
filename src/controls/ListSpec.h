#pragma once
// What a list or report screen shows, as data: the paged query, the columns
// with their captions, formats and totals, the fields the search box looks
// in, and the export. One list frame serves every such screen.
//
//     ListSpec s;
//     s.title = QStringLiteral("单据草稿");
//     s.query.columns = "a.djid, a.bianhao, a.lei, a.jine";
//     s.query.from = "dian.caogao a";
//     s.query.where = "a.userid=:userid";
//     s.query.orderBy = "a.shijian DESC";
//     s.query.key = "a.djid";
//     s.columns = {{"djid", "", 0}, {"bianhao", "单据编号"}, {"jine", "金额", 80, ListColumn::Money, "a.jine", true}};
//     s.searchFields = {"a.bianhao"};
#include "controls/Twips.h"
#include "controls/XlsxExport.h"
#include "data/Paging.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

struct ListColumn {
    enum Format { Text, Money, Integer, Time, Date, Number };  // Number: plain decimal text, no trailing zeros
    QString field;    // name of the column in the query result
    QString caption;  // header text
    int width = 100;  // pixels (twips::pixels of the layout's twips); 0 hides a key column
    Format format = Text;
    QString expr{};   // SQL expression of the column: used to sort by it and to sum it
    bool sum = false; // its total over the whole filter stands in the totals row
    // The total with this many decimals ("%.Nf"); -1: a Number column's
    // total as a number, any other column's as money ("%2.2f").
    int totalDecimals = -1;
    bool sortable = true;  // a click on its title sorts by `expr`
    // Where its cells stand (the running number and the totals are always
    // centred); kGeneral: as a plain grid puts them, a number at the right
    // and any other text at the left.
    Qt::Alignment align = Qt::AlignCenter;
    static constexpr Qt::Alignment kGeneral{};
    // Where a plain grid puts a cell's text: a number (货号 10023, a phone
    // number) at the right, any other text at the left.
    static Qt::Alignment general(const QString& text)
    {
        bool number = false;
        text.toDouble(&number);
        return number ? Qt::AlignRight : Qt::AlignLeft;
    }
};

// A figure column: summed over the whole filter in the totals row, never
// sorted by a click on its title.
inline ListColumn summedFigure(const char* field, const char* caption, ListColumn::Format format, const QString& expr)
{
    ListColumn c{QString::fromLatin1(field), QString::fromUtf8(caption), twips::pixels(1000), format, expr, true};
    c.sortable = false;
    return c;
}

struct ListSpec {
    QString title;
    PagedQuery query;            // the whole list: base filter, order, key
    QList<ListColumn> columns;   // in display order
    QStringList searchFields;    // SQL expressions a typed search matches ("contains")
    QStringList notNullOrder;    // sortable expressions that never hold NULL (a turn's seek needs no NULL branch)
    // The typed search box over the grid, matching searchFields; a screen
    // whose search is only the "快速查询" picture has none.
    bool searchBox = false;
    QString searchPrompt;        // grey text of the empty search box
    QString searchTip;           // hover tip of the search box (empty: none)
    QString waitText;            // the wait line of a refill (empty: "正在获取数据,请稍候...")
    int pageSize = 100;
    // The page size a screen was given; 0 or less keeps the default.
    void setPageSize(int n)
    {
        if (n > 0)
            pageSize = n;
    }
    // The page line and the page buttons under the grid (setUnpaged: none).
    bool pageStatus = true;
    // A short list of the account's own records (its accounts, warehouses,
    // card types) without page line and page buttons: every row on one page.
    void setUnpaged()
    {
        pageStatus = false;
        pageSize = kUnpagedRows;
    }
    static constexpr int kUnpagedRows = 100000;
    // "显示全部" keeps the order the list was sorted in; false: back to the
    // query's own order.
    bool showAllKeepsOrder = true;
    // A click on a column's title sorts the list by it (ListColumn::sortable
    // says which columns); false: the title row sorts nothing, the list keeps
    // its query's order.
    bool titleSorts = true;
    bool totalsRow = false;      // a last row "  合计:" with the sums
    // With totalsRow: a row "  小计:" with the sums of the page, and the
    // whole filter's row reading "  总计:".
    bool pageSubtotalRow = false;
    bool numbered = true;        // a first column "序号" with the running number
    // A list without a totals row that shows one empty row under its titles
    // when nothing is listed.
    bool blankRowWhenEmpty = false;
    // The cells of `fields` stay centred (the running number always is);
    // every other column's stand as a plain grid has them.
    void centreOnly(const QStringList& fields)
    {
        for (ListColumn& c : columns)
            c.align = fields.contains(c.field) ? Qt::Alignment(Qt::AlignCenter) : ListColumn::kGeneral;
    }
    // Excel export: the right tested before it (empty: none), the folder under
    // "JQT_RIR_Data/Data/", and the sheet's columns (empty: the visible columns).
    QString exportRight;
    QString exportFolderName;
    QList<ExportColumn> exportColumns;
    // Rows the export keeps: a condition without placeholders (empty: all rows listed).
    QString exportWhere;
    // The export's own order (empty: the list's order on screen).
    QString exportOrderBy;
    // A field whose value 1 marks a reversed row: drawn red (empty: none).
    QString reversedField;
    // Further values of reversedField whose rows are drawn in their own
    // colour (0xRRGGBB), say 2 for a row kept unsettled.
    QMap<int, quint32> stateColours;
    // A count of its own, for totals that plain sums cannot give (one value
    // per document, say): made from the filtered query, it returns
    // "record_count" and one column per summed field. Empty: count(*) with
    // the sums of the summed columns.
    std::function<Sql(const PagedQuery& filtered)> countStatement;
    // The count alone from a statement of its own ("record_count"), where
    // the list knows a cheaper way to it than counting its rows joined.
    // Either statement may come back empty for a filter it does not serve:
    // the list then counts as it would without it.
    std::function<Sql(const PagedQuery& filtered)> countOnlyStatement;

    // Puts the cells of these columns at `a` (names and free texts that read
    // from the left, say).
    void align(const QStringList& fields, Qt::Alignment a)
    {
        for (ListColumn& c : columns)
            if (fields.contains(c.field))
                c.align = a;
    }
};

// A condition that the find dialog, a category tree or a period adds to the
// list's own filter: a fragment with its own placeholders and their values.
// Fragments never contain typed text.
struct ListFilter {
    QString where;  // "a.lei=:f_lei AND a.shijian >= :f_from"
    QList<QPair<QString, QVariant>> binds;
    bool planForValues = false;  // its best plan depends on its values: a text search (find::FilterSql), a period
    std::optional<keybounds::PeriodKeys> periodKeys{};  // its period, whose rows' keys bound the list's key
    bool isEmpty() const { return where.trimmed().isEmpty(); }
    bool operator==(const ListFilter&) const = default;
    ListFilter& bind(const QString& name, const QVariant& v)
    {
        binds.append({name, v});
        return *this;
    }
    // Binds v under a fresh numbered name (prefix0, prefix1, ...) and returns
    // its placeholder: for conditions built field by field from a query dialog.
    QString bindNext(const QString& prefix, const QVariant& v)
    {
        const QString name = prefix + QString::number(binds.size());
        binds.append({name, v});
        return QLatin1Char(':') + name;
    }
    // "(any of `columns` contains `typed`)" over the FROM clause `from`
    // (textsearch::match), its values bound like bindNext; a search whose
    // best plan depends on its text makes the filter plan for its values.
    QString contains(Engine engine, const QStringList& columns, const QString& typed, const QString& from,
                     const QString& prefix)
    {
        const textsearch::Match m = textsearch::match(engine, columns, typed, from,
                                                      [&](const QVariant& v) { return bindNext(prefix, v); });
        planForValues = planForValues || m.planForValues;
        return QLatin1Char('(') + m.condition + QLatin1Char(')');
    }
};

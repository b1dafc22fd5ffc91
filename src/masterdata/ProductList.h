#pragma once
// The product list as the list frame pages it, and the condition of a
// category chosen in its tree (the category and its whole subtree).
#include "controls/ListSpec.h"
#include "controls/find/Filter.h"

namespace productlist {
ListSpec spec(int pageSize);
// The column of the batch delete's ticks: no field of the query.
inline const QString kTickField = QStringLiteral("xuanzhong");
// The product columns of a stock list whose products stand under the alias
// "b" and their categories under "c": name to unit, each sorted by its own
// column (the category by its id). Its search box looks in kStockSearch.
QList<ListColumn> stockProductColumns();
inline const QStringList kStockSearch{"b.spming", "b.pinyin", "b.bianma", "b.huohao", "b.guige"};
inline const QString kSearchPrompt = QStringLiteral("品名\\编码\\货号\\规格按回车查询");
// What a product under the alias "b" needs to be listed in a list of its
// figures row of `table` ("dian.kucun a", keyed by product, tested by
// `test`): that row and its category "c" (PagedQuery::ownNeeds).
QList<OwnRowNeed> listedNeeds(const QString& table, const QString& test = {});
// `leiidColumn`: the product's category column in the list's query.
ListFilter categoryFilter(const QString& quan, const QString& leiidColumn = QStringLiteral("a.leiid"));
// The find dialog's product fields of a list whose products stand under the
// alias `product` and their categories under `category`; `from` is the
// list's FROM clause, whose text index may answer "contains".
find::ColumnMap findColumns(const QString& product, const QString& category, const QString& from);
}

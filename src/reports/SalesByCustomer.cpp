#include "reports/SalesByCustomer.h"

#include "masterdata/PartnerTexts.h"

namespace salesbycustomer {

namespace {
// The customer's lines that count: not reversed.
const char* kLinesOf = "dian.spxsmingxi x WHERE x.userid=b.userid AND x.dwid=b.dwid AND x.hong=0";
const char* kNetAmount = "CASE WHEN %1.tuihuo<>0 THEN -%1.jine ELSE %1.jine END";

// t: the customers' figures in one grouped pass over their lines, of
// every customer or (`keys`) of the page's customers alone.
QString figures(const QString& keys)
{
    return QStringLiteral(" LEFT JOIN (SELECT x.dwid, sum(x.xiaoshou) AS hjxs, sum(x.tuihuo) AS hjtui, sum(%1) AS hjjine "
                          "FROM dian.spxsmingxi x WHERE x.userid=:userid AND x.hong=0%2 GROUP BY x.dwid) t ON t.dwid=b.dwid")
        .arg(QString::fromLatin1(kNetAmount).arg(QLatin1String("x")), keys);
}

const QString kHasLines = QStringLiteral("EXISTS (SELECT 1 FROM %1)").arg(QLatin1String(kLinesOf));

// Count and totals in one pass over the lines of the customers of the
// filter: the filter without its "has lines" test, which the join to the
// lines makes.
Sql countStatement(const PagedQuery& q)
{
    QString filter = q.filter();
    filter.replace(kHasLines, QStringLiteral("1=1"));
    return q.statement(QStringLiteral("SELECT count(DISTINCT a.dwid) AS record_count, COALESCE(sum(a.xiaoshou),0) AS hjxs, "
                                      "COALESCE(sum(a.tuihuo),0) AS hjtui, COALESCE(sum(%1),0) AS hjjine "
                                      "FROM dian.spxsmingxi a JOIN dian.danwei b ON b.userid=a.userid AND b.dwid=a.dwid "
                                      "WHERE a.hong=0 AND %2")
                           .arg(QString::fromLatin1(kNetAmount).arg(QLatin1String("a")), filter));
}
}

ListSpec spec(int pageSize)
{
    ListSpec s;
    s.title = kTitle;
    s.query.columns = QStringLiteral("b.dwid, b.danwei, b.lianxiren, b.tel, b.dizhi, COALESCE(t.hjxs,0) AS hjxs, "
                                     "COALESCE(t.hjtui,0) AS hjtui, COALESCE(t.hjjine,0) AS hjjine");
    // The export reads every customer's lines in one pass; a page only its
    // own customers'.
    s.query.countFrom = QStringLiteral("dian.danwei b");
    s.query.from = s.query.countFrom + figures(QString());
    s.query.pageFrom = s.query.countFrom + figures(QStringLiteral(" AND x.dwid IN ") + kPageKeys);
    s.query.outerAliases = {QStringLiteral("t")};
    s.query.where = QStringLiteral("b.userid=:userid AND b.dwid<>0 AND b.lei=:dw_customer AND ") + kHasLines;
    s.query.bind(QStringLiteral("dw_customer"), partnertexts::kLeiCustomer);
    s.query.orderBy = QStringLiteral("b.dwid");
    s.query.key = QStringLiteral("b.dwid");
    s.columns = {{"dwid", "", 0},
                 {"danwei", QStringLiteral("客户名称"), 200},
                 {"lianxiren", QStringLiteral("联系人"), 120},
                 {"tel", QStringLiteral("联系电话"), 120},
                 {"dizhi", QStringLiteral("联系地址"), 200},
                 {"hjxs", QStringLiteral("销售数量"), 100, ListColumn::Number, QString(), true},
                 {"hjtui", QStringLiteral("退货数量"), 100, ListColumn::Number, QString(), true},
                 {"hjjine", QStringLiteral("销(退)售金额"), 100, ListColumn::Money, QString(), true}};
    s.searchFields = {QStringLiteral("b.danwei"), QStringLiteral("b.pinyin"), QStringLiteral("b.lianxiren")};
    s.searchPrompt = kSearchPrompt;
    s.setPageSize(pageSize);
    s.totalsRow = true;
    s.pageSubtotalRow = true;
    s.countStatement = countStatement;
    s.exportRight = kFunction;
    s.exportFolderName = QStringLiteral("导出单位客户销售状况");
    s.exportColumns = {{"danwei", "客户名称"}, {"lianxiren", "联系人"}, {"tel", "联系电话"}, {"dizhi", "联系地址"},
                       {"hjxs", "销售数量"},   {"hjtui", "退货数量"},  {"hjjine", "销(退)售金额"}};
    return s;
}

find::ColumnMap findColumns()
{
    return find::ColumnMap::same({"danwei", "pinyin", "dizhi", "tel", "lianxiren"}, "b").searchIn(QStringLiteral("dian.danwei b"));
}

}

/*
 * Describes the product sales list by month as data: one query over products and their yearly
 * figures, the screen columns, and the export columns with their captions. The month field names
 * built here feed the select list, the screen columns and the export alike, so the three agree on
 * every field. The curve functions are separate: they turn two lists of month texts into print
 * rows and set up the job for the chosen measure.
 */
#include "reports/MonthlySales.h"

#include "masterdata/ProductList.h"
#include "reports/SalesStatus.h"

namespace monthlysales {

namespace {
// Indexed by month - 1. Each stem with "shu" or "jine" added is a column name of spxsfenxi, so an
// entry can't be reordered or respelled without changing the table.
const char* const kMonthStems[12] = {"yi", "er", "san", "si", "wu", "liu", "qi", "ba", "jiu", "shi", "shiyi", "shier"};
}

QStringList monthNames()
{
    return {QStringLiteral("一月"), QStringLiteral("二月"), QStringLiteral("三月"),   QStringLiteral("四月"),
            QStringLiteral("五月"), QStringLiteral("六月"), QStringLiteral("七月"),   QStringLiteral("八月"),
            QStringLiteral("九月"), QStringLiteral("十月"), QStringLiteral("十一月"), QStringLiteral("十二月")};
}

// `month` must be 1 to 12, as nothing checks it before the array is indexed: 11 reads entry 10 and
// gives "shiyishu".
QString quantityField(int month) { return QString::fromLatin1(kMonthStems[month - 1]) + QStringLiteral("shu"); }
QString amountField(int month) { return QString::fromLatin1(kMonthStems[month - 1]) + QStringLiteral("jine"); }

ListSpec spec(int pageSize)
{
    ListSpec s;
    s.title = kTitle;
    QStringList figures{QStringLiteral("a.nshu"), QStringLiteral("a.njine"), QStringLiteral("a.nian")};
    for (int m = 1; m <= 12; ++m)
        figures << QStringLiteral("a.") + quantityField(m) << QStringLiteral("a.") + amountField(m);
    // Both joins are inner, so a product without a figures row or without its category isn't
    // listed. In SQLite the unary plus keeps an index on b.leiid from being used for that join
    // term.
    s.query.columns = QStringLiteral("a.xsfxid, b.spid, b.spming, b.bianma, b.huohao, c.quan, b.fguige, b.guige, "
                                     "b.chandi, b.danwei, ")
        + figures.join(QStringLiteral(", "));
    // The rows belong to the account through its products: every year of a
    // product is a row of its own.
    s.query.from = QStringLiteral("dian.shangpin b JOIN dian.spxsfenxi a ON a.userid=b.userid AND a.spid=b.spid "
                                  "JOIN dian.lei c ON c.userid=b.userid AND c.leiid=+b.leiid");
    s.query.where = QStringLiteral("b.userid=:userid");
    s.query.orderBy = QStringLiteral("b.spid, a.nian");
    s.query.key = QStringLiteral("a.xsfxid");
    s.columns = {{"xsfxid", "", 0}, {"spid", "", 0}};
    s.titleSorts = false;  // by product and year
    s.columns += productlist::stockProductColumns();
    s.columns += {{"nshu", QStringLiteral("销售数量"), twips::pixels(1000), ListColumn::Number, QString(), true},
                  {"njine", QStringLiteral("销售金额"), twips::pixels(1000), ListColumn::Money, QString(), true},
                  {"nian", QStringLiteral("统计年份"), twips::pixels(800)}};
    // With nshu and njine these 24 make the 26 columns flagged true; nian goes without the flag, a
    // sum of years having no meaning.
    for (int m = 1; m <= 12; ++m)
        s.columns += {{quantityField(m), QStringLiteral("数量"), twips::pixels(800), ListColumn::Number, QString(), true},
                      {amountField(m), QStringLiteral("金额"), twips::pixels(800), ListColumn::Money, QString(), true}};
    s.setPageSize(pageSize);
    s.totalsRow = true;
    s.pageSubtotalRow = true;
    s.exportRight = kFunction;
    s.exportFolderName = QStringLiteral("导出商品销售按月分析");
    s.exportColumns = salesstatus::productExportColumns();
    s.exportColumns += {{"nshu", "销售数量"}, {"njine", "销售金额"}, {"nian", "统计年份"}};
    // The export captions carry the month number, where the screen captions repeat 数量 and 金额 for
    // each month.
    for (int m = 1; m <= 12; ++m)
        s.exportColumns += {{quantityField(m), QStringLiteral("%1月数量").arg(m)},
                            {amountField(m), QStringLiteral("%1月金额").arg(m)}};
    // xsfxid settles the order of rows that share product and year.
    s.exportOrderBy = QStringLiteral("b.spid, a.nian, a.xsfxid");
    s.align({"spming"}, ListColumn::kGeneral);
    s.align({"bianma", "huohao"}, Qt::AlignLeft);
    return s;
}

QStringList curveColumns()
{
    return {QStringLiteral("tjtuid"), QStringLiteral("yue"), QStringLiteral("shu"), QStringLiteral("jine")};
}

// Cells follow the order of curveColumns(). Entry m - 1 belongs to month m; QStringList::value
// gives an empty text past the end, so short lists still yield twelve rows.
QList<QStringList> curveRows(const QStringList& quantities, const QStringList& amounts)
{
    QList<QStringList> rows;
    for (int m = 1; m <= 12; ++m)
        rows.append({QString::number(m), QStringLiteral("%1月").arg(m), quantities.value(m - 1),
                     amounts.value(m - 1)});
    return rows;
}

// Both measures print from the same table; the key and the title alone differ.
PrintJob curveJob(Measure m)
{
    PrintJob job;
    const bool qty = m == Measure::Quantity;
    job.key = qty ? QStringLiteral("tjxstubiaoshu") : QStringLiteral("tjxstubiaojine");
    job.table = kCurveTable;
    job.title = qty ? QStringLiteral("商品月销售数量分析") : QStringLiteral("商品月销售金额分析");
    job.right = kFunction;  // the titles name no function
    job.tableFilled = true;
    return job;
}

}

#include "documents/JournalList.h"
#include "documents/DocKind.h"

namespace journal {

QString title(const QString& kind) { return kind.isEmpty() ? kTitle : kind + QStringLiteral("流水"); }

QString kindOfTitle(const QString& t)
{
    if (t == kTitle)
        return {};
    QString k = t;
    return k.remove(QStringLiteral("流水"));
}

ListSpec spec(const QString& kind, int pageSize)
{
    ListSpec s;
    s.title = title(kind);
    s.titleSorts = false;  // in the order of posting
    s.query.columns = QStringLiteral(
        "a.lsid, a.bianhao, e.danwei AS danwei, a.lei, b.ming AS jingshou, c.ming AS ludan, d.ming AS shenhe, "
        "a.jine, a.jine2, a.hong, a.shijian, a.beizhu");
    // Every join matches the account too. The partner is an outer join so that
    // a document whose partner row is gone still shows in the journal.
    s.query.from = QStringLiteral(
        "dian.liushui a "
        "LEFT JOIN dian.danwei e ON e.dwid=a.dwid AND e.userid=a.userid "
        "LEFT JOIN dian.yuangong b ON b.ygid=a.ygid1 AND b.userid=a.userid "
        "LEFT JOIN dian.yuangong c ON c.ygid=a.ygid2 AND c.userid=a.userid "
        "LEFT JOIN dian.yuangong d ON d.ygid=a.ygid3 AND d.userid=a.userid");
    // Each join meets at most one row (dwid and ygid are keys), so counting
    // and summing over the journal alone gives the same figures unless a
    // search or filter looks at the names.
    s.query.countFrom = QStringLiteral("dian.liushui a");
    s.query.outerAliases = {QStringLiteral("e"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    s.query.where = QStringLiteral("a.userid=:userid");
    s.query.orderBy = QStringLiteral("a.lsid");
    s.query.key = QStringLiteral("a.lsid");
    s.notNullOrder = {QStringLiteral("a.lsid")};
    s.pageSize = pageSize;
    s.totalsRow = true;
    // Reversed documents add nothing to either total.
    s.columns = {
        {"lsid", QString(), 0, ListColumn::Integer, "a.lsid"},
        {"bianhao", QStringLiteral("单据编号"), twips::pixels(1800), ListColumn::Text, "a.bianhao"},
        {"danwei", QStringLiteral("往来单位"), twips::pixels(2000), ListColumn::Text, "e.danwei"},
        {"lei", QStringLiteral("单据类别"), twips::pixels(1000), ListColumn::Text, "a.lei"},
        {"jingshou", QStringLiteral("经手人"), twips::pixels(1000), ListColumn::Text, "b.ming"},
        {"ludan", QStringLiteral("录单人"), twips::pixels(1000), ListColumn::Text, "c.ming"},
        {"shenhe", QStringLiteral("审核人"), 0, ListColumn::Text, "d.ming"},
        {"jine", QStringLiteral("入账金额"), twips::pixels(1000), ListColumn::Money, "CASE WHEN a.hong=1 THEN 0 ELSE a.jine END", true},
        {"jine2", QStringLiteral("发生现金"), twips::pixels(1000), ListColumn::Money, "CASE WHEN a.hong=1 THEN 0 ELSE a.jine2 END", true},
        {"hong", QString(), 0, ListColumn::Integer, "a.hong"},
        {"shijian", QStringLiteral("做账时间"), twips::pixels(1800), ListColumn::Time, "a.shijian"},
        {"beizhu", QStringLiteral("备注"), twips::pixels(1200), ListColumn::Text, "a.beizhu"},
    };
    // The number, the partner and the note stand as a plain grid has them.
    s.centreOnly({"lei", "jingshou", "ludan", "shenhe", "jine", "jine2", "shijian"});
    s.searchFields = {QStringLiteral("a.bianhao"), QStringLiteral("e.danwei")};
    // The export leaves reversed documents out.
    s.exportWhere = QStringLiteral("a.hong=0");
    s.reversedField = QStringLiteral("hong");
    s.exportColumns = {{"bianhao", QStringLiteral("单据编号")}, {"danwei", QStringLiteral("往来单位")},
                       {"lei", QStringLiteral("单据类别")},    {"jingshou", QStringLiteral("经手人")},
                       {"ludan", QStringLiteral("录单人")},    {"shenhe", QStringLiteral("审核人")},
                       {"jine", QStringLiteral("金额")},       {"shijian", QStringLiteral("做帐时间")},
                       {"beizhu", QStringLiteral("备注")}};
    // The journal's own function: a per-kind title ("进货单流水") is no
    // function that could be granted.
    s.exportRight = kTitle;
    s.exportFolderName = QStringLiteral("导出") + title(kind);
    return s;
}

ListFilter scope(const QString& kind, const std::optional<dialect::Period>& period)
{
    QStringList parts;
    ListFilter f;
    if (period)
        parts << period->condition(f, QStringLiteral("a.shijian"), QStringLiteral("j"));
    if (!kind.isEmpty()) {
        parts << QStringLiteral("a.lei = :j_lei");
        f.bind(QStringLiteral("j_lei"), kind);
    }
    f.where = parts.join(QStringLiteral(" AND "));
    return f;
}

QString rangeCaption(const QDate& from, const QDate& to)
{
    return QStringLiteral("查询时间段:从") + from.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00至")
           + to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
}

find::ColumnMap findColumns()
{
    return find::ColumnMap{{"bianhao", "a.bianhao"}, {"danwei", "e.danwei"}, {"lei", "a.lei"},
                           {"jingshou", "b.ming"},   {"ludan", "c.ming"},   {"shenhe", "d.ming"},
                           {"hong", "a.hong"},       {"shijian", "a.shijian"}};
}

QString openMode(int hong) { return hong == 1 ? doc::kModeReversed : doc::kModeView; }
}

/*
 * Supplies the sign-in list with its query, its optional conditions and the path of a row's log
 * file. filter() writes its conditions against the aliases a and b that spec() sets up in its FROM
 * clause, so the two must change together; logFile() takes the wenjian value that the list
 * carries.
 */
#include "maintenance/SigninLog.h"
#include "app/SessionLog.h"

#include <QFileInfo>

namespace signinlog {
ListSpec spec(int pageSize)
{
    ListSpec s;
    s.title = kTitle;
    s.titleSorts = false;  // in the order of the sign-ins
    s.query.columns = QStringLiteral("a.rzid, b.bianhao, b.ming, a.shijian, a.wenjian");
    // The inner join drops sign-ins whose employee has no yuangong row in the same account.
    s.query.from = QStringLiteral("yonghu.rizhi a JOIN dian.yuangong b ON b.ygid=a.ygid AND b.userid=a.yhid");
    s.query.where = QStringLiteral("a.yhid=:userid AND a.neirong='登录' AND a.wenjian<>''");
    s.query.orderBy = QStringLiteral("a.rzid");
    s.query.key = QStringLiteral("a.rzid");
    // rzid and wenjian have no title and zero width: they travel with the row as its key and its
    // file name.
    s.columns = {{"rzid", QString(), 0},
                 {"bianhao", QStringLiteral("工号(编号)"), twips::pixels(1200), ListColumn::Text, "b.bianhao"},
                 {"ming", QStringLiteral("姓名"), twips::pixels(1200), ListColumn::Text, "b.ming"},
                 {"shijian", QStringLiteral("登录时间"), twips::pixels(1800), ListColumn::Time, "a.shijian"},
                 {"wenjian", QString(), 0}};
    s.pageSize = pageSize;
    s.exportRight = kRight;
    s.exportFolderName = QStringLiteral("导出用户登录日志");
    s.exportColumns = {{"bianhao", QStringLiteral("用户工号(编号)")}, {"ming", QStringLiteral("姓名")},
                       {"shijian", QStringLiteral("做帐时间")}};
    s.blankRowWhenEmpty = true;
    return s;
}

ListFilter filter(qint64 ygid, const std::optional<dialect::Period>& period)
{
    ListFilter f;
    QStringList parts;
    // A ygid of 0 or less means no employee condition; with no period either, the condition stays
    // empty.
    if (ygid > 0) {
        parts << QStringLiteral("b.ygid=:f_ygid");
        f.bind(QStringLiteral("f_ygid"), ygid);
    }
    if (period)
        parts << period->condition(f, QStringLiteral("a.shijian"), QStringLiteral("f"));
    f.where = parts.join(QStringLiteral(" AND "));
    return f;
}

// Gives an empty string for a refused name or when no such regular file exists. The ".." test
// covers the whole name, so "a..txt" is refused too.
QString logFile(const QString& wenjian)
{
    // A name from the database, never a path: no folder part, no "..".
    if (wenjian.isEmpty() || wenjian.contains(QLatin1Char('/')) || wenjian.contains(QLatin1Char('\\'))
        || wenjian.contains(QStringLiteral("..")) || !wenjian.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        return {};
    // Joined without a separator, so folder() has to end with one.
    const QString path = CRizhi::folder() + wenjian;
    return QFileInfo(path).isFile() ? path : QString();
}
}

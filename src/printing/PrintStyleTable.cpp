/*
 * Keeps the style rows of each report key in the table biao and the template files they name in
 * the print folder. ensureStyle creates the table and a key's first row. find is the common lookup
 * through which choose, remove and pointStyle reach a row, and setDefault is the shared last step
 * that moves the default mark. Those changes take two or more statements, so they belong inside
 * one unit: choose and remove open their own, while pointStyle relies on its caller's.
 */
#include "printing/PrintStyleTable.h"
#include "app/DataFolder.h"
#include "data/Database.h"
#include "data/UnitOfWork.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>

namespace printstyle {
namespace {

Style styleFrom(const QSqlRecord& r)
{
    Style s;
    s.id = r.value("id").toLongLong();
    s.mulu = r.value("mulu").toString();
    s.yangshi = r.value("yangshi").toString();
    s.biao = r.value("biao").toString();
    s.moren = r.value("moren").toInt() != 0;
    return s;
}

std::optional<Style> first(CAdoConnPrint& conn, const Sql& sql)
{
    return conn.First(sql, styleFrom);
}

// Clears the mark on all of the key's rows, then sets it on one; the other way round, the clearing
// would wipe the new mark too. Between the two statements the key has no default, so call it
// inside a unit.
bool setDefault(CAdoConnPrint& conn, const QString& mulu, qint64 id)
{
    return conn.ExecuteSQL(Sql("update biao set moren=0 where mulu=:m").bind("m", mulu))
        && conn.ExecuteSQL(Sql("update biao set moren=1 where id=:id").bind("id", id));
}
}

QString shareFolder() { return CDataPan::shareFolder(); }

QString templateFolder() { return Database::settings().printFolder() + QStringLiteral("rpt/"); }

QString templatePath(const QString& biao) { return templateFolder() + biao + report::kFileSuffix; }

bool installDefaultTemplates(QString* error)
{
    const QDir from(shareFolder() + QStringLiteral("rpt"));
    if (!QDir().mkpath(templateFolder())) {
        if (error)
            *error = templateFolder();
        return false;
    }
    bool ok = true;
    for (const QFileInfo& fi : from.entryInfoList({QLatin1Char('*') + report::kFileSuffix}, QDir::Files)) {
        const QString target = templateFolder() + fi.fileName();
        // An existing target is skipped, which keeps templates changed by the user. One failed
        // copy does not stop the rest; error then holds the path of the last file that failed.
        if (!QFileInfo::exists(target) && !QFile::copy(fi.absoluteFilePath(), target)) {
            ok = false;
            if (error)
                *error = target;
        }
    }
    return ok;
}

bool restoreShippedTemplate(const QString& biao)
{
    const QString source = shareFolder() + QStringLiteral("rpt/") + biao + report::kFileSuffix;
    // The shipped file is checked first, so a template that has no shipped counterpart gives false
    // even when its own file is present. If both exist, nothing is copied and the result is true.
    if (!QFileInfo::exists(source) || !QDir().mkpath(templateFolder()))
        return false;
    return QFileInfo::exists(templatePath(biao)) || QFile::copy(source, templatePath(biao));
}

bool ensureTable(CAdoConnPrint& conn, QString* error)
{
    if (conn.ExecuteSQL("create table if not exists biao (id integer primary key autoincrement, "
                        "mulu text not null, yangshi text not null, biao text not null, "
                        "moren integer not null default 0)"))
        return true;
    if (error)
        *error = conn.lastError();
    return false;
}

bool ensureStyle(CAdoConnPrint& conn, const QString& mulu, QString* error)
{
    if (!ensureTable(conn, error))
        return false;
    return runUnit(
        conn,
        [&](QString* err) {
            if (conn.Scalar(Sql("select count(*) from biao where mulu=:m").bind("m", mulu)).toInt() > 0)
                return true;
            // The new row names a template after the key itself: key djjintui gets biao djjintui,
            // which templatePath turns into the file of that name under rpt/. As the key's only
            // row, it is also the default.
            const qint64 id = conn.Insert(
                QStringLiteral("biao"), {{"mulu", mulu}, {"yangshi", kDefaultName}, {"biao", mulu}, {"moren", 1}},
                QStringLiteral("id"));
            if (id <= 0)
                *err = conn.lastError();
            return id > 0;
        },
        error);
}

QList<Style> list(CAdoConnPrint& conn, const QString& mulu)
{
    QList<Style> out;
    conn.ForEach(Sql("select * from biao where mulu=:m order by id").bind("m", mulu), [&](const QSqlRecord& r) {
        out.append(styleFrom(r));
        return true;
    });
    return out;
}

std::optional<Style> find(CAdoConnPrint& conn, const QString& mulu, const QString& yangshi)
{
    // A given name must match; there is no fallback to the default, so callers can tell a missing
    // style from a found one.
    if (!yangshi.isEmpty())
        return first(conn, Sql("select * from biao where mulu=:m and yangshi=:y order by id")
                               .bind("m", mulu)
                               .bind("y", yangshi));
    // With ids 3 and 5 and the mark on 5, an empty name gives 5; with no mark at all, the query
    // below gives 3.
    if (auto s = first(conn, Sql("select * from biao where mulu=:m and moren=1 order by id").bind("m", mulu)))
        return s;
    return first(conn, Sql("select * from biao where mulu=:m order by id").bind("m", mulu));
}

bool choose(CAdoConnPrint& conn, const QString& mulu, const QString& yangshi, QString* error)
{
    return runUnit(
        conn,
        [&](QString* err) {
            const auto s = find(conn, mulu, yangshi);
            if (!s) {
                *err = yangshi;
                return false;
            }
            return setDefault(conn, mulu, s->id);
        },
        error);
}

RemoveResult remove(CAdoConnPrint& conn, const QString& mulu, const QString& yangshi, QString* error)
{
    // Lives outside the unit because refusing the last style is not an error there: the unit
    // returns true without a change, and the flag selects LastStyle afterwards. A key with no rows
    // at all ends the same way.
    bool last = false;
    const bool ok = runUnit(
        conn,
        [&](QString* err) {
            last = conn.Scalar(Sql("select count(*) from biao where mulu=:m").bind("m", mulu)).toInt() <= 1;
            if (last)
                return true;
            // Read before the delete, since the row's default mark is needed after the row is
            // gone.
            const auto s = find(conn, mulu, yangshi);
            if (!s) {
                *err = yangshi;
                return false;
            }
            if (!conn.ExecuteSQL(Sql("delete from biao where mulu=:m and yangshi=:y").bind("m", mulu).bind("y", yangshi)))
                return false;
            if (!s->moren)
                return true;
            // With ids 1, 2 and 3 and the mark on 1, removing 1 marks 2. If no row were left, the
            // unit would fail instead of leaving the key without a style.
            const auto next = first(conn, Sql("select * from biao where mulu=:m order by id").bind("m", mulu));
            return next && setDefault(conn, mulu, next->id);
        },
        error);
    if (!ok)
        return RemoveResult::Failed;
    return last ? RemoveResult::LastStyle : RemoveResult::Removed;
}

QString newTemplateName(const QString& mulu)
{
    const QString base = mulu + QLatin1Char('-') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    QString name = base;
    // The first name has no counter; if its file exists, "-2" is tried, then "-3" and so on. The
    // name is not reserved, so two calls within one second give the same name unless the file is
    // written in between.
    for (int n = 2; QFileInfo::exists(templatePath(name)); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

bool pointStyle(CAdoConnPrint& conn, const QString& mulu, const QString& name, const QString& biao, QString* err)
{
    qint64 id = 0;
    // An existing row keeps its id and name and only gets another template; the file it named
    // before is not touched here.
    if (const auto s = find(conn, mulu, name)) {
        id = s->id;
        if (!conn.ExecuteSQL(Sql("update biao set biao=:b where id=:id").bind("b", biao).bind("id", id)))
            return false;
    } else {
        // Inserted without the mark, because the setDefault call at the end sets it and clears the
        // key's other rows in the same step.
        id = conn.Insert(QStringLiteral("biao"),
                         {{"mulu", mulu}, {"yangshi", name}, {"biao", biao}, {"moren", 0}}, QStringLiteral("id"));
        if (id <= 0) {
            *err = conn.lastError();
            return false;
        }
    }
    return setDefault(conn, mulu, id);
}
}

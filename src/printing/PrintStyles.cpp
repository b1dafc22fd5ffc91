/*
 * Gives a template a file of its own under a newly made name, then points a style row at that file
 * inside a unit of work. The file is written before the database is touched, so neither way in
 * points a row at a file that could not be written. When the unit fails, the new file is removed
 * again and the call returns false.
 */
#include "printing/PrintStyles.h"
#include "data/UnitOfWork.h"
#include "printing/PrintTexts.h"

#include <QDir>
#include <QFile>

namespace printstyle {

bool saveAs(CAdoConnPrint& conn, const QString& mulu, const QString& name, const report::ReportTemplate& tmpl,
            QString* error)
{
    if (!ensureTable(conn, error))
        return false;
    QDir().mkpath(templateFolder());
    const QString biao = newTemplateName(mulu);
    if (!report::save(templatePath(biao), tmpl, error))
        return false;
    if (runUnit(conn, [&](QString* err) { return pointStyle(conn, mulu, name, biao, err); }, error))
        return true;
    QFile::remove(templatePath(biao));
    return false;
}

bool importFile(CAdoConnPrint& conn, const QString& mulu, const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = printtext::kNotOurs + f.errorString();
        return false;
    }
    const QByteArray bytes = f.readAll();
    report::ReportTemplate tmpl;
    QString why;
    // Either the ending or the eight leading bytes is enough, so a renamed report still gets the
    // Crystal message instead of a parse error.
    if (path.endsWith(QLatin1String(".rpt"), Qt::CaseInsensitive)
        || bytes.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1"))) {
        if (error)
            *error = printtext::kCrystalRefused;
        return false;
    }
    if (!report::fromJson(bytes, &tmpl, &why)) {
        if (error)
            *error = printtext::kNotOurs + why;
        return false;
    }
    if (!ensureTable(conn, error))
        return false;
    QDir().mkpath(templateFolder());
    const QString biao = newTemplateName(mulu);
    // The bytes go out as they were read; the parsed `tmpl` only proves that the file is a
    // template.
    QFile out(templatePath(biao));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
        if (error)
            *error = out.errorString();
        out.remove();
        return false;
    }
    out.close();
    if (runUnit(conn, [&](QString* err) { return pointStyle(conn, mulu, kImportedName, biao, err); }, error))
        return true;
    QFile::remove(templatePath(biao));
    return false;
}
}

#pragma once
// The styles of a report key: rows of `biao` in the print database, each
// naming a template file in the print folder's "rpt/" directory. Data only:
// saving and importing template contents is PrintStyles.h.
//
// Every change is one transaction. Where a change needs a new template file,
// the file is written first and the rows follow; when the rows cannot be
// written the new file is removed again, so no row ever names a file that
// was not written.
#include "data/AdoConn.h"
#include "printing/TemplateFile.h"

#include <QList>
#include <QString>
#include <optional>

namespace printstyle {

inline const QString kDefaultName = QStringLiteral("默认");
inline const QString kImportedName = QStringLiteral("导入样式");

struct Style {
    qint64 id = 0;
    QString mulu;
    QString yangshi;
    QString biao;
    bool moren = false;
};

// Shipped templates (share/rpt) and the print folder's copy of them.
QString shareFolder();
QString templateFolder();                   // <print folder>rpt/
QString templatePath(const QString& biao);  // templateFolder() + biao + ".json"
// Copies each shipped template that the template folder lacks; never overwrites.
bool installDefaultTemplates(QString* error = nullptr);
// Copies the shipped template of `biao` back when it is missing (false when
// there is none to copy).
bool restoreShippedTemplate(const QString& biao);

// Creates the style table when the print database does not have it yet.
bool ensureTable(CAdoConnPrint& conn, QString* error);
// The first print of a key adds its style "默认" naming the key's own
// template. A key with rows gets nothing, whatever their default flags.
bool ensureStyle(CAdoConnPrint& conn, const QString& mulu, QString* error);

QList<Style> list(CAdoConnPrint& conn, const QString& mulu);  // by id
// The style named `yangshi`, or with an empty name the key's default (the
// lowest id when no row is marked).
std::optional<Style> find(CAdoConnPrint& conn, const QString& mulu, const QString& yangshi = QString());

// Makes `yangshi` the key's only default.
bool choose(CAdoConnPrint& conn, const QString& mulu, const QString& yangshi, QString* error);

enum class RemoveResult { Removed, LastStyle, Failed };
// Refuses the key's last style; removing the default makes the remaining
// style with the lowest id the default. The template file stays on disk.
RemoveResult remove(CAdoConnPrint& conn, const QString& mulu, const QString& yangshi, QString* error);

// A fresh template name: key, "-", local time "yyyyMMddHHmmss" (with a
// counter when that file already exists).
QString newTemplateName(const QString& mulu);

// Points the style `name` at `biao` and makes it the default, adding the row
// when the key has no style of that name. Call inside a unit.
bool pointStyle(CAdoConnPrint& conn, const QString& mulu, const QString& name, const QString& biao, QString* err);
}

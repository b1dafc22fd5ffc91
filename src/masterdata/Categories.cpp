/*
 * Keeps the product category tree in dian.lei. Each row stores its parent's id (suoyin), its depth
 * (jishu), a path of ids (xulie) and a path of names (quan), so a subtree can be found by prefix
 * without walking it. The price is that the paths must follow each change: insertRow and pathOf
 * build them, and rename rewrites those below. The commands add, rename and remove check the right
 * first, then write inside one unit that ends with the log entry, and show their own messages.
 */
#include "masterdata/Categories.h"

#include "app/OperationLog.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "data/Dialect.h"
#include "data/UnitOfWork.h"
#include "masterdata/MasterTexts.h"

#include <QSqlRecord>

using namespace mastertexts;

namespace categories {
namespace {

// fromRecord reads these columns by name, so a column added to one must be added to the other.
const QString kColumns = QStringLiteral("leiid, jishu, suoyin, lei, xulie, quan");

Category fromRecord(const QSqlRecord& r)
{
    Category c;
    c.leiid = r.value(QStringLiteral("leiid")).toLongLong();
    c.jishu = r.value(QStringLiteral("jishu")).toInt();
    c.suoyin = r.value(QStringLiteral("suoyin")).toLongLong();
    c.lei = r.value(QStringLiteral("lei")).toString();
    c.xulie = r.value(QStringLiteral("xulie")).toString();
    c.quan = r.value(QStringLiteral("quan")).toString();
    return c;
}

std::optional<Category> first(CAdoConn& conn, const Sql& sql)
{
    return conn.First(sql, fromRecord);
}

bool exists(CAdoConn& conn, const Sql& sql) { return conn.Scalar(sql).isValid(); }

// Inserts one row and sets its id path from the key the database gave it.
qint64 insertRow(CAdoConn& conn, const QString& parentXulie, int jishu, qint64 suoyin, const QString& name,
                 const QString& quan)
{
    // The id path contains the row's own key, which exists only after the insert, so xulie starts
    // empty and is set by the update.
    const qint64 id = conn.Insert(QStringLiteral("dian.lei"),
                                  {{QStringLiteral("userid"), conn.userId()},
                                   {QStringLiteral("jishu"), jishu},
                                   {QStringLiteral("suoyin"), suoyin},
                                   {QStringLiteral("lei"), name},
                                   {QStringLiteral("xulie"), QString()},
                                   {QStringLiteral("quan"), quan}},
                                  QStringLiteral("leiid"));
    if (id <= 0)
        return 0;
    // With parent path "/3" and new id 17 this gives "/3/17"; at the top level the parent path is
    // empty and the result is "/17".
    const QString xulie = parentXulie + QLatin1Char('/') + QString::number(id);
    if (!conn.ExecuteSQL(Sql("UPDATE dian.lei SET xulie=:x WHERE leiid=:id AND userid=:userid").bind("x", xulie).bind("id", id)))
        return 0;
    return id;
}

// Stays silent on an empty text: some steps in add and rename return false without setting one
// themselves.
void showError(const QString& error)
{
    if (!error.isEmpty())
        prompt::warning(error, kError);
}

}  // namespace

// Lists direct children only, in id order. Top-level categories are stored with suoyin 0, so
// parentId 0 lists those.
QList<Category> children(CAdoConn& conn, qint64 parentId)
{
    QList<Category> out;
    conn.ForEach(Sql("SELECT " + kColumns + " FROM dian.lei WHERE suoyin=:p AND userid=:userid ORDER BY leiid")
                     .bind("p", parentId),
                 [&](const QSqlRecord& r) {
                     out.append(fromRecord(r));
                     return true;
                 });
    return out;
}

std::optional<Category> byId(CAdoConn& conn, qint64 leiid)
{
    return first(conn, Sql("SELECT " + kColumns + " FROM dian.lei WHERE leiid=:id AND userid=:userid").bind("id", leiid));
}

// The path must have the form pathOf builds, leading space included. Should several rows share it,
// the ordering makes the lowest id win.
std::optional<Category> byPath(CAdoConn& conn, const QString& quan)
{
    return first(conn, Sql("SELECT " + kColumns + " FROM dian.lei WHERE quan=:q AND userid=:userid ORDER BY leiid")
                           .bind("q", quan));
}

QString nameProblem(const QString& name)
{
    if (name.isEmpty())
        return kCatNameEmpty;
    // "/" separates the names within quan and a space opens it, so neither may occur in a name.
    // 0x3000 is the full-width space of Chinese input.
    if (name.contains(QLatin1Char(' ')) || name.contains(QLatin1Char('/')) || name.contains(QChar(0x3000)))
        return kCatNameChars;
    return {};
}

// A top-level path starts with a space: pathOf("", "A") is " A", and pathOf(" A", "B") is " A/B".
// Searches by quan must use the same form.
QString pathOf(const QString& parentQuan, const QString& name)
{
    if (parentQuan.isEmpty())
        return QLatin1Char(' ') + name;
    return parentQuan + QLatin1Char('/') + name;
}

// Only siblings are compared, so the same name may be used again under another parent.
QString addProblem(CAdoConn& conn, qint64 parentId, const QString& name)
{
    if (exists(conn, Sql("SELECT leiid FROM dian.lei WHERE suoyin=:p AND lei=:n AND userid=:userid")
                         .bind("p", parentId)
                         .bind("n", name)))
        return kCatDuplicateAdd;
    return {};
}

qint64 add(CAdoConn& conn, qint64 parentId, const QString& name, qint64 copyChildrenOf)
{
    if (!rights::check(kFnCategories, rights::Operate))
        return 0;
    if (const QString p = nameProblem(name); !p.isEmpty()) {
        prompt::warning(p, kHint);
        return 0;
    }
    if (const QString p = addProblem(conn, parentId, name); !p.isEmpty()) {
        prompt::warning(p, kHint);
        return 0;
    }
    qint64 newId = 0;
    QString error;
    const bool ok = runUnit(conn, [&](QString* err) {
        Category parent;
        // With parentId 0 the default Category stands in as parent. Otherwise the parent is read
        // inside the unit, and a parent that is gone fails the whole addition.
        if (parentId != 0) {
            const auto p = byId(conn, parentId);
            if (!p) {
                *err = kRecordMissing;
                return false;
            }
            parent = *p;
        }
        const QString quan = pathOf(parent.quan, name);
        newId = insertRow(conn, parent.xulie, parent.jishu + 1, parentId, name, quan);
        if (newId == 0)
            return false;
        if (copyChildrenOf != 0) {
            const QString newXulie = parent.xulie + QLatin1Char('/') + QString::number(newId);
            // Copies one level only: the children's names, not their own children. With a parent
            // at depth 1 the new category gets 2 and the copies 3. A failed copy fails the unit,
            // new category included.
            for (const Category& child : children(conn, copyChildrenOf)) {
                if (insertRow(conn, newXulie, parent.jishu + 2, newId, child.lei, pathOf(quan, child.lei)) == 0)
                    return false;
            }
        }
        // The log entry is the unit's last step and its result, so an addition that cannot be
        // logged counts as failed.
        return operationlog::write(kLogAddCategory, err);
    }, &error);
    if (!ok) {
        showError(error);
        return 0;
    }
    return newId;
}

bool rename(CAdoConn& conn, qint64 leiid, const QString& name)
{
    if (!rights::check(kFnCategories, rights::Operate))
        return false;
    if (const QString p = nameProblem(name); !p.isEmpty()) {
        prompt::warning(p, kHint);
        return false;
    }
    // Read before the updates: self keeps the old name path, whose length is needed to cut it off
    // the rows below.
    const auto self = byId(conn, leiid);
    if (!self) {
        prompt::plain(kRecordMissing, kHint);
        return false;
    }
    QString parentQuan;
    if (self->suoyin != 0) {
        if (const auto parent = byId(conn, self->suoyin))
            parentQuan = parent->quan;
    }
    const QString newQuan = pathOf(parentQuan, name);
    // Compares the full new path at the same depth and leaves out the row itself, so saving an
    // unchanged name is not taken for a duplicate.
    if (exists(conn, Sql("SELECT leiid FROM dian.lei WHERE quan=:q AND jishu=:j AND leiid<>:id AND userid=:userid")
                         .bind("q", newQuan)
                         .bind("j", self->jishu)
                         .bind("id", leiid))) {
        prompt::warning(kCatDuplicateEdit, kHint);
        return false;
    }
    QString error;
    const bool ok = runUnit(conn, [&](QString* err) {
        // The category itself, then every row below it: the old path is
        // replaced at the front of each name path.
        if (!conn.ExecuteSQL(Sql("UPDATE dian.lei SET lei=:n, quan=:q WHERE leiid=:id AND userid=:userid")
                                 .bind("n", name)
                                 .bind("q", newQuan)
                                 .bind("id", leiid)))
            return false;
        // substr counts from 1. Renaming " A/B" to " A/D" gives cut = 4 + 1 = 5, so " A/B/C" keeps
        // "/C" and becomes " A/D/C". Rows are found by xulie, which a rename does not change; its
        // closing "/" leaves out the category itself and keeps "/3/" from matching "/31/".
        if (!conn.ExecuteSQL(Sql("UPDATE dian.lei SET quan=:q || substr(quan, :cut) WHERE userid=:userid AND xulie "
                                 "LIKE :below" + dialect::kEscape)
                                 .bind("q", newQuan)
                                 .bind("cut", self->quan.size() + 1)
                                 .bind("below", dialect::prefixPattern(self->xulie + QLatin1Char('/')))))
            return false;
        return operationlog::write(kLogEditCategory, err);
    }, &error);
    if (!ok) {
        showError(error);
        return false;
    }
    prompt::info(kCatRenamed, kDoneInfo);
    return true;
}

bool remove(CAdoConn& conn, qint64 leiid)
{
    if (!rights::check(kFnCategories, rights::Operate))
        return false;
    QString error;
    const bool ok = runUnit(conn, [&](QString* err) {
        // Products first: a category named by a product is refused with
        // that message even when it also has children.
        if (exists(conn, Sql("SELECT spid FROM dian.shangpin WHERE leiid=:id AND userid=:userid").bind("id", leiid))) {
            *err = kCatHasProducts;
            return false;
        }
        // Only a category without children may go, so no row is left whose suoyin and paths name a
        // deleted parent.
        if (exists(conn, Sql("SELECT leiid FROM dian.lei WHERE suoyin=:id AND userid=:userid").bind("id", leiid))) {
            *err = kCatHasChildren;
            return false;
        }
        if (!conn.ExecuteSQL(Sql("DELETE FROM dian.lei WHERE leiid=:id AND userid=:userid").bind("id", leiid)))
            return false;
        return operationlog::write(kLogDeleteCategory, err);
    }, &error);
    if (!ok)
        prompt::warning(error, kError);
    return ok;
}

// Returns SQL text with named placeholders that the caller must bind. For quanPlaceholder "q"
// these are :userid, :q with the chosen path, such as " A", and :q_below with the prefix pattern
// of " A/". The slash keeps a sibling " AB" out.
QString subtreeCondition(const QString& leiidColumn, const QString& quanPlaceholder)
{
    // The chosen category and every category whose name path continues it
    // after a "/" (prefix, escaped by the caller through prefixPattern).
    return leiidColumn + QStringLiteral(" IN (SELECT c.leiid FROM dian.lei c WHERE c.userid=:userid AND (c.quan=:")
           + quanPlaceholder + QStringLiteral(" OR c.quan LIKE :") + quanPlaceholder + QStringLiteral("_below")
           + dialect::kEscape + QStringLiteral("))");
}

}

/*
 * Describes the draft and template lists as data and deletes their entries. Both lists come from
 * one builder, common, which is given the table, its key and the column that names an entry; the
 * find maps use the same table aliases as its joins. Both deletes go through remove, which checks
 * the right, looks for the row, asks the user and then deletes the header row and the document's
 * lines in one unit. The list title is also the name of the right, for export as well as for
 * deleting.
 */
#include "documents/DraftLists.h"
#include "documents/DocumentSession.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "data/UnitOfWork.h"
#include "documents/DocKind.h"
#include "documents/ListChanges.h"

namespace drafts {

namespace {
ListSpec common(const QString& title, const QString& nameField, const QString& nameCaption, const QString& timeCaption,
                const QString& exportTimeCaption, const QString& table, const QString& key, int pageSize)
{
    ListSpec s;
    s.title = title;
    s.titleSorts = false;  // oldest first
    // The first two columns differ by list: cgid and bianhao for drafts, mbid and ming for
    // templates. The clerk's name is selected as ludan, because ming is also the template's name
    // column.
    s.query.columns = QStringLiteral("a.%1, a.%2, a.lei, b.danwei, c.cangku, a.jine, d.ming AS ludan, a.shijian, a.beizhu")
                          .arg(key, nameField);
    // LEFT JOINs keep entries without a partner or warehouse in the list. Saving writes 0 for a
    // dwid or ckid the kind doesn't use, and an inner join would drop such rows.
    s.query.from = QStringLiteral(
                       "dian.%1 a "
                       "LEFT JOIN dian.danwei b ON b.dwid=a.dwid AND b.userid=a.userid "
                       "LEFT JOIN dian.cangku c ON c.ckid=a.ckid AND c.userid=a.userid "
                       "LEFT JOIN dian.yuangong d ON d.ygid=a.ygid2 AND d.userid=a.userid")
                       .arg(table);
    s.query.where = QStringLiteral("a.userid=:userid");
    s.query.orderBy = QStringLiteral("a.") + key;
    s.query.key = QStringLiteral("a.") + key;
    s.notNullOrder = {s.query.key};
    s.pageSize = pageSize;
    s.totalsRow = true;
    s.columns = {
        {key, QString(), 0, ListColumn::Integer, "a." + key},
        {nameField, nameCaption, twips::pixels(1800), ListColumn::Text, "a." + nameField},
        {"lei", QStringLiteral("单据类别"), twips::pixels(1000), ListColumn::Text, "a.lei"},
        {"danwei", QStringLiteral("往来单位"), twips::pixels(1800), ListColumn::Text, "b.danwei"},
        {"cangku", QStringLiteral("仓库"), twips::pixels(1500), ListColumn::Text, "c.cangku"},
        {"jine", QStringLiteral("金额"), twips::pixels(1000), ListColumn::Money, "a.jine", true},
        {"ludan", QStringLiteral("录单人"), twips::pixels(1000), ListColumn::Text, "d.ming"},
        {"shijian", timeCaption, twips::pixels(1800), ListColumn::Time, "a.shijian"},
        {"beizhu", QStringLiteral("备注"), twips::pixels(1000), ListColumn::Text, "a.beizhu"},
    };
    s.centreOnly({"jine", "ludan", "shijian"});
    s.searchFields = {"a." + nameField, QStringLiteral("b.danwei")};
    // The title doubles as the right's name, and remove is called with the same constants.
    // Rewording a title therefore changes which right is checked.
    s.exportRight = title;
    s.exportFolderName = QStringLiteral("导出") + title;
    // The sheet's titles; the draft sheet reads "做帐时间" where its grid reads "做账时间".
    s.exportColumns = {{nameField, nameCaption},           {"lei", QStringLiteral("单据类别")},
                       {"danwei", QStringLiteral("往来单位")}, {"cangku", QStringLiteral("仓库")},
                       {"jine", QStringLiteral("金额")},       {"ludan", QStringLiteral("录单人")},
                       {"shijian", exportTimeCaption},       {"beizhu", QStringLiteral("备注")}};
    return s;
}

// Search conditions need the real columns, not the SELECT's names, so ludan maps to d.ming. The
// aliases a to d must match the joins in common.
find::ColumnMap columns(const QString& nameField)
{
    return find::ColumnMap{{nameField, "a." + nameField}, {"lei", "a.lei"},     {"danwei", "b.danwei"},
                           {"cangku", "c.cangku"},        {"ludan", "d.ming"},   {"shijian", "a.shijian"}};
}

bool oneOf(const QString& kind, const QStringList& kinds) { return kinds.contains(kind); }
}

ListSpec draftSpec(int pageSize)
{
    return common(kDraftTitle, "bianhao", QStringLiteral("单据编号"), QStringLiteral("做账时间"), QStringLiteral("做帐时间"), "caogao", "cgid", pageSize);
}

ListSpec templateSpec(int pageSize)
{
    return common(kTemplateTitle, "ming", QStringLiteral("模板名称"), QStringLiteral("建立时间"), QStringLiteral("建立时间"), "moban", "mbid", pageSize);
}

find::ColumnMap draftFindColumns() { return columns("bianhao"); }
find::ColumnMap templateFindColumns() { return columns("ming"); }

// Compares the whole kind name; a kind that isn't listed gives false. A new kind has to be added
// here, and in templateOpens if its templates open too.
bool draftOpens(const QString& kind)
{
    return oneOf(kind, {"进货单", "退货单", "报损单", "报溢单", "调拨单", "盘点单", "收款单", "付款单", "销售单",
                        "销售退货单", "销售换货单"});
}

bool templateOpens(const QString& kind)
{
    return oneOf(kind, {"进货单", "退货单", "报损单", "报溢单", "调拨单", "收款单", "付款单", "销售单", "销售退货单",
                        "销售换货单"});
}

namespace {
// `header` holds the row (draft by number and kind, template by name); its
// lines are the rows of the kind's line table in `state` under `number`.
Deleted remove(const QString& right, const QString& question, const QString& header, const QString& headerWhere,
               const QString& number, const QString& kindName, const QString& state)
{
    if (!rights::check(right, rights::Operate))
        return Deleted::Denied;
    CAdoConn conn;
    // The count, the kind lookup and the delete share one condition, so they all mean the same
    // row. :lei is bound only when the condition contains it, which a template's does not.
    const auto headerSql = [&](const QString& verb) {
        Sql s(verb + QStringLiteral(" FROM dian.") + header + QStringLiteral(" WHERE ") + headerWhere + QStringLiteral(" AND userid=:userid"));
        s.bind("n", number);
        if (headerWhere.contains(QStringLiteral(":lei")))
            s.bind("lei", kindName);
        return s;
    };
    const QVariant found = conn.Scalar(headerSql(QStringLiteral("SELECT count(*)")));
    // No value means the query failed; a count of 0 means the entry is gone. Both are settled
    // before the user is asked.
    if (!found.isValid())
        return Deleted::Failed;
    if (found.toLongLong() == 0) {
        prompt::warning(kGone);
        return Deleted::Gone;
    }
    // The question comes before the unit starts, so no transaction stays open while the user
    // decides.
    if (!prompt::yes(question))
        return Deleted::Cancelled;
    QString error;
    const bool ok = runUnit(conn, [&](QString* err) {
        // The kind of a template is read inside the unit, with its row.
        QString kind = kindName;
        // Must run before the DELETE, which removes the row that holds the kind. For a template of
        // kind 销售单, this lookup is what leads to that kind's line tables below.
        if (kind.isEmpty())
            kind = conn.Scalar(headerSql(QStringLiteral("SELECT lei"))).toString();
        if (!conn.ExecuteSQL(headerSql(QStringLiteral("DELETE")))) {
            *err = conn.lastError();
            return false;
        }
        // The entry may have been deleted elsewhere while the question was open. Returning false
        // then ends the unit before any lines are touched.
        if (conn.numRowsAffected() == 0) {
            *err = kGone;
            return false;
        }
        doc::announce(conn, state == doc::kDraft ? doc::Listed::Drafts : doc::Listed::Templates);
        const doc::DocKind* k = doc::kindByName(kind);
        // For a kind name that kindByName doesn't know there are no line tables to clear, so the
        // unit succeeds with the header row alone. Otherwise a failure to delete the lines also
        // undoes the header's delete.
        return !k || doc::deleteDocumentRows(conn, *k, number, state, err);
    }, &error);
    if (!ok) {
        prompt::error(error);
        // The error text itself tells the two cases apart, so the unit must pass kGone on
        // unchanged.
        return error == kGone ? Deleted::Gone : Deleted::Failed;
    }
    return Deleted::Yes;
}
}

Deleted deleteDraft(const QString& number, const QString& kind)
{
    // A draft is identified by number and kind together.
    return remove(kDraftTitle, kConfirmDeleteDraft, QStringLiteral("caogao"), QStringLiteral("bianhao=:n AND lei=:lei"), number,
                  kind, doc::kDraft);
}

Deleted deleteTemplate(const QString& name)
{
    // A template is identified by its name alone. The empty kind makes remove read it from the
    // template's row.
    return remove(kTemplateTitle, kConfirmDeleteTemplate, QStringLiteral("moban"), QStringLiteral("ming=:n"), name, QString(),
                  doc::kTemplate);
}
}

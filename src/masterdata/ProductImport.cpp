/*
 * Turns rows of cell texts into products, with their categories and opening stock. validate runs
 * check over the whole list and stops at the first refusal; write repeats that pass itself, so a
 * caller need not have validated before, and only then opens the unit that inserts. check both
 * judges a row and leaves its number texts in Normalised, which is why write calls it once more
 * for each row. booksOpened decides in both passes whether the quantity and cost cells are read at
 * all.
 */
#include "masterdata/ProductImport.h"

#include "app/OperationLog.h"
#include "app/Rights.h"
#include "controls/TextRules.h"
#include "data/Money.h"
#include "data/TextLength.h"
#include "data/UnitOfWork.h"
#include "masterdata/Categories.h"
#include "masterdata/MasterTexts.h"

#include <QHash>

using namespace mastertexts;

namespace productimport {
namespace {

// Positions in a row, from 0 for Name to 11 for Qty. The order is that of the sheet's columns, so
// moving or inserting an entry shifts every cell read after it.
enum Col { Name, Code, Item, Spec, Top, Sub, Aux, Unit, Origin, Retail, Cost, Qty };

// An empty or missing cell reads as the empty text (stored empty, not NULL).
QString cell(const QStringList& row, int col)
{
    // Rows may be short: in a row of ten cells Retail (9) is the last one present, and Cost and
    // Qty read as empty.
    const QString v = col < row.size() ? row.at(col) : QString();
    return v.isNull() ? QStringLiteral("") : v;
}

// The texts numeric has accepted. cost and qty stay empty when the books are opened, because check
// then skips them.
struct Normalised {
    QString retail, cost, qty;
};

// A plain decimal that is also a number a column holds (no 400-digit text).
bool numeric(QString& text) { return textrules::IsNumeric(text) && money::isNumber(text); }

// Checks one row; fills the normalised numbers.
QString check(const QStringList& row, bool booksOpened, Normalised* n)
{
    // A name of blanks only is no name, as in the product dialog.
    if (cell(row, Name).trimmed().isEmpty())
        return kImportNoName;
    if (cell(row, Top).isEmpty())
        return kImportNoCategory;
    const QString tooLong = textlength::check(QStringLiteral("shangpin"), {{"spming", kFieldName, cell(row, Name)},
                                                                           {"bianma", kFieldCode, cell(row, Code)},
                                                                           {"huohao", kFieldItem, cell(row, Item)},
                                                                           {"guige", kFieldSpec, cell(row, Spec)},
                                                                           {"fguige", kFieldAux, cell(row, Aux)},
                                                                           {"danwei", kFieldUnit, cell(row, Unit)},
                                                                           {"chandi", kFieldOrigin, cell(row, Origin)}});
    if (!tooLong.isEmpty())
        return kImportError + tooLong;
    // Both levels are stored in the same column, lei, so each must fit it by itself. Sub may be
    // empty; the product then belongs to the top category.
    for (int c : {Top, Sub})
        if (const QString t = textlength::check(QStringLiteral("lei"), QStringLiteral("lei"), kFieldCategory, cell(row, c));
            !t.isEmpty())
            return kImportError + t;
    // Copied before the test, as numeric takes its text by reference while the row is constant;
    // write takes the figure from this copy.
    n->retail = cell(row, Retail);
    if (!numeric(n->retail))
        return kImportBadRetail;
    // Once the books are opened these two cells are ignored: text in them does not refuse the row,
    // and write stores 0 for both.
    if (!booksOpened) {
        n->qty = cell(row, Qty);
        if (!numeric(n->qty))
            return kImportBadQty;
        n->cost = cell(row, Cost);
        if (!numeric(n->cost))
            return kImportBadCost;
    }
    return {};
}

// Finds or creates categories by name path, remembering what it found.
class CategoryCache {
public:
    explicit CategoryCache(CAdoConn& conn) : m_conn(conn) {}
    // The top category comes first because the sub-category's row needs its id, both as suoyin and
    // at the start of xulie. With top id 5 and sub id 9 the two xulie are "/5" and "/5/9". Returns
    // the id the product is filed under, or 0 or less on failure.
    qint64 idOf(const QString& top, const QString& sub)
    {
        const qint64 topId = find(categories::pathOf({}, top), 0, {}, top);
        if (topId <= 0 || sub.isEmpty())
            return topId;
        return find(categories::pathOf(categories::pathOf({}, top), sub), topId,
                    QLatin1Char('/') + QString::number(topId), sub);
    }

private:
    // The key of the cache is the full path quan and not the name, so sub-categories of the same
    // name under different tops stay apart.
    qint64 find(const QString& quan, qint64 parent, const QString& parentXulie, const QString& name)
    {
        if (const auto it = m_ids.constFind(quan); it != m_ids.cend())
            return *it;
        // The level in the tree: 1 at the root, 2 below it. The import creates nothing deeper.
        const int jishu = parent == 0 ? 1 : 2;
        qint64 id = m_conn.Scalar(Sql("SELECT leiid FROM dian.lei WHERE quan=:q AND jishu=:j AND userid=:userid")
                                      .bind("q", quan)
                                      .bind("j", jishu))
                        .toLongLong();
        if (id <= 0) {
            // xulie ends in the row's own id, which is known only after the insert. The row is
            // therefore written with an empty xulie and completed by the UPDATE that follows.
            id = m_conn.Insert("dian.lei",
                               {{"userid", m_conn.userId()}, {"jishu", jishu}, {"suoyin", parent}, {"lei", name},
                                {"xulie", QString()}, {"quan", quan}},
                               "leiid");
            if (id <= 0
                || !m_conn.ExecuteSQL(Sql("UPDATE dian.lei SET xulie=:x WHERE leiid=:id AND userid=:userid")
                                          .bind("x", parentXulie + QLatin1Char('/') + QString::number(id))
                                          .bind("id", id)))
                return 0;
        }
        // Remembered only once the row is complete, so a failed attempt leaves no id behind.
        m_ids.insert(quan, id);
        return id;
    }
    CAdoConn& m_conn;
    QHash<QString, qint64> m_ids;
};

}  // namespace

Outcome validate(const QList<QStringList>& rows, bool booksOpened)
{
    Outcome out;
    for (int i = 0; i < rows.size(); ++i) {
        Normalised n;
        const QString problem = check(rows.at(i), booksOpened, &n);
        if (!problem.isEmpty()) {
            out.message = problem;
            // i counts from 0 and the sheet's first row holds the headings: i = 0 is sheet row 2,
            // i = 3 is row 5.
            out.failedRow = i + 2;
            return out;
        }
    }
    out.ok = true;
    return out;
}

Outcome write(CAdoConn& conn, const QList<QStringList>& rows, bool booksOpened, qint64 ckid)
{
    Outcome out;
    if (!rights::allowed(kFnProducts, rights::Operate)) {
        out.message = rights::kRefusal;
        return out;
    }
    out = validate(rows, booksOpened);
    if (!out.ok)
        return out;
    // validate's true meant only that the rows are acceptable. It is taken back so that a failed
    // unit is not reported as a success.
    out.ok = false;
    QString error;
    int written = 0;
    const bool ok = runUnit(conn, [&](QString* err) {
        written = 0;
        // Lives no longer than one run of the unit: ids of categories created in a run that is
        // undone must not be used again.
        CategoryCache cats(conn);
        for (const QStringList& row : rows) {
            Normalised n;
            // Called only to fill n; the result is not needed, since validate has already passed
            // every row.
            check(row, booksOpened, &n);
            const qint64 leiid = cats.idOf(cell(row, Top), cell(row, Sub));
            if (leiid <= 0)
                return false;
            // The sheet has one sales price. It becomes the retail, deal, member and wholesale
            // price alike, which agrees with the discount of 100.
            const double retail = money::price(n.retail);
            const qint64 spid = conn.Insert(
                "dian.shangpin",
                {{"userid", conn.userId()}, {"spming", cell(row, Name)}, {"bianma", cell(row, Code)},
                 {"huohao", cell(row, Item)}, {"guige", cell(row, Spec)},
                 {"pinyin", textrules::pinyinInitials(cell(row, Name))}, {"leiid", leiid},
                 {"fguige", cell(row, Aux)}, {"danwei", cell(row, Unit)}, {"chandi", cell(row, Origin)},
                 {"linshou", retail}, {"zhekou", 100}, {"chengjiao", retail}, {"huiyuanjia", retail},
                 {"pifajia", retail}},
                "spid");
            if (spid <= 0)
                return false;
            // Figures as their columns keep them.
            const double qty = booksOpened ? 0 : money::quantity(n.qty);
            const double cost = booksOpened ? 0 : money::price(n.cost);
            // The total is worked out from the converted quantity and cost, so it fits the figures
            // stored beside it: 3 at 2.5 gives 7.5.
            const QVariantMap stock{{"userid", conn.userId()}, {"spid", spid}, {"kucun", qty}, {"jia", cost},
                                    {"zonge", money::round2(qty * cost)}};
            QVariantMap perWarehouse = stock;
            perWarehouse.insert("ckid", ckid);
            // The opening stock is kept twice, for the account as a whole and for warehouse ckid,
            // and both rows carry the same figures.
            if (conn.Insert("dian.qckucun", stock, "qckcid") <= 0
                || conn.Insert("dian.qcckkucun", perWarehouse, "qcckid") <= 0)
                return false;
            // The current stock gets its row here only when the books are opened, and then with
            // zeros, because quantity and cost are 0 in that case.
            if (booksOpened && conn.Insert("dian.kucun", stock, "kcid") <= 0)
                return false;
            ++written;
        }
        return operationlog::write(kLogImport, err);
    }, &error);
    if (!ok) {
        out.message = error;
        return out;
    }
    // The count is handed over only after the unit has succeeded; after a failure rows stays 0.
    out.ok = true;
    out.rows = written;
    return out;
}

}

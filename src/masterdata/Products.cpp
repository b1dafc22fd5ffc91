/*
 * Stores, changes, loads and deletes the product rows of dian.shangpin together with the pick list
 * and stock rows that go with them. The checks of typed values lie in checkSave; add and modify do
 * not repeat them and only resolve the category again, so checkSave has to run first. Each product
 * write tests the operate right, then does its statements and its log row in one runUnit lambda:
 * false from the lambda ends the unit as failed, and the error text is shown after it. The SQL
 * here is limited to the account by userid, which the WHERE clauses carry as a placeholder this
 * code does not bind itself.
 */
#include "masterdata/Products.h"

#include "app/OperationLog.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "data/TextLength.h"
#include "data/UnitOfWork.h"
#include "masterdata/Books.h"
#include "masterdata/Categories.h"
#include "masterdata/MasterTexts.h"

#include <QSqlRecord>

using namespace mastertexts;

namespace products {
namespace {

// Document line tables whose rows keep a product from being deleted. Drafts
// and templates count: their lines lie in the same tables.
const QStringList kLineTables = {"djbsby",  "djdiaobo",  "djxshuans",    "djxshuant",    "djjintui",
                                 "djlinshou", "djlinshoutui", "djxiaoshou", "djxiaoshoutui"};
// Stock rows deleted with the product.
const QStringList kStockTables = {"ckkucun", "kucun", "qcckkucun", "qckucun"};

// Only the presence of a row counts, so the callers select some id column and its value is
// ignored.
bool has(CAdoConn& conn, const Sql& sql) { return conn.Scalar(sql).isValid(); }

// Empty texts are stored empty, never NULL, so that the duplicate test's
// equality holds for two empty fields.
QString text(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// Column names with their values, shared by the insert in add and the update in modify. A column
// added here reaches the insert by itself, but modify also needs it in its UPDATE text under a
// placeholder of the same name. userid, leiid and spid are left out because they come from the
// connection, the category lookup and the record.
QVariantMap columnsOf(const Product& p)
{
    return {{"bianma", text(p.bianma)},   {"guige", text(p.guige)},
            {"huohao", text(p.huohao)},   {"spming", text(p.spming)},
            {"pinyin", text(p.pinyin)},   {"fguige", text(p.fguige)},
            {"danwei", text(p.danwei)},   {"chandi", text(p.chandi)},
            {"linshou", ProductPrices::realOf(p.prices.linshou)},
            {"chengjiao", ProductPrices::realOf(p.prices.chengjiao)},
            {"zhekou", ProductPrices::intOf(p.prices.zhekou)},
            {"huiyuanjia", ProductPrices::realOf(p.prices.huiyuanjia)},
            {"pifajia", ProductPrices::realOf(p.prices.pifajia)}};
}

// An empty value and one already in the list both count as success, so a product without an
// auxiliary category can still be saved. False means that the insert gave no positive key, which
// fails the caller's whole unit.
bool addAuxiliary(CAdoConn& conn, const QString& value)
{
    if (value.isEmpty()
        || has(conn, Sql("SELECT fgid FROM dian.fguige WHERE fguige=:v AND userid=:userid").bind("v", value)))
        return true;
    return conn.Insert("dian.fguige", {{"userid", conn.userId()}, {"fguige", value}}, "fgid") > 0;
}

bool addUnit(CAdoConn& conn, const QString& value)
{
    if (value.isEmpty() || has(conn, Sql("SELECT jlid FROM dian.jldanwei WHERE ming=:v AND userid=:userid").bind("v", value)))
        return true;
    return conn.Insert("dian.jldanwei", {{"userid", conn.userId()}, {"ming", value}}, "jlid") > 0;
}

// The zero row add writes to qckucun and, in one case, to kucun. The key column differs between
// the two (qckcid, kcid), so the caller names it in its Insert.
QVariantMap zeroStock(CAdoConn& conn, qint64 spid)
{
    return {{"userid", conn.userId()}, {"spid", spid}, {"kucun", 0}, {"jia", 0}, {"zonge", 0}};
}

// Deletes the product row, then its rows in each stock table, and stops at the first statement
// that fails. It opens no unit and makes no use test, so the caller must have done both; otherwise
// a failure halfway would leave stock rows without their product. The affected rows are not
// counted.
bool deleteRows(CAdoConn& conn, qint64 spid)
{
    if (!conn.ExecuteSQL(Sql("DELETE FROM dian.shangpin WHERE spid=:spid AND userid=:userid").bind("spid", spid)))
        return false;
    for (const QString& t : kStockTables) {
        // A table name cannot be a bound value, so it is joined into the text; it comes from the
        // constant list above, not from input.
        if (!conn.ExecuteSQL(Sql("DELETE FROM dian." + t + " WHERE spid=:spid AND userid=:userid").bind("spid", spid)))
            return false;
    }
    return true;
}

// Takes the first column of each row and keeps the query's order, so the ORDER BY of the caller
// decides what the user sees first.
QStringList listOf(CAdoConn& conn, const Sql& sql)
{
    QStringList out;
    conn.ForEach(sql, [&](const QSqlRecord& r) {
        out.append(r.value(0).toString());
        return true;
    });
    return out;
}

}  // namespace

// Ends at the first test that fails, so the order of the tests decides which message the user gets
// when several fields are wrong. The tests on the typed values come first, those that use the
// connection last. An edit is done after the category lookup; the required code and the duplicate
// test apply to an add only.
Refusal checkSave(CAdoConn& conn, const Product& p, bool adding)
{
    // A name of blanks only is no name.
    if (p.spming.trimmed().isEmpty())
        return {kNameEmpty, Field::Name};
    // Name, unit and code are measured one by one so that the refusal can name its field; the five
    // texts measured together further down return Field::None.
    if (const QString t = textlength::check(QStringLiteral("shangpin"), {{"spming", kFieldName, p.spming}}); !t.isEmpty())
        return {t, Field::Name};
    if (const QString t = textlength::check(QStringLiteral("shangpin"), {{"danwei", kFieldUnit, p.danwei}}); !t.isEmpty())
        return {t, Field::Unit};
    if (const QString t = textlength::check(QStringLiteral("shangpin"), {{"bianma", kFieldCode, p.bianma}}); !t.isEmpty())
        return {t, Field::Code};
    if (const QString t = textlength::check(QStringLiteral("shangpin"),
                                            {{"pinyin", kFieldPinyin, p.pinyin},
                                             {"huohao", kFieldItem, p.huohao},
                                             {"guige", kFieldSpec, p.guige},
                                             {"fguige", kFieldAux, p.fguige},
                                             {"chandi", kFieldOrigin, p.chandi}});
        !t.isEmpty())
        return {t, Field::None};
    if (p.quan.isEmpty())
        return {kCategoryEmpty, Field::Category};
    if (p.danwei.isEmpty())
        return {kUnitEmpty, Field::Unit};
    // The price is held as text and compared as a number, so "0.00" is refused like "0".
    if (ProductPrices::realOf(p.prices.chengjiao) == 0)
        return {kDealEmpty, Field::Deal};
    // A path may be filled in and still lead to no category, hence a second refusal beside the one
    // for an empty path. The leiid found here also feeds the duplicate test.
    const auto category = categories::byPath(conn, p.quan);
    if (!category)
        return {kCategoryMissing, Field::Category};
    if (!adding)
        return {};
    // The code is optional unless the account has a settings row of this name with canshu=1; a
    // missing row leaves it optional.
    if (p.bianma.isEmpty()
        && has(conn, Sql("SELECT sid FROM dian.shezhi WHERE lei='shangpin' AND ming=:m AND canshu=1 AND userid=:userid")
                         .bind("m", QStringLiteral("商品编码"))))
        return {kCodeRequired, Field::Code};
    // A duplicate must agree in all seven fields: the same name and category with another guige is
    // a new product. Unit and prices do not count, so two records that differ only in price are
    // refused as duplicates.
    if (has(conn, Sql("SELECT spid FROM dian.shangpin WHERE spming=:n AND leiid=:l AND fguige=:f AND guige=:g AND "
                      "huohao=:h AND chandi=:c AND bianma=:b AND userid=:userid")
                      .bind("n", text(p.spming))
                      .bind("l", category->leiid)
                      .bind("f", text(p.fguige))
                      .bind("g", text(p.guige))
                      .bind("h", text(p.huohao))
                      .bind("c", text(p.chandi))
                      .bind("b", text(p.bianma))))
        return {kDuplicateProduct, Field::None};
    return {};
}

bool booksOpened(CAdoConn& conn)
{
    // The postings' test: only the open mark counts.
    return books::areOpen(conn);
}

// Applies the price rules to the caller's p directly, so p.prices may differ afterwards even when
// the add fails. p.spid and *out are set only once the unit has succeeded; after a failure both
// are as the caller left them.
bool add(CAdoConn& conn, Product& p, bool fromPicker, Added* out)
{
    if (!rights::check(kFnProducts, rights::Operate))
        return false;
    p.prices.applySaveRules();
    const bool opened = booksOpened(conn);
    // The row itself is the switch: its presence means that the prompt is off, whatever it
    // contains.
    const bool promptOff =
        has(conn, Sql("SELECT tsid FROM dian.tishi WHERE lei=:l AND userid=:userid").bind("l", QStringLiteral("快速进货")));
    Added added;
    QString error;
    const bool ok = runUnit(conn, [&](QString* err) {
        // Looked up inside the unit as well, because the category can have gone since checkSave
        // ran, and the row needs its leiid.
        const auto category = categories::byPath(conn, p.quan);
        if (!category) {
            *err = kCategoryMissing;
            return false;
        }
        QVariantMap row = columnsOf(p);
        row.insert("userid", conn.userId());
        row.insert("leiid", category->leiid);
        added.spid = conn.Insert("dian.shangpin", row, "spid");
        if (added.spid <= 0 || !addAuxiliary(conn, p.fguige) || !addUnit(conn, p.danwei))
            return false;
        if (!operationlog::write(kLogAddProduct, err))
            return false;
        // The opening stock row is written in all three cases below, and its key goes out in
        // added.qckcid. It needs the product's spid, so it must follow the product insert.
        added.qckcid = conn.Insert("dian.qckucun", zeroStock(conn, added.spid), "qckcid");
        if (added.qckcid <= 0)
            return false;
        // Only the middle case writes a kucun row here; the other two leave the stock to the
        // caller's next step. With the books open and the prompt on, an add from the picker gets
        // its zero row at once, while the same add from elsewhere returns QuickPurchase and no
        // kucun row.
        if (!opened) {
            added.followUp = FollowUp::OpeningStock;
        } else if (fromPicker || promptOff) {
            added.followUp = FollowUp::None;
            if (conn.Insert("dian.kucun", zeroStock(conn, added.spid), "kcid") <= 0)
                return false;
        } else {
            added.followUp = FollowUp::QuickPurchase;
        }
        return true;
    }, &error);
    if (!ok) {
        prompt::warning(error, kError);
        return false;
    }
    p.spid = added.spid;
    if (out)
        *out = added;
    return true;
}

// Writes all the columns of the row p.spid, not just the changed ones, so p must be complete, as
// load returns it: a text left empty here is stored empty.
bool modify(CAdoConn& conn, Product& p)
{
    if (!rights::check(kFnProducts, rights::Operate))
        return false;
    p.prices.applySaveRules();
    QString error;
    const bool ok = runUnit(conn, [&](QString* err) {
        const auto category = categories::byPath(conn, p.quan);
        if (!category) {
            *err = kCategoryMissing;
            return false;
        }
        Sql sql("UPDATE dian.shangpin SET bianma=:bianma, guige=:guige, huohao=:huohao, spming=:spming, "
                "pinyin=:pinyin, leiid=:leiid, fguige=:fguige, danwei=:danwei, chandi=:chandi, linshou=:linshou, "
                "chengjiao=:chengjiao, zhekou=:zhekou, huiyuanjia=:huiyuanjia, pifajia=:pifajia "
                "WHERE spid=:spid AND userid=:userid");
        const QVariantMap cols = columnsOf(p);
        for (auto it = cols.begin(); it != cols.end(); ++it)
            sql.bind(it.key(), it.value());
        sql.bind("leiid", category->leiid).bind("spid", p.spid);
        if (!conn.ExecuteSQL(sql))
            return false;
        // An UPDATE that matches no row is no SQL error, so the count is what reveals a product
        // deleted in the meantime. Without this test the user would be told that the change was
        // stored.
        if (conn.numRowsAffected() == 0) {
            *err = kRecordMissing;
            return false;
        }
        return addAuxiliary(conn, p.fguige) && operationlog::write(kLogEditProduct, err);
    }, &error);
    if (!ok) {
        prompt::warning(error, kError);
        return false;
    }
    prompt::info(kProductModified, kHint);
    return true;
}

// The LEFT JOIN keeps a product whose category row is missing. Its quan is then empty, and
// checkSave refuses the save until a category is chosen.
std::optional<Product> load(CAdoConn& conn, qint64 spid)
{
    return conn.First(Sql("SELECT a.*, b.quan FROM dian.shangpin a LEFT JOIN dian.lei b ON b.userid=a.userid AND "
                          "b.leiid=a.leiid WHERE a.spid=:spid AND a.userid=:userid")
                          .bind("spid", spid),
                      [&](const QSqlRecord& r) {
                          Product p;
                          auto t = [&](const char* c) { return r.value(QLatin1String(c)).toString(); };
                          auto n = [&](const char* c) { return ProductPrices::dealText(r.value(QLatin1String(c)).toDouble(), false); };
                          p.spid = spid;
                          p.spming = t("spming");
                          p.bianma = t("bianma");
                          p.huohao = t("huohao");
                          p.guige = t("guige");
                          p.pinyin = t("pinyin");
                          p.quan = t("quan");
                          p.fguige = t("fguige");
                          p.danwei = t("danwei");
                          p.chandi = t("chandi");
                          p.prices.linshou = n("linshou");
                          // The discount is shown as a whole number, 84.6 as "85", in line with
                          // columnsOf, which writes it through intOf.
                          p.prices.zhekou = QString::number(qRound(r.value("zhekou").toDouble()));
                          p.prices.chengjiao = n("chengjiao");
                          p.prices.chengjiaoRaw = p.prices.chengjiao;
                          p.prices.huiyuanjia = n("huiyuanjia");
                          p.prices.pifajia = n("pifajia");
                          return p;
                      });
}

// Asks the line tables one after the other and stops at the first hit, so a product that no
// document names costs nine queries.
bool inUse(CAdoConn& conn, qint64 spid, bool* failed)
{
    if (failed)
        *failed = false;
    for (const QString& t : kLineTables) {
        const QVariant v = conn.Scalar(Sql("SELECT spid FROM dian." + t + " WHERE spid=:spid AND userid=:userid")
                                           .bind("spid", spid));
        if (v.isValid())
            return true;
        if (!conn.lastError().isEmpty() && failed) {
            *failed = true;
            return true;  // unknown counts as in use
        }
    }
    return false;
}

bool removeOne(CAdoConn& conn, qint64 spid)
{
    if (!rights::check(kFnProducts, rights::Operate))
        return false;
    bool used = false;
    QString error;
    // The use test and the deletes share one unit, so that they belong to the same piece of work.
    // A product in use fails the unit, and its text is shown by the warning below.
    const bool ok = runUnit(conn, [&](QString* err) {
        used = inUse(conn, spid);
        if (used) {
            *err = kProductInUse;
            return false;
        }
        return deleteRows(conn, spid) && operationlog::write(kLogDeleteProduct, err);
    }, &error);
    if (!ok)
        prompt::warning(error, kError);
    return ok;
}

// A product in use does not fail the batch, but a failed delete does, and then nothing is reported
// through out. Of three ids with the second in use, deleted holds the first and third, and inUse
// the name of the second. True means that the unit went through, not that something was deleted:
// with all three in use, deleted is empty.
bool removeMany(CAdoConn& conn, const QList<qint64>& spids, BatchResult* out)
{
    if (!rights::check(kFnProducts, rights::Operate))
        return false;
    BatchResult result;
    QString error;
    const bool ok = runUnit(conn, [&](QString* err) {
        // Starts empty inside the lambda, so that a repeated run could not list a product twice.
        result = {};
        for (qint64 spid : spids) {
            if (inUse(conn, spid)) {
                const QVariant name = conn.Scalar(
                    Sql("SELECT spming FROM dian.shangpin WHERE spid=:spid AND userid=:userid").bind("spid", spid));
                result.inUse.append(name.toString());
                continue;
            }
            if (!deleteRows(conn, spid))
                return false;
            result.deleted.append(spid);
        }
        return operationlog::write(kLogDeleteProduct, err);
    }, &error);
    if (!ok) {
        prompt::warning(error, kError);
        return false;
    }
    // Shown only after the unit has succeeded, since the names of kept products would mislead when
    // the whole batch had failed.
    if (!result.inUse.isEmpty())
        prompt::warning(kProductInUse + QLatin1Char('\n') + result.inUse.join(QStringLiteral("、")), kError);
    if (out)
        *out = result;
    return true;
}

QStringList units(CAdoConn& conn)
{
    return listOf(conn, Sql("SELECT ming FROM dian.jldanwei WHERE userid=:userid ORDER BY jlid DESC"));
}

QStringList auxiliaryCategories(CAdoConn& conn)
{
    return listOf(conn, Sql("SELECT fguige FROM dian.fguige WHERE userid=:userid ORDER BY fgid DESC"));
}

// Empties the list but changes no product: the unit is stored in shangpin as text, not as a key. A
// later add puts the unit it uses back into the list.
bool clearUnits(CAdoConn& conn)
{
    return conn.ExecuteSQL(Sql("DELETE FROM dian.jldanwei WHERE userid=:userid"));
}

// As with the units, products keep their text. Both add and modify put the value of the saved
// product back through addAuxiliary.
bool clearAuxiliaryCategories(CAdoConn& conn)
{
    return conn.ExecuteSQL(Sql("DELETE FROM dian.fguige WHERE userid=:userid"));
}

// With no warehouse the default name comes back with a count of 0, which shows that the name has
// no row yet. One warehouse gives its own name and 1; three give an empty text and 3.
QString soleWarehouseName(CAdoConn& conn, int* count)
{
    const QStringList names = listOf(conn, Sql("SELECT cangku FROM dian.cangku WHERE userid=:userid ORDER BY ckid"));
    if (count)
        *count = names.size();
    if (names.isEmpty())
        return kDefaultWarehouse;
    return names.size() == 1 ? names.first() : QString();
}

}

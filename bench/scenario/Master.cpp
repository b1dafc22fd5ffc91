// Master data of a scenario, created through the master-data code.
#include "Recorder.h"
#include "Scenario.h"
#include "app/MirlApp.h"
#include "documents/PostingRows.h"
#include "masterdata/Books.h"
#include "masterdata/Categories.h"
#include "masterdata/Employees.h"
#include "masterdata/OpeningBalances.h"
#include "masterdata/PartnerTexts.h"
#include "masterdata/Partners.h"
#include "masterdata/Places.h"
#include "masterdata/Products.h"
#include "members/Members.h"

#include <QJsonArray>
#include <utility>

namespace scenario {
namespace {
// Brings an account to the state a scenario's master object describes. loadMaster works in order
// of dependence: warehouses, payment methods and stores, then partners, employees, card types,
// members, products, opening stock and at last the opening of the books. Entries already present
// are looked up first and mostly skipped, so a second run adds what is missing and does not update
// the rest. A Recorder answers prompts meanwhile and supplies the reason when a save is refused.
// The first failure ends the run, and loadMaster itself does not undo the earlier steps.
const QString kDefaultCardType = QStringLiteral("普通会员");

// An entry may be a plain name or an object with "name"; a missing key gives an empty list, so its
// loop does nothing.
QStringList names(const QJsonObject& master, const char* key)
{
    QStringList out;
    for (const QJsonValue& v : master.value(QLatin1String(key)).toArray())
        out << (v.isObject() ? textOf(v.toObject(), "name") : v.toString());
    return out;
}

// The statement must select an id and use :n for the name; 0 stands for no such row, which the
// callers rely on.
qint64 idOf(CAdoConn& conn, const char* sql, const QString& name)
{
    return conn.Scalar(Sql(QString::fromUtf8(sql)).bind("n", name)).toLongLong();
}

// Returns false so that a caller can set the error and leave in one statement. The reason is the
// first message recorded in r since loadMaster began, else the last question declined.
bool refused(const Recorder& r, const QString& what, QString* error)
{
    *error = what + QStringLiteral(": ") + r.refusal();
    return false;
}

// "饮料/碳酸" -> the stored path of the sub-category, created level by
// level; empty on failure.
QString category(CAdoConn& conn, const QString& path)
{
    qint64 parent = 0;
    QString quan;
    // Empty parts are dropped, so a doubled or trailing slash makes no nameless level. A path
    // without any part returns empty, which the caller treats as a failure.
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        quan = categories::pathOf(quan, part);
        const auto c = categories::byPath(conn, quan);
        // The id of this level, found or just added, is the parent for the next: for 饮料/碳酸 the
        // first round finds or adds 饮料, the second puts 碳酸 under it. Levels made before a failure
        // stay.
        parent = c ? c->leiid : categories::add(conn, parent, part);
        if (parent == 0)
            return QString();
    }
    return quan;
}

// Rights of a new employee as the rights screen would leave them: one row
// per function, level 0 none. Written directly: that screen is not built yet.
bool setRights(CAdoConn& conn, const Employee& e, const QJsonObject& rights, QString* error)
{
    for (auto it = rights.constBegin(); it != rights.constEnd(); ++it) {
        // The level may be a number or text; text that is not a whole number counts as 0, so no
        // right is given.
        const int level = it.value().isDouble() ? it.value().toInt() : it.value().toString().toInt();
        // The old row goes first, so a function never ends up with two rows for the employee and
        // level 0 simply leaves none. The insert runs only if the delete succeeded. Functions not
        // named in rights are left as they are.
        if (!conn.ExecuteSQL(Sql("DELETE FROM dian.qxian WHERE bianhao=:b AND lei=:lei AND userid=:userid")
                                 .bind("b", e.bianhao).bind("lei", it.key()))
            || (level > 0
                && conn.Insert("dian.qxian", {{"userid", 0}, {"bianhao", e.bianhao}, {"ming", e.ming}, {"lei", it.key()},
                                              {"quanxian", level}}, "qxid") == 0)) {
            *error = e.ming + QStringLiteral(": ") + conn.lastError();
            return false;
        }
    }
    return true;
}
}  // namespace

bool loadMaster(CAdoConn& conn, const QJsonObject& m, QString* error)
{
    // Lives until the function returns, so every save below reports to it and not to the user. It
    // has no "yes" list: each question is answered no.
    Recorder r;
    // Takes a statement with :n, as idOf does; used below to skip what is already there.
    const auto missing = [&](const char* sql, const QString& name) { return idOf(conn, sql, name) == 0; };

    for (const QString& n : names(m, "warehouses"))
        if (missing("SELECT ckid FROM dian.cangku WHERE cangku=:n AND userid=:userid", n)) {
            Place p;
            p.name = n;
            if (!warehouses::save(conn, p, false))
                return refused(r, n, error);
        }
    // Payment methods as a typed one is added (a new account has its cash
    // payment from its first start).
    for (const QString& n : names(m, "payMethods")) {
        // Wanted by the call but not used here; the call is made so that the method exists, and it
        // fills error itself.
        qint64 fsid = 0;
        if (!postingrows::paymentMethod(conn, n, &fsid, error))
            return false;
    }
    // A new store is bound to this computer when it has none, as its record dialog binds it.
    for (const QString& n : names(m, "stores"))
        if (missing("SELECT did FROM dian.dian WHERE ming=:n AND userid=:userid", n)) {
            Place p;
            p.name = n;
            if (!stores::save(conn, p))
                return refused(r, n, error);
        }
    for (const auto& [key, kind] : {std::pair{"suppliers", partnertexts::kKindPartner}, std::pair{"customers", partnertexts::kKindCustomer}})
        for (const QJsonValue& v : m.value(QLatin1String(key)).toArray()) {
            // A name, or an object with the address, phone and contact the record requires.
            const QJsonObject o = v.isObject() ? v.toObject() : QJsonObject{{"name", v.toString()}};
            Partner p;
            p.danwei = textOf(o, "name");
            p.dizhi = textOf(o, "address").isEmpty() ? QStringLiteral("-") : textOf(o, "address");
            p.tel = textOf(o, "tel").isEmpty() ? QStringLiteral("-") : textOf(o, "tel");
            p.lianxiren = textOf(o, "contact").isEmpty() ? p.danwei : textOf(o, "contact");
            // Looked up by name and kind together, so a customer may bear the same name as a
            // supplier and both are created.
            if (conn.Scalar(Sql("SELECT dwid FROM dian.danwei WHERE danwei=:n AND lei=:lei AND userid=:userid")
                                .bind("n", p.danwei).bind("lei", partners::leiOfKind(kind))).toLongLong() == 0
                && !partners::save(conn, kind, p))
                return refused(r, p.danwei, error);
        }
    const QJsonArray staff = m.value(QStringLiteral("employees")).toArray();
    if (!staff.isEmpty()) {
        // New employees are all put in the account's first store, the one with the lowest did; one
        // is created if the account has none.
        QString store = conn.Scalar(Sql("SELECT ming FROM dian.dian WHERE userid=:userid ORDER BY did LIMIT 1")).toString();
        if (store.isEmpty()) {
            Place p;
            p.name = store = QStringLiteral("总店");
            if (!stores::save(conn, p))
                return refused(r, p.name, error);
        }
        // Runs on across the loop and is raised only for employees being added. With S001 and S002
        // taken, the first new one gets S003 and the next search starts at S004.
        int i = 0;
        for (const QJsonValue& v : staff) {
            // A name, or an object with the name, the level and rights that
            // replace the starting rights of an ordinary user.
            const QJsonObject o = v.isObject() ? v.toObject() : QJsonObject{{"name", v.toString()}};
            Employee e;
            e.ming = textOf(o, "name");
            // An employee already present is left alone: a level or rights given in the scenario
            // do not reach an existing one.
            if (!missing("SELECT ygid FROM dian.yuangong WHERE ming=:n AND userid=:userid", e.ming))
                continue;
            e.bianhao = QStringLiteral("S%1").arg(++i, 3, 10, QLatin1Char('0'));
            while (!missing("SELECT ygid FROM dian.yuangong WHERE bianhao=:n AND userid=:userid", e.bianhao))
                e.bianhao = QStringLiteral("S%1").arg(++i, 3, 10, QLatin1Char('0'));
            e.store = store;
            e.jibie = textOf(o, "level").isEmpty() ? level::kUser : textOf(o, "level");
            e.password = QStringLiteral("123456");
            if (!employees::save(conn, e))
                return refused(r, e.ming, error);
            // After the save, because these rows replace the starting rights that come with a new
            // employee. Without a "rights" object nothing is changed.
            if (!setRights(conn, e, o.value(QStringLiteral("rights")).toObject(), error))
                return false;
        }
    }
    // Card types with their rules: a discount percent and a points rate.
    for (const QJsonValue& v : m.value(QStringLiteral("cardTypes")).toArray()) {
        const QJsonObject o = v.toObject();
        // Finds or adds the type by name; 0 means failure, with error already set.
        const qint64 hylid = members::ensureCardType(conn, textOf(o, "name"), error);
        if (hylid == 0)
            return false;
        const QString percent = textOf(o, "discount"), rate = textOf(o, "points");
        // Runs one statement with the type's id and the value bound. An empty value counts as
        // success and runs nothing, so a type without a discount or points rate keeps its
        // settings.
        const auto rule = [&](const char* text, const QString& value) {
            return value.isEmpty() || conn.ExecuteSQL(Sql(text).bind("id", hylid).bind("v", value.toDouble()));
        };
        // Each value takes two steps: switch the rule on at the type, then add its row if there is
        // none, so a rate already stored is not overwritten. The :v=:v condition changes nothing;
        // it gives the bound value a place in statements that do not need it. The chain stops at
        // the first failure, so lastError belongs to that statement.
        if (!rule("UPDATE dian.hylei SET zhekou=1 WHERE hylid=:id AND userid=:userid AND :v=:v", percent)
            || !rule("INSERT INTO dian.hyzhekou (userid, hylid, zhekou) SELECT :userid, :id, :v WHERE NOT EXISTS "
                     "(SELECT 1 FROM dian.hyzhekou WHERE hylid=:id AND userid=:userid)", percent)
            || !rule("UPDATE dian.hylei SET jifen=1 WHERE hylid=:id AND userid=:userid AND :v=:v", rate)
            || !rule("INSERT INTO dian.hyjifen (userid, hylid, jine, jifen, bili) SELECT :userid, :id, 1, 1, :v WHERE NOT EXISTS "
                     "(SELECT 1 FROM dian.hyjifen WHERE hylid=:id AND userid=:userid)", rate)) {
            *error = conn.lastError();
            return false;
        }
    }
    // Members hold a card type, by name: the one the entry names, else the
    // default one; a missing type is added with neither discount nor points.
    for (const QJsonValue& v : m.value(QStringLiteral("members")).toArray()) {
        const QJsonObject o = v.toObject();
        // Members are recognised by number, not by name, so two may share a name.
        if (!missing("SELECT hyid FROM dian.hy WHERE bianhao=:n AND userid=:userid", textOf(o, "number")))
            continue;
        members::Member h;
        const QString type = textOf(o, "cardType").isEmpty() ? kDefaultCardType : textOf(o, "cardType");
        h.hylid = members::ensureCardType(conn, type, error);
        h.bianhao = textOf(o, "number");
        h.ming = textOf(o, "name");
        h.pinyin = members::pinyinCode(h.ming);
        h.dianhua = textOf(o, "phone");
        h.chusheng = QStringLiteral("1980-01-01");
        // An absent "stored" gives an empty text and so 0.
        h.yfjine = textOf(o, "stored").toDouble();
        // The order matters: without a card type no member is added, and the error from
        // ensureCardType is the one returned.
        if (h.hylid == 0 || members::add(conn, h, error) == 0)
            return false;
    }
    // Products with their category path, then their opening stock.
    for (const QJsonValue& v : m.value(QStringLiteral("products")).toArray()) {
        const QJsonObject o = v.toObject();
        const QString name = textOf(o, "name");
        // Checked before the category, so a product already present does not create categories or
        // change its price.
        if (!missing("SELECT spid FROM dian.shangpin WHERE spming=:n AND userid=:userid", name))
            continue;
        products::Product p;
        p.quan = category(conn, textOf(o, "category"));
        if (p.quan.isEmpty())
            return refused(r, textOf(o, "category"), error);
        p.spming = name;
        p.bianma = textOf(o, "code");
        p.danwei = textOf(o, "unit").isEmpty() ? QStringLiteral("个") : textOf(o, "unit");
        // One price fills both fields; an entry without one gets 1.
        p.prices.linshou = p.prices.chengjiao = textOf(o, "price").isEmpty() ? QStringLiteral("1") : textOf(o, "price");
        products::Added added;
        if (!products::add(conn, p, true, &added))
            return refused(r, name, error);
    }
    // Opening stock can be entered only while the books are closed.
    const QJsonArray openingStock = books::areOpen(conn) ? QJsonArray() : m.value(QStringLiteral("opening")).toArray();
    // With the books already open the list is empty, so a repeated run passes over the opening
    // stock without an error.
    for (const QJsonValue& v : openingStock) {
        const QJsonObject o = v.toObject();
        // Products and warehouses are found by name, so both have to be created before this point.
        const qint64 spid = idOf(conn, "SELECT spid FROM dian.shangpin WHERE spming=:n AND userid=:userid", textOf(o, "product"));
        const qint64 ckid = idOf(conn, "SELECT ckid FROM dian.cangku WHERE cangku=:n AND userid=:userid", textOf(o, "warehouse"));
        // The product's existing opening row, or 0 when it has none yet; idOf binds a text, hence
        // the id as a string.
        const qint64 qckcid = idOf(conn, "SELECT qckcid FROM dian.qckucun WHERE spid=:n AND userid=:userid", QString::number(spid));
        opening::StockFigures f;
        f.kucun = textOf(o, "quantity");
        f.jia = textOf(o, "price");
        f.zonge = opening::amountFor(f.kucun, f.jia);
        // An unknown product or warehouse is refused before anything is saved for it.
        if (spid == 0 || ckid == 0 || !opening::saveStock(conn, qckcid, spid, ckid, f))
            return refused(r, textOf(o, "product"), error);
    }
    // Last, since no opening stock is entered once the books are open. Books that are open already
    // count as success. The flag must be a JSON true; the text "true" reads as false.
    if (m.value(QStringLiteral("openBooks")).toBool() && !books::areOpen(conn)
        && opening::openBooks(conn) != opening::OpenResult::Opened)
        return refused(r, QStringLiteral("开账"), error);
    return true;
}

}

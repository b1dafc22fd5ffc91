/*
 * Reads, writes and makes up scenarios, and puts one into a store: its master data first, then its
 * documents one at a time. parse and generate both yield a Scenario, toJson turns one into text,
 * loadMaster creates what the master object names, and post types one document into a session of
 * its own and confirms it. loadMaster has to come before post, because post looks the products up
 * in the store by name. Messages that the called code shows are caught by a Recorder installed as
 * the prompter, and the first of them becomes the error or refusal text.
 */
#include "Scenario.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "data/Money.h"
#include "documents/DocKind.h"
#include "documents/DocumentSession.h"
#include "documents/KindBehaviours.h"
#include "masterdata/Books.h"
#include "masterdata/Categories.h"
#include "masterdata/Employees.h"
#include "masterdata/OpeningBalances.h"
#include "masterdata/PartnerTexts.h"
#include "masterdata/Partners.h"
#include "masterdata/Places.h"
#include "masterdata/Products.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <utility>

namespace scenario {
namespace {

// Records what the code shows and answers every question "no" (no printing).
class Recorder final : public Prompter {
public:
    // The constructor installs the recorder as the prompter and the destructor leaves none
    // installed, without restoring an earlier one. Two recorders must therefore not overlap;
    // loadMaster and post each hold one for the length of the call.
    Recorder() { prompt::install(this); }
    ~Recorder() override { prompt::install(nullptr); }
    QStringList messages;
    void message(const QString& text, const QString&) override { messages << text; }
    Answer ask(const QString&, const QString&, bool) override { return No; }
    QString first() const { return messages.isEmpty() ? QString() : messages.first(); }
};

QString str(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isDouble() ? QString::number(v.toDouble(), 'g', 15) : v.toString();
}

// An entry may be a plain name or an object with a "name", and one list can mix the two. A missing
// key gives an empty list, so its section of loadMaster does nothing.
QStringList names(const QJsonObject& master, const char* key)
{
    QStringList out;
    for (const QJsonValue& v : master.value(QLatin1String(key)).toArray())
        out << (v.isObject() ? str(v.toObject(), "name") : v.toString());
    return out;
}

// Zero stands for no row found, so the result serves both as an id and as the test for a missing
// record. The statement has to use :n for the name.
qint64 idOf(CAdoConn& conn, const char* sql, const QString& name)
{
    return conn.Scalar(Sql(QString::fromUtf8(sql)).bind("n", name)).toLongLong();
}

// Always returns false, so that a caller can fill *error and leave in one statement.
bool refused(const Recorder& r, const QString& what, QString* error)
{
    *error = what + QStringLiteral(": ") + r.first();
    return false;
}

// "饮料/碳酸" -> the stored path of the sub-category, created level by
// level; empty on failure.
QString category(CAdoConn& conn, const QString& path)
{
    // Zero is the parent of the top level; each later part goes under the id found or made just
    // before. If 饮料 is stored already, the path 饮料/碳酸 only takes its leiid in the first pass and
    // adds 碳酸 below it in the second. An empty path skips the loop and returns empty, which
    // loadMaster refuses.
    qint64 parent = 0;
    QString quan;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        quan = categories::pathOf(quan, part);
        const auto c = categories::byPath(conn, quan);
        parent = c ? c->leiid : categories::add(conn, parent, part);
        if (parent == 0)
            return QString();
    }
    return quan;
}
}  // namespace

bool parse(const QByteArray& json, Scenario* out, QString* error)
{
    QJsonParseError pe;
    const QJsonDocument d = QJsonDocument::fromJson(json, &pe);
    // The root must be an object, so a bare array fails too. *out has not been touched yet, and
    // malformed text leaves the caller's scenario as it was.
    if (pe.error != QJsonParseError::NoError || !d.isObject()) {
        *error = QStringLiteral("JSON: %1 at %2").arg(pe.errorString()).arg(pe.offset);
        return false;
    }
    // Absent or wrongly typed parts read as an empty object or array, so a file with master data
    // alone is valid and simply gives no documents.
    out->master = d.object().value(QStringLiteral("master")).toObject();
    out->documents.clear();
    for (const QJsonValue& v : d.object().value(QStringLiteral("documents")).toArray()) {
        const QJsonObject o = v.toObject();
        DocSpec s{str(o, "kind"), str(o, "partner"), str(o, "warehouse"), str(o, "handler"),
                  str(o, "member"), str(o, "memo"), str(o, "paid"), {}};
        for (const QJsonValue& l : o.value(QStringLiteral("lines")).toArray()) {
            const QJsonObject lo = l.toObject();
            s.lines << LineSpec{str(lo, "product"), str(lo, "quantity"), str(lo, "price"), str(lo, "amount")};
        }
        out->documents << s;
    }
    return true;
}

QByteArray toJson(const Scenario& s)
{
    QJsonArray docs;
    for (const DocSpec& d : s.documents) {
        QJsonObject o{{"kind", d.kind}, {"partner", d.partner}, {"warehouse", d.warehouse}, {"handler", d.handler}};
        // Optional fields are left out when empty; parse reads a missing key as empty, so nothing
        // is lost by it.
        if (!d.member.isEmpty()) o.insert("member", d.member);
        if (!d.memo.isEmpty()) o.insert("memo", d.memo);
        if (!d.paid.isEmpty()) o.insert("paid", d.paid);
        QJsonArray lines;
        for (const LineSpec& l : d.lines) {
            QJsonObject lo{{"product", l.product}, {"quantity", l.quantity}};
            if (!l.price.isEmpty()) lo.insert("price", l.price);
            if (!l.amount.isEmpty()) lo.insert("amount", l.amount);
            lines << lo;
        }
        o.insert("lines", lines);
        docs << o;
    }
    return QJsonDocument(QJsonObject{{"master", s.master}, {"documents", docs}}).toJson(QJsonDocument::Indented);
}

// The order of the sections follows their needs: employees belong to a store, opening stock refers
// to products and warehouses, and opening the books comes last because it ends the entry of
// opening stock. Records found by their name or number are left as they are, so a second load adds
// only the missing ones. The first failure ends the load, and the steps before it are not undone
// here.
bool loadMaster(CAdoConn& conn, const QJsonObject& m, QString* error)
{
    Recorder r;
    const auto missing = [&](const char* sql, const QString& name) { return idOf(conn, sql, name) == 0; };

    for (const QString& n : names(m, "warehouses"))
        if (missing("SELECT ckid FROM dian.cangku WHERE cangku=:n AND userid=:userid", n)) {
            Place p;
            p.name = n;
            if (!warehouses::save(conn, p, false))
                return refused(r, n, error);
        }
    for (const auto& [key, kind] : {std::pair{"suppliers", partnertexts::kKindPartner}, std::pair{"customers", partnertexts::kKindCustomer}})
        for (const QJsonValue& v : m.value(QLatin1String(key)).toArray()) {
            // A name, or an object with the address, phone and contact the record requires.
            const QJsonObject o = v.isObject() ? v.toObject() : QJsonObject{{"name", v.toString()}};
            Partner p;
            p.danwei = str(o, "name");
            // A partner given by name alone still needs these fields, so "-" fills the address and
            // phone, and the name itself serves as the contact.
            p.dizhi = str(o, "address").isEmpty() ? QStringLiteral("-") : str(o, "address");
            p.tel = str(o, "tel").isEmpty() ? QStringLiteral("-") : str(o, "tel");
            p.lianxiren = str(o, "contact").isEmpty() ? p.danwei : str(o, "contact");
            // The lookup includes the lei of the kind, so the same name under a different lei does
            // not count as present.
            if (conn.Scalar(Sql("SELECT dwid FROM dian.danwei WHERE danwei=:n AND lei=:lei AND userid=:userid")
                                .bind("n", p.danwei).bind("lei", partners::leiOfKind(kind))).toLongLong() == 0
                && !partners::save(conn, kind, p))
                return refused(r, p.danwei, error);
        }
    const QStringList staff = names(m, "employees");
    if (!staff.isEmpty()) {
        // New employees all join the store with the lowest did. 总店 is made only when there is no
        // store yet, and only if the scenario names employees.
        QString store = conn.Scalar(Sql("SELECT ming FROM dian.dian WHERE userid=:userid ORDER BY did LIMIT 1")).toString();
        if (store.isEmpty()) {
            Place p;
            p.name = store = QStringLiteral("总店");
            if (!stores::save(conn, p))
                return refused(r, p.name, error);
        }
        int i = 0;
        for (const QString& n : staff)
            if (missing("SELECT ygid FROM dian.yuangong WHERE ming=:n AND userid=:userid", n)) {
                Employee e;
                e.ming = n;
                e.bianhao = QStringLiteral("S%1").arg(++i, 3, 10, QLatin1Char('0'));
                // Skips numbers already taken: with S001 and S002 in use the first new employee
                // gets S003. The counter lives outside the loop over the names, so the next one
                // starts its search at S004.
                while (!missing("SELECT ygid FROM dian.yuangong WHERE bianhao=:n AND userid=:userid", e.bianhao))
                    e.bianhao = QStringLiteral("S%1").arg(++i, 3, 10, QLatin1Char('0'));
                e.store = store;
                e.jibie = QStringLiteral("一般用户");
                e.password = QStringLiteral("123456");
                if (!employees::save(conn, e))
                    return refused(r, n, error);
            }
    }
    for (const QJsonValue& v : m.value(QStringLiteral("members")).toArray()) {
        const QJsonObject o = v.toObject();
        // A member is recognised by number, so two may share a name. The row is inserted directly,
        // which is why the error comes from the connection and not from a recorded message.
        if (missing("SELECT hyid FROM dian.hy WHERE bianhao=:n AND userid=:userid", str(o, "number"))
            && conn.Insert("dian.hy", {{"userid", 0}, {"bianhao", str(o, "number")}, {"hylid", 0}, {"ming", str(o, "name")},
                                       {"pinyin", ""}, {"dianhua", str(o, "phone")}, {"dizhi", ""}, {"zheng", ""}, {"nong", 0},
                                       {"jine", 0}, {"yfjine", 0}, {"jifen", 0}, {"zuofei", ""}, {"beizhu", ""}}, "hyid") == 0) {
            *error = conn.lastError();
            return false;
        }
    }
    // Products with their category path, then their opening stock.
    for (const QJsonValue& v : m.value(QStringLiteral("products")).toArray()) {
        const QJsonObject o = v.toObject();
        const QString name = str(o, "name");
        if (!missing("SELECT spid FROM dian.shangpin WHERE spming=:n AND userid=:userid", name))
            continue;
        products::Product p;
        p.quan = category(conn, str(o, "category"));
        if (p.quan.isEmpty())
            return refused(r, str(o, "category"), error);
        p.spming = name;
        p.bianma = str(o, "code");
        p.danwei = str(o, "unit").isEmpty() ? QStringLiteral("个") : str(o, "unit");
        // One price from the file fills both linshou and chengjiao; without one both are 1.
        p.prices.linshou = p.prices.chengjiao = str(o, "price").isEmpty() ? QStringLiteral("1") : str(o, "price");
        products::Added added;
        if (!products::add(conn, p, true, &added))
            return refused(r, name, error);
    }
    // Opening stock can be entered only while the books are closed.
    const QJsonArray openingStock = books::areOpen(conn) ? QJsonArray() : m.value(QStringLiteral("opening")).toArray();
    for (const QJsonValue& v : openingStock) {
        const QJsonObject o = v.toObject();
        const qint64 spid = idOf(conn, "SELECT spid FROM dian.shangpin WHERE spming=:n AND userid=:userid", str(o, "product"));
        const qint64 ckid = idOf(conn, "SELECT ckid FROM dian.cangku WHERE cangku=:n AND userid=:userid", str(o, "warehouse"));
        // idOf binds text, so the spid is passed as its digits.
        const qint64 qckcid = idOf(conn, "SELECT qckcid FROM dian.qckucun WHERE spid=:n AND userid=:userid", QString::number(spid));
        opening::StockFigures f;
        f.kucun = str(o, "quantity");
        f.jia = str(o, "price");
        // The amount is worked out from quantity and price; an amount in the file is not read.
        f.zonge = opening::amountFor(f.kucun, f.jia);
        // The ids are tested first, so saveStock is not reached with a product or warehouse the
        // store does not have.
        if (spid == 0 || ckid == 0 || !opening::saveStock(conn, qckcid, spid, ckid, f))
            return refused(r, str(o, "product"), error);
    }
    // Books that are open already count as success, so a scenario with openBooks can be loaded
    // again.
    if (m.value(QStringLiteral("openBooks")).toBool() && !books::areOpen(conn)
        && opening::openBooks(conn) != opening::OpenResult::Opened)
        return refused(r, QStringLiteral("开账"), error);
    return true;
}

QString Outcome::text(const DocSpec& d) const
{
    // Tested first because such an outcome carries neither a number nor a refusal text.
    if (notBuilt)
        return QStringLiteral("未实现\t") + d.kind;
    if (posted())
        return number;
    return QStringLiteral("拒绝\t") + refusal;
}

Outcome post(const DocSpec& d)
{
    Outcome out;
    const doc::DocKind* kind = doc::kindByName(d.kind);
    std::unique_ptr<doc::KindBehaviour> behaviour = kind ? doc::behaviourFor(kind->name) : nullptr;
    // An unknown kind name and a known kind without a behaviour end the same way, before a session
    // is made.
    if (!behaviour) {
        out.notBuilt = true;
        return out;
    }
    // Made before the session so that messages from opening it are recorded too, and destroyed
    // after it.
    Recorder r;
    // The open mode belongs to the whole application, so one left by earlier code is emptied
    // before the session opens.
    theApp.m_strOpenMode.clear();
    doc::DocumentSession s(*kind, *behaviour);
    s.open();
    doc::Header& h = s.head();
    h.partner = d.partner;
    h.warehouse = d.warehouse;
    h.handler = d.handler;
    h.memo = d.memo;
    for (int i = 0; i < d.lines.size(); ++i) {
        const LineSpec& l = d.lines[i];
        // When several products share the name, the one with the lowest spid is taken, so the
        // choice is the same on each run.
        const qint64 spid = s.conn().Scalar(Sql("SELECT spid FROM dian.shangpin WHERE spming=:n AND userid=:userid ORDER BY spid LIMIT 1")
                                                .bind("n", l.product)).toLongLong();
        // The screen only offers products that exist.
        if (spid == 0 || !s.setProduct(i, spid)) {
            out.refusal = QStringLiteral("没有这个商品: ") + l.product;
            return out;
        }
        // The quantity goes in before the price or amount. A price wins over an amount: a line
        // with price 2.5 and amount 30 types only the price. With neither, the row keeps what
        // setProduct and setQuantity left there.
        s.setQuantity(i, l.quantity);
        if (!l.price.isEmpty())
            s.setPrice(i, l.price);
        else if (!l.amount.isEmpty() && !s.setAmount(i, l.amount)) {
            out.refusal = r.first();
            return out;
        }
    }
    if (!d.paid.isEmpty()) {
        h.paid = d.paid;
        // Marks the paid amount as typed by hand. An empty paid in the scenario leaves both the
        // field and this flag to the session.
        s.m_bPaidTouched = true;
    }
    if (s.OnConfirm())
        out.number = s.m_strPostingNumber;
    else
        out.refusal = r.first();
    return out;
}

Scenario generate(int documents, quint32 seed)
{
    // Every choice below draws from this one generator, so adding, removing or reordering a draw
    // changes the documents that an existing seed gives.
    QRandomGenerator rnd(seed);
    Scenario s;
    const QStringList warehouses{QStringLiteral("总仓"), QStringLiteral("分仓")};
    const QStringList suppliers{QStringLiteral("供货商甲"), QStringLiteral("供货商乙"), QStringLiteral("供货商丙")};
    const QStringList staff{QStringLiteral("张三"), QStringLiteral("李四")};
    QJsonArray products, opening;
    const int productCount = 20;
    for (int i = 1; i <= productCount; ++i) {
        const QString name = QStringLiteral("商品%1").arg(i, 2, 10, QLatin1Char('0'));
        products << QJsonObject{{"name", name}, {"code", QStringLiteral("SP%1").arg(i, 2, 10, QLatin1Char('0'))},
                                {"category", i <= 10 ? QStringLiteral("饮料/碳酸") : QStringLiteral("食品/饼干")},
                                {"unit", QStringLiteral("个")}, {"price", QString::number(5 + i)}};
        // Only even products get opening stock, and i % 4 / 2 alternates the warehouse: 2 gives
        // index 1 (分仓), 4 gives index 0 (总仓). Product 2 opens with 2 pieces at 2.5, product 20
        // with 20 at 7.
        if (i % 2 == 0)
            opening << QJsonObject{{"product", name}, {"warehouse", warehouses[i % 4 / 2]}, {"quantity", QString::number(i)},
                                   {"price", QString::number(2 + i * 0.25)}};
    }
    s.master = QJsonObject{{"warehouses", QJsonArray::fromStringList(warehouses)},
                           {"suppliers", QJsonArray::fromStringList(suppliers)},
                           {"customers", QJsonArray{QStringLiteral("客户甲")}},
                           {"employees", QJsonArray::fromStringList(staff)},
                           {"members", QJsonArray{QJsonObject{{"number", "H0001"}, {"name", QStringLiteral("会员甲")}}}},
                           {"products", products},
                           {"opening", opening},
                           {"openBooks", true}};
    for (int n = 0; n < documents; ++n) {
        DocSpec d;
        d.kind = doc::purchaseReceipt().name;
        d.partner = suppliers[rnd.bounded(suppliers.size())];
        d.warehouse = warehouses[rnd.bounded(warehouses.size())];
        d.handler = staff[rnd.bounded(staff.size())];
        const int lines = 1 + rnd.bounded(10);
        // Sums the lines so that a part payment can be a share of 0 to 99 percent: a draw of 25 on
        // a payable of 200 pays 50.
        double payable = 0;
        for (int j = 0; j < lines; ++j) {
            LineSpec l;
            // Products are drawn anew for each line, so one document can hold the same product
            // twice.
            l.product = QStringLiteral("商品%1").arg(1 + rnd.bounded(productCount), 2, 10, QLatin1Char('0'));
            l.quantity = QString::number(1 + rnd.bounded(50));
            if (rnd.bounded(2)) {
                // Prices run from 0.50 to 20.49. The sum below parses the formatted texts back, so
                // it uses the figures the document will carry.
                l.price = money::fmt(money::round2(0.5 + rnd.bounded(2000) / 100.0));
                payable += money::round2(money::parse(l.quantity) * money::parse(l.price));
            } else {
                // Amounts run from 1.00 to 500.99; these lines leave the price empty, so post
                // types the amount instead.
                l.amount = money::fmt(money::round2(1 + rnd.bounded(50000) / 100.0));
                payable += money::parse(l.amount);
            }
            d.lines << l;
        }
        // A third pays in full (paid follows the payable), the rest part of it.
        if (rnd.bounded(3) != 0)
            d.paid = money::fmt(money::round2(payable * rnd.bounded(100) / 100.0));
        s.documents << d;
    }
    return s;
}
}

/*
 * Replaces an account's master data and opening figures with those of an older database. run()
 * first reads through the older tables, and only data that passes check() leads to a deletion.
 * Copy then empties the account's tables and inserts the older rows under new keys in one
 * exclusive unit, so a failure brings the previous data back. Hash tables from older to new keys
 * tie the rows together, which fixes the order: warehouses and categories before products, card
 * types before members. The older current stock becomes the opening stock. Progress is only
 * reported and cannot stop the import.
 */
#include "maintenance/OlderImport.h"
#include "app/MirlApp.h"
#include "app/OperationLog.h"
#include "app/Rights.h"
#include "data/AdoConn.h"
#include "data/Database.h"
#include "data/Dialect.h"
#include "maintenance/OlderTables.h"
#include "masterdata/Books.h"

#include <QHash>
#include <QSet>
#include <QSqlRecord>
#include <QThread>

namespace olderimport {
namespace {
// The account's tables the import empties, in this order.
const char* const kWiped[] = {
    "bianhao", "cangku", "caogao", "ckkucun", "danwei", "dingdan", "djbsby", "djdiaobo", "djdingdan", "djjintui",
    "djkuan", "djlei", "djlinshou", "djlinshoujc", "djlinshoutui", "djpandian", "djxiaoshou", "djxiaoshoutui",
    "djxshuan", "djxshuans", "djxshuant", "dwxiaoshou", "dx_moban", "dx_qianming", "fguige", "hy", "hyczmx", "hyduihuan",
    "hyjifen", "hyjifencl", "hylei", "hyshengri", "hyzhekou", "jianfanwei", "kaizhang", "kucun", "kucunbj", "lei", "liushui",
    "mingxi", "mingxiyue", "mingxiri", "pandian", "qcckkucun", "qcdanwei", "qckucun", "shangpin", "spmingxi", "spmingxiyue", "spxs", "spxschengben",
    "spxsdian", "spxsfenxi", "spxsmingxi"};

// One name for each thread, as a Qt database connection may be used only in the thread that made
// it. Two OlderConnection objects alive in one thread would share the name, so the first must be
// gone before the next is made.
QString connectionName()
{
    return QStringLiteral("older@%1").arg(reinterpret_cast<quintptr>(QThread::currentThreadId()));
}

// The older connection of this run, closed when it goes.
struct OlderConnection {
    // The name is declared before open and so is ready when the body passes it on. A source
    // without an open function leaves open false.
    explicit OlderConnection(const Source& s) : name(connectionName()) { open = s.open && s.open(name, &error); }
    // Runs after a failed opening too, so the name is free for the next attempt.
    ~OlderConnection() { Database::close(name); }
    QString name, error;
    bool open = false;
};

// A column of an older row by name (the reader's columns).
QVariant col(const QSqlRecord& r, const char* name) { return r.value(QLatin1String(name)); }
// A text column: NULL reads as empty text (an empty string, never a NULL written).
QString text(const QSqlRecord& r, const char* name)
{
    const QString v = r.value(QLatin1String(name)).toString();
    return v.isNull() ? QString(QLatin1String("")) : v;
}

// The three values go into a single arg() call, so a percent sign and digit inside a name are not
// taken for a place mark. A second warehouse A with key 3 gives, after the kProblem prefix,
// "仓库名称重复: A (cangku 3)".
QString problem(const QString& what, const QString& table, const QVariant& key)
{
    return kProblem + QStringLiteral("%1 (%2 %3)").arg(what, table, key.toString());
}

// What the copy needs of the older data, and the first problem found in it.
struct Checked {
    // Older keys; stocked holds the products that have a row in kucun. Copy uses categories to
    // recognise a parent, while the other sets serve the rules in check().
    QSet<qint64> warehouses, categories, products, stocked, cardTypes;
    // Empty as long as nothing was found. check() runs no further scan once it is set, so the
    // first problem is the one reported.
    QString problem;
};

// Keeps two outcomes apart: false is a failed read with its text in *error, while a problem in the
// data ends with true and c->problem set, so run() tests both. The tables are scanned in an order
// that has the keys ready when a rule looks them up: lei and kucun before shangpin, shangpin and
// cangku before ckkucun, hylei before hy.
bool check(const older::Reader& reader, Checked* c, QString* error)
{
    // Every value column of every row is there; then each table's own rules.
    const auto scan = [&](const QString& table, const std::function<QString(const QSqlRecord&)>& rule) {
        const older::OldTable& t = older::table(table);
        return reader.forEach(table, [&](const QSqlRecord& r) {
            // Tested before the rule, so a NULL in one of these columns is reported and not read
            // as 0 or empty text.
            for (const QString& v : t.values)
                if (r.value(v).isNull()) {
                    c->problem = problem(QStringLiteral("%1 的 %2 为空").arg(table, v), table, r.value(t.key));
                    return false;
                }
            const QString p = rule(r);
            // An empty text from the rule means that the row passes; the first other answer ends
            // the scan with that row's key in the message.
            if (!p.isEmpty())
                c->problem = problem(p, table, r.value(t.key));
            return p.isEmpty();
        }, error);
    };
    // Gives back the message when the key was seen before. A new key is remembered for the rows
    // that follow and gives an empty text.
    const auto once = [](QSet<QString>* seen, const QString& key, const QString& what) {
        if (seen->contains(key))
            return what;
        seen->insert(key);
        return QString();
    };
    // Shared by several tables and cleared between them; otherwise a name from one table could
    // count as a duplicate in the next.
    QSet<QString> names;
    const auto fine = [c] { return c->problem.isEmpty(); };
    if (!scan("cangku", [&](const QSqlRecord& r) {
            c->warehouses.insert(col(r, "ckid").toLongLong());
            return once(&names, text(r, "cangku"), QStringLiteral("仓库名称重复: ") + text(r, "cangku"));
        }))
        return false;
    if (!fine())
        return true;
    names.clear();
    if (!scan("lei", [&](const QSqlRecord& r) {
            c->categories.insert(col(r, "leiid").toLongLong());
            // jishu is part of the key: 1|A and 2|A may stand side by side, a second 1|A is a
            // duplicate.
            return once(&names, col(r, "jishu").toString() + QLatin1Char('|') + text(r, "quan"),
                        QStringLiteral("类别重复: ") + text(r, "quan"));
        }))
        return false;
    if (!fine())
        return true;
    // No rule of its own beyond the empty columns: this scan gathers the products that the next
    // one expects to have stock.
    if (!scan("kucun", [&](const QSqlRecord& r) {
            c->stocked.insert(col(r, "spid").toLongLong());
            return QString();
        }))
        return false;
    if (!fine())
        return true;
    if (!scan("shangpin", [&](const QSqlRecord& r) {
            const qint64 spid = col(r, "spid").toLongLong();
            c->products.insert(spid);
            // An unknown category would come out of Copy's key table as 0 and leave the product
            // pointing at no category.
            if (!c->categories.contains(col(r, "leiid").toLongLong()))
                return QStringLiteral("商品 %1 的类别不存在").arg(text(r, "spming"));
            // Copy fills the product's opening stock from this row, so a product without one is
            // refused.
            if (!c->stocked.contains(spid))
                return QStringLiteral("商品 %1 没有库存记录").arg(text(r, "spming"));
            return QString();
        }))
        return false;
    if (!fine())
        return true;
    if (!scan("ckkucun", [&](const QSqlRecord& r) {
            // The copy translates both keys of a warehouse stock row, so both must belong to rows
            // already scanned.
            if (!c->products.contains(col(r, "spid").toLongLong()))
                return QStringLiteral("仓库库存的商品不存在");
            if (!c->warehouses.contains(col(r, "ckid").toLongLong()))
                return QStringLiteral("仓库库存的仓库不存在");
            return QString();
        }))
        return false;
    if (!fine())
        return true;
    names.clear();
    if (!scan("danwei", [&](const QSqlRecord& r) {
            // The same name may occur once under each value of lei, but not twice under one.
            return once(&names, text(r, "lei") + QLatin1Char('|') + text(r, "danwei"),
                        QStringLiteral("往来单位重复: ") + text(r, "danwei"));
        }))
        return false;
    if (!fine())
        return true;
    names.clear();
    if (!scan("hylei", [&](const QSqlRecord& r) {
            c->cardTypes.insert(col(r, "hylid").toLongLong());
            return once(&names, text(r, "lei"), QStringLiteral("会员卡类型重复: ") + text(r, "lei"));
        }))
        return false;
    if (!fine())
        return true;
    // Tested for empty columns only. A points rule or discount for a card type that does not exist
    // passes, and the copy does not use it because it looks them up from the card types.
    for (const char* t : {"hyjifen", "hyzhekou", "hyshengri"})
        if (!scan(t, [](const QSqlRecord&) { return QString(); }))
            return false;
        else if (!fine())
            return true;
    names.clear();
    // Returned directly: a problem in this last table stays in c->problem for run() to find.
    return scan("hy", [&](const QSqlRecord& r) {
        if (!c->cardTypes.contains(col(r, "hylid").toLongLong()))
            return QStringLiteral("会员 %1 的卡类型不存在").arg(text(r, "ming"));
        return once(&names, text(r, "bianhao"), QStringLiteral("会员卡号重复: ") + text(r, "bianhao"));
    });
}

// A birth date as the member table keeps it ("yyyy-MM-dd"), a text as it stands.
QVariant birthDate(const QVariant& v)
{
    // A date column and a timestamp column arrive as different types; both go through dateText(),
    // while other types are taken as text.
    if (v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime)
        return dialect::dateText(v);
    return v.toString();
}

// One attempt at the copy, meant for a single run(). The key tables start empty and fill up table
// by table, so an attempt after a rollback needs a new object. The connection, the reader and the
// checked data are held by reference and must outlive it.
class Copy {
public:
    Copy(CAdoConn& conn, const older::Reader& reader, const Progress& progress, const Checked& checked)
        : m_conn(conn), m_reader(reader), m_progress(progress), m_checked(checked), m_account(conn.userId().toLongLong())
    {
    }

    bool run(QString* err)
    {
        say(kDeleting, 0, 3);
        int step = 0;
        for (const char* t : kWiped) {
            // Limited to the account, so the rows of other accounts in the same tables stay.
            if (!m_conn.ExecuteSQL(Sql(QStringLiteral("DELETE FROM dian.%1 WHERE userid=:userid").arg(QLatin1String(t)))))
                return fail(err);
            const QLatin1String name(t);
            // These three tables divide the deletion into the bar's three steps. The whole name is
            // compared, so djdingdan does not count as dingdan; spxsmingxi ends the list and
            // brings the bar to 3 of 3.
            if (name == QLatin1String("dingdan") || name == QLatin1String("liushui") || name == QLatin1String("spxsmingxi"))
                say(kDeleting, ++step, 3);
        }
        // The order follows the key tables: products() looks up m_categories and m_warehouses,
        // members() looks up m_cardTypes. The first false skips the rest. The log entry comes last
        // and belongs to the same unit, so a failed import leaves none.
        return warehouses(err) && categories(err) && products(err) && partners(err) && cardTypes(err) && members(err)
               && operationlog::write(kLogText, err);
    }

private:
    void say(const QString& text, qint64 done, qint64 total)
    {
        if (m_progress)
            m_progress(text, done, total);
    }
    // Keeps a message that is already there and takes the connection's only when there is none.
    // The result is false so that a caller can return it directly.
    bool fail(QString* err)
    {
        if (err->isEmpty())
            *err = m_conn.lastError();
        return false;
    }
    // Adds a row of the account; its new key, 0 after a failure.
    qint64 add(const QString& table, QVariantMap values, const QString& key)
    {
        // Added here so that callers list only the other columns. The map is this call's own copy,
        // so the caller's stays as it was.
        values.insert(QStringLiteral("userid"), m_account);
        return m_conn.Insert(QStringLiteral("dian.") + table, values, key);
    }
    // Copies every row of an older table; `copy` returns false on failure.
    bool each(const QString& table, const std::function<bool(const QSqlRecord&)>& copy, QString* err)
    {
        // A failed copy ends the loop just as a failed read does. The reader writes its own fault
        // to err, a failed insert does not, so in that case fail() fetches the connection's
        // message.
        bool failed = false;
        if (!m_reader.forEach(table, [&](const QSqlRecord& r) {
                failed = !copy(r);
                return !failed;
            }, err))
            return false;
        return !failed || fail(err);
    }
    // Walks the whole table. A read fault is ignored because the number only sizes the progress
    // bar; the copy that follows reads the same table and reports its own faults.
    qint64 count(const QString& table)
    {
        qint64 n = 0;
        QString ignored;
        m_reader.forEach(table, [&n](const QSqlRecord&) { return ++n, true; }, &ignored);
        return n;
    }

    bool warehouses(QString* err)
    {
        return each("cangku", [&](const QSqlRecord& r) {
            const qint64 id = add("cangku", {{"cangku", text(r, "cangku")}, {"tel", text(r, "tel")}, {"dizhi", text(r, "dizhi")},
                                             {"shibie", text(r, "shibie")}}, "ckid");
            // Remembers the new key for products(): when older warehouse 3 is stored as 41, its
            // stock rows are written with ckid 41.
            m_warehouses.insert(col(r, "ckid").toLongLong(), id);
            return id > 0;
        }, err);
    }

    // Parents are found after every category is in: a second-level category
    // hangs under its parent's copy whatever their order.
    bool categories(QString* err)
    {
        QHash<qint64, qint64> parents;  // new key -> older parent
        if (!each("lei", [&](const QSqlRecord& r) {
                const qint64 suoyin = col(r, "suoyin").toLongLong();
                // suoyin counts as a parent only if it is the key of another older category. A
                // number that matches none, or the row's own key, is copied unchanged.
                const bool hasParent = m_checked.categories.contains(suoyin) && suoyin != col(r, "leiid").toLongLong();
                // A category with a parent gets 0 for the moment, as the parent may not have a new
                // key yet.
                const qint64 id = add("lei", {{"jishu", col(r, "jishu")}, {"suoyin", hasParent ? QVariant(0) : col(r, "suoyin")},
                                              {"lei", text(r, "lei")}, {"xulie", text(r, "xulie")}, {"quan", text(r, "quan")}},
                                      "leiid");
                m_categories.insert(col(r, "leiid").toLongLong(), id);
                if (hasParent)
                    parents.insert(id, suoyin);
                return id > 0;
            }, err))
            return false;
        // Say older 12 hangs under older 5 and they were stored as 102 and 101: parents holds 102
        // with 5, m_categories turns 5 into 101, and row 102 gets suoyin 101.
        for (auto it = parents.cbegin(); it != parents.cend(); ++it)
            if (!m_conn.ExecuteSQL(Sql("UPDATE dian.lei SET suoyin=:p WHERE leiid=:id AND userid=:userid")
                                       .bind("p", m_categories.value(it.value())).bind("id", it.key())))
                return fail(err);
        return true;
    }

    bool products(QString* err)
    {
        struct Stock {
            QVariant kucun, jia, zonge;
        };
        // Loaded whole so that a product finds its stock without a query of its own. A second row
        // for the same spid replaces the first.
        QHash<qint64, Stock> stock;
        if (!m_reader.forEach("kucun", [&](const QSqlRecord& r) {
                stock.insert(col(r, "spid").toLongLong(), {col(r, "kucun"), col(r, "jia"), col(r, "zonge")});
                return true;
            }, err))
            return false;
        const qint64 total = 2 * count("shangpin");
        qint64 done = 0;
        say(kProducts, 0, total);
        if (!each("shangpin", [&](const QSqlRecord& r) {
                // huohao is not read from the older row but written as empty text; leiid is the
                // category's new key.
                const qint64 id = add("shangpin", {{"spming", text(r, "spming")}, {"bianma", text(r, "bianma")}, {"huohao", QString(QLatin1String(""))},
                                                   {"guige", text(r, "guige")}, {"pinyin", text(r, "pinyin")},
                                                   {"leiid", m_categories.value(col(r, "leiid").toLongLong())},
                                                   {"fguige", text(r, "fguige")}, {"danwei", text(r, "danwei")},
                                                   {"chandi", text(r, "chandi")}, {"linshou", col(r, "linshou")},
                                                   {"zhekou", col(r, "zhekou")}, {"chengjiao", col(r, "chengjiao")},
                                                   {"huiyuanjia", col(r, "huiyuanjia")}, {"pifajia", col(r, "pifajia")}},
                                      "spid");
                // Leaves before the key is remembered, so no stock row is written for product 0.
                if (id <= 0)
                    return false;
                m_products.insert(col(r, "spid").toLongLong(), id);
                // check() refuses a product without a stock row, so an empty Stock is not expected
                // here. The figures go into qckucun only; kucun was emptied and this class does
                // not fill it.
                const Stock s = stock.value(col(r, "spid").toLongLong());
                say(kProducts, ++done, total);
                return add("qckucun", {{"spid", id}, {"kucun", s.kucun}, {"jia", s.jia}, {"zonge", s.zonge}}, "qckcid") > 0;
            }, err))
            return false;
        // Both keys are translated to the new ones, so this must follow the product loop. An
        // unknown key would give 0, which is why check() refuses such rows.
        return each("ckkucun", [&](const QSqlRecord& r) {
            say(kProducts, ++done, total);
            return add("qcckkucun", {{"spid", m_products.value(col(r, "spid").toLongLong())},
                                     {"ckid", m_warehouses.value(col(r, "ckid").toLongLong())}, {"kucun", col(r, "kucun")},
                                     {"jia", col(r, "jia")}, {"zonge", col(r, "zonge")}},
                       "qcckid") > 0;
        }, err);
    }

    // The four balances go into the partner and its opening row alike.
    bool partners(QString* err)
    {
        const qint64 total = count("danwei");
        qint64 done = 0;
        say(kPartners, 0, total);
        return each("danwei", [&](const QSqlRecord& r) {
            QVariantMap row;
            for (const char* t : {"danwei", "lei", "pinyin", "dizhi", "tel", "fax", "youbian", "youjian", "lianxiren", "kaihu",
                                  "zhanghao", "shuihao", "beizhu"})
                row.insert(QLatin1String(t), text(r, t));
            // Filled beside the partner's row but completed with dwid only after that row is
            // inserted, since the new key is not known earlier.
            QVariantMap opening;
            // The balances go through col() and keep their type; text() would turn them into
            // strings.
            for (const char* v : {"yshou", "yfu", "yshoud", "yfud"}) {
                row.insert(QLatin1String(v), col(r, v));
                opening.insert(QLatin1String(v), col(r, v));
            }
            const qint64 id = add("danwei", row, "dwid");
            if (id <= 0)
                return false;
            opening.insert(QStringLiteral("dwid"), id);
            say(kPartners, ++done, total);
            return add("qcdanwei", opening, "qcysfid") > 0;
        }, err);
    }

    // Each card type with its first points rule and discount; the first birthday rule.
    bool cardTypes(QString* err)
    {
        // Both are held under the older card type key. A stored QSqlRecord is a copy of the row,
        // so it stays usable after the reader has moved on.
        QHash<qint64, QSqlRecord> firstPoints, firstDiscount;
        // Keeps the row met first for a card type and passes over later ones: of two points rules
        // for type 4, the one the reader delivers first is copied.
        const auto firsts = [&](const QString& table, QHash<qint64, QSqlRecord>* out) {
            return m_reader.forEach(table, [out](const QSqlRecord& r) {
                if (!out->contains(col(r, "hylid").toLongLong()))
                    out->insert(col(r, "hylid").toLongLong(), r);
                return true;
            }, err);
        };
        if (!firsts("hyjifen", &firstPoints) || !firsts("hyzhekou", &firstDiscount))
            return false;
        if (!each("hylei", [&](const QSqlRecord& r) {
                const qint64 old = col(r, "hylid").toLongLong();
                const qint64 id = add("hylei", {{"lei", text(r, "lei")}, {"zhekou", col(r, "zhekou")}, {"jifen", col(r, "jifen")},
                                                {"beizhu", text(r, "beizhu")}},
                                      "hylid");
                if (id <= 0)
                    return false;
                m_cardTypes.insert(old, id);
                // A card type without a points rule simply gets none, and the same holds for the
                // discount below.
                if (firstPoints.contains(old)) {
                    const QSqlRecord& p = firstPoints[old];
                    if (add("hyjifen", {{"hylid", id}, {"jine", col(p, "jine")}, {"jifen", col(p, "jifen")}, {"bili", col(p, "bili")}},
                            "hyjfid") <= 0)
                        return false;
                }
                if (firstDiscount.contains(old)
                    && add("hyzhekou", {{"hylid", id}, {"zhekou", col(firstDiscount[old], "zhekou")}}, "hyzkid") <= 0)
                    return false;
                return true;
            }, err))
            return false;
        bool first = true;
        return each("hyshengri", [&](const QSqlRecord& r) {
            // Later rows answer true without writing anything, because each() would take a false
            // as a failed copy.
            if (!first)
                return true;
            first = false;
            return add("hyshengri", {{"tixing", text(r, "tixing")}, {"tian", col(r, "tian")}}, "hysrid") > 0;
        }, err);
    }

    bool members(QString* err)
    {
        const qint64 total = count("hy");
        qint64 done = 0;
        say(kMembers, 0, total);
        return each("hy", [&](const QSqlRecord& r) {
            QVariantMap row;
            for (const char* t : {"bianhao", "ming", "pinyin", "dianhua", "dizhi", "zheng", "zuofei", "beizhu"})
                row.insert(QLatin1String(t), text(r, t));
            for (const char* v : {"nong", "jine", "yfjine", "jifen"})
                row.insert(QLatin1String(v), col(r, v));
            row.insert(QStringLiteral("chusheng"), birthDate(col(r, "chusheng")));
            // The card type's new key; before cardTypes() has run the lookup would give 0.
            row.insert(QStringLiteral("hylid"), m_cardTypes.value(col(r, "hylid").toLongLong()));
            say(kMembers, ++done, total);
            return add("hy", row, "hyid") > 0;
        }, err);
    }

    CAdoConn& m_conn;
    const older::Reader& m_reader;
    Progress m_progress;
    const Checked& m_checked;
    // Read once from the connection; add() puts it into each row it inserts.
    qint64 m_account;
    // From older key to new key, one table for each kind of row that other rows refer to.
    QHash<qint64, qint64> m_warehouses, m_categories, m_products, m_cardTypes;
};
}

QString login() { return theApp.m_settings.value(kLoginSetting, QStringLiteral("sa")).toString(); }

Source sqlServer(const QString& server, const QString& database, const QString& user, const QString& password)
{
    // The lambda holds copies of the four texts, so a Source can outlive the arguments. Nothing is
    // opened until an OlderConnection calls it.
    return {[=](const QString& name, QString* error) { return Database::openServer(name, server, database, user, password, error); },
            QString()};
}

bool connect(const Source& source, QString* error)
{
    // Opened as a trial and closed again on return; no table is read, so a success says nothing
    // about the data.
    OlderConnection older(source);
    if (!older.open)
        *error = older.error;
    return older.open;
}

bool run(const Source& source, const Progress& progress, QString* error)
{
    // Tested before the older database is opened.
    if (!rights::isAdministrator()) {
        *error = rights::kAdminOnly;
        return false;
    }
    // Declared before the reader, which works through this connection's name, so it is closed only
    // after the reader and the unit are done with it.
    OlderConnection older(source);
    if (!older.open) {
        *error = older.error;
        return false;
    }
    const older::Reader reader(older.name, source.prefix);
    Checked checked;
    // Done outside the unit: postings are not held up while the older tables are read, and unfit
    // data is refused before a row is deleted. The copy reads the tables a second time.
    if (!check(reader, &checked, error))
        return false;
    if (!checked.problem.isEmpty()) {
        *error = checked.problem;
        return false;
    }
    CAdoConn conn;
    // The account's documents and stock are replaced: postings under way
    // finish first, those that follow find the books closed.
    return books::runExclusively(conn, [&](QString* err) {
        // Made anew in each call, because the unit can be rerun and keys from a rolled-back
        // attempt would point at rows that no longer exist.
        Copy copy(conn, reader, progress, checked);
        return copy.run(err);
    }, error);
}
}

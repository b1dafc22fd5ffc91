// Every paged list screen, on both engines, after a change made on another
// computer before the page on screen: a row added, one deleted, one moved
// from after the page to before it. The list stands on its third page;
// each read (the page read again, a title click, ▶, ◀, ⏮, ⏭) shows the
// rows its page holds in the whole set as it stands then, and once counted
// the status line and the page buttons give that set's count. Each list is
// opened as its screen opens it by default; lists shown whole
// (ListSpec::setUnpaged) have no pages to keep.
//
// The same holds whoever wrote since the page on screen was read: nobody,
// another connection to the list's own table, to a table it joins or to
// another catalog, the connection the frame itself reads on, or another
// store posting on the same database; the totals too are then the set's.
// ▶ and ◀ turn from the page's edge (keeping the count) only where nothing
// the list reads was written, and do where nothing was, on PostgreSQL also
// after another store's posting. The reads run in the list's order and,
// where a title sorts, in the title's, whose names tie, are empty and NULL
// around the page: there the list stands on the third page counted from
// the end NULL sorts to.
#include "app/MirlApp.h"
#include "controls/ListPager.h"
#include "controls/ui/ListFrame.h"
#include "data/AdoConn.h"
#include "data/Database.h"
#include "data/Dialect.h"
#include "data/schema/TableDef.h"
#include "documents/CustomerSales.h"
#include "documents/DocFixture.h"
#include "documents/DocumentSession.h"
#include "documents/kinds/PurchaseReceipt.h"
#include "documents/DraftLists.h"
#include "documents/JournalList.h"
#include "documents/OrderList.h"
#include "documents/retail/UnsettledSales.h"
#include "maintenance/SigninLog.h"
#include "masterdata/OpeningLists.h"
#include "masterdata/PartnerList.h"
#include "masterdata/PartnerTexts.h"
#include "masterdata/ProductList.h"
#include "members/MemberRecords.h"
#include "members/PurchaseHistory.h"
#include "members/Redemption.h"
#include "members/TopUpHistory.h"
#include "reports/FinanceBooks.h"
#include "reports/MonthlySales.h"
#include "reports/SalesByCustomer.h"
#include "reports/SalesLines.h"
#include "reports/SalesProfit.h"
#include "reports/SalesStatus.h"
#include "reports/StockAlarm.h"
#include "reports/StockMovements.h"
#include "reports/StockPeriod.h"
#include "reports/StockStatus.h"
#include "reports/Stocktakings.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QtTest>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace pageplaces {

// Three rows a page, thirteen rows a list or more (five pages), shown on the
// third.
constexpr int kSize = 3, kPlace = 2, kRows = 13;
// The row the changes take from after the page, and from before it.
constexpr int kAfter = (kPlace + 1) * kSize + 1, kBefore = 1;

// What the seeded lists refer to. The spare product and the spare customer
// have the smallest ids and the first names but for the empty and NULL
// ones (kOddNames), and no figures of their own: a figures row moved or
// copied onto one of them sorts first in the list's order and before the
// third page in its names' order.
struct Seeded {
    qint64 spareProduct = 0, spareCustomer = 0, firstCustomer = 0, firstMember = 0;
    qint64 warehouse = 0, store = 0;
    QString account;  // the finance account's code
    // The month the rows were written in, not yet ended: the period the
    // ledgers and the sign-in log list, which rows written later still join.
    QDate month;
    // A sign-in log key below every listed row's and free: a row added
    // under it comes before the page.
    qint64 freeLogKey = 0;
};
Seeded g_seeded;

financebooks::LedgerPeriod ledgerMonth()
{
    return financebooks::LedgerPeriod::ofMonth(g_seeded.month.year(), g_seeded.month.month());
}

// The n-th row's time: in the seeded month.
QString timeOf(int n)
{
    return g_seeded.month.toString(QStringLiteral("yyyy-MM-dd ")) + QStringLiteral("%1:00:00").arg(n, 2, 10, QLatin1Char('0'));
}

// Names whose order is not the keys': each pair of rows swapped (the first
// row is named "…02", the second "…01"). A row near the start by its key
// stays near the start by its name, so that one change before the page on
// screen stands before it in the list's order and in its names' order.
QString nameOf(const QString& prefix, int n)
{
    const int place = n == kRows && n % 2 ? n : n % 2 ? n + 1 : n - 1;
    return prefix + QStringLiteral("%1").arg(place, 2, 10, QLatin1Char('0'));
}

// Products whose names tie with seeded ones', are empty or NULL, each with
// the figures of every list of products, after every seeded row in the
// key's order. By name NULL sorts first on SQLite and last on PostgreSQL,
// the empty name first on both. Counted from the end NULL sorts to (the
// start on SQLite, the end on PostgreSQL), the second page holds NULL (on
// SQLite the empty name too), and one name stands on both sides of each
// edge of the third page, whether the spare product is listed or not (on
// SQLite, where it is, it ends the second page instead). The spare
// product still sorts before the third page from the start.
const QList<QVariant> kOddNames{QVariant(), QVariant(), QVariant(), QVariant(), QStringLiteral(""),
                                QStringLiteral("商品01"), QStringLiteral("商品02"), QStringLiteral("商品02"),
                                QStringLiteral("商品02"), QStringLiteral("商品12"), QStringLiteral("商品12"),
                                QStringLiteral("商品13"), QStringLiteral("商品13")};

// Every list's thirteen rows, on the document fixture's store.
void seedLists()
{
    const docfixture::Ids i = docfixture::ids();
    for (const char* sql : {"DELETE FROM dian.shangpin", "DELETE FROM dian.hy", "DELETE FROM dian.danwei WHERE dwid<>0"})
        QVERIFY(docfixture::exec(QString::fromLatin1(sql)));
    CAdoConn c;
    const auto add = [&c](const char* table, QVariantMap v, const char* key) {
        v.insert(QStringLiteral("userid"), 1);
        const qint64 id = c.Insert(QStringLiteral("dian.") + QLatin1String(table), v, QLatin1String(key));
        [&] { QVERIFY2(id > 0, qPrintable(QLatin1String(table) + QLatin1Char(' ') + c.lastError())); }();
        return id;
    };
    Seeded& s = g_seeded;
    s.warehouse = i.warehouse;
    s.store = i.store;
    s.account = QStringLiteral("101");
    s.month = QDate::currentDate();
    s.month = s.month.addDays(1 - s.month.day());
    s.spareProduct = add("shangpin", {{"spming", QStringLiteral("商品00")}, {"bianma", "G00"}, {"leiid", i.category}}, "spid");
    s.spareCustomer = add("danwei", {{"danwei", QStringLiteral("客户00")}, {"lei", partnertexts::kLeiCustomer}}, "dwid");
    const qint64 fsid = add("spxsfangshi", {{"fangshi", QStringLiteral("现金")}}, "fsid");
    const qint64 gift = add("hyduihuan", {{"wupin", QStringLiteral("雨伞")}}, "hydhid");
    add("kemu", {{"lei", partnertexts::kLeiIncome}, {"bianhao", s.account}, {"kemu", QStringLiteral("销售收入")}}, "kmid");
    // The second row's own handler (of a stocktaking and a sign-in) and its
    // own gift (of an exchange): that row goes with them alone.
    const qint64 secondEmployee = add("yuangong", {{"bianhao", "002"}, {"ming", QStringLiteral("李雷")}}, "ygid");
    const qint64 secondGift = add("hyduihuan", {{"wupin", QStringLiteral("水杯")}}, "hydhid");
    // A product's figures in every list of products: `n` of each.
    const auto addFigures = [&](qint64 spid, int n) {
        add("kucun", {{"spid", spid}, {"kucun", 10 + n}, {"jia", 2}, {"zonge", 2 * (10 + n)}}, "kcid");
        add("ckkucun", {{"spid", spid}, {"ckid", i.warehouse}, {"kucun", 10 + n}, {"jia", 2}, {"zonge", 2 * (10 + n)}}, "ckkcid");
        add("qckucun", {{"spid", spid}, {"kucun", n}, {"jia", 2}, {"zonge", 2 * n}}, "qckcid");
        add("qcckkucun", {{"spid", spid}, {"ckid", i.warehouse}, {"kucun", n}, {"jia", 2}, {"zonge", 2 * n}}, "qcckid");
        add("spxs", {{"spid", spid}, {"shu", n}, {"junjia", 1}, {"jine", n}}, "xsid");
        add("spxsdian", {{"spid", spid}, {"did", i.store}, {"shu", n}, {"junjia", 1}, {"jine", n}}, "xsdid");
        add("spxsfenxi", {{"spid", spid}, {"nian", 2024}, {"nshu", n}, {"njine", n}, {"wushu", n}, {"wujine", n}}, "xsfxid");
        add("djpandian", {{"bianhao", "PD-01"}, {"ygid1", i.employee}, {"ckid", i.warehouse}, {"spid", spid}, {"shu1", 10},
                          {"shu2", 10 + n}, {"jia", 2}, {"jine1", 20}, {"jine2", 2 * (10 + n)}, {"guozang", QStringLiteral("过")}},
            "djpdid");
    };
    // A sign-in log row's key, given up at once.
    {
        CAdoConn conn;
        const QVariant key = conn.Scalar(Sql("INSERT INTO yonghu.rizhi (yhid, neirong) VALUES (:userid, '登录') RETURNING rzid"));
        s.freeLogKey = key.toLongLong();
        QVERIFY2(!key.isNull(), qPrintable(conn.lastError()));
        QVERIFY(conn.ExecuteSQL(Sql("DELETE FROM yonghu.rizhi WHERE rzid=:k AND yhid=:userid").bind("k", key)));
    }
    const QString in = QStringLiteral("进货订单"), out = QStringLiteral("销售订单");
    for (int n = 1; n <= kRows; ++n) {
        const QString code = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')), time = timeOf(n);
        // A category of its own: taking it away takes the product from the
        // lists that join it.
        const qint64 leiid = add("lei", {{"lei", QStringLiteral("类") + code}, {"quan", QStringLiteral("类") + code}}, "leiid");
        const qint64 spid = add("shangpin", {{"spming", nameOf(QStringLiteral("商品"), n)}, {"bianma", "G" + code},
                                             {"leiid", leiid}, {"danwei", QStringLiteral("个")}, {"chengjiao", 2}},
                                "spid");
        addFigures(spid, n);
        // Two products sold in two years, around both edges of the third
        // page of the yearly figures: rows of one product there differ by
        // year, which their keys do not follow.
        if (n == 6 || n == 8)
            add("spxsfenxi", {{"spid", spid}, {"nian", 2023}, {"nshu", n}, {"njine", n}}, "xsfxid");
        add("spmingxi", {{"bianhao", "JH-" + code}, {"spid", spid}, {"lei", QStringLiteral("进货单")}, {"ckid", i.warehouse},
                         {"ruku", n}, {"jia", 2}, {"jine", 2 * n}, {"hong", 0}, {"shijian", time}},
            "spmxid");
        const qint64 handler = n == 2 ? secondEmployee : i.employee;
        add("pandian", {{"bianhao", "PD-" + code}, {"ygid1", handler}, {"ckid", i.warehouse}, {"shu1", 10}, {"shu2", 10 + n},
                        {"jine1", 20}, {"jine2", 2 * (10 + n)}, {"shijian", time}},
            "pdid");
        add("danwei", {{"danwei", nameOf(QStringLiteral("单位"), n)}, {"lei", partnertexts::kLeiPartner}, {"pinyin", "DW" + code}},
            "dwid");
        const qint64 dwid = add("danwei", {{"danwei", nameOf(QStringLiteral("客户"), n)}, {"lei", partnertexts::kLeiCustomer},
                                           {"pinyin", "KH" + code}},
                                "dwid");
        add("qcdanwei", {{"dwid", dwid}, {"yshou", 100 + n}}, "qcysfid");
        const qint64 hyid = add("hy", {{"bianhao", "V" + code}, {"hylid", i.cardType}, {"ming", nameOf(QStringLiteral("会员"), n)},
                                       {"jine", n}, {"zuofei", QStringLiteral("否")}},
                                "hyid");
        if (n == 1) {
            s.firstCustomer = dwid;
            s.firstMember = hyid;
        }
        add("spxsmingxi", {{"spid", spid}, {"lei", QStringLiteral("销售单")}, {"bianhao", "XS-" + code}, {"did", i.store},
                           {"ygid1", i.employee}, {"fsid", fsid}, {"ckid", i.warehouse}, {"dwid", dwid}, {"hyid", hyid},
                           {"xiaoshou", n}, {"jine", 10}, {"jine2", 10}, {"hong", 0}, {"shijian", time}},
            "xsmxid");
        add("spxschengben", {{"spid", spid}, {"lei", QStringLiteral("销售单")}, {"bianhao", "XS-" + code}, {"did", i.store},
                             {"ygid", i.employee}, {"jine", 10}, {"jinjia", 5}, {"maoli", 5}, {"maolilv", 50}, {"hong", 0},
                             {"shijian", time}},
            "xscbid");
        add("hyczmx", {{"lei", QStringLiteral("充值")}, {"bianhao", "CZ-" + code}, {"hyid", hyid}, {"ygid", i.employee},
                       {"jine1", n}, {"jine3", n}, {"hong", 0}, {"shijian", time}},
            "czmxid");
        add("hyjifencl", {{"hyid", s.firstMember}, {"hydhid", n == 2 ? secondGift : gift}, {"ygid", i.employee},
                          {"jifen1", 100}, {"jifen2", n}, {"jifen3", 100 - n}, {"shijian", time}},
            "hyclid");
        add("liushui", {{"bianhao", "LS-" + code}, {"dwid", s.firstCustomer}, {"lei", QStringLiteral("销售单")},
                        {"ygid1", i.employee}, {"jine", n}, {"jine2", n}, {"hong", 0}, {"shijian", time}},
            "lsid");
        add("mingxi", {{"shouzhi", partnertexts::kLeiIncome}, {"bianhao", "SK-" + code}, {"lei", QStringLiteral("收款单")},
                       {"km_bianhao", s.account}, {"ygid", i.employee}, {"jine", n}, {"hong", 0}, {"shijian", time}},
            "mxid");
        add("caogao", {{"bianhao", "CG-" + code}, {"lei", QStringLiteral("销售单")}, {"dwid", dwid}, {"ckid", i.warehouse},
                       {"jine", n}, {"ygid2", i.employee}, {"shijian", time}},
            "cgid");
        add("moban", {{"ming", nameOf(QStringLiteral("模板"), n)}, {"lei", QStringLiteral("销售单")}, {"dwid", dwid},
                      {"ckid", i.warehouse}, {"jine", n}, {"ygid2", i.employee}, {"shijian", time}},
            "mbid");
        for (const QString& kind : {in, out})
            add("dingdan", {{"lei", kind}, {"bianhao", (kind == in ? "JD-" : "XD-") + code}, {"dwid", dwid}, {"ckid", i.warehouse},
                            {"ygid", i.employee}, {"jine", n}, {"wancheng", QStringLiteral("否")}, {"shijian", time}},
                "ddid");
        add("djlinshoujc", {{"bianhao", "LJ-" + code}, {"did", i.store}, {"ygid1", i.employee}, {"ygid2", i.employee},
                            {"jine", n}, {"fsid", fsid}, {"shijian", time}},
            "lsjcid");
        QVERIFY(docfixture::exec(QStringLiteral("INSERT INTO yonghu.rizhi (yhid, ygid, shijian, neirong, wenjian) "
                                                "VALUES (1, %1, '%2', '登录', '%3.txt')")
                                     .arg(handler)
                                     .arg(time, code)));
    }
    for (int n = 0; n < kOddNames.size(); ++n) {
        const qint64 spid = add("shangpin", {{"spming", kOddNames[n]}, {"bianma", QStringLiteral("G%1").arg(kRows + 1 + n)},
                                             {"leiid", i.category}, {"danwei", QStringLiteral("个")}, {"chengjiao", 2}},
                                "spid");
        addFigures(spid, kRows + 1 + n);
    }
    QString error;
    QVERIFY2(customersales::rebuild(c, &error), qPrintable(error));
}

// A whole set in its order, each row as the text of its values.
struct Listed {
    QStringList fields;
    QStringList rows;
    QList<QVector<QVariant>> values;
};

QString rowText(const QVector<QVariant>& row)
{
    QStringList cells;
    for (const QVariant& v : row)
        cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
    return cells.join(QStringLiteral(" | "));
}

// Every row of the pager's whole filtered, ordered set (the export's statement).
Listed wholeSet(CAdoConn& conn, const ListPager& p)
{
    Listed out;
    const bool read = conn.ForEach(p.allRowsSql(), [&](const QSqlRecord& r) {
        QVector<QVariant> row(r.count());
        for (int c = 0; c < r.count(); ++c)
            row[c] = r.value(c);
        if (out.fields.isEmpty())
            for (int c = 0; c < r.count(); ++c)
                out.fields << r.fieldName(c);
        out.rows << rowText(row);
        out.values << row;
        return true;
    });
    if (!read)
        qWarning("%s", qPrintable(conn.lastError()));
    return out;
}

QStringList pageRows(const ListPager& p)
{
    QStringList rows;
    for (const auto& r : p.rows())
        rows << rowText(r);
    return rows;
}

// The list's whole set as a pager of `spec` and `filter` reads it, sorted by
// `sort` when given.
Listed listOf(CAdoConn& conn, const ListSpec& spec, const ListFilter& filter, const QString& sort = {})
{
    ListPager p(conn);
    p.setSpec(spec);
    p.setFilter(filter);
    if (!sort.isEmpty())
        p.setSort(sort, false);
    return wholeSet(conn, p);
}

// A table's definition in the program's schema: its key and account columns.
const schema::Table* tableDef(const QString& qualified)
{
    static const QList<schema::Table> tables = schema::centralTables();
    for (const schema::Table& t : tables)
        if (t.qualified() == qualified)
            return &t;
    return nullptr;
}

// Changes on another computer's connection, each committed at once and
// each undone by undo(), last first. A row is named by a column that holds
// its value in one row of the account (its key, or a figures row's product).
class Edit {
public:
    Edit(CAdoConn& db, Listed set) : m_db(db), m_set(std::move(set)) {}

    // The set before the change, in the list's order.
    QVariant at(int row, const char* field) const
    {
        const int c = m_set.fields.indexOf(QLatin1String(field));
        if (c < 0 || row >= m_set.values.size()) {
            qWarning("no %s in row %d", field, row);
            return {};
        }
        return m_set.values[row][c];
    }
    QVariant first(const char* field) const { return at(0, field); }
    QVariant before(const char* field) const { return at(kBefore, field); }
    QVariant after(const char* field) const { return at(kAfter, field); }

    // A copy of the row with `changes`, under a new key (or the key `changes` gives).
    bool copy(const char* table, const char* column, const QVariant& value, const QVariantMap& changes = {})
    {
        const std::optional<QVariantMap> row = read(table, column, value);
        if (!row)
            return false;
        QVariantMap v = *row;
        v.remove(tableDef(QLatin1String(table))->key);
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            v.insert(it.key(), it.value());
        return add(table, v);
    }
    // A row of `values` in the account.
    bool add(const char* table, QVariantMap values)
    {
        const schema::Table* t = tableDef(QLatin1String(table));
        if (!t)
            return false;
        if (!t->account.isEmpty())
            values.insert(t->account, QVariant());  // the account's, bound by insert()
        const QVariant key = insert(*t, values);
        if (!key.isValid())
            return false;
        m_undo.prepend([this, t, key] { return exec(*t, QStringLiteral("DELETE FROM %1 WHERE %2=:k AND %3=:userid"), key); });
        return true;
    }
    bool remove(const char* table, const char* column, const QVariant& value)
    {
        const std::optional<QVariantMap> row = read(table, column, value);
        if (!row)
            return false;
        const schema::Table* t = tableDef(QLatin1String(table));
        if (!exec(*t, QStringLiteral("DELETE FROM %1 WHERE %2=:k AND %3=:userid"), row->value(t->key)))
            return false;
        m_undo.prepend([this, t, row] { return insert(*t, *row).isValid(); });
        return true;
    }
    bool set(const char* table, const char* column, const QVariant& value, const char* changed, const QVariant& to)
    {
        const std::optional<QVariantMap> row = read(table, column, value);
        if (!row)
            return false;
        const schema::Table* t = tableDef(QLatin1String(table));
        const QString text = QStringLiteral("UPDATE %1 SET ") + QLatin1String(changed) + QStringLiteral("=:to WHERE %2=:k AND %3=:userid");
        const QVariant key = row->value(t->key), was = row->value(QLatin1String(changed));
        if (!exec(*t, text, key, to))
            return false;
        m_undo.prepend([this, t, text, key, was] { return exec(*t, text, key, was); });
        return true;
    }
    // One column of the row.
    QVariant valueOf(const char* table, const char* column, const QVariant& value, const char* wanted)
    {
        const std::optional<QVariantMap> row = read(table, column, value);
        return row ? row->value(QLatin1String(wanted)) : QVariant();
    }

    bool undo()
    {
        bool ok = true;
        for (const auto& step : std::exchange(m_undo, {}))
            ok = step() && ok;
        return ok;
    }
    QString lastError() const { return m_db.lastError(); }

private:
    // The one row of the account whose `column` holds `value`.
    std::optional<QVariantMap> read(const char* table, const char* column, const QVariant& value)
    {
        const schema::Table* t = tableDef(QLatin1String(table));
        if (!t || !value.isValid())
            return std::nullopt;
        QList<QVariantMap> rows;
        const QString text = QStringLiteral("SELECT * FROM %1 WHERE %2=:v AND %3=:userid");
        m_db.ForEach(Sql(text.arg(t->qualified(), QLatin1String(column), t->account)).bind("v", value),
                     [&](const QSqlRecord& r) {
                         QVariantMap v;
                         for (int c = 0; c < r.count(); ++c)
                             v.insert(r.fieldName(c), r.value(c));
                         rows << v;
                         return true;
                     });
        if (rows.size() != 1) {
            qWarning("%s: %lld rows where %s=%s", table, qint64(rows.size()), column, qPrintable(value.toString()));
            return std::nullopt;
        }
        return rows.first();
    }
    // The row's key; invalid on failure. The account column takes the account.
    QVariant insert(const schema::Table& t, const QVariantMap& v)
    {
        QStringList columns, values;
        QList<QVariant> bound;
        for (auto it = v.cbegin(); it != v.cend(); ++it) {
            columns << it.key();
            if (it.key() == t.account) {
                values << QStringLiteral(":userid");
                continue;
            }
            values << QStringLiteral(":v%1").arg(bound.size());
            bound << it.value();
        }
        Sql sql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING %4")
                    .arg(t.qualified(), columns.join(QLatin1Char(',')), values.join(QLatin1Char(',')), t.key));
        for (int i = 0; i < bound.size(); ++i)
            sql.bind(QStringLiteral("v%1").arg(i), bound[i]);
        const QVariant key = m_db.Scalar(sql);
        return key.isNull() ? QVariant() : key;
    }
    // `text` with the table, its key and its account column; one row changed.
    bool exec(const schema::Table& t, const QString& text, const QVariant& key, const QVariant& to = {})
    {
        Sql sql(text.arg(t.qualified(), t.key, t.account));
        sql.bind("k", key);
        if (text.contains(QLatin1String(":to")))
            sql.bind("to", to);
        return m_db.ExecuteSQL(sql) && m_db.numRowsAffected() == 1;
    }

    CAdoConn& m_db;
    Listed m_set;
    QList<std::function<bool()>> m_undo;
};

using Change = std::function<bool(Edit&)>;

// A paged list as its screen opens it by default, and its own changes.
struct Place {
    const char* name;
    ListSpec (*spec)();
    ListFilter (*filter)();  // what the screen adds to the spec's own filter
    // The field whose title is clicked; none where a click on a title reads
    // nothing (ListSpec::titleSorts false).
    const char* title;
    Change added, deleted, renamed;
    // A write to a table the list joins, not to its own: the joined row that
    // alone lets a row before the page in, taken away; where no joined row
    // decides which rows are listed, a value the rows show changed. None
    // where the list joins nothing.
    Change joined{};
    // A write to a catalog besides the store's that the list reads; none
    // where it reads the store's alone (a table of another catalog then,
    // which it does not read: writeOtherCatalog).
    Change otherCatalog{};
};

ListFilter none() { return {}; }

// A row of the SMS catalog, which no list here reads.
bool writeOtherCatalog(Edit& e)
{
    return e.add("duanxin.mingxi", {{"lei", QStringLiteral("发送")}, {"shu", 1}});
}

// The row of `joined` (keyed by `joinedKey`) that the list's row before the
// page names in `column` of `table` (keyed by `key`, a field of the list),
// taken away.
bool removeJoined(Edit& e, const char* table, const char* key, const char* column, const char* joined, const char* joinedKey)
{
    return e.remove(joined, joinedKey, e.valueOf(table, key, e.before(key), column));
}

// The category of the product of the list's row before the page, taken
// away: each seeded product has one of its own.
bool removeCategory(Edit& e, const QVariant& spid)
{
    return e.remove("dian.lei", "leiid", e.valueOf("dian.shangpin", "spid", spid, "leiid"));
}
bool removeCategoryBefore(Edit& e) { return removeCategory(e, e.before("spid")); }

// The handler of every row renamed.
bool renameEmployee(Edit& e)
{
    return e.set("dian.yuangong", "ygid", docfixture::ids().employee, "ming", QStringLiteral("张三改"));
}

// A figures row of the products' lists moved from after the page onto the
// spare product, or the first row's copied onto it: first by product and
// before the third page by name.
bool moveProductRow(Edit& e, const char* table, const char* column, const char* field)
{
    return e.set(table, column, e.after(field), "spid", g_seeded.spareProduct);
}
bool copyOntoSpareProduct(Edit& e, const char* table, const char* column, const char* field)
{
    return e.copy(table, column, e.first(field), {{"spid", g_seeded.spareProduct}});
}

// A list of one figures row a product (`table`, keyed by `column`, which
// the list shows as `field`): its changes move or copy a row onto the spare
// product; its joined write takes a product's category away.
Place productFigures(const char* name, ListSpec (*spec)(), const char* title, const char* table, const char* column,
                     const char* field)
{
    return {name, spec, none, title, [=](Edit& e) { return copyOntoSpareProduct(e, table, column, field); },
            [=](Edit& e) { return e.remove(table, column, e.before(field)); },
            [=](Edit& e) { return moveProductRow(e, table, column, field); }, removeCategoryBefore};
}

// A list in its key's order gains a row at its end: the first row's copy,
// its text `unique` (`field` on the list) made its own.
bool copyRenamed(Edit& e, const char* table, const char* key, const char* unique, const char* field = nullptr)
{
    return e.copy(table, key, e.first(key), {{QLatin1String(unique), e.first(field ? field : unique).toString() + QStringLiteral("新")}});
}

QList<Place> places()
{
    return {
        {"商品信息", [] { return productlist::spec(kSize); }, none, "spming",
         [](Edit& e) { return e.copy("dian.shangpin", "spid", e.first("spid")); },
         [](Edit& e) { return e.remove("dian.shangpin", "spid", e.before("spid")); },
         [](Edit& e) { return e.set("dian.shangpin", "spid", e.after("spid"), "spming", e.first("spming")); },
         // An outer join: the product stays, its 类别 blank.
         removeCategoryBefore},
        productFigures("期初库存", [] { return openinglists::stockSpec(kSize, 0, true); }, "spming", "dian.qckucun", "qckcid", "qckcid"),
        {"期初应收应付", [] { return openinglists::partnerSpec(kSize); }, none, nullptr,
         [](Edit& e) { return e.copy("dian.qcdanwei", "qcysfid", e.first("qcysfid"), {{"dwid", g_seeded.spareCustomer}}); },
         [](Edit& e) { return e.remove("dian.qcdanwei", "qcysfid", e.before("qcysfid")); },
         [](Edit& e) { return e.set("dian.qcdanwei", "qcysfid", e.after("qcysfid"), "dwid", g_seeded.spareCustomer); },
         [](Edit& e) { return e.remove("dian.danwei", "dwid", e.before("dwid")); }},
        {"单位信息", [] { return partnerlist::spec(partnertexts::kKindPartner, kSize); }, none, nullptr,
         [](Edit& e) { return copyRenamed(e, "dian.danwei", "dwid", "danwei"); },
         [](Edit& e) { return e.remove("dian.danwei", "dwid", e.before("dwid")); },
         [](Edit& e) { return e.set("dian.danwei", "dwid", e.after("dwid"), "danwei", QStringLiteral("单位000")); },
         nullptr},  // the partners alone: nothing joined
        {"客户信息", [] { return partnerlist::spec(partnertexts::kKindCustomer, kSize); }, none, nullptr,
         [](Edit& e) { return copyRenamed(e, "dian.danwei", "dwid", "danwei"); },
         [](Edit& e) { return e.remove("dian.danwei", "dwid", e.before("dwid")); },
         [](Edit& e) { return e.set("dian.danwei", "dwid", e.after("dwid"), "danwei", QStringLiteral("客户000")); },
         nullptr},  // the partners alone: nothing joined
        productFigures("库存状况", [] { return stockstatus::spec(kSize, 0); }, "spming", "dian.kucun", "kcid", "kcid"),
        productFigures("库存状况, 一个仓库", [] { return stockstatus::spec(kSize, g_seeded.warehouse); }, "spming", "dian.kucun", "kcid", "kcid"),
        productFigures("仓库的库存行", [] { return stockstatus::warehouseRows(kSize, g_seeded.warehouse); }, "spming", "dian.ckkucun", "ckkcid", "kcid"),
        productFigures("库存报警", [] { return stockalarm::spec(kSize, 0, 1000); }, nullptr, "dian.kucun", "kcid", "kcid"),
        productFigures("库存报警, 一个仓库", [] { return stockalarm::spec(kSize, g_seeded.warehouse, 1000); }, nullptr, "dian.ckkucun", "ckkcid", "kcid"),
        productFigures("库存阶段汇总", [] { return stockperiod::spec(kSize, 0, std::nullopt); }, "spming", "dian.kucun", "spid", "spid"),
        {"商品明细", [] { return stockmoves::spec(kSize); }, none, nullptr,
         [](Edit& e) { return e.copy("dian.spmingxi", "spmxid", e.first("spmxid")); },
         [](Edit& e) { return e.remove("dian.spmingxi", "spmxid", e.before("spmxid")); },
         [](Edit& e) { return e.set("dian.spmingxi", "spmxid", e.after("spmxid"), "bianhao", e.first("bianhao")); },
         // Outer joins alone: the warehouse every movement shows renamed.
         [](Edit& e) { return e.set("dian.cangku", "ckid", g_seeded.warehouse, "cangku", QStringLiteral("总仓改")); }},
        {"库存盘点", [] { return stocktakings::listSpec(kSize); }, none, "bianhao",
         [](Edit& e) { return copyRenamed(e, "dian.pandian", "pdid", "bianhao"); },
         [](Edit& e) { return e.remove("dian.pandian", "pdid", e.before("pdid")); },
         [](Edit& e) { return e.set("dian.pandian", "pdid", e.after("pdid"), "bianhao", QStringLiteral("PD-00")); },
         [](Edit& e) { return removeJoined(e, "dian.pandian", "pdid", "ygid1", "dian.yuangong", "ygid"); }},
        {"库存盘点明细", [] { return stocktakings::linesSpec(kSize, QStringLiteral("PD-01")); }, none, "spming",
         [](Edit& e) { return e.copy("dian.djpandian", "djpdid", e.first("djpdid")); },
         [](Edit& e) { return e.remove("dian.djpandian", "djpdid", e.before("djpdid")); },
         [](Edit& e) {
             const QVariant spid = e.valueOf("dian.djpandian", "djpdid", e.after("djpdid"), "spid");
             return e.set("dian.shangpin", "spid", spid, "spming", e.first("spming"));
         },
         [](Edit& e) { return removeCategory(e, e.valueOf("dian.djpandian", "djpdid", e.before("djpdid"), "spid")); }},
        productFigures("商品销售状况", [] { return salesstatus::spec(kSize, 0); }, "spming", "dian.spxs", "spid", "spid"),
        productFigures("商品销售状况, 一个门店", [] { return salesstatus::spec(kSize, g_seeded.store); }, "spming", "dian.spxsdian", "spid", "spid"),
        {"客户销售统计", [] { return salesbycustomer::spec(kSize); }, none, nullptr,
         [](Edit& e) { return e.copy("dian.dwxiaoshou", "dwid", e.first("dwid"), {{"dwid", g_seeded.spareCustomer}}); },
         [](Edit& e) { return e.remove("dian.dwxiaoshou", "dwid", e.before("dwid")); },
         [](Edit& e) { return e.set("dian.dwxiaoshou", "dwid", e.after("dwid"), "dwid", g_seeded.spareCustomer); },
         [](Edit& e) { return e.remove("dian.danwei", "dwid", e.before("dwid")); }},
        {"商品销售明细", [] { return saleslines::spec(kSize); }, none, "bianhao",
         [](Edit& e) { return e.copy("dian.spxsmingxi", "xsmxid", e.first("xsmxid")); },
         [](Edit& e) { return e.remove("dian.spxsmingxi", "xsmxid", e.before("xsmxid")); },
         [](Edit& e) { return e.set("dian.spxsmingxi", "xsmxid", e.after("xsmxid"), "bianhao", e.first("bianhao")); },
         renameEmployee},  // outer joins alone
        {"销售利润分析", [] { return salesprofit::spec(kSize); }, none, "bianhao",
         [](Edit& e) { return e.copy("dian.spxschengben", "xscbid", e.first("xscbid")); },
         [](Edit& e) { return e.remove("dian.spxschengben", "xscbid", e.before("xscbid")); },
         [](Edit& e) { return e.set("dian.spxschengben", "xscbid", e.after("xscbid"), "bianhao", e.first("bianhao")); },
         renameEmployee},  // outer joins alone
        {"商品销售按月分析", [] { return monthlysales::spec(kSize); }, none, nullptr,
         [](Edit& e) { return copyOntoSpareProduct(e, "dian.spxsfenxi", "xsfxid", "xsfxid"); },
         [](Edit& e) { return e.remove("dian.spxsfenxi", "xsfxid", e.before("xsfxid")); },
         [](Edit& e) { return e.set("dian.spxsfenxi", "xsfxid", e.after("xsfxid"), "spid", g_seeded.spareProduct); },
         removeCategoryBefore},
        {"财务明细账本", [] { return financebooks::accountLedger(g_seeded.account); },
         [] {
             CAdoConn conn;
             return financebooks::ledgerFilter(conn, g_seeded.account, ledgerMonth());
         },
         nullptr, [](Edit& e) { return e.copy("dian.mingxi", "mxid", e.first("mxid")); },
         [](Edit& e) { return e.remove("dian.mingxi", "mxid", e.before("mxid")); },
         [](Edit& e) { return e.set("dian.mingxi", "mxid", e.after("mxid"), "bianhao", e.first("bianhao")); },
         renameEmployee},  // outer joins alone
        {"财务往来明细", [] { return financebooks::partnerLedger(g_seeded.firstCustomer); },
         [] { return financebooks::periodFilter(ledgerMonth()); },
         nullptr, [](Edit& e) { return copyRenamed(e, "dian.liushui", "lsid", "bianhao"); },
         [](Edit& e) { return e.remove("dian.liushui", "lsid", e.before("lsid")); },
         [](Edit& e) { return e.set("dian.liushui", "lsid", e.after("lsid"), "bianhao", QStringLiteral("LS-00")); },
         // The one partner the ledger is of lets every row in or none: renamed.
         [](Edit& e) { return e.set("dian.danwei", "dwid", g_seeded.firstCustomer, "danwei", QStringLiteral("客户改")); }},
        {"单据流水", [] { return journal::spec(QString(), kSize); }, none, nullptr,
         [](Edit& e) { return copyRenamed(e, "dian.liushui", "lsid", "bianhao"); },
         [](Edit& e) { return e.remove("dian.liushui", "lsid", e.before("lsid")); },
         [](Edit& e) { return e.set("dian.liushui", "lsid", e.after("lsid"), "bianhao", QStringLiteral("LS-00")); },
         renameEmployee},  // outer joins alone
        {"单据草稿", [] { return drafts::draftSpec(kSize); }, none, nullptr,
         [](Edit& e) { return copyRenamed(e, "dian.caogao", "cgid", "bianhao"); },
         [](Edit& e) { return e.remove("dian.caogao", "cgid", e.before("cgid")); },
         [](Edit& e) { return e.set("dian.caogao", "cgid", e.after("cgid"), "bianhao", QStringLiteral("CG-00")); },
         renameEmployee},  // outer joins alone
        {"单据模板", [] { return drafts::templateSpec(kSize); }, none, nullptr,
         [](Edit& e) { return copyRenamed(e, "dian.moban", "mbid", "ming"); },
         [](Edit& e) { return e.remove("dian.moban", "mbid", e.before("mbid")); },
         [](Edit& e) { return e.set("dian.moban", "mbid", e.after("mbid"), "ming", QStringLiteral("模板00")); },
         renameEmployee},  // outer joins alone
        {"进货订单查询", [] { return orderlist::spec(QStringLiteral("进货订单"), kSize); }, none, nullptr,
         [](Edit& e) { return copyRenamed(e, "dian.dingdan", "ddid", "bianhao"); },
         [](Edit& e) { return e.remove("dian.dingdan", "ddid", e.before("ddid")); },
         [](Edit& e) { return e.set("dian.dingdan", "ddid", e.after("ddid"), "bianhao", QStringLiteral("JD-00")); },
         renameEmployee},  // outer joins alone
        {"销售订单查询", [] { return orderlist::spec(QStringLiteral("销售订单"), kSize); }, none, nullptr,
         [](Edit& e) { return copyRenamed(e, "dian.dingdan", "ddid", "bianhao"); },
         [](Edit& e) { return e.remove("dian.dingdan", "ddid", e.before("ddid")); },
         [](Edit& e) { return e.set("dian.dingdan", "ddid", e.after("ddid"), "bianhao", QStringLiteral("XD-00")); },
         renameEmployee},  // outer joins alone
        {"零售结存", [] { return unsettled::listSpec(kSize); }, none, nullptr,
         [](Edit& e) { return copyRenamed(e, "dian.djlinshoujc", "lsjcid", "bianhao"); },
         [](Edit& e) { return e.remove("dian.djlinshoujc", "lsjcid", e.before("lsjcid")); },
         [](Edit& e) { return e.set("dian.djlinshoujc", "lsjcid", e.after("lsjcid"), "bianhao", QStringLiteral("LJ-00")); },
         renameEmployee},  // outer joins alone
        {"会员信息管理", [] { return memberrecords::listSpec(kSize); }, none, nullptr,
         [](Edit& e) { return copyRenamed(e, "dian.hy", "hyid", "bianhao"); },
         [](Edit& e) { return e.remove("dian.hy", "hyid", e.before("hyid")); },
         [](Edit& e) { return e.set("dian.hy", "hyid", e.after("hyid"), "ming", QStringLiteral("会员00")); },
         // An outer join alone: the card type every member shows renamed.
         [](Edit& e) { return e.set("dian.hylei", "hylid", docfixture::ids().cardType, "lei", QStringLiteral("金卡改")); }},
        {"会员充值消费明细", [] { return topuphistory::spec(kSize); }, none, nullptr,
         [](Edit& e) { return copyRenamed(e, "dian.hyczmx", "czmxid", "bianhao", "liushui"); },
         [](Edit& e) { return e.remove("dian.hyczmx", "czmxid", e.before("czmxid")); },
         [](Edit& e) { return e.set("dian.hyczmx", "czmxid", e.after("czmxid"), "bianhao", QStringLiteral("CZ-00")); },
         [](Edit& e) { return removeJoined(e, "dian.hyczmx", "czmxid", "hyid", "dian.hy", "hyid"); }},
        {"会员消费明细", [] { return purchases::spec(kSize); }, none, nullptr,
         [](Edit& e) { return e.copy("dian.spxsmingxi", "xsmxid", e.first("xsmxid")); },
         [](Edit& e) { return e.remove("dian.spxsmingxi", "xsmxid", e.before("xsmxid")); },
         [](Edit& e) { return e.set("dian.spxsmingxi", "xsmxid", e.after("xsmxid"), "bianhao", e.first("bianhao")); },
         [](Edit& e) { return removeJoined(e, "dian.spxsmingxi", "xsmxid", "hyid", "dian.hy", "hyid"); }},
        {"会员积分处理明细",
         [] {
             ListSpec s = redemption::historySpec();
             s.setPageSize(kSize);
             return s;
         },
         [] { return redemption::ofMember(g_seeded.firstMember, std::nullopt); }, "bianhao",
         [](Edit& e) { return e.copy("dian.hyjifencl", "hyclid", e.first("hyclid")); },
         [](Edit& e) { return e.remove("dian.hyjifencl", "hyclid", e.before("hyclid")); },
         [](Edit& e) { return e.set("dian.hyjifencl", "hyclid", e.after("hyclid"), "beizhu", QStringLiteral("改")); },
         [](Edit& e) { return removeJoined(e, "dian.hyjifencl", "hyclid", "hydhid", "dian.hyduihuan", "hydhid"); }},
        {"用户登录日志", [] { return signinlog::spec(kSize); }, [] { return signinlog::filter(0, ledgerMonth().range); }, nullptr,
         [](Edit& e) { return e.copy("yonghu.rizhi", "rzid", e.first("rzid")); },
         [](Edit& e) { return e.remove("yonghu.rizhi", "rzid", e.before("rzid")); },
         [](Edit& e) { return e.set("yonghu.rizhi", "rzid", e.after("rzid"), "wenjian", QStringLiteral("00.txt")); },
         // Its handler, in the store's catalog.
         [](Edit& e) { return removeJoined(e, "yonghu.rizhi", "rzid", "ygid", "dian.yuangong", "ygid"); },
         // A row added before the page, in the accounts' catalog it lists.
         [](Edit& e) { return e.copy("yonghu.rizhi", "rzid", e.first("rzid"), {{"rzid", g_seeded.freeLogKey}}); }},
    };
}

QPushButton* pageButton(CListFrame& f, const char* tip)
{
    for (QPushButton* b : f.findChildren<QPushButton*>())
        if (b->toolTip() == QString::fromUtf8(tip))
            return b;
    return nullptr;
}

// The sort a title click gives, as the frame gives it (none for a title
// that sorts nothing).
QString sortOf(const ListSpec& spec, const QString& field)
{
    for (const ListColumn& c : spec.columns)
        if (c.field == field && c.sortable && !c.expr.isEmpty())
            return c.expr;
    return {};
}

// The reads in the list's own order; a list whose titles sort adds "title".
const QStringList kInOrder{QStringLiteral("again"), QStringLiteral("next"), QStringLiteral("previous"), QStringLiteral("first"),
                           QStringLiteral("last")};
// The page a read lands on that only the set's count tells.
constexpr int kLastPage = -1;

// Reads `read` on `f`, which shows page `place`, as a person does: the page
// it lands on. A read that fails says so through the prompt.
int readOn(CListFrame& f, const QString& read, const QString& title, int place = kPlace)
{
    if (read == QLatin1String("again")) {
        f.RefreshPage();
        return place;
    }
    if (read == QLatin1String("title")) {
        Q_EMIT f.grid()->horizontalHeader()->sectionClicked(f.sectionOf(title));
        return place;
    }
    if (read == QLatin1String("next")) {
        f.OnNextPage();
        return place + 1;
    }
    if (read == QLatin1String("previous")) {
        f.OnPrevPage();
        return place - 1;
    }
    if (read == QLatin1String("first")) {
        f.OnFirstPage();
        return 0;
    }
    f.OnLastPage();
    return kLastPage;
}

// How the frame's page after `read` differs from page `expected` of `now`
// at its place, with the status line and page buttons once counted; empty
// where it shows it. `rows` and `page`: what the read showed.
QString faultOf(CListFrame& f, const QString& read, int expected, const QStringList& rows, int page, const Listed& now)
{
    const int count = int(now.rows.size()), pages = (count + kSize - 1) / kSize;
    if (expected == kLastPage)
        expected = pages - 1;
    QStringList faults;
    if (page != expected)
        faults << QStringLiteral("page %1, expected %2").arg(page + 1).arg(expected + 1);
    const QStringList wanted = now.rows.mid(expected * kSize, kSize);
    if (rows != wanted)
        faults << QStringLiteral("rows\n    %1\n  expected\n    %2").arg(rows.join(QStringLiteral("\n    ")),
                                                                       wanted.join(QStringLiteral("\n    ")));
    const QString status =
        QStringLiteral("总记录:%1条,%2页,每页显示%3,当前第%4页").arg(count).arg(pages).arg(kSize).arg(expected + 1);
    if (f.statusLabel()->text() != status)
        faults << QStringLiteral("status %1, expected %2").arg(f.statusLabel()->text(), status);
    const QList<std::pair<const char*, bool>> buttons{
        {"第一页", count > 0}, {"上一页", expected > 0}, {"下一页", expected < pages - 1}, {"最后一页", count > 0}};
    for (const auto& [tip, enabled] : buttons)
        if (pageButton(f, tip)->isEnabled() != enabled)
            faults << QString::fromUtf8(tip) + (enabled ? QStringLiteral(" disabled") : QStringLiteral(" enabled"));
    return faults.isEmpty() ? QString() : read + QStringLiteral(": ") + faults.join(QStringLiteral("; "));
}

// Who wrote since the page on screen was read: nobody; another connection,
// to the list's own table, to a table it joins, to another catalog; the
// connection the frame reads on; another store on the same database,
// posting.
const QStringList kWriters{QStringLiteral("nothing"),        QStringLiteral("listed table"),   QStringLiteral("joined table"),
                           QStringLiteral("other catalog"), QStringLiteral("own connection"), QStringLiteral("another store")};

// Another store's account on the same database, with what its receipts need.
constexpr int kOtherStore = 2;
struct OtherStore {
    qint64 employee = 0, supplier = 0, warehouse = 0, product = 0;
};
OtherStore g_otherStore;

bool seedOtherStore()
{
    CAdoConn c(QStringLiteral("other store"));
    c.setUserId(QString::number(kOtherStore));
    OtherStore& o = g_otherStore;
    const auto of = [](QVariantMap row) {
        row.insert(QStringLiteral("userid"), kOtherStore);
        return row;
    };
    o.employee = c.Insert("dian.yuangong", of({{"bianhao", "001"}, {"ming", QStringLiteral("王店员")}, {"jibie", QStringLiteral("系统管理员")}}), "ygid");
    o.supplier = c.Insert("dian.danwei", of({{"danwei", QStringLiteral("供货商乙")}, {"lei", QStringLiteral("供货商")}}), "dwid");
    o.warehouse = c.Insert("dian.cangku", of({{"cangku", QStringLiteral("乙仓")}}), "ckid");
    const qint64 category = c.Insert("dian.lei", of({{"lei", QStringLiteral("杂货")}, {"quan", QStringLiteral("杂货")}}), "leiid");
    o.product = c.Insert("dian.shangpin", of({{"spming", QStringLiteral("乙货")}, {"leiid", category}, {"danwei", QStringLiteral("个")}}), "spid");
    const bool ok = o.employee && o.supplier && o.warehouse && o.product && c.Insert("dian.kaizhang", of({{"kai", QStringLiteral("开")}}), "id");
    Database::close(c.connectionName());
    return ok;
}

// A purchase receipt of the other store, posted by its till on a
// connection of its own.
bool postForOtherStore()
{
    const QString user = std::exchange(theApp.m_strUserId, QString::number(kOtherStore));
    const QString employee = std::exchange(theApp.m_strYgid, QString::number(g_otherStore.employee));
    bool ok = false;
    {
        doc::PurchaseReceipt b;
        doc::DocumentSession s(doc::purchaseReceipt(), b, QStringLiteral("other store"));
        s.m_strMode = doc::kModeNew;
        s.m_serverDate = QDate::currentDate();
        doc::Header& h = s.head();
        h.partner = QStringLiteral("供货商乙");
        h.dwid = g_otherStore.supplier;
        h.handler = QStringLiteral("王店员");
        h.handlerYgid = h.clerkYgid = g_otherStore.employee;
        h.warehouse = QStringLiteral("乙仓");
        h.ckid = g_otherStore.warehouse;
        doc::Line& l = s.document().lines[0];
        l.spid = g_otherStore.product;
        l.shu = QStringLiteral("2");
        l.jine = QStringLiteral("10");
        l.jia = QStringLiteral("5");
        s.UpdateTotalsRow();
        ok = s.PostDocument();
    }
    Database::close(QStringLiteral("other store"));
    theApp.m_strUserId = user;
    theApp.m_strYgid = employee;
    return ok;
}

// The summed columns' totals of the list's set as it stands, read by a pager
// that has shown no page before.
std::optional<QHash<QString, QString>> totalsOf(CAdoConn& conn, const ListSpec& spec, const ListFilter& filter)
{
    ListPager p(conn);
    p.setSpec(spec);
    p.setFilter(filter);
    if (!p.refresh()) {
        qWarning("%s", qPrintable(p.lastError()));
        return std::nullopt;
    }
    QHash<QString, QString> totals;
    for (const ListColumn& c : spec.columns)
        if (c.sum)
            totals.insert(c.field, p.total(c.field).toString());
    return totals;
}

// How the totals the frame shows differ from `totals`; empty where they agree.
QString totalsFault(CListFrame& f, const QString& read, const QHash<QString, QString>& totals)
{
    QStringList faults;
    for (auto it = totals.cbegin(); it != totals.cend(); ++it)
        if (f.pager().total(it.key()).toString() != it.value())
            faults << QStringLiteral("%1 %2, expected %3").arg(it.key(), f.pager().total(it.key()).toString(), it.value());
    return faults.isEmpty() ? QString() : read + QStringLiteral(": totals ") + faults.join(QStringLiteral("; "));
}

}  // namespace pageplaces

class TestPagePlaces : public QObject {
    Q_OBJECT
    TestDb db;
    std::unique_ptr<CAdoConn> another;
    // This thread's central connection, which every frame reads on.
    std::unique_ptr<CAdoConn> own;
    std::unique_ptr<pageplaces::Edit> edit;
    // The list of the case as it was seeded, to find again after the case.
    std::optional<std::pair<ListSpec, ListFilter>> caseList;
    QStringList seeded;

private Q_SLOTS:
    void initTestCase()
    {
        docfixture::openDatabase(db);
        docfixture::seedStore();
        pageplaces::seedLists();
        QVERIFY(pageplaces::seedOtherStore());
        another = std::make_unique<CAdoConn>(QStringLiteral("another"));
        own = std::make_unique<CAdoConn>();
    }
    void cleanupTestCase()
    {
        another.reset();
        own.reset();
        db.tearDown();
    }
    // Each change is taken back: the next case finds the list as seeded.
    void cleanup()
    {
        if (const auto e = std::exchange(edit, {}))
            QVERIFY2(e->undo(), qPrintable(e->lastError()));
        if (caseList) {
            CAdoConn conn;
            const auto [spec, filter] = *std::exchange(caseList, std::nullopt);
            QCOMPARE(pageplaces::listOf(conn, spec, filter).rows, seeded);
        }
    }

    // A row for each list and change, read in a frame of its own by each
    // read, every frame on the third page when the change comes.
    void pageAtItsPlace_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("change");
        const QList<pageplaces::Place> places = pageplaces::places();
        for (int p = 0; p < places.size(); ++p)
            for (const char* change : {"added", "deleted", "renamed"})
                QTest::addRow("%s, %s", places[p].name, change) << p << QString::fromLatin1(change);
    }
    void pageAtItsPlace()
    {
        using namespace pageplaces;
        QFETCH(int, list);
        QFETCH(QString, change);
        const Place place = places().at(list);
        const QString title = place.title ? QString::fromLatin1(place.title) : QString();
        QStringList reads = kInOrder;
        if (!title.isEmpty())
            reads << QStringLiteral("title");
        ScriptedPrompter prompts;
        ListSpec spec = place.spec();
        spec.setPageSize(kSize);
        const ListFilter filter = place.filter();
        std::vector<std::unique_ptr<CListFrame>> frames;
        for (int i = 0; i < reads.size(); ++i) {
            frames.push_back(std::make_unique<CListFrame>(spec));
            CListFrame& f = *frames.back();
            f.setExtraFilter(filter);
            QVERIFY(f.RefreshGrid());
            f.OnNextPage();
            f.OnNextPage();
        }
        CAdoConn conn;
        const Listed before = listOf(conn, spec, filter);
        caseList = {spec, filter};
        seeded = before.rows;
        QVERIFY2(seeded.size() >= kRows, qPrintable(QString::number(seeded.size())));
        for (const auto& f : frames) {
            QVERIFY(f->waitForCount());
            QCOMPARE(f->pager().page(), kPlace);
            QCOMPARE(pageRows(f->pager()), seeded.mid(kPlace * kSize, kSize));
        }

        // On the other computer: the change, before the page.
        edit = std::make_unique<Edit>(*another, before);
        const Change changes[] = {place.added, place.deleted, place.renamed};
        const int which = change == QLatin1String("added") ? 0 : change == QLatin1String("deleted") ? 1 : 2;
        QVERIFY2(changes[which](*edit), qPrintable(another->lastError()));
        QVERIFY2(listOf(conn, spec, filter).rows != seeded, "the change left the list as it was");

        QList<int> expected, page;
        QList<QStringList> shown;
        for (int i = 0; i < reads.size(); ++i) {
            expected << readOn(*frames[i], reads[i], title);
            page << frames[i]->pager().page();
            shown << pageRows(frames[i]->pager());
        }
        QStringList faults;
        for (int i = 0; i < reads.size(); ++i) {
            QVERIFY(frames[i]->waitForCount());
            const QString fault = faultOf(*frames[i], reads[i], expected[i], shown[i], page[i], wholeSet(conn, frames[i]->pager()));
            if (!fault.isEmpty())
                faults << fault;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY2(prompts.shown.isEmpty(), qPrintable(prompts.shown.join(QLatin1Char('|'))));
    }

    // A row for each list and writer since the page on screen was read, read
    // in a frame of its own by each read: on the third page in the list's
    // order and, where a title sorts, in the title's (clicked on the first
    // page), whose names tie, are empty and NULL around the third page
    // counted from the end NULL sorts to. The count and the totals too are
    // the set's as it stands.
    void pageAtItsPlaceWhoeverWrote_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("writer");
        const QList<pageplaces::Place> places = pageplaces::places();
        for (int p = 0; p < places.size(); ++p)
            for (const QString& writer : pageplaces::kWriters)
                QTest::addRow("%s, %s", places[p].name, qPrintable(writer)) << p << writer;
    }
    void pageAtItsPlaceWhoeverWrote()
    {
        using namespace pageplaces;
        QFETCH(int, list);
        QFETCH(QString, writer);
        const Place place = places().at(list);
        const QString title = place.title ? QString::fromLatin1(place.title) : QString();
        ScriptedPrompter prompts;
        ListSpec spec = place.spec();
        spec.setPageSize(kSize);
        const ListFilter filter = place.filter();
        const bool sorts = !sortOf(spec, title).isEmpty();
        struct Read {
            QString read;
            bool byTitle;  // in the title's order
        };
        QList<Read> reads;
        for (const bool byTitle : {false, true}) {
            if (byTitle && !sorts)
                break;
            for (const QString& read : kInOrder)
                reads << Read{read, byTitle};
            if (!title.isEmpty())
                reads << Read{QStringLiteral("title"), byTitle};
        }
        CAdoConn conn;
        const Listed before = listOf(conn, spec, filter);
        caseList = {spec, filter};
        seeded = before.rows;
        QVERIFY2(seeded.size() >= kRows, qPrintable(QString::number(seeded.size())));
        const QStringList byTitle = sorts ? listOf(conn, spec, filter, sortOf(spec, title)).rows : QStringList();
        // In the title's order the third page from the end PostgreSQL sorts
        // NULL to, reached from that end.
        const bool nullsLast = conn.engine() == Engine::PostgreSQL;
        const int titlePlace = nullsLast ? (int(byTitle.size()) + kSize - 1) / kSize - 1 - kPlace : kPlace;
        std::vector<std::unique_ptr<CListFrame>> frames;
        for (const Read& r : reads) {
            frames.push_back(std::make_unique<CListFrame>(spec));
            CListFrame& f = *frames.back();
            f.setExtraFilter(filter);
            QVERIFY(f.RefreshGrid());
            if (r.byTitle)
                Q_EMIT f.grid()->horizontalHeader()->sectionClicked(f.sectionOf(title));
            if (r.byTitle && nullsLast) {
                f.OnLastPage();
                f.OnPrevPage();
                f.OnPrevPage();
            } else {
                f.OnNextPage();
                f.OnNextPage();
            }
        }
        for (int i = 0; i < reads.size(); ++i) {
            const int place = reads[i].byTitle ? titlePlace : kPlace;
            QVERIFY(frames[i]->waitForCount());
            QCOMPARE(frames[i]->pager().page(), place);
            QCOMPARE(pageRows(frames[i]->pager()), (reads[i].byTitle ? byTitle : seeded).mid(place * kSize, kSize));
        }

        // The write, committed before the reads.
        CAdoConn* on = another.get();
        Change change;
        bool alters = true;  // the list reads what it writes
        if (writer == QLatin1String("listed table")) {
            change = place.deleted;
        } else if (writer == QLatin1String("joined table")) {
            change = place.joined;
            alters = bool(change);
        } else if (writer == QLatin1String("other catalog")) {
            change = place.otherCatalog ? place.otherCatalog : writeOtherCatalog;
            alters = bool(place.otherCatalog);
        } else if (writer == QLatin1String("own connection")) {
            change = place.deleted;
            on = own.get();
        } else if (writer == QLatin1String("another store")) {
            QVERIFY(postForOtherStore());
            alters = false;
        } else {
            alters = false;
        }
        if (change) {
            edit = std::make_unique<Edit>(*on, before);
            QVERIFY2(change(*edit), qPrintable(on->lastError()));
        }
        QVERIFY2((listOf(conn, spec, filter).rows != seeded) == alters,
                 alters ? "the change left the list as it was" : "the list changed with nothing it reads");

        QList<int> expected, page;
        QList<QStringList> shown;
        QList<bool> kept;
        for (int i = 0; i < reads.size(); ++i) {
            expected << readOn(*frames[i], reads[i].read, title, reads[i].byTitle ? titlePlace : kPlace);
            page << frames[i]->pager().page();
            shown << pageRows(frames[i]->pager());
            kept << frames[i]->pager().keptCount();
        }
        const std::optional<QHash<QString, QString>> totals = totalsOf(conn, spec, filter);
        QVERIFY(totals);
        QStringList faults;
        for (int i = 0; i < reads.size(); ++i) {
            QVERIFY(frames[i]->waitForCount());
            const QString read = reads[i].byTitle ? title + QStringLiteral(" order, ") + reads[i].read : reads[i].read;
            const Listed now = wholeSet(conn, frames[i]->pager());
            for (const QString& fault : {faultOf(*frames[i], read, expected[i], shown[i], page[i], now),
                                         totalsFault(*frames[i], read, *totals)})
                if (!fault.isEmpty())
                    faults << fault;
            // ▶ and ◀ turn from the page's edge only where nothing the list
            // reads was written; on PostgreSQL another store's posting is not.
            if (reads[i].read != QLatin1String("next") && reads[i].read != QLatin1String("previous"))
                continue;
            if (alters && kept[i])
                faults << read + QStringLiteral(": turned from the page's edge after a write the list reads");
            if (!alters && !kept[i] && (writer == QLatin1String("nothing") || (writer == QLatin1String("another store") && db.isPostgres())))
                faults << read + QStringLiteral(": read at its place with nothing of the list written");
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY2(prompts.shown.isEmpty(), qPrintable(prompts.shown.join(QLatin1Char('|'))));
    }
};

MIRL_TEST_MAIN(TestPagePlaces)
#include "tst_pageplaces.moc"

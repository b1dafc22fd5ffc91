// "Contains" searches of the product and partner pickers and of the product
// list on both engines: whatever the trigram index does, they give exactly
// the rows of the plain LIKE match, and rows added, renamed or deleted are
// found or not found at once.
#include "app/MirlApp.h"
#include "controls/ListPager.h"
#include "controls/picker/PickerKinds.h"
#include "data/AdoConn.h"
#include "data/TextSearch.h"
#include "masterdata/ProductList.h"
#include "support/Rows.h"
#include "support/TestDb.h"

#include <QtTest>

namespace {
using testrows::add;

QVariantMap product(const QString& spming, const QString& pinyin, const QString& bianma, const QString& huohao,
                    const QVariant& guige, const QString& chandi = {})
{
    return {{"spming", spming}, {"pinyin", pinyin}, {"bianma", bianma}, {"huohao", huohao}, {"guige", guige},
            {"chandi", chandi}, {"leiid", 0}, {"fguige", ""}, {"danwei", QStringLiteral("个")}};
}

// Keys of every row of a query, in its order.
QStringList keys(const PagedQuery& q)
{
    CAdoConn conn;
    conn.setUserId("1");
    CRecordset rs = fetchPage(conn, q, 0, 100000);
    if (!rs.IsOpen())
        qWarning() << conn.lastError();
    QStringList out;
    for (; !rs.IsEOF(); rs.MoveNext())
        out << rs.GetCollect(q.key.section('.', 1));
    return out;
}

QStringList pagerKeys(PagedQuery q, const QStringList& fields, const QString& typed, QString* sql = nullptr)
{
    CAdoConn conn;
    conn.setUserId("1");
    ListPager p(conn);
    p.setQuery(q);
    p.setPageSize(100000);
    p.setSearch(fields, typed);
    if (sql)
        *sql = p.allRowsSql().text();
    if (!p.refresh())
        qWarning() << p.lastError();
    const int key = p.columnIndex(q.key.section('.', 1));
    QStringList out;
    for (const auto& row : p.rows())
        out << row.value(key).toString();
    if (p.rowCount() != out.size())
        qWarning() << "count" << p.rowCount() << "rows" << out.size();
    return out;
}

picker::KindDef withoutIndex(picker::KindDef k)
{
    k.map.searchIn(QString());
    return k;
}

// The list's rows as the plain LIKE match gives them.
QStringList plainKeys(PagedQuery q, const QStringList& fields, const QString& typed, Engine engine)
{
    if (!typed.trimmed().isEmpty()) {
        int n = 0;
        q.where += " AND (" +
                   textsearch::containsAny(engine, fields, typed, QString(), [&](const QVariant& v) {
                       q.bind(QStringLiteral("plain%1").arg(n), v);
                       return QStringLiteral(":plain%1").arg(n++);
                   }) +
                   ")";
    }
    return keys(q);
}
}

class TestContainsSearch : public QObject {
    Q_OBJECT
    TestDb db;

    // What the trigram index answers on this engine for this text: SQLite
    // narrows through it when a piece has three characters or more.
    bool narrowed(const QString& typed) const
    {
        if (db.isPostgres())
            return false;
        for (const QString& piece : textsearch::pieces(typed))
            if (piece.toUcs4().size() >= 3)
                return true;
        return false;
    }

    static void typedTexts()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("atLeast");  // rows the plain match surely finds (a guard against two empty lists)
        QTest::newRow("two Chinese characters") << QStringLiteral("可乐") << 2;
        QTest::newRow("four Chinese characters") << QStringLiteral("可口可乐") << 1;
        QTest::newRow("three Chinese characters") << QStringLiteral("纯牛奶") << 1;
        QTest::newRow("one character") << QStringLiteral("牛") << 1;
        QTest::newRow("blank means anything between") << QStringLiteral("可乐 500") << 1;
        QTest::newRow("two short pieces") << QStringLiteral("可 乐") << 2;
        QTest::newRow("lower case finds mixed") << QStringLiteral("cola") << 1;
        QTest::newRow("upper case finds mixed") << QStringLiteral("COLA") << 1;
        QTest::newRow("mixed case code") << QStringLiteral("abc1") << 1;
        QTest::newRow("percent alone") << QStringLiteral("%") << 2;
        QTest::newRow("percent in three") << QStringLiteral("50%") << 1;
        QTest::newRow("underscore and backslash") << QStringLiteral("_C\\") << 1;
        QTest::newRow("every wildcard") << QStringLiteral("A%B_C\\D") << 1;
        QTest::newRow("underscore is no wildcard") << QStringLiteral("KL_01") << 0;
        QTest::newRow("single quote") << QStringLiteral("O'Brien") << 1;
        QTest::newRow("double quotes") << QStringLiteral("\"Best\"") << 1;
        QTest::newRow("quote pieces") << QStringLiteral("'s \"") << 1;
        QTest::newRow("FTS syntax is text") << QStringLiteral("AND OR NOT* {x}:") << 0;
        QTest::newRow("non-ASCII case") << QStringLiteral("ärger") << 0;
        QTest::newRow("non-ASCII same case") << QStringLiteral("Ärger") << 1;
        QTest::newRow("three digits") << QStringLiteral("690") << 2;
        QTest::newRow("nothing matches") << QStringLiteral("zzzq") << 0;
        QTest::newRow("empty") << QString() << 6;
        QTest::newRow("blanks only") << QStringLiteral("   ") << 6;
    }

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP_SCHEMA(db);
        theApp.m_strUserId = "1";
        const QList<QVariantMap> rows{
            product(QStringLiteral("可口可乐 500ml"), "KKKL", "690123", "KL-01", "500ml", QStringLiteral("北京")),
            product(QStringLiteral("百事可乐"), "BSKL", "690456", "BS_01", "2L"),
            product(QStringLiteral("O'Brien's \"Best\" 茶"), "OBBC", "A%B_C\\D", "q'x", ""),
            product(QStringLiteral("100% 纯牛奶"), "CNN", "50%off", "x_y", "1\\2"),
            product(QStringLiteral("MiXeD CaSe Cola"), "mxcc", "AbC123", "", QVariant()),
            product(QStringLiteral("Ärger äpfel"), "AEP", "", "", "", QStringLiteral("Ärger")),
        };
        for (const QVariantMap& r : rows) {
            QVERIFY(add("shangpin", r, "spid") > 0);
            QVERIFY(add("shangpin", r, "spid", 2) > 0);  // another account's twins are never found
        }
        const QStringList names{QStringLiteral("可口可乐公司"), QStringLiteral("O'Brien \"百事\" 50%"),
                                QStringLiteral("ABC_贸易\\行"), QStringLiteral("mixed COLA co")};
        for (const QString& n : names) {
            const QVariantMap p{{"danwei", n}, {"lei", QStringLiteral("往来单位")}, {"pinyin", "KKKL"},
                                {"lianxiren", n}, {"dizhi", n}};
            QVERIFY(add("danwei", p, "dwid") > 0);
            QVERIFY(add("danwei", p, "dwid", 2) > 0);
        }
    }
    void cleanupTestCase() { db.tearDown(); }

    void productPickerFindsThePlainMatch_data() { typedTexts(); }
    void productPickerFindsThePlainMatch()
    {
        QFETCH(QString, typed);
        QFETCH(int, atLeast);
        const picker::KindDef& k = *picker::kind(QStringLiteral("选择商品"));
        picker::Options o;
        o.search = typed;
        // The text handed over by the caller, and each "contains" criterion.
        const PagedQuery first = picker::firstList(k, o);
        const QStringList expected = keys(picker::firstList(withoutIndex(k), o));
        QVERIFY(expected.size() >= atLeast);
        QCOMPARE(keys(first), expected);
        QCOMPARE(first.where.contains("MATCH"), narrowed(typed));
        for (const picker::Search& s : k.searches) {
            if (s.equals)
                continue;
            bool known = false;
            const QStringList plain = keys(picker::search(withoutIndex(k), o, s.caption, typed, {}, &known));
            QVERIFY2(keys(picker::search(k, o, s.caption, typed, {}, &known)) == plain, qPrintable(s.caption));
        }
        // A warehouse's stock instead of the overall one reads the same products.
        o.ckid = "3";
        QCOMPARE(keys(picker::firstList(k, o)), expected);
    }

    void partnerPickerFindsThePlainMatch_data() { typedTexts(); }
    void partnerPickerFindsThePlainMatch()
    {
        QFETCH(QString, typed);
        const picker::KindDef& k = *picker::kind(QStringLiteral("选择单位"));
        for (const picker::Search& s : k.searches) {
            if (s.equals)
                continue;
            bool known = false;
            const PagedQuery q = picker::search(k, {}, s.caption, typed, {}, &known);
            QVERIFY2(keys(q) == keys(picker::search(withoutIndex(k), {}, s.caption, typed, {}, &known)),
                     qPrintable(s.caption));
            QCOMPARE(q.where.contains("MATCH"), narrowed(typed));
        }
    }

    void productListFindsThePlainMatch_data() { typedTexts(); }
    void productListFindsThePlainMatch()
    {
        QFETCH(QString, typed);
        QFETCH(int, atLeast);
        const ListSpec spec = productlist::spec(100);
        QString sql;
        const QStringList found = pagerKeys(spec.query, spec.searchFields, typed, &sql);
        const QStringList expected = plainKeys(spec.query, spec.searchFields, typed, db.engine());
        QVERIFY(expected.size() >= atLeast);
        QCOMPARE(found, expected);
        QCOMPARE(sql.contains("MATCH"), narrowed(typed.trimmed()));
    }

    // Rows added, renamed, changed elsewhere and deleted, seen by the next search.
    void changesAreFoundAtOnce()
    {
        const picker::KindDef& k = *picker::kind(QStringLiteral("选择商品"));
        const ListSpec spec = productlist::spec(100);
        auto found = [&](const QString& typed) {
            picker::Options o;
            o.search = typed;
            const QStringList viaPicker = keys(picker::firstList(k, o));
            const QStringList viaList = pagerKeys(spec.query, spec.searchFields, typed);
            if (viaPicker != viaList)
                qWarning() << typed << viaPicker << viaList;
            return viaPicker == viaList ? viaPicker : QStringList{"picker and list differ"};
        };
        const qint64 id = add("shangpin", product(QStringLiteral("新品XyzW"), "XP", "NEW-1", "", ""), "spid");
        QVERIFY(id > 0);
        const QStringList it{QString::number(id)};
        QCOMPARE(found("xyzw"), it);
        QCOMPARE(found("NEW-1"), it);

        CAdoConn conn;
        conn.setUserId("1");
        QVERIFY(conn.ExecuteSQL(Sql("UPDATE dian.shangpin SET spming=:n WHERE spid=:id AND userid=:userid")
                                    .bind("n", QStringLiteral("改名QqQ"))
                                    .bind("id", id)));
        QCOMPARE(found("xyzw"), QStringList());
        QCOMPARE(found("qqq"), it);
        QCOMPARE(found("NEW-1"), it);
        // A price change leaves the searched texts, and the index, alone.
        QVERIFY(conn.ExecuteSQL(Sql("UPDATE dian.shangpin SET linshou=3.5 WHERE spid=:id AND userid=:userid").bind("id", id)));
        QCOMPARE(found("qqq"), it);
        QVERIFY(conn.ExecuteSQL(Sql("DELETE FROM dian.shangpin WHERE spid=:id AND userid=:userid").bind("id", id)));
        QCOMPARE(found("qqq"), QStringList());
        QCOMPARE(found("NEW-1"), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestContainsSearch)
#include "tst_containssearch.moc"

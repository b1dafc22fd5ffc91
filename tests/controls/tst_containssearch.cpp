// "Contains" searches of the product and partner pickers and of the product
// list on both engines: whatever index answers them (the pieces of one or two
// characters, the trigrams of longer texts, the piece counts of three or four
// characters), they give exactly the rows, and the count, of the plain LIKE
// match, and rows added, renamed or deleted are found or not found at once.
#include "app/MirlApp.h"
#include "controls/ListPager.h"
#include "controls/picker/PickerKinds.h"
#include "data/AdoConn.h"
#include "data/TextSearch.h"
#include "masterdata/PartnerList.h"
#include "masterdata/ProductList.h"
#include "support/Rows.h"
#include "support/RecordingConn.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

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

// The keys of the list's rows for the search, as the list shows them, with
// its count first ("count 3") and, in *count, the statement that counted.
QStringList pagerKeys(PagedQuery q, const QStringList& fields, const QString& typed, QString* count = nullptr)
{
    RecordingConn conn;
    conn.setUserId("1");
    ListPager p(conn);
    p.setQuery(q);
    p.setPageSize(100000);
    p.setSearch(fields, typed);
    if (!p.refresh())
        qWarning() << p.lastError();
    if (count)
        *count = conn.texts.filter(QStringLiteral("record_count")).value(0);
    const int key = p.columnIndex(q.key.section('.', 1));
    QStringList out{QStringLiteral("count %1").arg(p.rowCount())};
    for (const auto& row : p.rows())
        out << row.value(key).toString();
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
    const QStringList rows = keys(q);
    return QStringList{QStringLiteral("count %1").arg(rows.size())} + rows;
}

// Which index answers a search on this engine: the pieces for one piece of
// one or two characters, SQLite's trigram table for a piece of three or more
// (PostgreSQL takes its trigram index for the ILIKE itself).
QString indexFor(const QString& typed, Engine engine)
{
    const QStringList ps = textsearch::pieces(typed);
    if (ps.size() == 1 && ps.first().toUcs4().size() <= 2)
        return QStringLiteral("_zi ");
    for (const QString& piece : ps)
        if (piece.toUcs4().size() >= 3 && engine == Engine::SQLite)
            return QStringLiteral("_fts ");
    return {};
}

// The list's count of one piece of three or four characters reads the piece
// counts on both engines.
bool countedFor(const QString& typed)
{
    const QStringList ps = textsearch::pieces(typed);
    return ps.size() == 1 && ps.first().toUcs4().size() >= 3 && ps.first().toUcs4().size() <= 4;
}

QString indexOf(const PagedQuery& q)
{
    for (const char* i : {"_zi ", "_fts "})
        if (q.search.keysFrom.contains(QLatin1String(i)))
            return QLatin1String(i);
    return {};
}
}

class TestContainsSearch : public QObject {
    Q_OBJECT
    TestDb db;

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
        // Long codes: the trigrams see their end, the whole code is tested.
        QTest::newRow("whole barcode") << QStringLiteral("6901234567890") << 1;
        QTest::newRow("end of a barcode that another row ends with") << QStringLiteral("234567890") << 1;
        QTest::newRow("code, other case") << QStringLiteral("ABC-12345678X") << 1;
        QTest::newRow("code nothing holds") << QStringLiteral("9994567890") << 0;
        // One or two characters: the piece index, exactly as LIKE.
        QTest::newRow("one Chinese character, several rows") << QStringLiteral("乐") << 2;
        QTest::newRow("one letter, any case") << QStringLiteral("l") << 3;
        QTest::newRow("two letters, any case") << QStringLiteral("ML") << 1;
        QTest::newRow("two digits") << QStringLiteral("50") << 2;
        QTest::newRow("blanks around two characters") << QStringLiteral("  可乐 ") << 2;
        QTest::newRow("underscore alone") << QStringLiteral("_") << 2;
        QTest::newRow("backslash alone") << QStringLiteral("\\") << 2;
        QTest::newRow("single quote alone") << QStringLiteral("'") << 1;
        QTest::newRow("double quote alone") << QStringLiteral("\"") << 1;
        QTest::newRow("blank inside a short text") << QStringLiteral("% 纯") << 1;
        QTest::newRow("non-ASCII letter, other case") << QStringLiteral("ä") << 1;
        QTest::newRow("non-ASCII letter, same case") << QStringLiteral("Ä") << 1;
        QTest::newRow("two characters nothing holds") << QStringLiteral("zq") << 0;
        QTest::newRow("across a blank of the text") << QStringLiteral("a ") << 1;
        // Three or four characters: the list counts them from the piece counts.
        QTest::newRow("frequent three characters, twice in a row") << QStringLiteral("家庭装") << 3;
        QTest::newRow("frequent four characters") << QStringLiteral("经典原味") << 2;
        QTest::newRow("four letters, other case") << QStringLiteral("jtzk") << 2;
        QTest::newRow("three characters, digit and letters") << QStringLiteral("0ML") << 1;
        QTest::newRow("three characters, last of a text") << QStringLiteral("装可乐") << 1;
        QTest::newRow("four characters nothing holds") << QStringLiteral("装经典原") << 0;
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
            // Long codes, and a row that holds only the end of one.
            product(QStringLiteral("条码商品"), "TMSP", "6901234567890", "abc-12345678x", ""),
            product(QStringLiteral("尾号4567890"), "WH", "", "", ""),
            // A frequent text, in two columns of one row.
            product(QStringLiteral("家庭装可乐"), "JTZKL", "", "", QStringLiteral("家庭装")),
            product(QStringLiteral("经典原味家庭装"), "JDYWJTZ", "", "", ""),
            product(QStringLiteral("经典原味 家庭装"), "JDYW JTZK", "", "", QStringLiteral("经典原味")),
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
        QCOMPARE(indexOf(first), typed.trimmed().isEmpty() ? QString() : indexFor(typed, db.engine()));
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
            // The name's columns have both indexes; the others the trigrams only.
            const bool named = s.caption == QStringLiteral("单位名称") || s.caption == QStringLiteral("联系人");
            const QString index = indexFor(typed, db.engine());
            QCOMPARE(indexOf(q), typed.trimmed().isEmpty() || (index == "_zi " && !named) ? QString() : index);
        }
    }

    void productListFindsThePlainMatch_data() { typedTexts(); }
    void productListFindsThePlainMatch()
    {
        QFETCH(QString, typed);
        QFETCH(int, atLeast);
        const ListSpec spec = productlist::spec(100);
        QString count;
        const QStringList found = pagerKeys(spec.query, spec.searchFields, typed, &count);
        const QStringList expected = plainKeys(spec.query, spec.searchFields, typed, db.engine());
        QVERIFY(expected.size() > atLeast);
        QCOMPARE(found, expected);
        // The count of one or two characters reads the pieces alone, of three
        // or four their count.
        if (indexFor(typed, db.engine()) == "_zi ")
            QVERIFY2(count.contains("FROM dian.shangpin_zi ") && !count.contains("dian.shangpin a"), qPrintable(count));
        if (countedFor(typed))
            QVERIFY2(count.contains("FROM dian.shangpin_zishu ") && !count.contains("dian.shangpin a"), qPrintable(count));
    }

    // A list of other rows that searches the products joined to them counts
    // its own rows, not the matching products: neither the piece counts nor
    // SQLite's trigram table (which could answer, this table holding one
    // account's rows only) stand for its count.
    void joinedSearchCountsTheListsOwnRows_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("four digits: the piece counts, the trigrams") << QStringLiteral("6901");
        QTest::newRow("five digits: the trigrams") << QStringLiteral("69012");
    }
    void joinedSearchCountsTheListsOwnRows()
    {
        QFETCH(QString, typed);
        CAdoConn conn;
        conn.setUserId("1");
        const auto spid = [&](const char* bianma) {
            return conn.Scalar(Sql("SELECT spid FROM dian.shangpin WHERE userid=:userid AND bianma=:b").bind("b", bianma))
                .toLongLong();
        };
        // Two products hold the text; the opening stock lists one of them in
        // three warehouses, and another product.
        const qint64 held = spid("6901234567890"), notHeld = spid("690456");
        QVERIFY(held > 0 && notHeld > 0);
        QVERIFY(conn.ExecuteSQL(Sql("DELETE FROM dian.qcckkucun WHERE userid=:userid")));
        const QList<QPair<qint64, int>> stock{{held, 1}, {held, 2}, {held, 3}, {notHeld, 1}};
        for (const auto& [product, warehouse] : stock)
            QVERIFY(add("qcckkucun", {{"spid", product}, {"ckid", warehouse}, {"kucun", 1}, {"jia", 0}, {"zonge", 0}},
                        "qcckid") > 0);
        PagedQuery q;
        q.columns = "a.qcckid, b.spming";
        q.from = "dian.qcckkucun a LEFT JOIN dian.shangpin b ON b.userid=a.userid AND b.spid=a.spid";
        q.countFrom = "dian.qcckkucun a";
        q.outerAliases = {"b"};
        q.where = "a.userid=:userid";
        q.orderBy = q.key = "a.qcckid";
        const QStringList fields{"b.spming", "b.pinyin", "b.bianma", "b.huohao", "b.guige"};
        const QStringList found = pagerKeys(q, fields, typed);
        QCOMPARE(found.value(0), QStringLiteral("count 3"));
        QCOMPARE(found, plainKeys(q, fields, typed, db.engine()));
    }

    // Rows added, renamed, changed elsewhere and deleted, seen by the next
    // search of every length, in the picker and in the list alike, and always
    // exactly the plain match.
    void changesAreFoundAtOnce()
    {
        const picker::KindDef& k = *picker::kind(QStringLiteral("选择商品"));
        const ListSpec spec = productlist::spec(100);
        auto found = [&](const QString& typed) {
            picker::Options o;
            o.search = typed;
            const QStringList viaPicker = keys(picker::firstList(k, o));
            const QStringList plainPicker = keys(picker::firstList(withoutIndex(k), o));
            const QStringList viaList = pagerKeys(spec.query, spec.searchFields, typed);
            const QStringList plainList = plainKeys(spec.query, spec.searchFields, typed, db.engine());
            if (viaPicker != plainPicker || viaList != plainList)
                qWarning() << typed << viaPicker << plainPicker << viaList << plainList;
            QStringList mine;  // the rows added here among them, in the picker's order
            for (const QString& key : viaPicker)
                if (m_added.contains(key))
                    mine << key;
            return viaPicker == plainPicker && viaList == plainList ? mine : QStringList{"differs from the plain match"};
        };
        const qint64 id = add("shangpin", product(QStringLiteral("新品XyzW"), "XP", "NEW-1", "", ""), "spid");
        QVERIFY(id > 0);
        m_added << QString::number(id);
        const QStringList it{QString::number(id)};
        for (const char* typed : {"xyzw", "NEW-1", "新品", "新", "yz", "W", "xp", "品xY", "ew-"})
            QVERIFY2(found(QString::fromUtf8(typed)) == it, typed);

        CAdoConn conn;
        conn.setUserId("1");
        QVERIFY(conn.ExecuteSQL(Sql("UPDATE dian.shangpin SET spming=:n, pinyin='GMQ' WHERE spid=:id AND userid=:userid")
                                    .bind("n", QStringLiteral("改名QqQ"))
                                    .bind("id", id)));
        for (const char* typed : {"xyzw", "新品", "新", "yz", "xp", "品xY"})
            QVERIFY2(found(QString::fromUtf8(typed)).isEmpty(), typed);
        for (const char* typed : {"qqq", "改名", "名", "Qq", "gm", "NEW-1", "-1", "名qqq", "gmq"})
            QVERIFY2(found(QString::fromUtf8(typed)) == it, typed);
        // A price change leaves the searched texts, and the indexes, alone.
        QVERIFY(conn.ExecuteSQL(Sql("UPDATE dian.shangpin SET linshou=3.5 WHERE spid=:id AND userid=:userid").bind("id", id)));
        for (const char* typed : {"qqq", "改名", "q"})
            QVERIFY2(found(QString::fromUtf8(typed)) == it, typed);
        // A second product with the same pieces, then the first one gone.
        const qint64 twin = add("shangpin", product(QStringLiteral("改名二"), "GME", "", "", ""), "spid");
        QVERIFY(twin > 0);
        m_added << QString::number(twin);
        QCOMPARE(found(QStringLiteral("改名")), (QStringList{QString::number(twin), QString::number(id)}));  // newest first
        QVERIFY(conn.ExecuteSQL(Sql("DELETE FROM dian.shangpin WHERE spid=:id AND userid=:userid").bind("id", id)));
        for (const char* typed : {"qqq", "NEW-1", "-1", "Qq"})
            QVERIFY2(found(QString::fromUtf8(typed)).isEmpty(), typed);
        QCOMPARE(found(QStringLiteral("改名")), QStringList{QString::number(twin)});
        QCOMPARE(found(QStringLiteral("名")), QStringList{QString::number(twin)});
        QVERIFY(conn.ExecuteSQL(Sql("DELETE FROM dian.shangpin WHERE spid=:id AND userid=:userid").bind("id", twin)));
        QCOMPARE(found(QStringLiteral("改名")), QStringList());
        QCOMPARE(found(QStringLiteral("改名二")), QStringList());

        // Several rows in one statement (an import), then their deletion in one.
        auto frequent = [&] {
            for (const char* typed : {"家庭装", "经典原味", "jtzk", "复制件", "复制件z"})
                if (found(QString::fromUtf8(typed)) == QStringList{"differs from the plain match"})
                    return false;
            return true;
        };
        QVERIFY(conn.ExecuteSQL(Sql("INSERT INTO dian.shangpin (userid, spming, pinyin, bianma, huohao, guige, chandi, leiid, "
                                    "fguige, danwei) SELECT userid, spming, pinyin, :copy, huohao, guige, chandi, leiid, fguige, "
                                    "danwei FROM dian.shangpin WHERE userid=:userid AND spming LIKE :frequent")
                                    .bind("copy", QStringLiteral("复制件Z"))
                                    .bind("frequent", QStringLiteral("%家庭装%"))));
        QVERIFY(frequent());
        QVERIFY(conn.ExecuteSQL(Sql("DELETE FROM dian.shangpin WHERE userid=:userid AND bianma=:copy")
                                    .bind("copy", QStringLiteral("复制件Z"))));
        QVERIFY(frequent());
    }

    // The partners' names the same way: the picker's name search and the
    // partner list's search box.
    void partnerChangesAreFoundAtOnce()
    {
        const picker::KindDef& k = *picker::kind(QStringLiteral("选择单位"));
        const ListSpec spec = partnerlist::spec(QStringLiteral("单位信息"), 100);
        auto found = [&](const QString& typed) {
            bool known = false;
            const QStringList viaPicker = keys(picker::search(k, {}, QStringLiteral("单位名称"), typed, {}, &known));
            const QStringList plain = keys(picker::search(withoutIndex(k), {}, QStringLiteral("单位名称"), typed, {}, &known));
            const QStringList viaList = pagerKeys(spec.query, spec.searchFields, typed);
            const QStringList plainList = plainKeys(spec.query, spec.searchFields, typed, db.engine());
            return viaPicker == plain && viaList == plainList ? viaPicker : QStringList{"differs from the plain match"};
        };
        const QVariantMap p{{"danwei", QStringLiteral("新伙伴商行")}, {"lei", QStringLiteral("往来单位")},
                            {"pinyin", "XHBSH"}, {"lianxiren", QStringLiteral("王五")}};
        const qint64 id = add("danwei", p, "dwid");
        QVERIFY(id > 0);
        const QStringList it{QString::number(id)};
        for (const char* typed : {"伙伴", "伙", "xh", "H", "新伙伴商行", "伙伴商", "XHBS"})
            QVERIFY2(found(QString::fromUtf8(typed)) == it, typed);
        CAdoConn conn;
        conn.setUserId("1");
        QVERIFY(conn.ExecuteSQL(Sql("UPDATE dian.danwei SET danwei=:n, pinyin='LMT' WHERE dwid=:id AND userid=:userid")
                                    .bind("n", QStringLiteral("老门头"))
                                    .bind("id", id)));
        // A balance changed by a posting leaves the names alone.
        QVERIFY(conn.ExecuteSQL(Sql("UPDATE dian.danwei SET yfu=yfu+5 WHERE dwid=:id AND userid=:userid").bind("id", id)));
        for (const char* typed : {"伙伴", "伙", "xh", "伙伴商"})
            QVERIFY2(found(QString::fromUtf8(typed)).isEmpty(), typed);
        for (const char* typed : {"门头", "老", "lm", "T", "老门头", "lmt"})
            QVERIFY2(found(QString::fromUtf8(typed)) == it, typed);
        QVERIFY(conn.ExecuteSQL(Sql("DELETE FROM dian.danwei WHERE dwid=:id AND userid=:userid").bind("id", id)));
        for (const char* typed : {"门头", "老", "lm", "老门头"})
            QVERIFY2(found(QString::fromUtf8(typed)).isEmpty(), typed);
    }

    // The list counts one piece of three or four characters from the piece
    // counts on both engines. With the table to one account, it counts a
    // longer piece without case (Chinese, digits) from SQLite's trigram table
    // alone; with a second account's rows, or with letters in the piece, from
    // the rows. Last: it leaves account 2 without products.
    void countsTheTrigramsWhenTheAccountIsAlone_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("trigramCount");  // on SQLite: one piece of five or more, without case
        QTest::newRow("five digits") << QStringLiteral("69012") << true;
        QTest::newRow("Chinese and digits") << QStringLiteral("尾号45678") << true;
        QTest::newRow("percent sign in a piece") << QStringLiteral("100%") << false;  // four characters: counted
        QTest::newRow("letters") << QStringLiteral("mixed") << false;
        QTest::newRow("two pieces") << QStringLiteral("可乐 500") << false;
        QTest::newRow("nothing") << QStringLiteral("茶叶蛋糕卷") << true;
    }
    void countsTheTrigramsWhenTheAccountIsAlone()
    {
        QFETCH(QString, typed);
        QFETCH(bool, trigramCount);
        const ListSpec spec = productlist::spec(100);
        for (const bool alone : {false, true}) {
            if (alone) {
                CAdoConn other;
                other.setUserId("2");
                QVERIFY(other.ExecuteSQL(Sql("DELETE FROM dian.shangpin WHERE userid=:userid")));
            }
            QString count;
            QCOMPARE(pagerKeys(spec.query, spec.searchFields, typed, &count),
                     plainKeys(spec.query, spec.searchFields, typed, db.engine()));
            QCOMPARE(count.contains("CASE WHEN EXISTS"), trigramCount && !db.isPostgres());
            QCOMPARE(count.contains("_zishu "), countedFor(typed));
        }
    }

private:
    QStringList m_added;
};

MIRL_TEST_GUILESS_MAIN(TestContainsSearch)
#include "tst_containssearch.moc"

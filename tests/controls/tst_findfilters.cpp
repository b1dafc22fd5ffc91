// The find dialog's criteria, kind by kind: the filter each one produces and
// the rows that filter selects on both engines, with values full of quotes,
// % and _ that must match literally.
#include "app/MirlApp.h"
#include "controls/find/FindKinds.h"
#include "data/AdoConn.h"
#include "data/Database.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QSqlQuery>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using namespace find;

namespace {
// Every logical field the find kinds name, as columns of one fixture table.
const QStringList kTextFields{"spming", "pinyin", "bianma", "huohao", "guige", "chandi", "fguige", "quan",
                              "danwei", "lei", "dizhi", "tel", "lianxiren", "kaihu", "shuihao", "ming",
                              "bianhao", "zhiwu", "mendian", "cangku", "fangshi", "wancheng", "jingshou",
                              "ludan", "shenhe", "hylei", "dianhua", "zheng", "zuofei"};
// insertRow sets these to 0 unless told otherwise, so a "less than" criterion compares 0 with 0
// and skips every row that was not given a balance on purpose.
const QStringList kNumberFields{"yshou", "yshoud", "yfu", "yfud", "hong"};
const QString kNasty = QStringLiteral("N'%_\\-");   // matches only itself
// Taken as a pattern, the nasty text matches this one either way: with a plain backslash, % covers
// "ab" and _ covers "c"; with backslash as escape character, % covers "abc" and _ covers the
// backslash. An unescaped value therefore shows up as an extra row.
const QString kDecoy = QStringLiteral("N'abc\\-");  // what the nasty text matches when % and _ are wildcards

// What a criterion is expected to do: "~a|b" contains in a or b, "=a" equals,
// "<a,b" a less than b, "=a:v" a equals the constant v.
struct Expect {
    QString kind, criterion, spec;
};

// Written out by hand instead of being derived from kinds(), so that a wrong field or operator
// there is noticed. The criterion test runs through every entry, and everyCriterionIsExpected
// checks the opposite direction; a new criterion needs an entry here.
QList<Expect> expectations()
{
    QList<Expect> e;
    auto add = [&](const QString& kind, const QList<QPair<QString, QString>>& rows) {
        for (const auto& r : rows)
            e << Expect{kind, r.first, r.second};
    };
    // Shared by six kinds. Origin is a "contains" search in this list, whereas the product list
    // below compares it for equality.
    const QList<QPair<QString, QString>> stock{{"按照商品名称查找", "~spming|pinyin"}, {"按照商品编码查找", "~bianma"},
                                               {"按照规格查找", "~guige"},            {"按照货号查找", "~huohao"},
                                               {"按照产地查找", "~chandi"}};
    add("商品查询", {{"按照商品名称查找", "~spming|pinyin"}, {"按照商品编码查找", "~bianma"}, {"按照货号查找", "~huohao"},
                     {"按照规格查找", "~guige"}, {"按照商品产地查找", "=chandi"}});
    // Both partner kinds must be able to build both balance filters, although the dialog offers
    // each of them only its own.
    for (const char* k : {"单位查询", "客户查询"})
        add(k, {{"按照名称查找", "~danwei|pinyin"}, {"按照地址查找", "~dizhi"}, {"按照电话查找", "~tel"},
                {"按照联系人查找", "~lianxiren"}, {"按照开户行查找", "~kaihu"}, {"按照税号查找", "~shuihao"},
                {"显示应收款未完全到账", "<yshoud,yshou"}, {"显示应付款未完全到账", "<yfud,yfu"}});
    add("员工查询", {{"按照姓名查找", "~ming|pinyin"}, {"按照编号查找", "~bianhao"}, {"按照职务查找", "~zhiwu"},
                     {"按照电话查找", "~tel"}, {"按照地址查找", "~dizhi"}, {"按照所属门店查找", "=mendian"}});
    for (const char* k : {"库存状况查询", "库存分类状况查询", "库存分类汇总查询", "期初库存状况查询", "销售状况查询",
                          "库存盘点明细查询"})
        add(k, stock);
    add("期末库存状况查询", {{"按照商品名称查找", "~spming|pinyin"}, {"按照商品编码查找", "~bianma"},
                             {"按照商品类别查找", "~quan"}, {"按照规格查找", "~guige"}, {"按照产地查找", "~chandi"}});
    add("期初应收应付查询", {{"按照单位名称查找", "~danwei"}, {"按照单位类别查找", "=lei"},
                             {"显示应收款未完全到账", "<yshoud,yshou"}, {"显示应付款未完全到账", "<yfud,yfu"}});
    add("期末应收应付查询", {{"按照单位名称查找", "~danwei"}, {"按照单位类别查找", "=lei"},
                             {"按照联系地址查找", "~dizhi"}, {"按照联系电话查找", "~tel"}, {"按照联系人查找", "~lianxiren"},
                             {"显示应收款未完全到账", "<yshoud,yshou"}, {"显示应付款未完全到账", "<yfud,yfu"}});
    // The contact person is compared for equality here, while the other partner lists search for a
    // part of the name.
    add("单位往来账目查询", {{"按照单位名称查找", "~danwei|pinyin"}, {"按照单位类别查找", "=lei"},
                             {"按照地址查找", "~dizhi"}, {"按照电话查找", "~tel"}, {"按照联系人查找", "=lianxiren"},
                             {"显示应收欠款", "<yshoud,yshou"}, {"显示应付欠款", "<yfud,yfu"}});
    add("单据流水查询", {{"按照单据编号查找", "~bianhao"}, {"按照往来单位查找", "~danwei"}, {"按照单据类别查找", "=lei"},
                         {"按照经手人查找", "=jingshou"}, {"按照录单人查找", "=ludan"}, {"按照审核人查找", "=shenhe"},
                         {"查询红字单据", "=hong:1"}});
    // The part that drafts and templates have in common; only the first criterion differs,
    // document number against template name.
    const QList<QPair<QString, QString>> draft{{"按照单据类别查找", "=lei"}, {"按照往来单位查找", "~danwei"},
                                               {"按照仓库查找", "=cangku"}, {"按照录单人查找", "=ludan"}};
    // The type is spelled out because a braced list cannot stand as an operand of +.
    add("草稿单据查询", QList<QPair<QString, QString>>{{"按照单据编号查找", "~bianhao"}} + draft);
    add("模板单据查询", QList<QPair<QString, QString>>{{"按照模板名称查找", "~ming"}} + draft);
    for (const char* k : {"进货订单查询", "销售订单查询"})
        add(k, {{"按照订单编号查找", "~bianhao"}, {"按照单位查找", "~danwei"}, {"按照经手人查找", "=jingshou"},
                {"按照完成状况查找", "=wancheng"}});
    add("未结存单据查询", {{"按照单据编号查找", "~bianhao"}, {"按照销售门店查找", "=mendian"},
                           {"按照交易方式查找", "=fangshi"}, {"按照经手人查找", "=jingshou"}, {"按照录单人查找", "=ludan"}});
    // The name is searched without the initials here and in the returns list, and the auxiliary
    // category must be equal; the store sales list further down uses "contains" for that same
    // field.
    add("进货状况查询", {{"按照商品名称查找", "~spming"}, {"按照商品编码查找", "~bianma"}, {"按照产地查找", "~chandi"},
                         {"按照商品类别查找", "~quan"}, {"按照辅助类别查找", "=fguige"}});
    add("退货状况查询", {{"按照商品名称查找", "~spming"}, {"按照商品编码查找", "~bianma"}, {"按照商品类别查找", "~quan"},
                         {"按照产地查找", "~chandi"}, {"按照辅助类别查找", "=fguige"}});
    add("销售利润查询", {{"按照单据类别查找", "=lei"}, {"按照经手人查找", "=jingshou"},
                         {"按照商品名称查找", "~spming|pinyin"}, {"按照商品编码查找", "~bianma"}, {"按照货号查找", "~huohao"},
                         {"按照规格查找", "~guige"}, {"按照产地查找", "~chandi"}});
    add("月销售分析查询", {{"按照商品名称查找", "~spming|pinyin"}, {"按照商品编码查找", "~bianma"},
                           {"按照商品类别查找", "~quan"}, {"按照规格查找", "~guige"}, {"按照货号查找", "~huohao"},
                           {"按照产地查找", "~chandi"}});
    add("单位销售状况查询", {{"按照名称查找", "~danwei|pinyin"}, {"按照地址查找", "~dizhi"}, {"按照电话查找", "~tel"},
                             {"按照联系人查找", "~lianxiren"}});
    add("门店销售状况查询", {{"按照商品名称查找", "~spming|pinyin"}, {"按照商品编码查找", "~bianma"},
                             {"按照商品类别查找", "~quan"}, {"按照辅助类别查找", "~fguige"}});
    add("销售业绩查询", {{"按照员工姓名查找", "~ming"}, {"按照员工编号查找", "~bianhao"}, {"按照所属门店查找", "=mendian"}});
    // The voided card criterion takes no input: it compares with a fixed text, so whatever the
    // dialog holds as value must be ignored.
    add("会员信息查询", {{"按照卡号(编号)查找", "~bianhao"}, {"按照会员卡类别查找", "=hylei"},
                         {"按照持卡人查找", "~ming|pinyin"}, {"按照联系电话查找", "~dianhua"}, {"按照地址查找", "~dizhi"},
                         {"按照证件号查找", "~zheng"}, {"显示作废会员卡", "=zuofei:是"}});
    add("会员充值状况查询", {{"按照会员卡编号查找", "~bianhao"}, {"按照会员卡类别查找", "=hylei"}, {"按照持卡人查找", "~ming"}});
    add("库存盘点查询", {{"按照单据编号查找", "~bianhao"}, {"按照盘点仓库查找", "=cangku"}, {"按照经手人查找", "=jingshou"}});
    return e;
}

// The filter a spec stands for, with `value` where the criterion takes one.
Filter expectedFilter(const QString& spec, const QString& value)
{
    // The expected filter is assembled from the spec alone and never calls buildFilter, which
    // keeps the comparison in the criterion test meaningful.
    Filter f;
    QList<Condition> any;
    const QString body = spec.mid(1);
    if (spec.startsWith('<')) {
        // "<yshoud,yshou" becomes a condition on yshoud whose last member names yshou as the field
        // to compare with; the value stays empty.
        any << Condition{body.section(',', 0, 0), Op::LessThanField, {}, body.section(',', 1, 1)};
    } else if (spec.startsWith('=') && body.contains(':')) {
        const QString v = body.section(':', 1);
        // The constant 1 is turned into a number because it is meant for a numeric column; any
        // other constant stays text.
        any << Condition{body.section(':', 0, 0), Op::Equals, v == "1" ? QVariant(1) : QVariant(v), {}};
    } else {
        // "~spming|pinyin" yields two conditions with the same value, one for each field; a spec
        // without a bar yields one.
        for (const QString& field : body.split('|'))
            any << Condition{field, spec.startsWith('~') ? Op::Contains : Op::Equals, value, {}};
    }
    // All conditions go into a single group, so a row needs to meet only one of them.
    f.addAny(any);
    return f;
}
}

// Each filter is checked against one fixture table, dian.t_find, which initTestCase fills and the
// tests only read. The expected tags depend on the exact values of its rows, so a changed row
// touches many tests at once.
class TestFindFilters : public QObject {
    Q_OBJECT
    TestDb db;

    void exec(const QString& sql)
    {
        QSqlQuery q(Database::connection(Database::centralName()));
        QVERIFY2(q.exec(sql), qPrintable(q.lastError().text() + " in " + sql));
    }

    // Fills every text field that the caller left out with the tag followed by the field name, so
    // row "A-" has "A-spming" in spming and "A-tel" in tel. A filter on the wrong column then
    // finds nothing. Values given by the caller win; the time is not filled in and has to be
    // passed.
    void insertRow(const QString& tag, QVariantMap values)
    {
        for (const QString& f : kTextFields)
            if (!values.contains(f))
                values.insert(f, tag + f);
        for (const QString& f : kNumberFields)
            if (!values.contains(f))
                values.insert(f, 0);
        values.insert("userid", 1);
        values.insert("tag", tag);
        CAdoConn conn;
        QVERIFY2(conn.Insert("dian.t_find", values, "id") > 0, qPrintable(conn.lastError()));
    }

    // Tags of the rows a filter selects, sorted.
    QStringList select(const Filter& f)
    {
        // Fields map to columns of the same name. shijian is added by hand because it is in
        // neither field list, yet the period needs it.
        const FilterSql w = toSql(f, ColumnMap::same(kTextFields + kNumberFields + QStringList{"shijian"}));
        // The error is returned as if it were a tag, so the failing comparison shows the reason in
        // its output.
        if (!w.ok)
            return {w.error};
        Sql sql("SELECT tag FROM dian.t_find WHERE userid=:userid");
        // Has to come before ORDER BY, since the filter's text begins with AND and continues the
        // WHERE clause.
        w.applyTo(sql);
        sql += " ORDER BY tag";
        QStringList tags;
        CAdoConn conn;
        conn.ForEach(sql, [&](const QSqlRecord& r) {
            tags << r.value(0).toString();
            return true;
        });
        // Sorted again in Qt's order, because the database may collate the tags differently from
        // the sort() applied to the expected lists.
        tags.sort();
        // Added after sorting; one extra entry is enough to make the comparison fail and print the
        // message.
        if (!conn.lastError().isEmpty())
            tags << conn.lastError();
        return tags;
    }

    // The value goes into both text and value, so a test need not know which of the two a
    // criterion reads. The spec is not used, and callers outside the table leave it empty.
    FindInput input(const Expect& e, const QString& v)
    {
        FindInput in;
        in.kind = e.kind;
        in.criterion = e.criterion;
        in.text = in.value = v;
        return in;
    }

private Q_SLOTS:
    void initTestCase()
    {
        MIRL_TEST_DB_SETUP(db);
        CAdoConn conn;
        // The connection must be up before exec() sends the statements that create the table.
        conn.Connect();
        QVERIFY2(conn.isConnected(), qPrintable(conn.lastError()));
        if (db.isPostgres())
            exec("CREATE SCHEMA IF NOT EXISTS dian");
        // The columns come from the same two lists that insertRow and select use, so a field added
        // to a list reaches the table, the rows and the mapping together.
        QString cols;
        for (const QString& f : kTextFields)
            cols += ", " + f + " VARCHAR(100)";
        for (const QString& f : kNumberFields)
            cols += ", " + f + " NUMERIC(18,2)";
        // On SQLite the time is plain text. Comparing it with the period's bounds still works
        // because "yyyy-MM-dd hh:mm:ss" sorts in time order.
        exec(QString("CREATE TABLE dian.t_find (id %1, userid BIGINT NOT NULL, tag VARCHAR(20), shijian %2%3)")
                 .arg(db.isPostgres() ? "BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"
                                      : "INTEGER PRIMARY KEY AUTOINCREMENT",
                      db.isPostgres() ? "TIMESTAMP(0)" : "TEXT", cols));
        // A and B are plain rows; N holds quotes, % and _; D is what N's text
        // would match if they were wildcards; E is a category beside A's.
        insertRow("A-", {{"yshou", 10}, {"yshoud", 5}, {"hong", 1}, {"shijian", "2024-03-01 00:00:00"}});
        // Owes 8 with 2 paid, so it alone meets yfud < yfu. Its category lies below A's, and its
        // time is the last second of 5 March, the last one a range ending that day may include.
        insertRow("B-", {{"yfu", 8}, {"yfud", 2}, {"hong", 1}, {"quan", "A-quan/B-quan"},
                         {"shijian", "2024-03-05 23:59:59"}});
        // Midnight of 6 March is the first moment outside a range that ends on 5 March.
        insertRow(kNasty, {{"shijian", "2024-03-06 00:00:00"}});
        // One second before 1 March, so a range starting on that day must leave it out.
        insertRow(kDecoy, {{"shijian", "2024-02-29 23:59:59"}});
        // "A-quanX" begins like A's category but has no slash after it: a text search finds it, a
        // subtree search must not. This is also the only voided row.
        insertRow("E-", {{"quan", "A-quanX"}, {"zuofei", QStringLiteral("是")}, {"shijian", "2024-01-01 00:00:00"}});
        // Another account's copy of A is never selected.
        CAdoConn other;
        other.setUserId("2");
        QVariantMap a{{"userid", 2}, {"tag", "X-"}};
        // The text values equal A's, so only the account number keeps this row out of the results;
        // its own tag would give it away.
        for (const QString& f : kTextFields)
            a.insert(f, "A-" + f);
        QVERIFY(other.Insert("dian.t_find", a, "id") > 0);
    }
    void cleanupTestCase() { db.tearDown(); }

    // Every criterion of every kind: the filter, and the rows it selects with
    // a plain value and with a value full of quotes, % and _.
    void criterion_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("rows");
        const QStringList tagsN{kNasty};
        for (const Expect& e : expectations()) {
            // Cuts off the operator and keeps the first field name: "~spming|pinyin" gives spming,
            // "<yshoud,yshou" gives yshoud and "=hong:1" gives hong.
            const QString field = e.spec.mid(1).section('|', 0, 0).section(',', 0, 0).section(':', 0, 0);
            const QString name = e.kind + "/" + e.criterion;
            if (e.spec.startsWith('<')) {
                // Only A has yshoud 5 below yshou 10, and only B has yfud 2 below yfu 8. The value
                // is "ignored" to show that it has no influence.
                QTest::newRow(qPrintable(name)) << e.kind << e.criterion << e.spec << QString("ignored")
                                                << QStringList{field == "yshoud" ? "A-" : "B-"};
            } else if (e.spec.contains(':')) {
                QTest::newRow(qPrintable(name)) << e.kind << e.criterion << e.spec << QString("ignored")
                                                << (field == "hong" ? QStringList{"A-", "B-"} : QStringList{"E-"});
            } else {
                // quan contains: the child B and the sibling E hold A's path too.
                const QStringList plain = field == "quan" && e.spec.startsWith('~') ? QStringList{"A-", "B-", "E-"}
                                                                                     : QStringList{"A-"};
                // "A-" plus the field name is exactly what insertRow stored in row A, so the value
                // fits "contains" and "equals" alike.
                QTest::newRow(qPrintable(name + "/plain")) << e.kind << e.criterion << e.spec << ("A-" + field) << plain;
                // Must find the nasty row alone; the decoy would join it if % or _ acted as
                // wildcards.
                QTest::newRow(qPrintable(name + "/quotes and wildcards"))
                    << e.kind << e.criterion << e.spec << (kNasty + field) << tagsN;
            }
        }
    }
    void criterion()
    {
        QFETCH(QString, kind);
        QFETCH(QString, criterion);
        QFETCH(QString, spec);
        QFETCH(QString, value);
        QFETCH(QStringList, rows);
        const Filter f = buildFilter(input({kind, criterion, spec}, value));
        // Compares the structure first and the selected rows afterwards, so a failure tells a
        // wrong filter from wrong SQL.
        QCOMPARE(describe(f), describe(expectedFilter(spec, value)));
        rows.sort();
        QCOMPARE(select(f), rows);
    }

    // The kinds offer exactly the criteria expected of them, no more.
    void everyCriterionIsExpected()
    {
        // Covers what the criterion test cannot see: a criterion offered by kinds() but absent
        // from the table. The reverse case fails there, because an unknown criterion gives an
        // empty filter.
        QSet<QString> expected;
        for (const Expect& e : expectations())
            expected.insert(e.kind + "/" + e.criterion);
        for (const KindDef& k : kinds())
            for (const CriterionDef& c : k.criteria)
                QVERIFY2(expected.contains(k.kind + "/" + c.caption), qPrintable(k.kind + "/" + c.caption));
    }

    // Each run of blanks matches anything, even nothing: "A-", "spm" and "ing" follow one another
    // in "A-spming", so row A is found.
    void blanksStandForAnythingBetween()
    {
        const Filter f = buildFilter(input({"商品查询", "按照商品名称查找", ""}, "A- spm  ing"));
        QCOMPARE(select(f), QStringList{"A-"});
    }

    // Neither an unknown criterion nor an unknown kind is an error. Both give a filter without
    // conditions, which restricts nothing.
    void unknownCriterionListsEverything()
    {
        QVERIFY(buildFilter(input({"商品查询", "按照颜色查找", ""}, "x")).isEmpty());
        QVERIFY(buildFilter(input({"没有的查询", "按照商品名称查找", ""}, "x")).isEmpty());
    }

    // An empty choice must add no condition; comparing mendian with an empty text would list
    // nobody.
    void emptyStoreListsEveryone()
    {
        QVERIFY(buildFilter(input({"员工查询", "按照所属门店查找", ""}, "")).isEmpty());
    }

    // Draft, template and order lists: a ticked time range covers whole days,
    // both ends included, alone or with a criterion.
    void timeRange_data()
    {
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("rows");
        // A lies on the first second of the range and B on the last, while the two rows just
        // outside it, one second before and at the following midnight, stay out.
        QTest::newRow("range only") << "" << "" << QStringList{"A-", "B-"};
        QTest::newRow("range and criterion") << "按照单据编号查找" << "B-bianhao" << QStringList{"B-"};
        QTest::newRow("range and list value") << "按照录单人查找" << "A-ludan" << QStringList{"A-"};
    }
    void timeRange()
    {
        QFETCH(QString, criterion);
        QFETCH(QString, value);
        QFETCH(QStringList, rows);
        FindInput in = input({"草稿单据查询", criterion, ""}, value);
        // Turns two calendar days into a period that ends before 6 March 00:00:00.
        in.range = dialect::Period::days(QDate(2024, 3, 1), QDate(2024, 3, 5));
        QCOMPARE(select(buildFilter(in)), rows);
    }

    // The journal's own kind and period come back with its criterion.
    void journal_data()
    {
        QTest::addColumn<QString>("kindFilter");
        QTest::addColumn<bool>("withPeriod");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("rows");
        // The period ends before it begins and would select nothing, yet both rows are expected:
        // without a document kind the journal's period is not applied.
        QTest::newRow("all kinds") << "" << true << QDate(2024, 1, 1) << QStringList{"A-", "B-"};
        // The suffix is dropped by journalKind, leaving "B-lei", the value stored in row B.
        QTest::newRow("one kind, all time") << "B-lei流水" << false << QDate() << QStringList{"B-"};
        QTest::newRow("one kind, its period") << "B-lei流水" << true << QDate(2024, 3, 5) << QStringList{"B-"};
        // Ending on 4 March, the period stops at midnight of 5 March, almost a day before B's
        // time.
        QTest::newRow("one kind, period before it") << "B-lei流水" << true << QDate(2024, 3, 4) << QStringList{};
    }
    void journal()
    {
        QFETCH(QString, kindFilter);
        QFETCH(bool, withPeriod);
        QFETCH(QDate, to);
        QFETCH(QStringList, rows);
        // This criterion alone selects A and B, so any narrowing in the rows above comes from the
        // kind and the period.
        FindInput in = input({"单据流水查询", "查询红字单据", ""}, "");
        in.journalDocKind = journalKind(kindFilter);
        if (withPeriod)
            in.journalPeriod = dialect::Period::days(QDate(2024, 3, 1), to);
        QCOMPARE(select(buildFilter(in)), rows);
    }

    // A category picked from the tree selects it and what lies below it, not
    // a sibling whose name merely starts the same way.
    void pickedCategoryIsASubtree()
    {
        FindInput in = input({"期末库存状况查询", "按照商品类别查找", ""}, "A-quan");
        // The flag turns the same text from a "contains" search into a subtree search: "A-quan"
        // and "A-quan/B-quan" match, "A-quanX" no longer does, although the typed text would find
        // it.
        in.categoryPicked = true;
        QCOMPARE(select(buildFilter(in)), (QStringList{"A-", "B-"}));
    }

    void advancedQuery_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("fguige");
        QTest::addColumn<QString>("chandi");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("keyword in item number") << "商品查询" << "B-huohao" << "" << "" << "" << QStringList{"B-"};
        QTest::newRow("keyword in initials") << "销售利润查询" << "A-pinyin" << "" << "" << "" << QStringList{"A-"};
        // The same keyword finds row A through its initials in the row above; this kind does not
        // search the initials, so nothing is found.
        QTest::newRow("closing stock: name and code only") << "期末库存状况查询" << "A-pinyin" << "" << "" << ""
                                                             << QStringList{};
        QTest::newRow("category only") << "商品查询" << "" << "A-quan" << "" << "" << QStringList{"A-", "B-"};
        // Filled fields narrow each other: the category leaves A and B, and the origin then leaves
        // B.
        QTest::newRow("category and origin") << "库存状况查询" << "" << "A-quan" << "" << "B-chandi"
                                             << QStringList{"B-"};
        QTest::newRow("auxiliary equals") << "库存盘点明细查询" << "" << "" << kNasty + "fguige" << ""
                                          << QStringList{kNasty};
        QTest::newRow("wildcards in keyword") << "商品查询" << kNasty + "guige" << "" << "" << "" << QStringList{kNasty};
        // With all fields empty nothing is restricted, so all five rows of account 1 come back.
        QTest::newRow("nothing typed") << "商品查询" << "" << "" << "" << ""
                                       << QStringList{"A-", "B-", "E-", kDecoy, kNasty};
        // The keyword must be dropped for a kind that has no advanced query; otherwise it would be
        // searched in fields that kind does not offer.
        QTest::newRow("kind without advanced query") << "会员信息查询" << "A-" << "" << "" << ""
                                                     << QStringList{"A-", "B-", "E-", kDecoy, kNasty};
    }
    void advancedQuery()
    {
        QFETCH(QString, kind);
        QFETCH(QString, keyword);
        QFETCH(QString, category);
        QFETCH(QString, fguige);
        QFETCH(QString, chandi);
        QFETCH(QStringList, rows);
        QStringList sorted = rows;
        sorted.sort();
        const QStringList got = select(advancedFilter({kind, keyword, category, fguige, chandi}));
        // The tags found are joined into the message, since a bare true or false would not show
        // which rows were wrong.
        QVERIFY2(got == sorted, qPrintable(got.join(" | ")));
    }

    // A screen that forgets to map a field lists nothing and says which field.
    void unmappedFieldSelectsNothing()
    {
        Filter f;
        f.add({"spming", Op::Contains, "A", {}});
        // The map knows only bianma, so spming cannot be resolved. The engine is named explicitly,
        // which makes the test independent of the database in use.
        const FilterSql w = toSql(f, ColumnMap{{"bianma", "a.bianma"}}, Engine::SQLite);
        QVERIFY(!w.ok);
        QVERIFY(w.error.contains("spming"));
        // The clause selects nothing by itself, so even a caller that does not look at "ok" shows
        // an empty list instead of every row.
        QCOMPARE(w.where, QString(" AND 1=0"));
    }
};

// Filters and SQL need no widgets, so this test runs without a GUI application, unlike the dialog
// tests.
MIRL_TEST_GUILESS_MAIN(TestFindFilters)
#include "tst_findfilters.moc"

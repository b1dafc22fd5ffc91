// The one document mechanism on every kind's real tables: drafts, templates,
// posting, loading, printing and the reversal flag through the kind's layout;
// the amounts of a loaded document as stored, on every kind and state;
// and each family of kind hooks (stock of goods that leave, questions before
// the unit, per-line ledger rows, two-warehouse movements, performance) with
// a small behaviour of the test's own.
#include "DocFixture.h"
#include "StoredDocuments.h"
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "data/Money.h"
#include "data/UnitOfWork.h"
#include "data/schema/TableDef.h"
#include "documents/DocumentSession.h"
#include "documents/KindBehaviours.h"
#include "documents/Reversal.h"
#include "documents/StockLedger.h"
#include "documents/kinds/Order.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <functional>
#include <tuple>

#include <QRegularExpression>
#include <QtTest>

using namespace docfixture;

namespace {
// The fixture's kind with the stocktaking counts and a top-up's amounts.
class PlainKind : public TableKind {
public:
    explicit PlainKind(const doc::DocKind& k) : TableKind(k) {}

    QVariantMap lineColumns(const doc::DocumentSession&, const doc::Line& l, int) const override
    {
        if (m_kind.table(0) && m_kind.table(0)->table == QLatin1String("djpandian"))
            return {{"shu1", money::parse(l.book)}, {"shu2", money::parse(l.shu)}};
        return {};
    }
    QVariantMap headerColumns(const doc::DocumentSession& s) const override
    {
        if (m_kind.headerTable == QLatin1String("hyczmx"))
            return {{"jine1", money::parse(s.head().payable)}, {"jine0", money::parse(s.head().paid)}};
        return {};
    }
    // The kind's own answer: its next number carries the entry date or not.
    bool keepsEntryDate() const override
    {
        const std::unique_ptr<doc::KindBehaviour> own = doc::behaviourFor(m_kind.name);
        return own && own->keepsEntryDate();
    }
};

// Goods out of the document's warehouse at the line amount, refused when
// short (or asked, when `ask`), with questions of its own before the unit.
class OutKind : public PlainKind {
public:
    OutKind() : PlainKind(*doc::kindByName(QStringLiteral("报损单"))) {}
    bool ask = false;
    QStringList questions;               // asked before the unit
    std::function<void()> beforeUnit;    // runs after the last question
    QList<doc::StockNeed> stockNeeds(const doc::DocumentSession& s) const override
    {
        QList<doc::StockNeed> out;
        const QList<doc::Line>& lines = s.document().lines;
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].isProduct())
                out.append({lines[i].spid, s.head().ckid, money::parse(lines[i].shu), 0, i, lines[i].name()});
        return out;
    }
    doc::Shortage onShortage(const doc::DocumentSession&, const doc::StockNeed& n) const override
    {
        const QString text = QStringLiteral("错误:第%1行,%2报损数量大于指定仓库的库存或指定仓库无此商品信息!").arg(n.row + 1).arg(n.name);
        return {ask ? doc::Shortage::Ask : doc::Shortage::Refuse, text};
    }
    bool askBeforePosting(doc::DocumentSession& s) override
    {
        for (const QString& q : questions)
            if (!prompt::yes(q))
                return false;
        s.answers().insert(QStringLiteral("asked"), questions.size());
        if (beforeUnit)
            beforeUnit();
        return true;
    }
    bool postLine(doc::Posting& p, const doc::Line& l, int, QString* error) override
    {
        stock::Movement m;
        m.number = p.number;
        m.kind = p.s.kind().name;
        m.spid = l.spid;
        m.ckid = p.s.head().ckid;
        m.out = money::parse(l.shu);
        m.amount = money::parse(l.jine);
        m.time = p.time;
        stock::Change c;
        if (!stock::receive(p.conn, l.spid, m.ckid, -m.out, -m.amount, &c, error))
            return false;
        m.after = c.after;
        m.value = c.value;
        return stock::recordMovement(p.conn, m, error);
    }
};

// Records, for every message and question, whether a unit was open.
class UnitWatch final : public Prompter {
public:
    UnitWatch() : m_previous(&prompt::current()) { prompt::install(this); }
    ~UnitWatch() override { prompt::install(m_previous); }
    QList<bool> inUnit;
    QStringList texts;
    QList<Answer> answers;
    void message(const QString& text, const QString&) override { note(text); }
    Answer ask(const QString& text, const QString&, bool) override
    {
        note(text);
        return answers.isEmpty() ? No : answers.takeFirst();
    }

private:
    void note(const QString& text)
    {
        texts << text;
        inUnit << UnitOfWork::inUnit(CAdoConn().connectionName());
    }
    Prompter* m_previous;
};

const doc::DocKind& kind(const char* name) { return *doc::kindByName(QString::fromUtf8(name)); }

// The rows of a document that took an order over, beside the stored states.
const QString kFromOrder = QStringLiteral("order");

// In the anonymous namespace with its helpers: members of a class outside it
// may not hold them, once the file is compiled inside a batch of files.
class TestDocMechanism : public QObject {
    Q_OBJECT
    TestDb db;

    // The form as the kind's screen would have it: every header name the
    // kind takes, and one line in each of its lists.
    void fill(doc::DocumentSession& s, PlainKind& b)
    {
        doc::Header& h = s.head();
        if (b.hasPartner())
            h.partner = QStringLiteral("供货商甲");
        h.handler = QStringLiteral("张三");
        if (b.hasWarehouse())
            h.warehouse = QStringLiteral("总仓");
        if (b.hasWarehouse2())
            h.warehouse2 = QStringLiteral("分仓");
        if (b.hasStore())
            h.store = QStringLiteral("总店");
        h.hyid = ids().member;
        h.memo = QStringLiteral("单据备注");
        for (const doc::LineTable& t : s.kind().tables) {
            if (doc::tableHas(t.table, QStringLiteral("spid"))) {
                QVERIFY(s.setProduct(0, ids().product, t.list));
                QVERIFY(s.editCell(t.list, 0, QStringLiteral("shu"), QStringLiteral("2")));
                QVERIFY(s.editCell(t.list, 0, QStringLiteral("jia"), QStringLiteral("3.5")));
                s.document().list(t.list)[0].book = QStringLiteral("1");
            } else {
                doc::Line& l = s.document().list(t.list)[0];
                l.account = QStringLiteral("Z009");
                l.accountName = QStringLiteral("杂费");
                l.shu = QStringLiteral("1");
                l.jine = QStringLiteral("7");
            }
        }
        if (s.kind().tables.isEmpty())
            h.payable = h.paid = QStringLiteral("50");
        s.UpdateTotalsRow();
    }

    static int lines(const doc::DocumentSession& s, int list) { return doc::Document::filled(s.document().list(list)); }

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        seedStore();
        // The accounts the account lines name: a line's account must exist.
        QVERIFY(exec("INSERT INTO dian.kemu (userid, lei, bianhao, kemu, beizhu, shuxing, moren) VALUES "
                     "(1, '支出', 'Z009', '杂费', '', '', 0), (1, '支出', 'Z001', 'Z001', '', '', 0), (1, '支出', 'Z004', 'Z004', '', '', 0)"));
    }

    void everyKindOnItsOwnTables_data()
    {
        QTest::addColumn<QString>("name");
        for (const doc::DocKind& k : doc::allKinds())
            QTest::newRow(qPrintable(k.name)) << k.name;
    }

    void everyKindOnItsOwnTables()
    {
        QFETCH(QString, name);
        const doc::DocKind& k = *doc::kindByName(name);
        PlainKind b(k);
        ScriptedPrompter p;
        CAdoConn conn;
        const int lists = k.grid2.isEmpty() ? 1 : 2;

        if (k.drafts) {
            doc::DocumentSession s(k, b);
            s.open();
            fill(s, b);
            const QString shown = s.head().number;
            QVERIFY2(s.SaveAsDraft(), qPrintable(p.last()));
            doc::DocumentSession back(k, b);
            QVERIFY(back.readStored(shown, doc::kDraft));
            for (int i = 0; i < lists; ++i)
                QCOMPARE(lines(back, i), 1);
            QCOMPARE(back.head().handler, QStringLiteral("张三"));
            QVERIFY(!back.readStored(shown, doc::kPosted));
            QString error;
            QVERIFY2(doc::deleteDocumentRows(conn, k, shown, doc::kDraft, &error), qPrintable(error));
            QVERIFY(!doc::DocumentSession(k, b).readStored(shown, doc::kDraft));
        }
        if (k.templates) {
            doc::DocumentSession s(k, b);
            s.open();
            fill(s, b);
            const QString tname = QStringLiteral("模板") + k.name;
            QVERIFY2(s.SaveAsTemplate(tname), qPrintable(p.last()));
            doc::DocumentSession back(k, b);
            QVERIFY(back.readStored(tname, doc::kTemplate));
            for (int i = 0; i < lists; ++i)
                QCOMPARE(lines(back, i), 1);
            QString error;
            QVERIFY2(doc::deleteDocumentRows(conn, k, tname, doc::kTemplate, &error), qPrintable(error));
            QVERIFY(!doc::DocumentSession(k, b).readStored(tname, doc::kTemplate));
        }

        // Posted through the one confirm path (the print question answered No).
        doc::DocumentSession s(k, b);
        s.open();
        fill(s, b);
        QVERIFY2(s.OnConfirm(), qPrintable(p.last()));
        const QString number = conn.Scalar(Sql(QStringLiteral("SELECT bianhao FROM dian.%1 WHERE userid=:userid ORDER BY %2 DESC LIMIT 1")
                                                   .arg(k.journal ? QStringLiteral("liushui") : k.headerTable,
                                                        k.journal ? QStringLiteral("lsid") : doc::tableKey(k.headerTable))))
                                   .toString();
        QVERIFY(number.startsWith(k.prefix));
        doc::DocumentSession posted(k, b);
        QVERIFY(posted.readStored(number, doc::kPosted));
        for (int i = 0; i < lists && !k.tables.isEmpty(); ++i)
            QCOMPARE(lines(posted, i), 1);
        QCOMPARE(posted.head().handler, QStringLiteral("张三"));
        if (b.hasWarehouse2())
            QCOMPARE(posted.head().warehouse2, QStringLiteral("分仓"));
        if (b.hasStore())
            QCOMPARE(posted.head().did, ids().store);

        // The print rows are the posted lines only, even beside a draft of the number.
        if (!k.tables.isEmpty()) {
            int printed = 0;
            QVERIFY(conn.ForEach(b.printQuery(posted, number, doc::kPosted), [&printed](const QSqlRecord&) {
                ++printed;
                return true;
            }));
            QCOMPARE(printed, 1);
        }

        // The reversal flag moves the rows that keep the state to '红'.
        if (k.states.contains(doc::kReversed) && !k.tables.isEmpty()) {
            doc::reversal::Context c{conn, k, number};
            QString error;
            UnitOfWork u(conn);
            QVERIFY2(doc::reversal::flagLines(c, &error), qPrintable(error));
            QVERIFY(u.commit());
            QVERIFY(!doc::DocumentSession(k, b).readStored(number, doc::kPosted));
            QVERIFY(doc::DocumentSession(k, b).readStored(number, doc::kReversed));
        }
        QCOMPARE(invariantFault(), QString());
    }

    // A stored document of every kind, posted, draft or template, opened
    // through its own behaviour, and an order taken over by each kind that
    // takes one: its amounts and prices show as stored, in plain number text
    // (a line of 2 × 0.75 shows 1.5, a retail price of 2.5 shows 2.5, the
    // money columns of its rows 2.5, a stocktaking's counted value 2.5),
    // never with the two fixed decimals of a computed price.
    void loadedAmountsShowAsStored_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("state");
        for (const doc::DocKind& k : doc::allKinds()) {
            if (k.tables.isEmpty())
                continue;
            QTest::addRow("%s, posted", qPrintable(k.name)) << k.name << doc::kPosted;
            if (k.drafts)
                QTest::addRow("%s, draft", qPrintable(k.name)) << k.name << doc::kDraft;
            if (k.templates)
                QTest::addRow("%s, template", qPrintable(k.name)) << k.name << doc::kTemplate;
            if (!k.orderKind.isEmpty())
                QTest::addRow("%s, from an order", qPrintable(k.name)) << k.name << kFromOrder;
        }
    }
    void loadedAmountsShowAsStored()
    {
        QFETCH(QString, name);
        QFETCH(QString, state);
        const doc::DocKind& shownKind = *doc::kindByName(name);
        // An order is stored by its own kind's posting (open lines), then taken over.
        const bool fromOrder = state == kFromOrder;
        const doc::DocKind& k = fromOrder ? *doc::kindByName(shownKind.orderKind) : shownKind;
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET linshou=2.5 WHERE spid=%1").arg(ids().product)));
        PlainKind b(k);
        ScriptedPrompter p;
        CAdoConn conn;
        doc::DocumentSession s(k, fromOrder ? static_cast<doc::KindBehaviour&>(doc::orderBehaviour()) : b);
        s.open();
        fill(s, b);
        for (const doc::LineTable& t : k.tables) {
            doc::Line& l = s.document().list(t.list)[0];
            if (l.isProduct())
                QVERIFY(s.editCell(t.list, 0, QStringLiteral("jia"), QStringLiteral("0.75")));
            else
                l.jine = QStringLiteral("1.5");
        }
        s.UpdateTotalsRow();
        QString number = s.head().number;
        if (state == doc::kDraft) {
            QVERIFY2(s.SaveAsDraft(), qPrintable(p.last()));
        } else if (state == doc::kTemplate) {
            number = QStringLiteral("模板") + k.name;
            QVERIFY2(s.SaveAsTemplate(number), qPrintable(p.last()));
        } else {
            QVERIFY2(s.OnConfirm(), qPrintable(p.last()));
            number = s.m_strPostingNumber;
        }
        // The money its rows keep beside the lines, as the kind's screen posts them.
        QStringList tables{k.headerTable};
        for (const doc::LineTable& t : k.tables)
            tables << t.table;
        for (const QString& table : tables)
            for (const char* column : {"yfu", "yfud", "sjine", "sjined", "fjine", "fjined", "cha1", "cha2", "ssjine", "skjine",
                                       "sfjine", "fkjine", "zhaoling", "chongzhi", "jine2"})
                if (!table.isEmpty() && doc::tableHas(table, QLatin1String(column)))
                    QVERIFY(exec(QStringLiteral("UPDATE dian.%1 SET %2=2.5 WHERE bianhao='%3'").arg(table, QLatin1String(column), number)));

        const std::unique_ptr<doc::KindBehaviour> own = doc::behaviourFor(name);
        PlainKind plain(shownKind);
        doc::DocumentSession back(shownKind, own ? *own : static_cast<doc::KindBehaviour&>(plain));
        if (fromOrder) {
            theApp.m_strOpenMode.clear();
            back.open();
            QVERIFY2(back.LoadOrderLines(number), qPrintable(p.last()));
        } else {
            QVERIFY2(back.readStored(number, state), qPrintable(p.last()));
        }
        // Every cell of the first line as the grid shows it, and the header's figures.
        QStringList shown;
        for (const doc::LineTable& t : shownKind.tables)
            for (const doc::GridColumn& c : shownKind.gridOf(t.list))
                shown << back.cellText(back.document().list(t.list).value(0), c.field);
        const doc::Header& h = back.head();
        shown << h.paid << h.payable;
        for (auto it = h.extra.cbegin(); it != h.extra.cend(); ++it)
            if (it.value().typeId() == QMetaType::QString)
                shown << it.value().toString();
        for (const QString& figure : shown)
            QVERIFY2(!QRegularExpression(QStringLiteral("^-?\\d+\\.\\d*0$")).match(figure).hasMatch(), qPrintable(shown.join('|')));
        for (const doc::LineTable& t : shownKind.tables)
            if (doc::tableHas(t.table, QStringLiteral("jine")))
                QCOMPARE(back.document().list(t.list).value(0).jine, QStringLiteral("1.5"));
        if (fromOrder) {
            const doc::Line& l = back.document().lines.value(0);
            QCOMPARE(QStringList({l.shu, l.jia, back.head().payable, back.head().paid}), QStringList({"2", "0.75", "1.5", "1.5"}));
            if (back.showsDiscount(0))
                QCOMPARE(QStringList({back.cellText(l, "linshou"), l.zhekou}), QStringList({"2.5", "30"}));
        }
    }

    // Numbers on every journal kind: a typed free number posts and drafts as
    // typed; a taken one (posted, or for a new document a draft's) is
    // replaced once by the counter's; the number shown posts as shown, also
    // after the entry date was moved; the counter moves only when its serial
    // was used.
    void typedNumbers_data()
    {
        QTest::addColumn<QString>("name");
        for (const doc::DocKind& k : doc::allKinds())
            if (k.journal && !k.tables.isEmpty())
                QTest::newRow(qPrintable(k.name)) << k.name;
    }

    void typedNumbers()
    {
        QFETCH(QString, name);
        const doc::DocKind& k = *doc::kindByName(name);
        PlainKind b(k);
        ScriptedPrompter p;
        const auto counter = [&] {
            return qint64(value(QStringLiteral("SELECT bianhao FROM dian.bianhao WHERE lei='%1' AND userid=1").arg(k.name)));
        };
        const auto posted = [](const QString& number) { return count("dian.liushui", QStringLiteral("bianhao='%1'").arg(number)); };
        const QString typed = k.prefix + QStringLiteral("TYPED-777");

        doc::DocumentSession s(k, b);
        QVERIFY(s.open());
        const qint64 start = counter();
        const QString shown = s.head().number;
        fill(s, b);
        s.head().number = typed;
        QVERIFY2(s.OnConfirm(), qPrintable(p.last()));
        QCOMPARE(posted(typed), 1);
        QCOMPARE(counter(), start);
        QCOMPARE(s.head().number, shown);

        // Typed again: taken, so the counter's number, which moves it on.
        fill(s, b);
        s.head().number = typed;
        QVERIFY2(s.OnConfirm(), qPrintable(p.last()));
        QCOMPARE(posted(typed), 1);
        QCOMPARE(posted(shown), 1);
        QCOMPARE(counter(), start + 1);

        // Untouched, with the entry date moved: the number shown, and after
        // the reset again the number shown.
        for (int i = 0; i < 2; ++i) {
            fill(s, b);
            s.head().date = s.m_serverDate.addDays(-3);
            const QString next = s.head().number;
            QVERIFY(next != shown);
            QVERIFY2(s.OnConfirm(), qPrintable(p.last()));
            QCOMPARE(posted(next), 1);
            QCOMPARE(counter(), start + 2 + i);
        }
        QCOMPARE(count("dian.liushui"), 4);

        if (k.drafts) {
            const QString draft = k.prefix + QStringLiteral("TYPED-888");
            doc::DocumentSession d(k, b);
            QVERIFY(d.open());
            fill(d, b);
            d.head().number = draft;
            QVERIFY2(d.SaveAsDraft(), qPrintable(p.last()));
            QCOMPARE(count("dian.caogao", QStringLiteral("bianhao='%1'").arg(draft)), 1);
            QCOMPARE(counter(), start + 3);
            // A new document never takes (nor replaces) a draft's number.
            const QString next = d.head().number;
            fill(d, b);
            d.head().number = draft;
            QVERIFY2(d.SaveAsDraft(), qPrintable(p.last()));
            QCOMPARE(count("dian.caogao"), 2);
            QCOMPARE(count("dian.caogao", QStringLiteral("bianhao='%1'").arg(next)), 1);
            QCOMPARE(counter(), start + 4);
            QVERIFY(d.readStored(draft, doc::kDraft));
            QCOMPARE(lines(d, 0), 1);
        }
        QCOMPARE(invariantFault(), QString());
    }

    // A product replaced on a line starts the line again but keeps its note.
    void replacedProductKeepsTheLineNote()
    {
        const doc::DocKind& k = kind("报损单");
        PlainKind b(k);
        ScriptedPrompter p;
        doc::DocumentSession s(k, b);
        QVERIFY(s.open());
        QVERIFY(s.setProduct(0, ids().product));
        s.setQuantity(0, QStringLiteral("5"));
        s.setNote(0, QStringLiteral("行备注"));
        QVERIFY(s.setProduct(0, ids().product2));
        const doc::Line& l = s.document().lines[0];
        QCOMPARE(QStringList({QString::number(l.spid), l.shu, l.beizhu}),
                 QStringList({QString::number(ids().product2), QStringLiteral("1"), QStringLiteral("行备注")}));
        QCOMPARE(s.nextFreeRow(), 1);
    }

    // 清空行 takes the line's row out of the grid, the rows below moving up;
    // the last line row is emptied in place, and a row without a product
    // stays as it is.
    void clearingALineTakesItsRowOut_data()
    {
        QTest::addColumn<int>("filled");   // lines placed from the top
        QTest::addColumn<int>("rows");     // the grid's rows before (0: the kind's fresh form)
        QTest::addColumn<int>("cleared");  // the row 清空行 acts on
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<int>("filledAfter");
        QTest::addRow("first of two lines") << 2 << 0 << 0 << 14 << 1;
        QTest::addRow("second of two lines") << 2 << 0 << 1 << 14 << 1;
        QTest::addRow("an empty row") << 2 << 0 << 5 << 15 << 2;
        QTest::addRow("the only line of a loaded one") << 1 << 1 << 0 << 1 << 0;
        QTest::addRow("one of two loaded lines") << 2 << 2 << 1 << 1 << 1;
    }
    void clearingALineTakesItsRowOut()
    {
        QFETCH(int, filled);
        QFETCH(int, rows);
        QFETCH(int, cleared);
        QFETCH(int, rowsAfter);
        QFETCH(int, filledAfter);
        const doc::DocKind& k = kind("进货单");
        PlainKind b(k);
        ScriptedPrompter p;
        doc::DocumentSession s(k, b);
        QVERIFY(s.open());
        QCOMPARE(s.document().lines.size(), k.startRows);
        const qint64 products[] = {ids().product, ids().product2};
        for (int i = 0; i < filled; ++i)
            QVERIFY(s.setProduct(i, products[i]));
        if (rows > 0)
            s.document().lines = s.document().lines.mid(0, rows);
        s.clearRow(cleared);
        QCOMPARE(s.document().lines.size(), rowsAfter);
        QCOMPARE(lines(s, 0), filledAfter);
        QCOMPARE(s.nextFreeRow(), filledAfter);
        if (filled == 2 && filledAfter == 1)
            QCOMPARE(s.document().lines[0].spid, products[cleared == 0 ? 1 : 0]);
        QCOMPARE(s.m_bModified, filledAfter > 0);
    }

    // ---------------------------------------------------------------- hooks

    void stockOfGoodsThatLeaveIsSummedAndReadAgainInTheUnit()
    {
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.kucun (userid, spid, kucun, jia, zonge) VALUES (1, %1, 1, 4, 4)").arg(ids().product)));
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) VALUES (1, %1, %2, 1, 4, 4)")
                         .arg(ids().product).arg(ids().warehouse)));
        OutKind b;
        ScriptedPrompter p;
        auto post = [&](const QStringList& quantities) {
            doc::DocumentSession s(b.m_kind, b);
            s.open();
            s.head().warehouse = QStringLiteral("总仓");
            for (int i = 0; i < quantities.size(); ++i) {
                [&] { QVERIFY(s.setProduct(i, ids().product)); }();
                s.setQuantity(i, quantities[i]);
            }
            return s.OnConfirm();
        };
        const auto written = [] { return count("dian.djbsby") + count("dian.liushui") + count("dian.spmingxi"); };
        // Two lines of 1 against a stock of 1: the second passes it.
        QVERIFY(!post({"1", "1"}));
        QCOMPARE(p.last(), QStringLiteral("错误:第2行,可乐报损数量大于指定仓库的库存或指定仓库无此商品信息!"));
        QCOMPARE(written(), 0);

        // Enough when checked, short by the time the unit runs: the same
        // refusal from inside the unit, nothing written.
        p.clear();
        b.beforeUnit = [] { QVERIFY(exec("UPDATE dian.ckkucun SET kucun=0, zonge=0")); QVERIFY(exec("UPDATE dian.kucun SET kucun=0, zonge=0")); };
        QVERIFY(!post({"1"}));
        QCOMPARE(p.messages, QStringList{QStringLiteral("错误:第1行,可乐报损数量大于指定仓库的库存或指定仓库无此商品信息!")});
        QCOMPARE(written(), 0);

        b.beforeUnit = nullptr;
        QVERIFY(exec("UPDATE dian.ckkucun SET kucun=1, zonge=4"));
        QVERIFY(exec("UPDATE dian.kucun SET kucun=1, zonge=4"));
        p.clear();
        QVERIFY(post({"1"}));
        QCOMPARE(value("SELECT kucun FROM dian.ckkucun"), 0.0);
        QCOMPARE(invariantFault(), QString());
    }

    // A line that its own values refuse (past the screen's checks, as a
    // loaded draft or a runner fills it): the posting itself refuses it,
    // with the line's message after its unit, and writes nothing.
    void lineRefusedByThePostingWritesNothing()
    {
        PlainKind b(kind("进货单"));
        UnitWatch w;
        doc::DocumentSession s(b.m_kind, b);
        s.open();
        fill(s, b);
        doc::Line& l = s.document().lines[0];
        l.beizhu = QString(schema::storeTextWidth("djjintui", "beizhu") + 1, QLatin1Char('x'));
        const QString refusal = s.cellRefusal(l, 0, 0, QStringLiteral("beizhu"), l.beizhu);
        QVERIFY(!refusal.isEmpty());
        QVERIFY(!s.PostDocument());
        QCOMPARE(w.texts, QStringList{refusal});
        QCOMPARE(w.inUnit, QList<bool>{false});
        QCOMPARE(count("dian.djjintui") + count("dian.liushui") + count("dian.spmingxi"), 0);
    }

    void questionsComeBeforeTheUnitAndNoWritesNothing()
    {
        OutKind b;
        b.ask = true;
        b.questions = {QStringLiteral("继续吗?")};
        auto post = [&](UnitWatch& w) {
            doc::DocumentSession s(b.m_kind, b);
            s.open();
            s.head().warehouse = QStringLiteral("总仓");
            [&] { QVERIFY(s.setProduct(0, ids().product)); }();
            s.setQuantity(0, "2");
            const bool ok = s.OnConfirm();
            for (bool in : w.inUnit)
                [&] { QVERIFY2(!in, qPrintable(w.texts.join('|'))); }();
            return ok;
        };
        {
            // The shortage question answered No: nothing else asked or written.
            UnitWatch w;
            QVERIFY(!post(w));
            QCOMPARE(w.texts, QStringList{QStringLiteral("错误:第1行,可乐报损数量大于指定仓库的库存或指定仓库无此商品信息!")});
            QCOMPARE(count("dian.djbsby") + count("dian.liushui"), 0);
        }
        {
            // Shortage allowed, the kind's own question answered No.
            UnitWatch w;
            w.answers = {Prompter::Yes, Prompter::No};
            QVERIFY(!post(w));
            QCOMPARE(w.texts.size(), 2);
            QCOMPARE(count("dian.djbsby") + count("dian.liushui"), 0);
        }
        {
            // Both Yes: the allowed shortage posts into negative stock; the
            // print question comes after the unit.
            UnitWatch w;
            w.answers = {Prompter::Yes, Prompter::Yes, Prompter::No};
            QVERIFY(post(w));
            QCOMPARE(w.texts.size(), 3);
            QCOMPARE(value("SELECT kucun FROM dian.ckkucun"), -2.0);
            QCOMPARE(invariantFault(), QString());
        }
    }

    void perLineLedgerRowsAddUpToTheJournal()
    {
        // A payment: one ledger row per account line, with the line's code and amount.
        class Payment : public PlainKind {
        public:
            Payment() : PlainKind(*doc::kindByName(QStringLiteral("付款单"))) {}
            QList<doc::LedgerRow> ledgerRows(const doc::DocumentSession& s) const override
            {
                QList<doc::LedgerRow> rows;
                for (const doc::Line& l : s.document().lines)
                    if (l.isAccount())
                        rows.append({s.kind().ledgerDirection, l.account, money::parse(l.jine)});
                return rows;
            }
        } b;
        ScriptedPrompter p;
        doc::DocumentSession s(b.m_kind, b);
        s.open();
        s.head().partner = QStringLiteral("供货商甲");
        const QStringList codes{"Z001", "Z004"}, amounts{"7", "5.55"};
        for (int i = 0; i < 2; ++i) {
            doc::Line& l = s.document().lines[i];
            l.account = codes[i];
            l.accountName = codes[i];
            l.shu = "1";
            l.jine = amounts[i];
        }
        QVERIFY2(s.OnConfirm(), qPrintable(p.last()));
        QCOMPARE(count("dian.mingxi", "lei='付款单' AND shouzhi='支出'"), 2);
        QCOMPARE(count("dian.mingxi", "km_bianhao='Z004' AND jine=5.55"), 1);
        QCOMPARE(value("SELECT sum(jine) FROM dian.mingxi"), value("SELECT jine FROM dian.liushui"));
        QCOMPARE(value("SELECT jine FROM dian.liushui"), 12.55);
        QCOMPARE(value(QStringLiteral("SELECT yfu FROM dian.danwei WHERE dwid=%1").arg(ids().supplier)), 12.55);
    }

    void transferMovementsKeepTheSumsExactAndReverseExactly()
    {
        // Three units worth 10.00 in the first warehouse.
        const qint64 sp = ids().product, w1 = ids().warehouse, w2 = ids().warehouse2;
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.kucun (userid, spid, kucun, jia, zonge) VALUES (1, %1, 3, 3.333333, 10)").arg(sp)));
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) VALUES (1, %1, %2, 3, 3.333333, 10)")
                         .arg(sp).arg(w1)));
        CAdoConn conn;
        auto move = [&](const QString& number, qint64 from, qint64 to, double qty) {
            UnitOfWork u(conn);
            stock::Change sent, received;
            QString error;
            QVERIFY2(stock::transfer(conn, sp, from, to, qty, &sent, &received, &error), qPrintable(error));
            for (const auto& [ckid, change, in] : {std::tuple{from, sent, false}, std::tuple{to, received, true}}) {
                stock::Movement m;
                m.number = number;
                m.kind = QStringLiteral("调拨单");
                m.spid = sp;
                m.ckid = ckid;
                (in ? m.in : m.out) = qty;
                m.amount = change.moved;
                m.value = change.value;
                m.after = change.after;
                QVERIFY2(stock::recordMovement(conn, m, &error), qPrintable(error));
            }
            QVERIFY(u.commit());
        };
        move("DB-1", w1, w2, 1);
        QCOMPARE(value(QStringLiteral("SELECT zonge FROM dian.ckkucun WHERE ckid=%1").arg(w1)), 6.67);
        QCOMPARE(value(QStringLiteral("SELECT zonge FROM dian.ckkucun WHERE ckid=%1").arg(w2)), 3.33);
        // The rest takes the rest of the value: the empty warehouse keeps none.
        move("DB-2", w1, w2, 2);
        QCOMPARE(value(QStringLiteral("SELECT kucun FROM dian.ckkucun WHERE ckid=%1").arg(w1)), 0.0);
        QCOMPARE(value(QStringLiteral("SELECT zonge FROM dian.ckkucun WHERE ckid=%1").arg(w1)), 0.0);
        QCOMPARE(value("SELECT kucun FROM dian.kucun"), 3.0);
        QCOMPARE(invariantFault(), QString());

        for (const char* number : {"DB-2", "DB-1"}) {
            UnitOfWork u(conn);
            doc::reversal::Context c{conn, kind("调拨单"), QString::fromLatin1(number)};
            QString error;
            QVERIFY2(doc::reversal::undoMovements(c, &error), qPrintable(error));
            QVERIFY(u.commit());
        }
        QCOMPARE(value(QStringLiteral("SELECT kucun FROM dian.ckkucun WHERE ckid=%1").arg(w1)), 3.0);
        QCOMPARE(value(QStringLiteral("SELECT zonge FROM dian.ckkucun WHERE ckid=%1").arg(w1)), 10.0);
        QCOMPARE(value(QStringLiteral("SELECT zonge FROM dian.ckkucun WHERE ckid=%1").arg(w2)), 0.0);
        QCOMPARE(value("SELECT zonge FROM dian.kucun"), 10.0);
        QCOMPARE(count("dian.spmingxi", "hong=2"), 4);
        QCOMPARE(invariantFault(), QString());
    }

    void performanceFollowsThePostingAndItsReversal()
    {
        // A sale-shaped kind: the handler's quantity and amount rise with the
        // posting and fall back with its reversal.
        const doc::DocKind& k = kind("销售单");
        PlainKind b(k);
        QVERIFY(exec(QStringLiteral("UPDATE dian.ygyeji SET shu=1, jine=10 WHERE ygid=%1").arg(ids().employee)));
        ScriptedPrompter p;
        doc::DocumentSession s(k, b);
        s.open();
        fill(s, b);
        s.head().partner = QStringLiteral("供货商甲");
        QVERIFY2(s.OnConfirm(), qPrintable(p.last()));
        QCOMPARE(value("SELECT shu FROM dian.ygyeji"), 3.0);
        QCOMPARE(value("SELECT jine FROM dian.ygyeji"), 17.0);

        CAdoConn conn;
        const QString number = text("SELECT bianhao FROM dian.liushui");
        doc::DocumentSession posted(k, b);
        QVERIFY(posted.readStored(number, doc::kPosted));
        // As the frame reads it: the journal row's handler and amount.
        doc::reversal::Context c{conn, k, number, 0, value("SELECT jine FROM dian.liushui"), 0, ids().employee};
        c.document = &posted;
        UnitOfWork u(conn);
        QString error;
        QVERIFY2(doc::reversal::takeBackPerformance(c, b, &error), qPrintable(error));
        QVERIFY(u.commit());
        QCOMPARE(value("SELECT shu FROM dian.ygyeji"), 1.0);
        QCOMPARE(value("SELECT jine FROM dian.ygyeji"), 10.0);
    }

    // The next document after a posting or a draft save, with each kind's
    // own behaviour: the handler, clerk, store and warehouses stay on every
    // kind, the partner on the exchange alone; note, amounts and lines go.
    void nextDocumentKeepsWhatItsKindKeeps_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("partnerKept");
        for (const char* name : {"进货单", "退货单", "销售单", "销售退货单", "调拨单", "盘点单", "报损单", "报溢单", "付款单",
                                 "收款单", "进货订单", "销售订单"})
            QTest::newRow(name) << QString::fromUtf8(name) << false;
        QTest::newRow("销售换货单") << QStringLiteral("销售换货单") << true;
    }
    void nextDocumentKeepsWhatItsKindKeeps()
    {
        QFETCH(QString, name);
        QFETCH(bool, partnerKept);
        const std::unique_ptr<doc::KindBehaviour> b = doc::behaviourFor(name);
        QVERIFY(b);
        ScriptedPrompter p;
        doc::DocumentSession s(kind(name.toUtf8().constData()), *b);
        QVERIFY(s.open());
        doc::Header& h = s.head();
        h.partner = QStringLiteral("客户甲");
        h.dwid = ids().customer;
        h.warehouse = QStringLiteral("总仓");
        h.warehouse2 = QStringLiteral("分仓");
        h.store = QStringLiteral("总店");
        h.memo = QStringLiteral("单据备注");
        h.payable = h.paid = QStringLiteral("50");
        const QStringList kept{h.handler, h.clerk, h.warehouse, h.warehouse2, h.store};
        QVERIFY(!h.handler.isEmpty() && !h.clerk.isEmpty());
        s.ResetForNewDocument();
        QCOMPARE((QStringList{h.handler, h.clerk, h.warehouse, h.warehouse2, h.store}), kept);
        QCOMPARE(h.partner, partnerKept ? QStringLiteral("客户甲") : QString());
        QCOMPARE(h.dwid, partnerKept ? ids().customer : 0);
        QCOMPARE((QStringList{h.memo, h.payable, h.paid}), (QStringList{"", "0", "0"}));
        QCOMPARE(p.messages, QStringList());
    }

    void kindsThatNeverRenumberRefuseATakenNumber()
    {
        const doc::DocKind& k = kind("进货订单");
        PlainKind b(k);
        ScriptedPrompter p;
        QString number;
        for (int i = 0; i < 2; ++i) {
            doc::DocumentSession s(k, b);
            s.open();
            fill(s, b);
            if (i == 0)
                number = s.head().number;
            else
                s.head().number = number;  // typed over the proposed one
            QCOMPARE(s.OnConfirm(), i == 0);
        }
        QCOMPARE(p.last(), QStringLiteral("错误:订单编号不可以重复!"));
        QCOMPARE(count("dian.dingdan"), 1);
        QCOMPARE(count("dian.djdingdan"), 1);
    }
};
}

MIRL_TEST_GUILESS_MAIN(TestDocMechanism)
#include "tst_docmechanism.moc"

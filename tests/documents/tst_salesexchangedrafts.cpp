// A sales exchange kept as a draft, reopened, loaded, browsed and reversed,
// on both engines: a draft saved, reopened, changed, saved and posted with
// one header and one set of lines throughout and the counter moved once; a
// number a draft holds refused to a new exchange; a reversed exchange shown
// with its differences as stored; browsing over the valid exchanges; the
// reversal of the fixture's exchange restoring stock, statistics, balances
// and performance on both sides.
#include "DocFixture.h"
#include "ExchangeFixture.h"
#include "app/MirlApp.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/Reversal.h"
#include "documents/kinds/SalesExchange.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace docfixture;
using exchangefixture::exchange;
using exchangefixture::p1;
using exchangefixture::p2;

class TestSalesExchangeDrafts : public QObject {
    Q_OBJECT
    TestDb db;
    doc::SalesExchange behaviour;
    QStringList banners;

    std::unique_ptr<doc::DocumentSession> openAs(const QString& mode, const QString& number)
    {
        return docfixture::openAs(exchange(), behaviour, mode, number, &banners);
    }

    // The fixture's exchange: P1 × 2 back at 6, P2 × `out` given out at 20.
    std::unique_ptr<doc::DocumentSession> newExchange(const QString& agreed = QString(), const QString& out = QStringLiteral("1"))
    {
        auto s = std::make_unique<doc::DocumentSession>(exchange(), behaviour);
        exchangefixture::fill(*s, {"2"}, {out}, agreed);
        return s;
    }

    // Posts (every question answered No, so none may be asked); the posted number, or the refusal.
    static QString post(doc::DocumentSession& s)
    {
        ScriptedPrompter p;
        const QString shown = s.head().number;
        if (!s.OnConfirm())
            return QStringLiteral("refused: ") + p.messages.join('|');
        if (!p.questions.isEmpty())
            return QStringLiteral("asked: ") + p.questions.join('|');
        return shown;
    }

    static QString rowsOf(const QString& number)
    {
        const QString of = QStringLiteral("bianhao='%1'").arg(number);
        return QStringLiteral("%1 %2/%3 %4 %5").arg(text("SELECT guozang FROM dian.djxshuan WHERE " + of))
            .arg(count("dian.djxshuant", of)).arg(count("dian.djxshuans", of)).arg(count("dian.caogao", of))
            .arg(count("dian.liushui", of));
    }

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        seedStore();
        exchangefixture::seed();
        banners.clear();
    }

    void draftSavedReopenedChangedAndPosted()
    {
        ScriptedPrompter p;
        auto s = newExchange();
        s->head().memo = QStringLiteral("草稿备注");
        const QString number = s->head().number;
        QVERIFY2(s->SaveAsDraft(), qPrintable(p.last()));
        QVERIFY(s->head().number.endsWith("-002"));
        QCOMPARE(rowsOf(number), QStringLiteral("草 1/1 1 0"));
        QCOMPARE(count("dian.djxshuan", QStringLiteral("bianhao='%1' AND cha1=8 AND cha2=8 AND dwid=%2 AND did=%3 AND ckid1=%4 "
                                                       "AND ckid2=%4 AND beizhu='草稿备注'")
                                            .arg(number).arg(ids().customer).arg(ids().store).arg(ids().warehouse)),
                 1);
        QCOMPARE(count("dian.caogao", QStringLiteral("bianhao='%1' AND lei='销售换货单' AND jine=8 AND dwid=%2 AND ckid=%3")
                                          .arg(number).arg(ids().customer).arg(ids().warehouse)),
                 1);
        const double counter = value("SELECT bianhao FROM dian.bianhao WHERE lei='销售换货单'");
        QCOMPARE(counter, 2.0);

        // Reopened from the draft list, the goods out changed, saved again.
        auto d = openAs(doc::kModeDraft, number);
        QCOMPARE(banners, QStringList{doc::kModeDraft});
        const doc::Header& h = d->head();
        QCOMPARE((QStringList{h.number, h.partner, h.warehouse, h.warehouse2, h.store, h.memo, h.payable, h.paid}),
                 (QStringList{number, "客户甲", "总仓", "总仓", "总店", "草稿备注", "8", "8"}));
        QCOMPARE(doc::Document::filled(d->document().lines), 1);
        QCOMPARE(doc::Document::filled(d->document().second), 1);
        QVERIFY(d->editCell(1, 0, QStringLiteral("shu"), QStringLiteral("2")));
        QCOMPARE(d->head().payable, QStringLiteral("28"));
        d->head().paid = QStringLiteral("28");
        QVERIFY2(d->SaveAsDraft(), qPrintable(p.last()));
        QCOMPARE(rowsOf(number), QStringLiteral("草 1/1 1 0"));
        QCOMPARE(count("dian.djxshuans", "shu=2 AND bianhao='" + number + "'"), 1);
        QCOMPARE(count("dian.caogao", "jine=28"), 1);

        // Posted: the draft's rows go, the posted header stands under its number.
        auto e = openAs(doc::kModeDraft, number);
        QCOMPARE(post(*e), number);
        QCOMPARE(rowsOf(number), QStringLiteral("过 1/1 0 1"));
        QCOMPARE(count("dian.djxshuan"), 1);
        QCOMPARE(value("SELECT bianhao FROM dian.bianhao WHERE lei='销售换货单'"), counter);
        QCOMPARE(invariantFault(), QString());
    }

    // 实际差额 follows 合计差额 in a reopened draft until typed over: a draft
    // of 8 whose goods out grew to 28 posts 28 into the journal, the
    // customer's balance and the statistics; a typed 5 stays 5.
    void reopenedDraftPostsTheDifferenceShown_data()
    {
        QTest::addColumn<QString>("agreed");  // typed before the draft was saved
        QTest::addColumn<QString>("settled"); // what posts after the change
        QTest::newRow("follows") << QString() << QStringLiteral("28");
        QTest::newRow("typed") << QStringLiteral("5") << QStringLiteral("5");
    }

    void reopenedDraftPostsTheDifferenceShown()
    {
        QFETCH(QString, agreed);
        QFETCH(QString, settled);
        ScriptedPrompter p;
        auto s = newExchange(agreed);
        const QString number = s->head().number;
        QVERIFY2(s->SaveAsDraft(), qPrintable(p.last()));

        auto d = openAs(doc::kModeDraft, number);
        QVERIFY(d->editCell(1, 0, QStringLiteral("shu"), QStringLiteral("2")));
        QCOMPARE(d->head().payable, QStringLiteral("28"));
        QCOMPARE(d->head().paid, settled);
        QCOMPARE(post(*d), number);
        const QString of = QStringLiteral("bianhao='%1' AND ").arg(number);
        QCOMPARE(count("dian.liushui", of + "jine=28 AND jine2=" + settled), 1);
        QCOMPARE(count("dian.djxshuan", of + "cha1=28 AND cha2=" + settled), 1);
        QCOMPARE(count("dian.spxsmingxi", of + "jine2=" + settled), 2);
        QCOMPARE(value("SELECT yshou FROM dian.danwei WHERE danwei='客户甲'"), 28.0);
        QCOMPARE(value("SELECT yshoud FROM dian.danwei WHERE danwei='客户甲'"), settled.toDouble());
        QCOMPARE(invariantFault(), QString());
    }

    // A new exchange starts with the bound warehouse on both sides.
    void newExchangeTakesTheWarehouseOnBothSides()
    {
        ScriptedPrompter p;
        QVERIFY(exec(QStringLiteral("UPDATE dian.cangku SET shibie='%1' WHERE cangku='分仓'").arg(kThisComputer)));
        doc::DocumentSession s(exchange(), behaviour);
        QVERIFY(s.open());
        QCOMPARE(s.head().warehouse, QStringLiteral("分仓"));
        QCOMPARE(s.head().warehouse2, QStringLiteral("分仓"));
    }

    // Lines without a state belong to their number's one header: a new
    // exchange the counter gives a draft's number is refused, the draft kept.
    void numberHeldByADraftIsRefused()
    {
        ScriptedPrompter p;
        auto s = newExchange();
        const QString number = s->head().number;
        QVERIFY(s->SaveAsDraft());
        QVERIFY(exec("UPDATE dian.bianhao SET bianhao=1 WHERE lei='销售换货单'"));
        auto n = newExchange();
        QCOMPARE(post(*n), QStringLiteral("refused: ") + doc::msg::kNumberTaken);
        QCOMPARE(rowsOf(number), QStringLiteral("草 1/1 1 0"));
        QCOMPARE(count("dian.liushui", "lei='销售换货单'"), 0);
    }

    // E1, E2 and E3 posted and E2 reversed: E2 shown reversed with its
    // differences; browsing steps over it and the quick locate does not find it.
    void loadedAndBrowsed()
    {
        // The store sold enough for three returns of two.
        QVERIFY(exec("UPDATE dian.spxsdian SET shu=40, jine=400"));
        QStringList e;
        for (const QString& agreed : {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")}) {
            auto s = newExchange(agreed);
            e << post(*s);
            QVERIFY2(e.last().startsWith("XSH-"), qPrintable(e.last()));
        }
        {
            ScriptedPrompter quiet;
            QCOMPARE(doc::reversal::reverse(e[1], exchange().name), doc::reversal::Outcome::Reversed);
        }
        ScriptedPrompter p;
        auto h = openAs(doc::kModeReversed, e[1]);
        QCOMPARE(banners, QStringList{doc::kModeReversed});
        QVERIFY(h->isReadOnly());
        QCOMPARE((QStringList{h->head().number, h->head().payable, h->head().paid, h->head().warehouse2}),
                 (QStringList{e[1], "8", "6", "总仓"}));
        QCOMPARE(doc::Document::filled(h->document().second), 1);

        auto v = openAs(doc::kModeView, e[2]);
        QVERIFY(v->OnPrevDocument());
        QCOMPARE((QStringList{v->head().number, v->head().payable, v->head().paid}), (QStringList{e[0], "8", "5"}));
        QCOMPARE((QStringList{v->document().lines[0].shu, v->document().second[0].jine}), (QStringList{"2", "20"}));
        QVERIFY(!v->OnPrevDocument());
        QCOMPARE(p.messages, QStringList{doc::msg::kNoPrevious});
        QVERIFY(!v->OnQuickLocate(e[1]));
        QCOMPARE(p.last(), doc::msg::kNumberUnknown);

        // A draft that is gone: the window is asked to close.
        p.clear();
        bool closed = false;
        theApp.m_strOpenMode = doc::kModeDraft;
        theApp.m_strOpenBianhao = QStringLiteral("XSH-无此单");
        doc::DocumentSession gone(exchange(), behaviour);
        gone.closeRequested = [&closed] { closed = true; };
        QVERIFY(!gone.open());
        QVERIFY(closed);
        QCOMPARE(p.messages, QStringList{doc::msg::kNotFound});
    }

    // The fixture's exchange reversed from the journal: both sides' stock,
    // statistics and year row, the customer and the handler as before it.
    void exchangeReversedExactly()
    {
        const QString before = QStringList{stockRow(ids().product), stockRow(ids().product, ids().warehouse), stockRow(ids().product2),
                                           stockRow(ids().product2, ids().warehouse),
                                           text("SELECT yshou || '/' || yshoud FROM dian.danwei WHERE danwei='客户甲'"),
                                           text("SELECT shu || '/' || jine FROM dian.ygyeji")}
                                   .join(' ');
        auto s = newExchange();
        const QString n = post(*s);
        QVERIFY2(n.startsWith("XSH-"), qPrintable(n));
        namespace rv = doc::reversal;
        ScriptedPrompter p;
        QCOMPARE(rv::reverse(n, exchange().name), rv::Outcome::Reversed);
        QCOMPARE(QStringList({stockRow(ids().product), stockRow(ids().product, ids().warehouse), stockRow(ids().product2),
                              stockRow(ids().product2, ids().warehouse),
                              text("SELECT yshou || '/' || yshoud FROM dian.danwei WHERE danwei='客户甲'"),
                              text("SELECT shu || '/' || jine FROM dian.ygyeji")})
                     .join(' '),
                 before);
        QCOMPARE(stockRow(ids().product), QStringLiteral("10/50/5"));
        QCOMPARE(stockRow(ids().product2), QStringLiteral("3/24/8"));
        QCOMPARE(count("dian.spxs", "spid=" + p1() + " AND shu=4 AND jine=40 AND junjia=10"), 1);
        QCOMPARE(count("dian.spxsdian", "spid=" + p1() + " AND shu=4 AND jine=40"), 1);
        QCOMPARE(count("dian.spxs", "spid=" + p2() + " AND shu=0 AND jine=0 AND junjia=0"), 1);
        QCOMPARE(count("dian.spxsfenxi", "spid=" + p2() + " AND nshu=0 AND njine=0"), 1);
        const QString of = QStringLiteral("bianhao='%1' AND ").arg(n);
        QCOMPARE(text("SELECT guozang FROM dian.djxshuan WHERE bianhao='" + n + "'"), QStringLiteral("红"));
        QCOMPARE(count("dian.spmingxi", of + "hong=2 AND ruku=0 AND chuku=0"), 2);
        QCOMPARE(count("dian.spmingxi", of + "hong=1"), 2);
        QCOMPARE(count("dian.spxsmingxi", of + "hong=1"), 2);
        QCOMPARE(count("dian.spxschengben", of + "hong=1"), 1);
        QCOMPARE(invariantFault(), QString());

        p.clear();
        QCOMPARE(rv::reverse(n, exchange().name), rv::Outcome::AlreadyReversed);
        QCOMPARE(p.messages, QStringList{rv::kAlreadyReversed});
    }
};

MIRL_TEST_GUILESS_MAIN(TestSalesExchangeDrafts)
#include "tst_salesexchangedrafts.moc"

// The counter's return on both engines: a member's return posted with every
// row it writes, the refusals and questions before anything is written, a
// return that must start from a posted sale and the lines it takes over, a
// card-paid sale's refund onto its card (a void card's in money) shown with
// the money beside it, a sale given back no more than once (what its returns
// left taken over, more refused, also between two tills at once), its last
// return refunding its last cent, the points
// a sale's returns take back (never more than it earned), a sale not reversed while its
// return stands and a return of a sale reversed meanwhile refused, goods
// returned into a warehouse that never held them, a refused F3 with 抹零
// ticked (on a sale as well) that leaves the form as it was, 抹零 that keeps
// a 付款金额 typed or taken over, and a posting whose last statement fails.
#include "RetailFixture.h"
#include "RetailReturnFixture.h"
#include "app/Rights.h"
#include "data/Money.h"
#include "data/ServerTime.h"
#include "documents/Messages.h"
#include "documents/Reversal.h"
#include "documents/retail/RetailCounter.h"
#include "documents/retail/RetailTexts.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QMutex>
#include <QWaitCondition>
#include <QtTest>
#include <optional>

using namespace docfixture;

namespace {
const QStringList kReturnTables{"djlinshoutui"};

const doc::DocKind& returnKind() { return *doc::kindByName(retail::msg::kReturnTitle); }

QString memberFigures()
{
    return counterreturn::figures("dian.hy", {"jifen", "jine", "yfjine"}, QStringLiteral("hyid=%1").arg(ids().member));
}

QString returnMember(qint64 hyid) { return counterreturn::figures(QStringLiteral("dian.hy"), {"jifen", "jine"}, QStringLiteral("hyid=%1").arg(hyid)); }

// The product lines of a counter as "name quantity/amount, ...".
QString linesShown(const retail::Counter& c)
{
    QStringList out;
    for (const doc::Line& l : c.lines())
        if (l.isProduct())
            out << l.name() + QLatin1Char(' ') + l.shu + QLatin1Char('/') + l.jine;
    return out.join(QStringLiteral(", "));
}

// Two tills at once: each posting waits at its start until the other has
// reached its own, so both have passed their checks before either writes.
class BothAtTheirPosting final : public Prompter {
public:
    BothAtTheirPosting() : m_previous(&prompt::current()) { prompt::install(this); }
    ~BothAtTheirPosting() override { prompt::install(m_previous); }
    QStringList messages;
    bool bothArrived = false;

    void message(const QString& text, const QString&) override
    {
        QMutexLocker l(&m_lock);
        messages << text;
    }
    Answer ask(const QString&, const QString&, bool) override { return No; }
    void beginWait(const QString& text) override
    {
        if (text != prompt::kPosting)
            return;
        QMutexLocker l(&m_lock);
        if (++m_arrived == 2) {
            bothArrived = true;
            m_both.wakeAll();
        } else {
            m_both.wait(&m_lock, QDeadlineTimer(20000));
        }
    }

private:
    Prompter* m_previous;
    QMutex m_lock;
    QWaitCondition m_both;
    int m_arrived = 0;
};
}

class TestRetailReturn : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init() { counterreturn::seed(); }

    void memberReturnPostedAtOnce()
    {
        ScriptedPrompter p;
        retail::Counter c(returnKind());
        QVERIFY(counterreturn::openReturn(c));
        const QString day = servertime::now(c.session().conn()).date().toString(QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(c.head().number, QStringLiteral("LST-") + day + QStringLiteral("-001"));
        c.head().member = QStringLiteral("V001");
        QVERIFY(c.addProduct(ids().product));
        const doc::Line& l = c.lines()[0];
        QCOMPARE(l.product.value("linshou").toDouble(), 20.0);
        QCOMPARE(l.zhekou, QStringLiteral("85"));
        QCOMPARE(l.jia, QStringLiteral("17"));
        QVERIFY(c.editCell(0, QStringLiteral("shu"), QStringLiteral("3")));
        QCOMPARE(c.lines()[0].jine, QStringLiteral("51"));
        QCOMPARE(c.receivable(), QStringLiteral("60"));
        QCOMPARE(c.totalDiscount(), QStringLiteral("85"));
        QCOMPARE(c.received(), QStringLiteral("51"));
        c.takeTenderedByHand();
        c.setTendered(QStringLiteral("100"));
        QCOMPARE(c.change(), QStringLiteral("49"));

        QVERIFY2(c.checkout(), qPrintable(p.messages.join('|')));
        QCOMPARE(p.questions, QStringList{returnKind().printQuestion});
        const QString number = c.session().m_strPostingNumber;
        QCOMPARE(number, QStringLiteral("LST-") + day + QStringLiteral("-001"));

        QCOMPARE(count("dian.djlinshoutui"), 1);
        QCOMPARE(counterreturn::figures("dian.djlinshoutui", {"shu", "zhekou", "jia", "jine", "sfjine", "fkjine", "zhaoling", "jifen"}),
                 QStringLiteral("3/85/17/51/51/100/49/5"));
        QCOMPARE(value("SELECT hyid FROM dian.djlinshoutui"), double(ids().member));
        QCOMPARE(value("SELECT did FROM dian.djlinshoutui"), double(ids().store));
        QCOMPARE(value("SELECT ckid FROM dian.djlinshoutui"), double(ids().warehouse));
        QCOMPARE(value("SELECT ygid1 FROM dian.djlinshoutui"), double(ids().employee));
        QCOMPARE(text("SELECT guozang FROM dian.djlinshoutui"), QStringLiteral("过"));
        QCOMPARE(value("SELECT fsid FROM dian.djlinshoutui"), value("SELECT fsid FROM dian.spxsfangshi WHERE fangshi='现金付款'"));
        QVERIFY(!text("SELECT jyshijian FROM dian.djlinshoutui").isEmpty());

        // The goods come back at the average cost.
        QCOMPARE(stockRow(ids().product), QStringLiteral("8/80/10"));
        QCOMPARE(stockRow(ids().product, ids().warehouse), QStringLiteral("8/80/10"));
        QCOMPARE(counterreturn::figures("dian.spmingxi", {"ruku", "chuku", "kucun", "kucun1"}, "lei='零售退货单'"), QStringLiteral("3/0/8/8"));
        QCOMPARE(counterreturn::figures("dian.spxsmingxi", {"xiaoshou", "tuihuo", "dwid", "hyid", "jine", "jine2"}, "lei='零售退货单'"),
                 QStringLiteral("0/3/0/%1/51/51").arg(ids().member));
        QCOMPARE(counterreturn::figures("dian.spxs", {"shu", "jine", "junjia"}), QStringLiteral("7/149/21.285714"));
        QCOMPARE(counterreturn::figures("dian.spxsdian", {"shu", "jine", "junjia"}), QStringLiteral("7/149/21.285714"));
        QCOMPARE(count("dian.spxschengben"), 0);
        QCOMPARE(count("dian.spxsfenxi"), 0);

        QCOMPARE(text("SELECT lei FROM dian.liushui"), QStringLiteral("零售退货单"));
        QCOMPARE(counterreturn::figures("dian.liushui", {"dwid", "jine", "jine2"}), QStringLiteral("0/51/51"));
        QCOMPARE(text("SELECT shouzhi || km_bianhao FROM dian.mingxi"), QStringLiteral("支出Z001"));
        QCOMPARE(value("SELECT jine FROM dian.mingxi"), 51.0);
        QCOMPARE(counterreturn::figures("dian.ygyeji", {"shu", "jine"}), QStringLiteral("47/449"));
        QCOMPARE(returnMember(ids().member), QStringLiteral("95/449"));
        QCOMPARE(count("yonghu.rizhi", "neirong='零售退货单'"), 1);
        QCOMPARE(count("dian.hyczmx"), 0);
        QCOMPARE(invariantFault(), QString());

        // The form is ready for the next return.
        QCOMPARE(value("SELECT bianhao FROM dian.bianhao WHERE lei='零售退货单'"), 2.0);
        QCOMPARE(c.head().number, QStringLiteral("LST-") + day + QStringLiteral("-002"));
        QCOMPARE(c.lineCount(), 0);
        QCOMPARE(c.head().member, QString());
        QCOMPARE(c.tendered(), QStringLiteral("0"));
    }

    void refusedBeforeAnythingIsWritten_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("tendered");
        QTest::addColumn<QString>("warehouse");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("level");  // the cashier's level of 零售退货单; 0: the administrator
        const QString none = QStringLiteral("");
        // A void card still prices by its type; the checkout refuses it.
        QTest::newRow("void card") << "V002" << "3" << none << "总仓" << "17" << retail::msg::kMemberUnknown << "提示信息" << 0;
        QTest::newRow("unknown card") << "V009" << "3" << none << "总仓" << "20" << retail::msg::kMemberUnknown << "提示信息" << 0;
        QTest::newRow("too little handed over") << "V001" << "3" << "50" << "总仓" << "17" << retail::msg::kPaidShort << "提示信息" << 0;
        QTest::newRow("no warehouse") << "V001" << "3" << none << none << "17" << retail::msg::kFillInWarehouse << "提示信息" << 0;
        QTest::newRow("quantity 0") << "V001" << "0" << none << "总仓" << "17" << retail::msg::returnQuantityZero("1", QStringLiteral("可乐"))
                                    << "报错信息" << 0;
        QTest::newRow("quantity below 0") << none << "-1" << none << "总仓" << "20"
                                          << doc::msg::lineQuantityNegative("1", QStringLiteral("可乐")) << "报错信息" << 0;
        // Level 2 shows and reprints returns; taking goods back needs level 3.
        QTest::newRow("print level only") << "V001" << "3" << none << "总仓" << "17" << rights::kRefusal << "提示信息" << 2;
    }
    void refusedBeforeAnythingIsWritten()
    {
        QFETCH(QString, member);
        QFETCH(QString, quantity);
        QFETCH(QString, tendered);
        QFETCH(QString, warehouse);
        QFETCH(QString, price);
        QFETCH(QString, message);
        QFETCH(QString, caption);
        QFETCH(int, level);
        if (level > 0)
            grantRights({{retail::msg::kReturnTitle, level}});
        ScriptedPrompter p;
        p.answerYes();
        p.answerYes();
        retail::Counter c(returnKind());
        counterreturn::fillReturn(c, member, quantity, tendered);
        c.head().warehouse = warehouse;
        QCOMPARE(c.lines()[0].jia, price);
        const QString before = books(kReturnTables) + returnMember(ids().member) + stockRow(ids().product);
        const QString number = c.head().number;
        QVERIFY(!c.checkout());
        QCOMPARE(p.last(), message);
        QCOMPARE(p.captions.last(), caption);
        QCOMPARE(books(kReturnTables) + returnMember(ids().member) + stockRow(ids().product), before);
        QCOMPARE(c.head().number, number);
        QCOMPARE(c.lineCount(), 1);
    }

    // Enter on an empty product entry finds every product, in either search
    // mode (the pick list then shows them all); a lone product is not added.
    void emptyEntryFindsEveryProduct_data()
    {
        QTest::addColumn<int>("by");
        QTest::addColumn<bool>("lone");
        QTest::addColumn<int>("found");
        using By = retail::Counter::SearchBy;
        QTest::newRow("by name") << int(By::Name) << false << 2;
        QTest::newRow("by code") << int(By::Code) << false << 2;
        QTest::newRow("one product in the store") << int(By::Name) << true << 0;
    }
    void emptyEntryFindsEveryProduct()
    {
        QFETCH(int, by);
        QFETCH(bool, lone);
        QFETCH(int, found);
        if (lone)
            QVERIFY(exec(QStringLiteral("DELETE FROM dian.shangpin WHERE spid=%1").arg(ids().product2)));
        ScriptedPrompter p;
        retail::Counter c(returnKind());
        QVERIFY(counterreturn::openReturn(c));
        const auto mode = retail::Counter::SearchBy(by);
        QCOMPARE(c.search(QString(), mode).size(), found);
        QCOMPARE(c.search(QStringLiteral("  "), mode).size(), found);
        // A typed text still finds only what holds it.
        QCOMPARE(c.search(QStringLiteral("KL01"), retail::Counter::SearchBy::Code), QList<qint64>{ids().product});
    }

    // 实付金额(F8): a refund above the lines' total is refused, a lower one
    // taken off the first line that covers it.
    void refundTypedBelowTheTotal_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("figures");  // the first line's amount, deal price and discount
        QTest::newRow("above the total") << "52" << retail::msg::kPaidAboveTotal << "51/17/85";
        QTest::newRow("the total") << "51" << "" << "51/17/85";
        QTest::newRow("below the total") << "50" << "" << "50/16.67/83";
    }
    void refundTypedBelowTheTotal()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, figures);
        ScriptedPrompter p;
        retail::Counter c(returnKind());
        counterreturn::fillReturn(c, QStringLiteral("V001"), QStringLiteral("3"));
        QCOMPARE(c.applyReceivedAmount(typed), refusal.isEmpty());
        QCOMPARE(p.last(), refusal);
        const doc::Line& l = c.lines()[0];
        QCOMPARE(QStringList({l.jine, l.jia, l.zhekou}).join('/'), figures);
        QCOMPARE(c.received(), refusal.isEmpty() ? typed : QStringLiteral("51"));
    }

    // Goods the store's sales do not show as sold are asked about (account
    // questions); No stops with nothing written, Yes posts.
    void salesRecordsAskedAbout_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<bool>("yes");
        const QString never = doc::msg::returnNeverSold("1", QStringLiteral("可乐"));
        const QString notInStore = doc::msg::returnNotSoldInStore("1", QStringLiteral("总店"), QStringLiteral("可乐"));
        const QString above = doc::msg::returnAboveStoreSales("1", QStringLiteral("总店"), QStringLiteral("可乐"));
        QTest::newRow("as many as sold") << "" << "10" << QStringList() << true;
        QTest::newRow("more than sold, No") << "" << "11" << QStringList{above} << false;
        QTest::newRow("more than sold, Yes") << "" << "11" << QStringList{above} << true;
        QTest::newRow("never sold, No") << "DELETE FROM dian.spxs; DELETE FROM dian.spxsdian" << "2" << QStringList{never} << false;
        QTest::newRow("never sold, Yes") << "DELETE FROM dian.spxs; DELETE FROM dian.spxsdian" << "2" << QStringList{never, notInStore}
                                         << true;
        QTest::newRow("not sold in the store") << "DELETE FROM dian.spxsdian" << "2" << QStringList{notInStore} << true;
    }
    void salesRecordsAskedAbout()
    {
        QFETCH(QString, change);
        QFETCH(QString, quantity);
        QFETCH(QStringList, questions);
        QFETCH(bool, yes);
        for (const QString& sql : change.split(QStringLiteral("; "), Qt::SkipEmptyParts))
            QVERIFY(exec(sql));
        ScriptedPrompter p;
        for (int i = 0; i < questions.size(); ++i)
            yes ? p.answerYes() : p.answerNo();
        retail::Counter c(returnKind());
        counterreturn::fillReturn(c, QString(), quantity);
        const QString before = books(kReturnTables) + stockRow(ids().product);
        QCOMPARE(c.checkout(), yes);
        QStringList asked;
        for (const QString& q : questions)
            asked << doc::msg::kAccountQuery + QLatin1Char('|') + q;
        QCOMPARE(p.shown.mid(0, questions.size()), asked);
        if (!yes) {
            QCOMPARE(books(kReturnTables) + stockRow(ids().product), before);
            return;
        }
        // A product the statistics never had starts its totals below 0.
        if (change.contains(QLatin1String("spxs;")))
            QCOMPARE(counterreturn::figures("dian.spxs", {"shu", "jine"}), QStringLiteral("-%1/-%2").arg(quantity).arg(quantity.toInt() * 20));
        QCOMPARE(invariantFault(), QString());
    }

    // With 凭收银小票予以退货 on, F3 waits for a posted sale; the take-over
    // copies the sale, and a product added afterwards takes the next free line.
    void returnFromAPostedSale()
    {
        const QString sale = counterreturn::postThreeLineSale();
        QVERIFY(!sale.isEmpty());
        counterreturn::setOption(retail::msg::kReceiptRequired, true);
        ScriptedPrompter p;
        retail::Counter c(returnKind());
        QVERIFY(c.open());
        QVERIFY(c.checkoutWaits());
        const QString before = books(kReturnTables);
        QVERIFY(!c.checkout());
        QVERIFY(p.shown.isEmpty());

        c.head().member = QStringLiteral("V001");
        QVERIFY(!c.takeOverSale(QStringLiteral("LS-无此单")));
        QCOMPARE(p.last(), doc::msg::kNotFound);
        QCOMPARE(c.lineCount(), 0);
        QVERIFY(c.checkoutWaits());

        QVERIFY(c.takeOverSale(sale));
        QVERIFY(!c.checkoutWaits());
        QCOMPARE(c.lineCount(), 3);
        QCOMPARE(c.lines()[1].spid, ids().product2);
        QCOMPARE(c.lines()[1].jine, QStringLiteral("6"));
        QCOMPARE(c.head().warehouse, QStringLiteral("总仓"));
        QCOMPARE(c.head().store, QStringLiteral("总店"));
        QCOMPARE(c.head().handler, QStringLiteral("张三"));
        QCOMPARE(c.head().memo, QStringLiteral("三件"));
        // A sale without a member leaves the card typed before.
        QCOMPARE(c.head().member, QStringLiteral("V001"));
        QCOMPARE(c.received(), QStringLiteral("46"));
        QCOMPARE(c.tendered(), QStringLiteral("50"));
        QCOMPARE(c.change(), QStringLiteral("4"));
        QCOMPARE(books(kReturnTables), before);

        QVERIFY(c.addProduct(ids().product2));
        QCOMPARE(c.lineCount(), 4);
        QCOMPARE(c.lines()[3].spid, ids().product2);
        QCOMPARE(c.lines()[0].spid, ids().product);
        c.clearRow(3);
        c.clearRow(0);
        QCOMPARE(c.lineCount(), 2);
        // Once the lines change, 付款金额 and 找零 follow them.
        QCOMPARE(c.tendered(), QStringLiteral("26"));
        QCOMPARE(c.change(), QStringLiteral("0"));
        p.answerYes();
        QVERIFY2(c.checkout(), qPrintable(p.messages.join('|')));
        QCOMPARE(count("dian.djlinshoutui"), 2);
        QCOMPARE(value("SELECT sum(shu) FROM dian.djlinshoutui"), 2.0);
        QCOMPARE(value("SELECT max(sfjine) FROM dian.djlinshoutui"), 26.0);
        QCOMPARE(value("SELECT max(fkjine) FROM dian.djlinshoutui"), 26.0);
        // The next return waits for its sale again.
        QVERIFY(c.checkoutWaits());
        QCOMPARE(invariantFault(), QString());
    }

    // A sale paid from the member's card goes back onto that card: the card
    // share first (the whole refund up to what the card paid), the rest in
    // money; the return shows it (交易方式 充值卡, the card, the balance
    // after, the money beside it), 付款金额 follows the money alone and 找零
    // is counted from it, writes the "退货" movement and books only the
    // money in the ledger; its reversal takes exactly that off the card again.
    void cardPaidSaleGoesBackOntoTheCard_data()
    {
        QTest::addColumn<double>("card");       // of the sale's 34
        QTest::addColumn<QString>("returned");  // units of the two sold at 17
        QTest::addColumn<double>("toCard");
        QTest::addColumn<QString>("handed");    // 付款金额 typed; empty: as it follows
        QTest::addColumn<QString>("change");
        QTest::newRow("all by card, all back") << 34.0 << "2" << 34.0 << "" << "0";
        QTest::newRow("all by card, one back") << 34.0 << "1" << 17.0 << "" << "0";
        QTest::newRow("part by card, all back") << 20.0 << "2" << 20.0 << "" << "0";
        QTest::newRow("part by card, all back, 20 handed over") << 20.0 << "2" << 20.0 << "20" << "6";
        QTest::newRow("part by card, one back") << 20.0 << "1" << 17.0 << "" << "0";
    }
    void cardPaidSaleGoesBackOntoTheCard()
    {
        QFETCH(double, card);
        QFETCH(QString, returned);
        QFETCH(double, toCard);
        QFETCH(QString, handed);
        QFETCH(QString, change);
        ScriptedPrompter p;
        for (int i = 0; i < 4; ++i)
            p.answerYes();
        const QString sold = counterreturn::postCardSale(card);
        QVERIFY(!sold.isEmpty());
        const QString afterSale = memberFigures();
        const double balance = 100 - card;

        retail::Counter c(returnKind());
        QVERIFY(counterreturn::openReturn(c));
        QVERIFY(c.takeOverSale(sold));
        QCOMPARE(c.head().payMethod, retail::msg::kCardMethod);
        QVERIFY(c.editCell(0, QStringLiteral("shu"), returned));
        const double refund = 17 * returned.toDouble();
        const QString cash = doc::numberText(refund - toCard);
        QCOMPARE(c.received(), doc::numberText(refund));
        QCOMPARE(c.cardRefundLine(), refund > toCard ? retail::msg::cardAndCashLine(QStringLiteral("V001"), doc::numberText(toCard),
                                                                                    doc::numberText(balance + toCard), cash)
                                                     : retail::msg::cardRefundLine(QStringLiteral("V001"), doc::numberText(toCard),
                                                                                   doc::numberText(balance + toCard)));
        // The money handed over is the money's part alone.
        QCOMPARE(c.tendered(), cash);
        if (!handed.isEmpty()) {
            c.setTendered(QStringLiteral("13"));
            QCOMPARE(c.change(), QStringLiteral("-1"));
            QVERIFY(!c.checkout());
            QCOMPARE(p.last(), retail::msg::kPaidShort);
            c.setTendered(handed);
        }
        QCOMPARE(c.change(), change);
        QVERIFY2(c.checkout(), qPrintable(p.messages.join('|')));
        const QString number = c.session().m_strPostingNumber;
        QCOMPARE(counterreturn::figures("dian.djlinshoutui", {"sfjine", "fkjine", "zhaoling"}, QStringLiteral("bianhao='%1'").arg(number)),
                 QStringLiteral("%1/%2/%3").arg(doc::numberText(refund), handed.isEmpty() ? cash : handed, change));

        QCOMPARE(text("SELECT fangshi FROM dian.spxsfangshi WHERE fsid=(SELECT max(fsid) FROM dian.djlinshoutui)"), retail::msg::kCardMethod);
        QCOMPARE(value(QStringLiteral("SELECT yfjine FROM dian.hy WHERE hyid=%1").arg(ids().member)), balance + toCard);
        QCOMPARE(counterreturn::figures("dian.hyczmx", {"jine0", "jine1", "jine2", "jine3", "hong"},
                                        QStringLiteral("lei='退货' AND bianhao='%1'").arg(number)),
                 QStringLiteral("0/0/%1/%2/0").arg(doc::numberText(-toCard), doc::numberText(balance + toCard)));
        QCOMPARE(text(QStringLiteral("SELECT beizhu FROM dian.hyczmx WHERE bianhao='%1'").arg(number)), sold);
        // The ledger pays out the money only; the journal the whole refund.
        QCOMPARE(value("SELECT jine FROM dian.mingxi WHERE lei='零售退货单'"), money::round2(refund - toCard));
        QCOMPARE(value("SELECT jine FROM dian.liushui WHERE lei='零售退货单'"), refund);
        QCOMPARE(invariantFault(), QString());

        // Shown again as posted: the card and the balance after the refund.
        retail::Counter shown(returnKind());
        QVERIFY(shown.open(doc::kModeView, number));
        QCOMPARE(shown.cardRefundLine(), refund > toCard ? retail::msg::cardAndCashLine(QStringLiteral("V001"), doc::numberText(toCard),
                                                                                        doc::numberText(balance + toCard), cash)
                                                         : retail::msg::cardRefundLine(QStringLiteral("V001"), doc::numberText(toCard),
                                                                                       doc::numberText(balance + toCard)));

        QCOMPARE(doc::reversal::reverse(number, retail::msg::kReturnTitle), doc::reversal::Outcome::Reversed);
        QCOMPARE(memberFigures(), afterSale);
        QCOMPARE(value(QStringLiteral("SELECT hong FROM dian.hyczmx WHERE bianhao='%1'").arg(number)), 1.0);
        QCOMPARE(invariantFault(), QString());
    }

    // A second return of the same sale gets onto the card only what the
    // first left; the money cannot be chosen in place of the card; a return
    // typed without a sale put on 充值卡 by hand is refused with nothing written.
    void cardGoesBackOnceAndOnlyByCard()
    {
        ScriptedPrompter p;
        for (int i = 0; i < 8; ++i)
            p.answerYes();
        const QString sold = counterreturn::postCardSale(34);
        QVERIFY(!sold.isEmpty());
        for (int round = 0; round < 2; ++round) {
            retail::Counter c(returnKind());
            QVERIFY(counterreturn::openReturn(c));
            QVERIFY(c.takeOverSale(sold));
            if (round == 0) {
                QVERIFY(c.editCell(0, QStringLiteral("shu"), QStringLiteral("1")));
                c.choosePayMethod(retail::msg::kCashMethod);
                QCOMPARE(p.last(), retail::msg::kRefundToCard);
                QCOMPARE(c.head().payMethod, retail::msg::kCardMethod);
            }
            QVERIFY2(c.checkout(), qPrintable(p.messages.join('|')));
        }
        // 17, then the 17 left: both onto the card, nothing in money.
        QCOMPARE(value("SELECT sum(jine2) FROM dian.hyczmx WHERE lei='退货'"), -34.0);
        QCOMPARE(value(QStringLiteral("SELECT yfjine FROM dian.hy WHERE hyid=%1").arg(ids().member)), 100.0);
        QCOMPARE(value("SELECT sum(jine) FROM dian.mingxi WHERE lei='零售退货单'"), 0.0);

        // A return typed without a sale: never onto a card.
        retail::Counter cash(returnKind());
        counterreturn::fillReturn(cash, QString(), QStringLiteral("1"));
        QCOMPARE(cash.head().payMethod, retail::msg::kCashMethod);
        QCOMPARE(cash.cardRefundLine(), QString());
        const QString before = books(kReturnTables);
        cash.head().payMethod = retail::msg::kCardMethod;
        QVERIFY(!cash.checkout());
        QCOMPARE(p.last(), retail::msg::kReturnNotToCard);
        QCOMPARE(books(kReturnTables), before);
        QCOMPARE(invariantFault(), QString());
    }

    // A sale paid from a card made void since: the void card takes nothing
    // back, the whole refund goes out in money (the method is money's, the
    // ledger pays it all out, no card movement), and the sale's own member
    // is taken although the card is void: the return takes back the
    // spending and the points the sale gave it, as the sale's reversal
    // would. Made void after the take-over, the posting is refused with
    // nothing written and the sale taken over again pays in money. The
    // return's reversal gives back exactly what it took.
    void voidCardTakesNoRefund_data()
    {
        QTest::addColumn<bool>("voidAfterTakeOver");
        QTest::newRow("void before the take-over") << false;
        QTest::newRow("void after the take-over") << true;
    }
    void voidCardTakesNoRefund()
    {
        QFETCH(bool, voidAfterTakeOver);
        ScriptedPrompter p;
        for (int i = 0; i < 8; ++i)
            p.answerYes();
        const QString sold = counterreturn::postCardSale(34);
        QVERIFY(!sold.isEmpty());
        const QString voidCard = QStringLiteral("UPDATE dian.hy SET zuofei='是' WHERE hyid=%1").arg(ids().member);
        if (!voidAfterTakeOver)
            QVERIFY(exec(voidCard));
        const QString afterSale = memberFigures();
        QCOMPARE(afterSale, QStringLiteral("103/534/66"));

        auto c = std::make_unique<retail::Counter>(returnKind());
        QVERIFY(counterreturn::openReturn(*c));
        QVERIFY(c->takeOverSale(sold));
        if (voidAfterTakeOver) {
            QCOMPARE(c->head().payMethod, retail::msg::kCardMethod);
            QVERIFY(exec(voidCard));
            const QString before = books(kReturnTables) + memberFigures();
            p.clear();
            QVERIFY(!c->checkout());
            QCOMPARE(p.last(), retail::msg::kRefundCardVoid);
            QCOMPARE(books(kReturnTables) + memberFigures(), before);
            c = std::make_unique<retail::Counter>(returnKind());
            QVERIFY(counterreturn::openReturn(*c));
            QVERIFY(c->takeOverSale(sold));
        }
        QCOMPARE(c->head().payMethod, retail::msg::kCashMethod);
        QCOMPARE(c->head().member, QStringLiteral("V001"));
        QCOMPARE(c->cardRefundLine(), QString());
        QCOMPARE(c->tendered(), QStringLiteral("34"));
        // Money may be chosen: nothing goes onto the card.
        p.clear();
        c->choosePayMethod(retail::msg::kCashMethod);
        QVERIFY(p.messages.isEmpty());
        QVERIFY2(c->checkout(), qPrintable(p.messages.join('|')));
        QVERIFY(!p.messages.contains(retail::msg::kMemberUnknown));
        const QString number = c->session().m_strPostingNumber;

        QCOMPARE(count("dian.hyczmx", "lei='退货'"), 0);
        QCOMPARE(text("SELECT fangshi FROM dian.spxsfangshi WHERE fsid=(SELECT max(fsid) FROM dian.djlinshoutui)"), retail::msg::kCashMethod);
        QCOMPARE(counterreturn::figures("dian.djlinshoutui", {"sfjine", "fkjine", "zhaoling", "jifen", "hyid"}),
                 QStringLiteral("34/34/0/3/%1").arg(ids().member));
        QCOMPARE(value("SELECT jine FROM dian.mingxi WHERE lei='零售退货单'"), 34.0);
        QCOMPARE(value("SELECT jine FROM dian.liushui WHERE lei='零售退货单'"), 34.0);
        // The card keeps its balance; the sale's spending and points are back off.
        QCOMPARE(memberFigures(), QStringLiteral("100/500/66"));
        QCOMPARE(invariantFault(), QString());

        QCOMPARE(doc::reversal::reverse(number, retail::msg::kReturnTitle), doc::reversal::Outcome::Reversed);
        QCOMPARE(memberFigures(), afterSale);
        QCOMPARE(count("dian.hyczmx", "lei='退货'"), 0);
        QCOMPARE(invariantFault(), QString());
    }

    // A sale returned in parts gives back no more points than it earned:
    // each return takes what the card type's rate gives on its refund, never
    // more than the sale has left, and the one that brings the last of the
    // goods back takes exactly what is left. Reversing the returns gives
    // every point back.
    void partReturnsTakeBackWhatTheSaleEarned_data()
    {
        QTest::addColumn<QString>("sold");        // units at 17 to V001 (0.1 point per unit of money)
        QTest::addColumn<QStringList>("parts");   // units returned by each return
        QTest::addColumn<QStringList>("points");  // points each return takes back
        QTest::newRow("17 + 17 of 34 (3 points)") << "2" << QStringList{"1", "1"} << QStringList{"2", "1"};
        QTest::newRow("51 + 34 of 85 (9 points)") << "5" << QStringList{"3", "2"} << QStringList{"5", "4"};
        QTest::newRow("17 of 85, then the rest") << "5" << QStringList{"1", "4"} << QStringList{"2", "7"};
        QTest::newRow("34 at once") << "2" << QStringList{"2"} << QStringList{"3"};
    }
    void partReturnsTakeBackWhatTheSaleEarned()
    {
        QFETCH(QString, sold);
        QFETCH(QStringList, parts);
        QFETCH(QStringList, points);
        ScriptedPrompter p;
        for (int i = 0; i < 8; ++i)
            p.answerYes();
        const QString jifen = QStringLiteral("SELECT jifen FROM dian.hy WHERE hyid=%1").arg(ids().member);
        const QString sale = counterreturn::postCardSale(0, sold);
        QVERIFY(!sale.isEmpty());
        const double earned = value(QStringLiteral("SELECT max(jifen) FROM dian.djlinshou WHERE bianhao='%1'").arg(sale));
        QCOMPARE(value(jifen), 100 + earned);
        QStringList numbers;
        for (int i = 0; i < parts.size(); ++i) {
            retail::Counter c(returnKind());
            QVERIFY(counterreturn::openReturn(c));
            QVERIFY(c.takeOverSale(sale));
            QVERIFY(c.editCell(0, QStringLiteral("shu"), parts[i]));
            QVERIFY2(c.checkout(), qPrintable(p.messages.join('|')));
            numbers << c.session().m_strPostingNumber;
            QCOMPARE(value(QStringLiteral("SELECT max(jifen) FROM dian.djlinshoutui WHERE bianhao='%1'").arg(numbers.last())),
                     points[i].toDouble());
        }
        // The whole sale back: the member holds the points it had before.
        QCOMPARE(value(jifen), 100.0);
        QCOMPARE(invariantFault(), QString());
        for (qsizetype i = numbers.size() - 1; i >= 0; --i)
            QCOMPARE(doc::reversal::reverse(numbers[i], retail::msg::kReturnTitle), doc::reversal::Outcome::Reversed);
        QCOMPARE(value(jifen), 100 + earned);
        QCOMPARE(invariantFault(), QString());
    }

    // A sale is given back no more than once. Taken over again it loads
    // what its posted returns left: a line given back in part with its
    // product's money left, a line given back whole not at all. F3 refuses
    // a line above what is left of its product, or a product the sale does
    // not have, naming the row, with nothing written; a sale all given back
    // is refused; a reversed return gives its goods back to the sale. The
    // returns together give back exactly the sale: its 71.25 onto the card
    // that paid it, the member's spending and points, the sales figures.
    void saleGivenBackNoMoreThanOnce()
    {
        ScriptedPrompter p;
        const counterreturn::Drinks d = counterreturn::postDrinksSale(71.25);
        QVERIFY(!d.sale.isEmpty());
        QCOMPARE(memberFigures(), QStringLiteral("107/571.25/28.75"));
        const auto takeOver = [&d](retail::Counter& c) { return counterreturn::openReturn(c) && c.takeOverSale(d.sale); };

        // 橙汁 2 and 绿茶 3 back.
        retail::Counter first(returnKind());
        QVERIFY(takeOver(first));
        QCOMPARE(linesShown(first), QStringLiteral("橙汁 4/22.8, 绿茶 6/19.95, 矿泉水 10/28.5"));
        QVERIFY(first.editCell(0, QStringLiteral("shu"), QStringLiteral("2")));
        QVERIFY(first.editCell(1, QStringLiteral("shu"), QStringLiteral("3")));
        first.clearRow(2);
        QCOMPARE(first.received(), QStringLiteral("21.38"));
        QVERIFY2(first.checkout(), qPrintable(p.messages.join('|')));

        // Taken over again: what is left, 绿茶 with the cent 19.95 − 9.98 leaves.
        retail::Counter second(returnKind());
        QVERIFY(takeOver(second));
        QCOMPARE(linesShown(second), QStringLiteral("橙汁 2/11.4, 绿茶 3/9.97, 矿泉水 10/28.5"));
        QCOMPARE(second.received(), QStringLiteral("49.87"));
        QCOMPARE(second.cardRefundLine(), retail::msg::cardRefundLine(QStringLiteral("V001"), QStringLiteral("49.87"), QStringLiteral("100")));
        const QString before = books(kReturnTables) + memberFigures();
        QVERIFY(second.editCell(1, QStringLiteral("shu"), QStringLiteral("4")));
        p.clear();
        QVERIFY(!second.checkout());
        QCOMPARE(p.shown, QStringList{QStringLiteral("报错信息|") + retail::msg::returnAboveSale("2", QStringLiteral("绿茶"), d.sale, "3")});
        // Typed back, it takes its money left again.
        QVERIFY(second.editCell(1, QStringLiteral("shu"), QStringLiteral("3")));
        QCOMPARE(second.lines()[1].jine, QStringLiteral("9.97"));
        QVERIFY(second.addProduct(ids().product));
        QVERIFY(!second.checkout());
        QCOMPARE(p.last(), retail::msg::returnNotOnSale("4", QStringLiteral("可乐"), d.sale));
        QCOMPARE(books(kReturnTables) + memberFigures(), before);
        second.clearRow(3);
        second.clearRow(2);
        QVERIFY2(second.checkout(), qPrintable(p.messages.join('|')));

        // Their lines given back whole, only 矿泉水 is left.
        retail::Counter third(returnKind());
        QVERIFY(takeOver(third));
        QCOMPARE(linesShown(third), QStringLiteral("矿泉水 10/28.5"));
        QVERIFY2(third.checkout(), qPrintable(p.messages.join('|')));
        const QString last = third.session().m_strPostingNumber;

        QCOMPARE(value("SELECT sum(jine) FROM dian.liushui WHERE lei='零售退货单'"), 71.25);
        QCOMPARE(counted({}, {QStringLiteral("SELECT sum(shu) FROM dian.djlinshoutui WHERE spid=%1").arg(d.juice),
                              QStringLiteral("SELECT sum(shu) FROM dian.djlinshoutui WHERE spid=%1").arg(d.tea),
                              QStringLiteral("SELECT sum(shu) FROM dian.djlinshoutui WHERE spid=%1").arg(d.water)}),
                 counted({}, {"SELECT 4", "SELECT 6", "SELECT 10"}));
        QCOMPARE(memberFigures(), QStringLiteral("100/500/100"));
        QCOMPARE(value("SELECT sum(jine2) FROM dian.hyczmx WHERE lei='退货'"), -71.25);
        QCOMPARE(value("SELECT sum(jine) FROM dian.mingxi WHERE lei='零售退货单'"), 0.0);
        QCOMPARE(count("dian.spxs", QStringLiteral("spid IN (%1, %2, %3) AND (shu<>0 OR jine<>0)").arg(d.juice).arg(d.tea).arg(d.water)), 0);
        QCOMPARE(invariantFault(), QString());

        // Nothing left: refused, the form as it was.
        retail::Counter fourth(returnKind());
        QVERIFY(counterreturn::openReturn(fourth));
        p.clear();
        QVERIFY(!fourth.takeOverSale(d.sale));
        QCOMPARE(p.shown, QStringList{QStringLiteral("提示信息|") + retail::msg::kSaleAllReturned});
        QCOMPARE(fourth.lineCount(), 0);
        QVERIFY(!fourth.saleTakenOver());
        // A reversed return gives its goods back to the sale.
        QCOMPARE(doc::reversal::reverse(last, retail::msg::kReturnTitle), doc::reversal::Outcome::Reversed);
        QVERIFY(fourth.takeOverSale(d.sale));
        QCOMPARE(linesShown(fourth), QStringLiteral("矿泉水 10/28.5"));
    }

    // The return that brings back the last of a sale's goods refunds
    // exactly what is left of its money: 绿茶 6 × 3.325 = 19.95 given back
    // in parts (each quantity typed over another first) adds up to 19.95,
    // not a cent more, all onto the card that paid it; the member's
    // spending, points and card and the sales figures end where they were
    // before the sale.
    void lastReturnRefundsTheLastCent_data()
    {
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QStringList>("refunds");
        QTest::newRow("3 + 3") << QStringList{"3", "3"} << QStringList{"9.98", "9.97"};
        QTest::newRow("1 + 2 + 3") << QStringList{"1", "2", "3"} << QStringList{"3.33", "6.65", "9.97"};
        QTest::newRow("5 + 1") << QStringList{"5", "1"} << QStringList{"16.63", "3.32"};
    }
    void lastReturnRefundsTheLastCent()
    {
        QFETCH(QStringList, parts);
        QFETCH(QStringList, refunds);
        QVERIFY(exec(QStringLiteral("UPDATE dian.hyzhekou SET zhekou=95 WHERE hylid=%1").arg(ids().cardType)));
        QVERIFY(exec(QStringLiteral("UPDATE dian.hy SET yfjine=100 WHERE hyid=%1").arg(ids().member)));
        retailfixture::setPrices(ids().product, 3.5, 0, 100, 3.5);
        for (const char* table : {"kucun", "ckkucun"})
            QVERIFY(exec(QStringLiteral("UPDATE dian.%1 SET kucun=50, zonge=500").arg(QLatin1String(table))));
        const auto figures = [] { return memberFigures() + QLatin1Char(' ') + counterreturn::figures("dian.spxs", {"shu", "jine"}); };
        const QString beforeSale = figures();
        ScriptedPrompter p;
        const QString sold = counterreturn::postCardSale(19.95, QStringLiteral("6"));
        QVERIFY(!sold.isEmpty());
        QCOMPARE(value("SELECT max(ssjine) FROM dian.djlinshou"), 19.95);
        for (int i = 0; i < parts.size(); ++i) {
            retail::Counter c(returnKind());
            QVERIFY(counterreturn::openReturn(c));
            QVERIFY(c.takeOverSale(sold));
            QVERIFY(c.editCell(0, QStringLiteral("shu"), QStringLiteral("1")));
            QVERIFY(c.editCell(0, QStringLiteral("shu"), parts[i]));
            QCOMPARE(c.received(), refunds[i]);
            QVERIFY2(c.checkout(), qPrintable(p.messages.join('|')));
        }
        QCOMPARE(value("SELECT sum(jine) FROM dian.liushui WHERE lei='零售退货单'"), 19.95);
        QCOMPARE(value("SELECT sum(jine2) FROM dian.hyczmx WHERE lei='退货'"), -19.95);
        QCOMPARE(value("SELECT sum(jine) FROM dian.mingxi WHERE lei='零售退货单'"), 0.0);
        QCOMPARE(figures(), beforeSale);
        QCOMPARE(invariantFault(), QString());
    }

    // Two tills give back the last of a sale at once: both took it over and
    // passed F3's checks before either posted. The posting tests it again
    // under the sale's lock: one posts, the other is refused with nothing
    // written.
    void twoTillsCannotBothGiveBackTheLast()
    {
        QString sold;
        {
            ScriptedPrompter p;
            sold = counterreturn::postCardSale(0);
            QVERIFY(!sold.isEmpty());
            retail::Counter c(returnKind());
            QVERIFY(counterreturn::openReturn(c));
            QVERIFY(c.takeOverSale(sold));
            QVERIFY(c.editCell(0, QStringLiteral("shu"), QStringLiteral("1")));
            QVERIFY2(c.checkout(), qPrintable(p.messages.join('|')));
        }
        QMutex opening;
        bool posted[2] = {false, false};
        BothAtTheirPosting tills;
        atOnce(QStringLiteral("till"),
               [&](const QString& connection) {
                   retail::Counter c(returnKind(), connection);
                   {
                       QMutexLocker lock(&opening);
                       if (!counterreturn::openReturn(c))
                           return false;
                   }
                   return c.takeOverSale(sold) && c.checkout();
               },
               posted);
        QVERIFY(tills.bothArrived);
        QCOMPARE(int(posted[0]) + int(posted[1]), 1);
        QCOMPARE(tills.messages, QStringList{retail::msg::returnAboveSale("1", QStringLiteral("可乐"), sold, "0")});
        QCOMPARE(value("SELECT sum(shu) FROM dian.djlinshoutui"), 2.0);
        QCOMPARE(count("dian.liushui", "lei='零售退货单'"), 2);
        QCOMPARE(value("SELECT sum(jine) FROM dian.liushui WHERE lei='零售退货单'"), 34.0);
        QCOMPARE(invariantFault(), QString());
    }

    // A sale with a posted return of it is not reversed: the return gave
    // back its share of the goods, the points and the card money, and the
    // sale's reversal would give them again. Refused with nothing written;
    // once the return is reversed, the sale's reversal leaves the member's
    // points, spending and card and the stock exactly as before the sale.
    void saleWithAStandingReturnIsNotReversed_data()
    {
        QTest::addColumn<double>("card");       // of the sale's 34
        QTest::addColumn<QString>("returned");  // units of the two sold at 17
        QTest::newRow("all by card, one back") << 34.0 << "1";
        QTest::newRow("all by card, all back") << 34.0 << "2";
        QTest::newRow("part by card, one back") << 20.0 << "1";
        QTest::newRow("in money, all back") << 0.0 << "2";
    }
    void saleWithAStandingReturnIsNotReversed()
    {
        QFETCH(double, card);
        QFETCH(QString, returned);
        namespace rv = doc::reversal;
        ScriptedPrompter p;
        for (int i = 0; i < 4; ++i)
            p.answerYes();
        QVERIFY(exec(QStringLiteral("UPDATE dian.hy SET yfjine=100 WHERE hyid=%1").arg(ids().member)));
        const QString beforeSale = memberFigures() + productRow();
        const QString sold = counterreturn::postCardSale(card);
        QVERIFY(!sold.isEmpty());

        retail::Counter c(returnKind());
        QVERIFY(counterreturn::openReturn(c));
        QVERIFY(c.takeOverSale(sold));
        QVERIFY(c.editCell(0, QStringLiteral("shu"), returned));
        QVERIFY2(c.checkout(), qPrintable(p.messages.join('|')));
        const QString back = c.session().m_strPostingNumber;
        QCOMPARE(count("dian.djlinshoutui", QStringLiteral("bianhao='%1' AND yuandan='%2'").arg(back, sold)), 1);

        const auto state = [] {
            return books({"djlinshou", "djlinshoutui"}) + memberFigures()
                   + counted({}, {"SELECT sum(hong) FROM dian.liushui", "SELECT sum(hong) FROM dian.spmingxi",
                                  "SELECT sum(hong) FROM dian.hyczmx", "SELECT count(*) FROM dian.djlinshou WHERE guozang='红'",
                                  "SELECT shu FROM dian.spxs", "SELECT shu FROM dian.ygyeji"});
        };
        const QString afterReturn = state();
        p.clear();
        QCOMPARE(rv::reverse(sold, retail::msg::kTitle), rv::Outcome::Refused);
        QCOMPARE(p.shown, QStringList{QStringLiteral("提示信息|") + rv::returnStands(retail::msg::kReturnTitle, back)});
        QCOMPARE(state(), afterReturn);

        // The return first, then the sale: as before the sale.
        QCOMPARE(rv::reverse(back, retail::msg::kReturnTitle), rv::Outcome::Reversed);
        QCOMPARE(rv::reverse(sold, retail::msg::kTitle), rv::Outcome::Reversed);
        QCOMPARE(memberFigures() + productRow(), beforeSale);
        QCOMPARE(count("dian.hyczmx", "hong<>1"), 0);
        QCOMPARE(invariantFault(), QString());
    }

    // The other way round: a sale reversed (on another computer) after a
    // return took it over; posting the return is refused with nothing
    // written, or the goods and points would come back twice.
    void returnOfASaleReversedMeanwhileIsRefused_data()
    {
        QTest::addColumn<double>("card");
        QTest::newRow("paid by card") << 34.0;
        QTest::newRow("paid in money") << 0.0;
    }
    void returnOfASaleReversedMeanwhileIsRefused()
    {
        QFETCH(double, card);
        ScriptedPrompter p;
        for (int i = 0; i < 4; ++i)
            p.answerYes();
        const QString sold = counterreturn::postCardSale(card);
        QVERIFY(!sold.isEmpty());
        retail::Counter c(returnKind());
        QVERIFY(counterreturn::openReturn(c));
        QVERIFY(c.takeOverSale(sold));
        QCOMPARE(doc::reversal::reverse(sold, retail::msg::kTitle), doc::reversal::Outcome::Reversed);

        const QString before = books(kReturnTables) + memberFigures();
        p.clear();
        QVERIFY(!c.checkout());
        QCOMPARE(p.last(), doc::msg::takenFromReversed(retail::msg::kTitle, sold));
        QCOMPARE(books(kReturnTables) + memberFigures(), before);
        QCOMPARE(invariantFault(), QString());
    }

    // 成交价抹零 on the return rounds when the discount cell is left, not when the line is added.
    void dealPriceRoundedWhenTheDiscountIsLeft()
    {
        counterreturn::setOption(retail::msg::kRoundDealPrice, true);
        counterreturn::setOption(retail::msg::kEditDiscount, true);
        retailfixture::setPrices(ids().product, 9.9, 0, 100, 9.9);
        ScriptedPrompter p;
        retail::Counter c(returnKind());
        counterreturn::fillReturn(c, QStringLiteral("V001"), QStringLiteral("3"));
        QCOMPARE(c.lines()[0].zhekou, QStringLiteral("85"));
        QCOMPARE(c.lines()[0].jia, QStringLiteral("8.415"));
        QVERIFY(c.editCell(0, QStringLiteral("zhekou"), QStringLiteral("85")));
        QCOMPARE(c.lines()[0].jia, QStringLiteral("8"));
        QCOMPARE(c.lines()[0].jine, QStringLiteral("25"));
    }

    // A warehouse that never held the product gets its row at the average cost.
    void returnIntoAWarehouseWithoutTheProduct()
    {
        ScriptedPrompter p;
        p.answerYes();
        retail::Counter c(returnKind());
        counterreturn::fillReturn(c, QString(), QStringLiteral("3"));
        c.head().warehouse = QStringLiteral("分仓");
        QVERIFY2(c.checkout(), qPrintable(p.messages.join('|')));
        QCOMPARE(stockRow(ids().product, ids().warehouse2), QStringLiteral("3/30/10"));
        QCOMPARE(stockRow(ids().product, ids().warehouse), QStringLiteral("5/50/10"));
        QCOMPARE(stockRow(ids().product), QStringLiteral("8/80/10"));
        QCOMPARE(invariantFault(), QString());
    }

    // 抹零 ticked on a sale or a return of 可乐 12.4 and 雪碧 3.33 (15.73,
    // shown as 16): F3 refused, by a check, a question answered No or the
    // posting itself, changes no line and no figure of the form and writes
    // nothing; unticking shows 15.73 again; the F3 that posts, with 抹零
    // ticked again or not, stores what the form then shows: the total, the
    // money handed over and the change, and lines that add up to the total.
    void refusedCheckoutLeavesTheFormAsItWas_data()
    {
        QTest::addColumn<bool>("sale");        // else a return
        QTest::addColumn<bool>("takeOver");    // a return of the posted sale of both
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("message");  // shown by the refusal; empty: the sale's money left
        QTest::addColumn<bool>("postTicked");  // 抹零 ticked again for the F3 that posts
        QTest::addColumn<QStringList>("posted");  // the stored line amounts

        const QStringList exact{"12.4", "3.33"}, folded{"12.67", "3.33"};
        QTest::newRow("sale without a warehouse") << true << false << "warehouse" << doc::msg::kFillOutWarehouse << true << folded;
        QTest::newRow("sale to an unknown card") << true << false << "member" << retail::msg::kMemberUnknown << true << folded;
        QTest::newRow("sale paid short") << true << false << "tendered" << retail::msg::kTenderedShort << false << exact;
        QTest::newRow("sale short of stock, No") << true << false << "stock" << retail::msg::stockShort("2", QStringLiteral("雪碧"))
                                                  << true << folded;
        QTest::newRow("sale whose posting fails") << true << false << "posting" << "refused" << false << exact;
        QTest::newRow("return without a warehouse") << false << false << "warehouse" << retail::msg::kFillInWarehouse << true << folded;
        QTest::newRow("return never sold, No") << false << false << "neverSold"
                                               << doc::msg::returnNeverSold("2", QStringLiteral("雪碧")) << true << folded;
        QTest::newRow("return whose posting fails") << false << false << "posting" << "refused" << true << folded;
        QTest::newRow("return of the sale without a warehouse") << false << true << "warehouse" << retail::msg::kFillInWarehouse
                                                                << false << exact;
        QTest::newRow("return of the sale above its money") << false << true << "saleLeft" << QString() << false << exact;
    }
    void refusedCheckoutLeavesTheFormAsItWas()
    {
        QFETCH(bool, sale);
        QFETCH(bool, takeOver);
        QFETCH(QString, cause);
        QFETCH(QString, message);
        QFETCH(bool, postTicked);
        QFETCH(QStringList, posted);
        counterreturn::priceCents(cause == QLatin1String("stock") ? 0 : 10);
        const QString from = takeOver ? counterreturn::postCentsSale() : QString();
        QVERIFY(takeOver != from.isEmpty());
        const QString table = sale ? QStringLiteral("dian.djlinshou") : QStringLiteral("dian.djlinshoutui");
        const QStringList tables{table.mid(5)};
        ScriptedPrompter p;
        retail::Counter c(sale ? *doc::kindByName(retail::msg::kTitle) : returnKind());
        QVERIFY(sale ? retailfixture::openSale(c) : counterreturn::openReturn(c));
        QVERIFY(takeOver ? c.takeOverSale(from) : c.addProduct(ids().product) && c.addProduct(ids().product2));
        const QString warehouse = c.head().warehouse;
        // A typed return's 雪碧 was never sold, nor in the store: asked
        // about twice, Yes but in its own row.
        const bool asksNeverSold = !sale && !takeOver;
        const auto yesToNeverSold = [&p] {
            p.answerYes();
            p.answerYes();
        };
        if (asksNeverSold && cause != QLatin1String("neverSold"))
            yesToNeverSold();
        if (cause == QLatin1String("warehouse"))
            c.head().warehouse.clear();
        else if (cause == QLatin1String("member"))
            c.head().member = QStringLiteral("9999");
        else if (cause == QLatin1String("tendered"))
            c.setTendered(QStringLiteral("15"));
        if (message.isEmpty())
            message = retail::msg::refundAboveSale(from, QStringLiteral("15.73"));
        c.setRoundOff(true);
        QCOMPARE(c.received(), QStringLiteral("16"));

        // The form as the cashier sees it: each line, then the money panel.
        const auto form = [&c] {
            QStringList out;
            for (const doc::Line& l : c.lines())
                if (l.isProduct())
                    out << QStringList{l.name(), l.shu, l.zhekou, l.jia, l.jine}.join(QLatin1Char('/'));
            out << QStringList{c.head().payable, c.received(), c.tendered(), c.change(), c.totalDiscount()}.join(QLatin1Char('/'));
            return out;
        };
        const QStringList before = form();
        const QString books0 = books(tables);
        {
            std::optional<RefusingTable> refusing;
            if (cause == QLatin1String("posting"))
                refusing.emplace(QStringLiteral("dian"), QStringLiteral("liushui"), QStringLiteral("INSERT"));
            QVERIFY(!c.checkout());
        }
        QVERIFY(!p.shown.isEmpty());
        QVERIFY2(p.shown.last().contains(message), qPrintable(p.shown.join('|')));
        QCOMPARE(form(), before);
        QCOMPARE(books(tables), books0);

        // Unticked: the exact total again, on the same lines.
        c.setRoundOff(false);
        QCOMPARE(c.received(), QStringLiteral("15.73"));
        QCOMPARE(c.head().payable, QStringLiteral("15.73"));
        QCOMPARE(form().mid(0, 2), before.mid(0, 2));

        // The cause mended, F3 posts what the form shows.
        p.clear();
        if (asksNeverSold)
            yesToNeverSold();
        if (cause == QLatin1String("stock"))
            p.answerYes();
        if (cause == QLatin1String("warehouse"))
            c.head().warehouse = warehouse;
        else if (cause == QLatin1String("member"))
            c.head().member.clear();
        else if (cause == QLatin1String("tendered"))
            c.setTendered(QStringLiteral("20"));
        c.setRoundOff(postTicked);
        const QString received = c.received(), tendered = c.tendered(), change = c.change();
        QCOMPARE(received, postTicked ? QStringLiteral("16") : QStringLiteral("15.73"));
        QVERIFY2(c.checkout(), qPrintable(p.messages.join('|')));
        const QString number = c.session().m_strPostingNumber;
        const QString where = QStringLiteral("bianhao='%1'").arg(number);
        QStringList stored;
        for (const QString& spid : {QString::number(ids().product), QString::number(ids().product2)})
            stored << QString::number(value(QStringLiteral("SELECT jine FROM %1 WHERE %2 AND spid=%3").arg(table, where, spid)));
        QCOMPARE(stored, posted);
        const QStringList money = sale ? QStringList{"ssjine", "skjine", "zhaoling"} : QStringList{"sfjine", "fkjine", "zhaoling"};
        QCOMPARE(counterreturn::figures(table, money, where), QStringList({received, tendered, change}).join(QLatin1Char('/')));
        QCOMPARE(value(QStringLiteral("SELECT jine FROM dian.liushui WHERE %1").arg(where)), money::amount(received));
        QCOMPARE(invariantFault(), QString());
    }

    // 抹零 ticked, and unticked again, on a sale or a return of 可乐 12.4 and
    // 雪碧 (3.33: 15.73, or 3.03: 15.43) whose 收款金额/付款金额 the cashier
    // typed, a take-over brought (20 for the sale's 15.73 or 15.43), or
    // nobody touched: only 实收金额 and 找零 change, a 付款金额 typed or
    // taken over keeps its 20 and 找零 is counted from it; one untouched
    // follows the total. F3 posts the figures the form shows.
    void roundOffKeepsTheMoneyHandedOver_data()
    {
        QTest::addColumn<bool>("sale");  // else a return
        QTest::addColumn<QString>("tendered");  // "typed", "takenOver" or "untouched"
        QTest::addColumn<double>("sprite");
        QTest::addColumn<bool>("untick");
        QTest::addColumn<QString>("ticked");    // 实收金额/收款金额/找零 shown once ticked
        QTest::addColumn<QString>("unticked");  // and once unticked again
        for (const bool sale : {true, false}) {
            const char* counter = sale ? "sale" : "return";
            QTest::addRow("%s, typed, ticked", counter) << sale << "typed" << 3.33 << false << "16/20/4" << "";
            QTest::addRow("%s, typed, unticked", counter) << sale << "typed" << 3.33 << true << "16/20/4" << "15.73/20/4.27";
            QTest::addRow("%s, untouched, ticked", counter) << sale << "untouched" << 3.33 << false << "16/16/0" << "";
            QTest::addRow("%s, untouched, unticked", counter) << sale << "untouched" << 3.33 << true << "16/16/0" << "15.73/15.73/0";
        }
        // A take-over refunds no more than is left of the sale: ticked, it posts 15.43 rounded down.
        QTest::newRow("return, taken over, ticked") << false << "takenOver" << 3.03 << false << "15/20/5" << "";
        QTest::newRow("return, taken over, unticked") << false << "takenOver" << 3.33 << true << "16/20/4" << "15.73/20/4.27";
    }
    void roundOffKeepsTheMoneyHandedOver()
    {
        QFETCH(bool, sale);
        QFETCH(QString, tendered);
        QFETCH(double, sprite);
        QFETCH(bool, untick);
        QFETCH(QString, ticked);
        QFETCH(QString, unticked);
        counterreturn::priceCents();
        retailfixture::setPrices(ids().product2, sprite, 0, 100, sprite);
        counterreturn::setOption(retail::msg::kReceiptRequired, false);
        ScriptedPrompter p;
        QString from;
        if (tendered == QLatin1String("takenOver")) {
            from = counterreturn::postCentsSale(QString());
            QVERIFY(!from.isEmpty());
        }
        retail::Counter c(sale ? *doc::kindByName(retail::msg::kTitle) : returnKind());
        QVERIFY(sale ? retailfixture::openSale(c) : counterreturn::openReturn(c));
        if (!from.isEmpty())
            QVERIFY(c.takeOverSale(from));
        else
            QVERIFY(c.addProduct(ids().product) && c.addProduct(ids().product2));
        if (tendered == QLatin1String("typed"))
            c.setTendered(QStringLiteral("20"));
        const auto money = [&c] { return QStringList{c.received(), c.tendered(), c.change()}.join(QLatin1Char('/')); };
        c.setRoundOff(true);
        QCOMPARE(money(), ticked);
        if (untick) {
            c.setRoundOff(false);
            QCOMPARE(money(), unticked);
        }
        const QString shown = money();

        p.clear();
        // A typed return's 雪碧 was never sold, nor in the store.
        if (!sale && from.isEmpty()) {
            p.answerYes();
            p.answerYes();
        }
        QVERIFY2(c.checkout(), qPrintable(p.shown.join('|')));
        const QString table = sale ? QStringLiteral("dian.djlinshou") : QStringLiteral("dian.djlinshoutui");
        const QString where = QStringLiteral("bianhao='%1'").arg(c.session().m_strPostingNumber);
        const QStringList columns = sale ? QStringList{"ssjine", "skjine", "zhaoling"} : QStringList{"sfjine", "fkjine", "zhaoling"};
        QCOMPARE(counterreturn::figures(table, columns, where), shown);
        QCOMPARE(value(QStringLiteral("SELECT sum(jine) FROM %1 WHERE %2").arg(table, where)), money::amount(shown.section('/', 0, 0)));
        QCOMPARE(invariantFault(), QString());
    }

    void failedLastStatementWritesNothing()
    {
        ScriptedPrompter p;
        retail::Counter c(returnKind());
        counterreturn::fillReturn(c, QStringLiteral("V001"), QStringLiteral("3"));
        const QString before = books(kReturnTables) + returnMember(ids().member) + counterreturn::figures("dian.spxs", {"shu", "jine"});
        const QString number = c.head().number;
        {
            RefusingTable refuse(QStringLiteral("dian"), QStringLiteral("hy"), QStringLiteral("UPDATE"));
            QVERIFY(!c.checkout());
        }
        QVERIFY(p.questions.isEmpty());
        QCOMPARE(books(kReturnTables) + returnMember(ids().member) + counterreturn::figures("dian.spxs", {"shu", "jine"}), before);
        QCOMPARE(c.head().number, number);
        QCOMPARE(c.lineCount(), 1);
        QCOMPARE(value("SELECT count(*) FROM dian.bianhao WHERE lei='零售退货单' AND bianhao>1"), 0.0);
    }
};

MIRL_TEST_GUILESS_MAIN(TestRetailReturn)
#include "tst_retailreturn.moc"

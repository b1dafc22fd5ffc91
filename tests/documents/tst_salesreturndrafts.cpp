// A sales return started from a posted sale, kept as a draft, reopened and
// browsed, on both engines: the sale's lines replacing the form's with its
// header (date and clerk included) while the return keeps its number; a
// number that is no posted sale changing nothing; a draft that took over a
// sale posted without leaving its draft rows; the sale not reversed while
// a return of it stands (also one kept as a draft first), and a return of
// a sale reversed meanwhile refused; a draft saved, reopened and
// posted with the counter moved once; a posted return loaded with its
// amounts and payment method; browsing over the valid returns.
#include "DocFixture.h"
#include "ReturnFixture.h"
#include "SaleFixture.h"
#include "app/MirlApp.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/Reversal.h"
#include "documents/kinds/SaleTakeOver.h"
#include "documents/kinds/SalesReturn.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace docfixture;
using returnfixture::salesReturn;

class TestSalesReturnDrafts : public QObject {
    Q_OBJECT
    TestDb db;
    doc::SalesReturn behaviour;
    QStringList banners;

    std::unique_ptr<doc::DocumentSession> openAs(const QString& mode, const QString& number)
    {
        return docfixture::openAs(salesReturn(), behaviour, mode, number, &banners);
    }

    // A new return of the fixture's customer into 分仓: P at the quantities given, each at 8.5.
    std::unique_ptr<doc::DocumentSession> newReturn(const QStringList& quantities, const QString& paid = QString())
    {
        auto s = std::make_unique<doc::DocumentSession>(salesReturn(), behaviour);
        returnfixture::fill(*s, quantities, paid);
        return s;
    }

    // Posts (every question answered No, so none may be asked); the posted number, or the refusal.
    static QString post(doc::DocumentSession& s)
    {
        ScriptedPrompter p;
        const QString shown = s.head().number;
        if (!s.OnConfirm())
            return QStringLiteral("refused: ") + p.last();
        if (p.questions != QStringList{QStringLiteral("交易完成,是否打印单据?")})
            return QStringLiteral("asked: ") + p.questions.join('|');
        return shown;
    }

    static QString linesOf(const doc::DocumentSession& s)
    {
        QStringList out;
        for (const doc::Line& l : s.document().lines)
            if (l.isProduct())
                out << QStringList{l.shu, s.cellText(l, QStringLiteral("linshou")), l.zhekou, l.jia, l.jine, l.beizhu}.join('/');
        return out.join(' ');
    }

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        seedStore();
        returnfixture::seed();
        banners.clear();
    }

    // A posted sale of three lines taken over into a return that shows five:
    // its three lines and totals, its header with its date, clerk, note and
    // payment method; the return's number and mode stay.
    void takeOverReplacesTheForm()
    {
        const QString sale = salefixture::post({"1", "2", "1"});
        QVERIFY(sale.startsWith("XS-"));
        QVERIFY(exec("INSERT INTO dian.yuangong (userid, bianhao, ming) VALUES (1, '002', '李四')"));
        const qint64 clerk = value("SELECT ygid FROM dian.yuangong WHERE ming='李四'");
        QVERIFY(exec(QStringLiteral("UPDATE dian.djxiaoshou SET ldshijian='2024-03-04', ygid2=%1 WHERE bianhao='%2'").arg(clerk).arg(sale)));
        QVERIFY(exec("UPDATE dian.djxiaoshou SET beizhu='第二行' WHERE shu=2"));
        QVERIFY(exec("UPDATE dian.liushui SET beizhu='销售备注' WHERE bianhao='" + sale + "'"));
        QVERIFY(exec("UPDATE dian.spxsmingxi SET fsid=(SELECT fsid FROM dian.spxsfangshi WHERE fangshi='刷卡') WHERE bianhao='" + sale + "'"));
        // The retail price shown is today's.
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET linshou=16 WHERE spid=%1").arg(ids().product)));

        ScriptedPrompter p;
        auto s = newReturn({"1", "1", "1", "1", "1"});
        s->head().warehouse.clear();
        s->head().memo = QStringLiteral("退货备注");
        const QString number = s->head().number;
        QVERIFY(doc::takeOverSale(*s, sale));
        QCOMPARE(p.messages, QStringList());
        QCOMPARE(linesOf(*s), QStringLiteral("1/16/80/8/8/ 2/16/80/8/16/第二行 1/16/80/8/8/"));
        QCOMPARE(s->head().payable, QStringLiteral("32"));
        QCOMPARE(s->head().paid, QStringLiteral("32"));  // follows the payable: not typed
        const doc::Header& h = s->head();
        QCOMPARE((QStringList{h.partner, h.warehouse, h.store, h.handler, h.clerk, h.payMethod, h.memo}),
                 (QStringList{"客户甲", "总仓", "总店", "张三", "李四", "刷卡", "销售备注"}));
        QCOMPARE(h.date, QDate(2024, 3, 4));
        QCOMPARE(h.number, number);
        QCOMPARE(s->m_strMode, doc::kModeNew);
        QVERIFY(s->m_bModified);

        // Posted, it returns the sale's goods into the sale's warehouse.
        QCOMPARE(post(*s), number);
        QCOMPARE(count("dian.djxiaoshoutui", QStringLiteral("bianhao='%1' AND guozang='过' AND ckid=%2 AND ygid2=%3 AND fjine=32")
                                                 .arg(number).arg(ids().warehouse).arg(clerk)),
                 3);
        QCOMPARE(invariantFault(), QString());
    }

    // Only a posted sale is taken over: a return's number, a draft sale and
    // a reversed sale show "该单据不存在!" and leave the form as it was.
    void takeOverFindsOnlyPostedSales_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("a posted return's number") << "return";
        QTest::newRow("a draft sale") << "draft";
        QTest::newRow("a reversed sale") << "reversed";
        QTest::newRow("no document") << "none";
    }
    void takeOverFindsOnlyPostedSales()
    {
        QFETCH(QString, which);
        QString number = QStringLiteral("XS-2099-01-01-001");
        if (which == "return") {
            auto r = newReturn({"1"});
            number = post(*r);
        } else if (which != "none") {
            number = salefixture::post({"1"});
            if (which == "draft") {
                QVERIFY(exec("UPDATE dian.djxiaoshou SET guozang='草' WHERE bianhao='" + number + "'"));
            } else {
                ScriptedPrompter quiet;
                QCOMPARE(doc::reversal::reverse(number, QStringLiteral("销售单")), doc::reversal::Outcome::Reversed);
            }
        }
        ScriptedPrompter p;
        auto s = newReturn({"2"});
        const QString before = linesOf(*s) + s->head().partner + s->head().warehouse + s->head().payable;
        QVERIFY(!doc::takeOverSale(*s, number));
        QCOMPARE(p.shown, QStringList{QStringLiteral("提示信息|该单据不存在!")});
        QCOMPARE(linesOf(*s) + s->head().partner + s->head().warehouse + s->head().payable, before);
    }

    // A draft that takes over a sale keeps its own number: posting it removes
    // its draft rows and posts nothing twice.
    void draftTakingOverASalePostsWithoutLeavingItsDraft()
    {
        const QString sale = salefixture::post({"1", "2"});
        ScriptedPrompter p;
        auto s = newReturn({"1"});
        const QString draft = s->head().number;
        QVERIFY(s->SaveAsDraft());
        auto d = openAs(doc::kModeDraft, draft);
        QVERIFY(doc::takeOverSale(*d, sale));
        QCOMPARE(d->head().number, draft);
        QCOMPARE(post(*d), draft);
        QCOMPARE(count("dian.caogao"), 0);
        QCOMPARE(count("dian.djxiaoshoutui", "guozang='草'"), 0);
        QCOMPARE(count("dian.djxiaoshoutui", "bianhao='" + draft + "' AND guozang='过'"), 2);
        QCOMPARE(invariantFault(), QString());
    }

    // A sale with a posted return taken over from it is not reversed (its
    // goods, statistics and the customer's balance would move back twice),
    // whether the return was posted at once or kept as a draft first:
    // refused, nothing written. With the return reversed the sale reverses,
    // and stock and balance are as before the sale.
    void saleNotReversedWhileItsReturnStands_data()
    {
        QTest::addColumn<bool>("throughDraft");
        QTest::newRow("posted at once") << false;
        QTest::newRow("kept as a draft first") << true;
    }
    void saleNotReversedWhileItsReturnStands()
    {
        QFETCH(bool, throughDraft);
        namespace rv = doc::reversal;
        const auto state = [] {
            return books({"djxiaoshou", "djxiaoshoutui", "spxsmingxi"}) + productRow()
                   + counted({}, {"SELECT sum(hong) FROM dian.liushui", "SELECT sum(hong) FROM dian.spmingxi",
                                  "SELECT shu FROM dian.spxs", "SELECT yshou FROM dian.danwei WHERE danwei='客户甲'",
                                  "SELECT yshoud FROM dian.danwei WHERE danwei='客户甲'"});
        };
        const QString customer = QStringLiteral("SELECT yshou + yshoud / 10000 FROM dian.danwei WHERE danwei='客户甲'");
        const double beforeSale = value(customer);
        const QString stockBefore = productRow();
        const QString sale = salefixture::post({"1", "2"});
        QVERIFY(sale.startsWith("XS-"));

        ScriptedPrompter p;
        auto s = newReturn({"1"});
        QVERIFY(doc::takeOverSale(*s, sale));
        const QString number = s->head().number;
        if (throughDraft) {
            QVERIFY(s->SaveAsDraft());
            s = openAs(doc::kModeDraft, number);
        }
        QCOMPARE(post(*s), number);
        QCOMPARE(count("dian.djxiaoshoutui", QStringLiteral("bianhao='%1' AND yuandan='%2' AND guozang='过'").arg(number, sale)), 2);

        const QString afterReturn = state();
        p.clear();
        QCOMPARE(rv::reverse(sale, salefixture::sale().name), rv::Outcome::Refused);
        QCOMPARE(p.shown, QStringList{QStringLiteral("提示信息|") + rv::returnStands(salesReturn().name, number)});
        QCOMPARE(state(), afterReturn);

        QCOMPARE(rv::reverse(number, salesReturn().name), rv::Outcome::Reversed);
        QCOMPARE(rv::reverse(sale, salefixture::sale().name), rv::Outcome::Reversed);
        QCOMPARE(value(customer), beforeSale);
        QCOMPARE(productRow(), stockBefore);
        QCOMPARE(invariantFault(), QString());
    }

    // A sale reversed after a return took it over: the return's posting is
    // refused and writes nothing.
    void returnOfASaleReversedMeanwhileIsRefused()
    {
        const QString sale = salefixture::post({"1", "2"});
        ScriptedPrompter p;
        auto s = newReturn({"1"});
        QVERIFY(doc::takeOverSale(*s, sale));
        QCOMPARE(doc::reversal::reverse(sale, salefixture::sale().name), doc::reversal::Outcome::Reversed);
        const QString before = books({"djxiaoshoutui", "spxsmingxi"});
        QCOMPARE(post(*s), QStringLiteral("refused: ") + doc::msg::takenFromReversed(salefixture::sale().name, sale));
        QCOMPARE(books({"djxiaoshoutui", "spxsmingxi"}), before);
        QCOMPARE(invariantFault(), QString());
    }

    // A new return of three lines saved as a draft, reopened and posted: the
    // draft's rows go, the counter moved once; a posted return is never a draft.
    void draftSavedReopenedAndPosted()
    {
        ScriptedPrompter p;
        auto s = newReturn({"1", "2", "1"});
        s->head().memo = QStringLiteral("草稿备注");
        const QString number = s->head().number;
        QVERIFY2(s->SaveAsDraft(), qPrintable(p.last()));
        QVERIFY(s->head().number.endsWith("-002"));
        QCOMPARE(count("dian.caogao", "bianhao='" + number + "' AND lei='销售退货单' AND jine=34 AND beizhu='草稿备注'"), 1);
        QCOMPARE(count("dian.djxiaoshoutui", QStringLiteral("bianhao='%1' AND guozang='草' AND did=%2 AND fjine=34 AND fjined=34 "
                                                            "AND zhekou=85 AND jia=8.5")
                                                 .arg(number).arg(ids().store)),
                 3);
        const double counter = value("SELECT bianhao FROM dian.bianhao WHERE lei='销售退货单'");
        QCOMPARE(counter, 2.0);

        auto d = openAs(doc::kModeDraft, number);
        QCOMPARE(banners, QStringList{doc::kModeDraft});
        QCOMPARE(d->head().number, number);
        QCOMPARE((QStringList{d->head().partner, d->head().warehouse, d->head().store, d->head().memo, d->head().payable}),
                 (QStringList{"客户甲", "分仓", "总店", "草稿备注", "34"}));
        QCOMPARE(linesOf(*d), QStringLiteral("1/10/85/8.5/8.5/ 2/10/85/8.5/17/ 1/10/85/8.5/8.5/"));
        QCOMPARE(post(*d), number);
        QCOMPARE(count("dian.caogao"), 0);
        QCOMPARE(count("dian.djxiaoshoutui", "guozang='草'"), 0);
        QCOMPARE(count("dian.djxiaoshoutui", "bianhao='" + number + "' AND guozang='过'"), 3);
        QCOMPARE(value("SELECT bianhao FROM dian.bianhao WHERE lei='销售退货单'"), counter);

        // The posted return shown: no draft of it.
        auto v = openAs(doc::kModeView, number);
        const QString before = books({QStringLiteral("djxiaoshoutui")});
        p.clear();
        QVERIFY(!v->OnSaveAsDraft());
        QCOMPARE(p.messages, QStringList{doc::msg::kPostedNotDraft});
        QCOMPARE(books({QStringLiteral("djxiaoshoutui")}), before);
    }

    // Returns R1, R2, R3 posted and R2 reversed: browsing steps over R2, the
    // quick locate does not find it; each shows its amounts and payment method.
    void browsingOverValidReturns()
    {
        QStringList r;
        for (const QString& paid : {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")}) {
            auto s = newReturn({"1"}, paid);
            if (paid == "6")
                s->head().payMethod = QStringLiteral("刷卡");
            r << post(*s);
            QVERIFY(r.last().startsWith("XST-"));
        }
        {
            ScriptedPrompter quiet;
            QCOMPARE(doc::reversal::reverse(r[1], QStringLiteral("销售退货单")), doc::reversal::Outcome::Reversed);
        }
        ScriptedPrompter p;
        auto h = openAs(doc::kModeReversed, r[1]);
        QCOMPARE((QStringList{h->head().number, h->head().paid, h->head().payMethod}), (QStringList{r[1], "6", "刷卡"}));

        auto v = openAs(doc::kModeView, r[2]);
        QCOMPARE((QStringList{v->head().payable, v->head().paid, v->head().store}), (QStringList{"8.5", "7", "总店"}));
        QVERIFY(v->OnPrevDocument());
        QCOMPARE((QStringList{v->head().number, v->head().paid, v->head().payMethod}), (QStringList{r[0], "5", "现金付款"}));
        QCOMPARE(linesOf(*v), QStringLiteral("1/10/85/8.5/8.5/"));
        QVERIFY(!v->OnPrevDocument());
        QCOMPARE(p.messages, QStringList{doc::msg::kNoPrevious});
        QVERIFY(!v->OnQuickLocate(r[1]));
        QCOMPARE(p.last(), doc::msg::kNumberUnknown);
        QCOMPARE(v->head().number, r[0]);
    }
};

MIRL_TEST_GUILESS_MAIN(TestSalesReturnDrafts)
#include "tst_salesreturndrafts.moc"

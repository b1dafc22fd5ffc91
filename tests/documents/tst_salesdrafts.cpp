// A sale kept as a draft or a template, reopened, loaded and browsed, on
// both engines: a draft saved, reopened, changed, saved and posted; a draft
// whose number was posted meanwhile; posted rows never touched by a draft; a
// template and a sale started from it; a posted sale loaded with its received
// amount, payment method and current retail prices; browsing over the valid
// sales, the quick locate and printing the sale shown.
#include "DocFixture.h"
#include "SaleFixture.h"
#include "app/MirlApp.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/kinds/SalesDocument.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace docfixture;
using salefixture::sale;

class TestSalesDrafts : public QObject {
    Q_OBJECT
    TestDb db;
    doc::SalesDocument behaviour;
    QStringList banners;

    std::unique_ptr<doc::DocumentSession> openAs(const QString& mode, const QString& number)
    {
        return docfixture::openAs(sale(), behaviour, mode, number, &banners);
    }

    // A new sale to the customer from the main warehouse: P × 2 (at 15) and P2 × 1 (at 8).
    std::unique_ptr<doc::DocumentSession> newSale()
    {
        auto s = openAs(QString(), QString());
        s->head().partner = QStringLiteral("客户甲");
        s->head().warehouse = QStringLiteral("总仓");
        s->head().memo = QStringLiteral("单据备注");
        [&] {
            QVERIFY(s->setProduct(0, ids().product));
            QVERIFY(s->editCell(0, 0, QStringLiteral("shu"), QStringLiteral("2")));
            QVERIFY(s->setProduct(1, ids().product2));
        }();
        return s;
    }

    QString post(doc::DocumentSession& s)
    {
        ScriptedPrompter p;
        s.UpdateTotalsRow();
        const QString shown = s.head().number;
        if (!s.OnConfirm())
            return QStringLiteral("refused: ") + p.last();
        return text(QStringLiteral("SELECT bianhao FROM dian.liushui WHERE userid=1 ORDER BY lsid DESC LIMIT 1"));
    }

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init()
    {
        seedStore();
        banners.clear();
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET linshou=20, pifajia=15 WHERE spid=%1").arg(ids().product)));
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET linshou=10, pifajia=8 WHERE spid=%1").arg(ids().product2)));
        for (qint64 spid : {ids().product, ids().product2}) {
            QVERIFY(exec(QStringLiteral("INSERT INTO dian.kucun (userid, spid, kucun, jia, zonge) VALUES (1, %1, 50, 4, 200)").arg(spid)));
            QVERIFY(exec(QStringLiteral("INSERT INTO dian.ckkucun (userid, spid, ckid, kucun, jia, zonge) VALUES (1, %1, %2, 50, 4, 200)")
                             .arg(spid).arg(ids().warehouse)));
        }
        QVERIFY(exec("INSERT INTO dian.spxsfangshi (userid, fangshi) VALUES (1, '现金付款'), (1, '刷卡')"));
    }

    void draftSavedReopenedChangedSavedAndPosted()
    {
        ScriptedPrompter p;
        auto s = newSale();
        const QString number = s->head().number;
        QVERIFY(number.endsWith("-001"));
        QVERIFY2(s->SaveAsDraft(), qPrintable(p.last()));
        QVERIFY(s->head().number.endsWith("-002"));
        QCOMPARE(count("dian.caogao", "bianhao='" + number + "' AND lei='销售单' AND jine=38 AND beizhu='单据备注'"), 1);
        QCOMPARE(count("dian.djxiaoshou", QStringLiteral("bianhao='%1' AND guozang='草' AND did=%2 AND sjine=38 AND sjined=38")
                                              .arg(number).arg(ids().store)),
                 2);
        QCOMPARE(count("dian.djxiaoshou", "bianhao='" + number + "' AND zhekou=75 AND shu=2"), 1);
        const double counter = value("SELECT bianhao FROM dian.bianhao WHERE lei='销售单'");

        // Reopened from the draft list, a quantity changed, saved again.
        auto d = openAs(doc::kModeDraft, number);
        QCOMPARE(banners, QStringList{doc::kModeDraft});
        QCOMPARE(d->head().number, number);
        QCOMPARE(d->head().partner, QStringLiteral("客户甲"));
        QCOMPARE(d->head().store, QStringLiteral("总店"));
        QCOMPARE(d->head().memo, QStringLiteral("单据备注"));
        QCOMPARE(d->head().payMethod, QStringLiteral("现金付款"));  // a draft keeps the first method
        QVERIFY(d->m_bModified);
        QCOMPARE(doc::Document::filled(d->document().lines), 2);
        QVERIFY(d->editCell(0, 0, QStringLiteral("shu"), QStringLiteral("3")));
        QVERIFY(d->SaveAsDraft());
        QCOMPARE(count("dian.caogao", "bianhao='" + number + "'"), 1);
        QCOMPARE(count("dian.djxiaoshou", "bianhao='" + number + "' AND guozang='草'"), 2);
        QCOMPARE(count("dian.djxiaoshou", "bianhao='" + number + "' AND guozang='草' AND shu=3"), 1);
        QCOMPARE(count("dian.caogao", "jine=53"), 1);

        // Posted: the draft goes, its number stays, the counter does not move for it.
        auto e = openAs(doc::kModeDraft, number);
        QCOMPARE(post(*e), number);
        QCOMPARE(count("dian.caogao"), 0);
        QCOMPARE(count("dian.djxiaoshou", "guozang='草'"), 0);
        QCOMPARE(count("dian.djxiaoshou", "bianhao='" + number + "' AND guozang='过'"), 2);
        QCOMPARE(value("SELECT bianhao FROM dian.bianhao WHERE lei='销售单'"), counter);
        QCOMPARE(invariantFault(), QString());
    }

    // Another computer posted the draft's number meanwhile: the draft posts
    // under a fresh number from the counter.
    void draftWhoseNumberWasTaken()
    {
        ScriptedPrompter p;
        auto s = newSale();
        const QString number = s->head().number;
        QVERIFY(s->SaveAsDraft());
        QVERIFY(exec("INSERT INTO dian.liushui (userid, bianhao, lei, jine, jine2, hong) VALUES (1, '" + number + "', '进货单', 0, 0, 0)"));
        auto d = openAs(doc::kModeDraft, number);
        const QString posted = post(*d);
        QVERIFY2(posted.startsWith("XS-") && posted != number, qPrintable(posted));
        QCOMPARE(count("dian.djxiaoshou", "bianhao='" + posted + "' AND guozang='过'"), 2);
        QCOMPARE(count("dian.djxiaoshou", "bianhao='" + number + "'"), 0);
        QCOMPARE(count("dian.caogao"), 0);
    }

    // A draft save touches no posted row, of its own number or another.
    void draftNeverTouchesPostedRows()
    {
        auto s = newSale();
        const QString posted = post(*s);
        QVERIFY(posted.startsWith("XS-"));
        const QString rows = text("SELECT count(*) || '/' || sum(shu) FROM dian.djxiaoshou WHERE guozang='过'");
        ScriptedPrompter p;
        auto d = newSale();
        d->head().number = posted;  // typed over the proposed one
        d->m_strMode = doc::kModeDraft;
        QVERIFY(!d->SaveAsDraft());
        QCOMPARE(p.last(), QStringLiteral("错误:单据编号不可以重复!"));
        auto other = newSale();
        QVERIFY(other->SaveAsDraft());
        QCOMPARE(text("SELECT count(*) || '/' || sum(shu) FROM dian.djxiaoshou WHERE guozang='过'"), rows);
        QCOMPARE(count("dian.djxiaoshou", "guozang='草'"), 2);
    }

    // A template keeps what was typed; a sale started from it has a fresh
    // number, the server date and the signed-in clerk.
    void templateSavedAndUsed()
    {
        ScriptedPrompter p;
        CAdoConn c;
        QCOMPARE(doc::proposeTemplateName(c), QStringLiteral("模板1"));
        QCOMPARE(doc::templateNameRefusal(c, QString()), QStringLiteral("请填写模板名称!"));
        QVERIFY(exec("INSERT INTO dian.yuangong (userid, bianhao, ming) VALUES (1, '002', '李四')"));
        QVERIFY(exec("INSERT INTO dian.dian (userid, ming) VALUES (1, '分店')"));
        auto s = newSale();
        s->head().store = QStringLiteral("分店");
        s->head().handler = QStringLiteral("李四");
        s->head().clerk = QStringLiteral("李四");
        s->head().date = QDate(2024, 1, 2);
        const QString number = s->head().number;
        QVERIFY(s->SaveAsTemplate(QStringLiteral("每周")));
        QCOMPARE(s->head().number, number);  // a new document keeps its number
        QCOMPARE(doc::templateNameRefusal(c, QStringLiteral("每周")), QStringLiteral("该模板已存在!"));
        QCOMPARE(count("dian.moban", "ming='每周' AND lei='销售单' AND jine=38"), 1);
        QCOMPARE(count("dian.djxiaoshou", "bianhao='每周' AND guozang='模'"), 2);

        auto t = openAs(doc::kModeTemplate, QStringLiteral("每周"));
        QCOMPARE(banners, QStringList{doc::kModeTemplate});
        const doc::Header& h = t->head();
        QCOMPARE(h.number, number);
        QCOMPARE(h.date, t->m_serverDate);
        QCOMPARE(h.clerk, QStringLiteral("张三"));
        QCOMPARE(h.partner, QStringLiteral("客户甲"));
        QCOMPARE(h.store, QStringLiteral("分店"));
        QCOMPARE(h.handler, QStringLiteral("李四"));
        QCOMPARE(h.warehouse, QStringLiteral("总仓"));
        QCOMPARE(doc::Document::filled(t->document().lines), 2);
        QCOMPARE(post(*t), number);
        QCOMPARE(count("dian.djxiaoshou", "bianhao='每周' AND guozang='模'"), 2);  // the template stays
        QCOMPARE(count("dian.djxiaoshou", QStringLiteral("bianhao='%1' AND guozang='过' AND did=(SELECT did FROM dian.dian WHERE ming='分店')")
                                              .arg(number)),
                 2);
    }

    // A posted sale shows what was posted, with the product's retail price of today.
    void postedSaleLoaded()
    {
        auto s = newSale();
        s->head().payMethod = QStringLiteral("刷卡");
        s->head().paid = QStringLiteral("20");
        s->m_bPaidTouched = true;
        const QString number = post(*s);
        QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET linshou=25 WHERE spid=%1").arg(ids().product)));
        QVERIFY(exec("UPDATE dian.djxiaoshou SET sjine=99"));  // the receivable comes from the lines
        auto v = openAs(doc::kModeView, number);
        QVERIFY(v->isReadOnly());
        QCOMPARE(v->head().payable, QStringLiteral("38"));
        QCOMPARE(v->head().paid, QStringLiteral("20"));
        QCOMPARE(v->head().payMethod, QStringLiteral("刷卡"));
        QCOMPARE(v->head().store, QStringLiteral("总店"));
        QCOMPARE(v->head().memo, QStringLiteral("单据备注"));
        const doc::Line& l = v->document().lines[0];
        QCOMPARE((QStringList{l.shu, l.zhekou, l.jia, l.jine, v->cellText(l, QStringLiteral("linshou"))}),
                 (QStringList{"2", "75", "15", "30", "25"}));
        ScriptedPrompter p;
        auto gone = openAs(doc::kModeReversed, number);
        QCOMPARE(p.last(), QStringLiteral("该单据不存在!"));
    }

    // 上一张/下一张 step over reversed sales; 快速定位 finds posted ones only;
    // 确定 prints the sale shown.
    void browsingPostedSales()
    {
        QStringList n;
        for (int i = 0; i < 3; ++i) {
            auto s = newSale();
            n << post(*s);
        }
        QVERIFY(exec("UPDATE dian.liushui SET hong=1 WHERE bianhao='" + n[1] + "'"));
        QVERIFY(exec("UPDATE dian.djxiaoshou SET guozang='红' WHERE bianhao='" + n[1] + "'"));
        ScriptedPrompter p;
        auto v = openAs(doc::kModeView, n[2]);
        QVERIFY(v->OnPrevDocument());
        QCOMPARE(v->head().number, n[0]);
        QCOMPARE(v->head().store, QStringLiteral("总店"));
        QVERIFY(!v->OnPrevDocument());
        QCOMPARE(p.last(), QStringLiteral("没有上一张!"));
        QCOMPARE(p.icons.last(), Prompter::Plain);  // a notice without an icon
        QVERIFY(!v->OnQuickLocate(n[1]));
        QCOMPARE(p.last(), QStringLiteral("编号不存在!"));
        QCOMPARE(v->head().number, n[0]);
        QVERIFY(v->OnNextDocument());
        QCOMPARE(v->head().number, n[2]);
        QVERIFY(v->OnQuickLocate(n[0]));
        int opened = 0;
        theApp.m_openPrintView = [&opened] { ++opened; };
        QVERIFY(!v->OnConfirm());  // prints, posts nothing
        theApp.m_openPrintView = nullptr;
        QCOMPARE(opened, 1);
        CAdoConnPrint print;
        QCOMPARE(print.Scalar(Sql("SELECT count(*) FROM djxiaoshou WHERE bianhao=:b").bind("b", n[0])).toInt(), 2);
        QCOMPARE(print.Scalar(Sql("SELECT count(*) FROM djxiaoshou")).toInt(), 2);
        QCOMPARE(count("dian.liushui"), 3);
    }
};

MIRL_TEST_GUILESS_MAIN(TestSalesDrafts)
#include "tst_salesdrafts.moc"

// The counter's return dialog offscreen, as a cashier uses it: a posted
// sale taken over by its number (asked at once under 凭收银小票予以退货), a
// line cleared with Delete, products searched by name or by code, F3 posting
// the return and asking for the next sale's number; a card-paid sale's
// refund onto its card on the form and the receipt (a void card's in money,
// the money beside a card's part named as such); a sale given back in part
// taken over again for what is left, and refused once all of it is back;
// a money sale's 付款金额 and 找零 stored and printed as the form shows
// them; a refusal with 抹零 ticked that leaves the form as it was; 抹零
// that keeps a 付款金额 typed or taken over;
// a posted return opened from the journal, its receipt printed again and
// the one before shown.
#include "RetailFixture.h"
#include "RetailReturnFixture.h"
#include "app/MirlApp.h"
#include "data/Money.h"
#include "ScreenDriver.h"
#include "controls/ui/picker/DjksczDlg.h"
#include "documents/Messages.h"
#include "documents/retail/RetailTexts.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "documents/ui/DanlinshouTuiDlg.h"
#include "documents/ui/DocumentGrid.h"
#include "printing/PrintFixtures.h"
#include "printing/ui/ReceiptOutput.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace docfixture;
using namespace screendriver;

namespace {
// The first of `parts` that the receipt's text does not show after the
// ones before it; empty when it shows them all in that order.
QString missingInOrder(const QString& text, const QStringList& parts)
{
    qsizetype at = 0;
    for (const QString& part : parts) {
        const qsizetype i = text.indexOf(part, at);
        if (i < 0)
            return part + QStringLiteral(" not in order in ") + text;
        at = i + part.size();
    }
    return QString();
}

// The return dialog opened as the counter opens it, shown.
bool opened(CDanlinshouTuiDlg& d)
{
    if (!d.OnInitDialog())
        return false;
    d.setModal(true);
    d.show();
    return QTest::qWaitForWindowExposed(&d);
}
}

class TestRetailReturnScreen : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init() { counterreturn::seed(); }

    void returnASaleAtTheCounter()
    {
        const QString sale = counterreturn::postThreeLineSale();
        QVERIFY(!sale.isEmpty());
        counterreturn::setOption(retail::msg::kReceiptRequired, true);
        ScriptedPrompter p;
        CDanlinshouTuiDlg d;
        QString label;
        answerNumber(sale, &label);
        QVERIFY(d.OnInitDialog());
        QCOMPARE(label, QStringLiteral("零售单"));
        d.setModal(true);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(d.windowTitle(), QStringLiteral("零售退货单"));
        QCOMPARE(d.checkoutButton()->text(), QStringLiteral("付款开票(F3)"));
        QVERIFY(d.checkoutButton()->isEnabled());
        QVERIFY(d.loadSaleButton()->isEnabled());
        QVERIFY(!d.cardButton()->isVisible());
        QVERIFY(d.numberEdit()->text().startsWith(QStringLiteral("LST-")));
        // The sale's lines, code before name, and its money.
        QCOMPARE(d.grid()->horizontalHeaderItem(d.columnOf(QStringLiteral("bianma")))->text(), QStringLiteral("商品编码"));
        QCOMPARE(d.columnOf(QStringLiteral("spming")), d.columnOf(QStringLiteral("bianma")) + 1);
        QCOMPARE(d.columnOf(QStringLiteral("huohao")), -1);
        QCOMPARE(cell(d, 0, "bianma"), QStringLiteral("KL01"));
        QCOMPARE(cell(d, 1, "spming"), QStringLiteral("雪碧"));
        QCOMPARE(cell(d, 2, "jine"), QStringLiteral("20"));
        QCOMPARE(d.receivedLabel()->text(), QStringLiteral("46"));
        QCOMPARE(d.tenderedEdit()->text(), QStringLiteral("50"));
        QCOMPARE(d.changeLabel()->text(), QStringLiteral("4"));
        QCOMPARE(d.warehouseEdit()->text(), QStringLiteral("总仓"));

        // Delete takes the first line off.
        d.grid()->setCurrentCell(0, d.columnOf(QStringLiteral("spming")));
        QTest::keyClick(d.grid(), Qt::Key_Delete);
        QCOMPARE(d.receivedLabel()->text(), QStringLiteral("26"));
        // The sale's money handed over and change no longer apply: they follow the lines.
        QCOMPARE(d.tenderedEdit()->text(), QStringLiteral("26"));
        QCOMPARE(d.changeLabel()->text(), QStringLiteral("0"));
        // By name a code finds nothing; by code it does, onto the next free line.
        QCOMPARE(d.searchModeBox()->currentText(), QStringLiteral("按照商品名称"));
        enterText(d.entryEdit(), QStringLiteral("XB01"));
        QCOMPARE(d.receivedLabel()->text(), QStringLiteral("26"));
        d.searchModeBox()->setCurrentIndex(1);
        enterText(d.entryEdit(), QStringLiteral("XB01"));
        QCOMPARE(d.receivedLabel()->text(), QStringLiteral("32"));

        // 雪碧 comes back twice but the sale sold one: refused at its second line, nothing written.
        QTest::keyClick(d.grid(), Qt::Key_F3);
        QCOMPARE(p.last(), retail::msg::returnAboveSale("3", QStringLiteral("雪碧"), sale, "1"));
        QCOMPARE(p.captions.last(), QStringLiteral("报错信息"));
        QVERIFY(p.questions.isEmpty());
        QCOMPARE(count("dian.djlinshoutui"), 0);
        d.grid()->setCurrentCell(2, d.columnOf(QStringLiteral("spming")));
        QTest::keyClick(d.grid(), Qt::Key_Delete);
        QCOMPARE(d.receivedLabel()->text(), QStringLiteral("26"));

        // F3 posts; the next return asks for its sale at once (cancelled here).
        bool asked = false;
        onNext<CDjksczDlg>([&asked](CDjksczDlg* n) {
            asked = true;
            n->reject();
        });
        QTest::keyClick(d.grid(), Qt::Key_F3);
        QVERIFY2(p.questions == (QStringList{QStringLiteral("零售退货交易完成,是否打印小票?")}), qPrintable(p.shown.join('|')));
        QVERIFY(asked);
        QCOMPARE(count("dian.djlinshoutui"), 2);
        QCOMPARE(value("SELECT max(sfjine) FROM dian.djlinshoutui"), 26.0);
        QVERIFY(d.numberEdit()->text().endsWith(QStringLiteral("-002")));
        QCOMPARE(cell(d, 0, "spming"), QString());
        // Until a sale is taken over, F3 does nothing.
        QVERIFY(!d.checkoutButton()->isEnabled());
        QTest::keyClick(d.grid(), Qt::Key_F3);
        QCOMPARE(p.questions.size(), qsizetype(1));
        QCOMPARE(invariantFault(), QString());
        QTest::keyClick(d.entryEdit(), Qt::Key_Escape);
        QVERIFY(!d.isVisible());
    }

    // The form's captions, tips and pick list are the return's own; the
    // totals row stays in sight when the lines scroll sideways.
    // A sale paid by card taken back at the counter: the form says where the
    // refund goes (交易方式 充值卡, the card and its balance after), money
    // cannot be chosen in its place, and F3 credits the card.
    void cardPaidSaleBackOntoTheCard()
    {
        const QString sale = counterreturn::postCardSale(34);
        QVERIFY(!sale.isEmpty());
        ScriptedPrompter p;
        for (int i = 0; i < 4; ++i)
            p.answerYes();
        CDanlinshouTuiDlg d;
        QVERIFY(opened(d));
        QVERIFY(!d.cardRefundLabel()->isVisible());
        answerNumber(sale);
        click(d.loadSaleButton());
        QCOMPARE(d.payMethodBox()->currentText(), QStringLiteral("充值卡"));
        QCOMPARE(d.memberEdit()->text(), QStringLiteral("V001"));
        QVERIFY(d.cardRefundLabel()->isVisible());
        QCOMPARE(d.cardRefundLabel()->text(), QStringLiteral("退回充值卡 V001: 34  退后余额: 100"));

        // Money picked in its place: refused, the card stays.
        d.payMethodBox()->setFocus();
        d.payMethodBox()->lineEdit()->selectAll();
        typeText(d.payMethodBox()->lineEdit(), QStringLiteral("现金付款"));
        QTest::keyClick(d.payMethodBox()->lineEdit(), Qt::Key_Return);
        QVERIFY(!p.messages.isEmpty());
        QCOMPARE(p.messages.last(), QStringLiteral("该零售单由充值卡付款,退款先退回充值卡!"));
        QCOMPARE(d.payMethodBox()->currentText(), QStringLiteral("充值卡"));

        QTest::keyClick(d.entryEdit(), Qt::Key_F3);
        QCOMPARE(count("dian.djlinshoutui"), 1);
        QCOMPARE(value(QStringLiteral("SELECT yfjine FROM dian.hy WHERE hyid=%1").arg(ids().member)), 100.0);
        QCOMPARE(value("SELECT jine2 FROM dian.hyczmx WHERE lei='退货'"), -34.0);
        QVERIFY(!d.cardRefundLabel()->isVisible());
    }

    // A card-paid sale taken back at the counter and its receipt printed: the
    // receipt shows the card refund (the card, the amount, the balance after)
    // in place of the cash lines when the card takes all of it, after them
    // when it takes part, the cash lines then naming the money's part alone
    // (the form shows both parts, 付款金额 the money's); a card made void
    // since takes nothing, the form pays out in money and F3 posts with the
    // sale's own member.
    void returnReceiptShowsTheCardRefund_data()
    {
        QTest::addColumn<double>("card");  // of the sale's 34
        QTest::addColumn<bool>("cardVoid");
        QTest::addColumn<QString>("shown");     // the form's refund line
        QTest::addColumn<QString>("tendered");  // 付款金额 as it follows
        QTest::addColumn<QStringList>("printed");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("all by card") << 34.0 << false << "退回充值卡 V001: 34  退后余额: 100" << "0"
                                     << QStringList{"折让:85", "退回充值卡:V001", "退卡金额:34", "卡内余额:100", "请妥善保管退货凭证。"}
                                     << QStringList{"应退:", "实退:", "找零:"};
        QTest::newRow("part by card") << 20.0 << false << "退回充值卡 V001: 20  退后余额: 100\n另退现金: 14" << "14"
                                      << QStringList{"现金应退:14", "现金实退:14", "找零:0", "退回充值卡:V001", "退卡金额:20", "卡内余额:100"}
                                      << QStringList{"应退:34", "实退:34"};
        QTest::newRow("card made void") << 34.0 << true << "" << "34" << QStringList{"应退:34", "实退:34", "找零:0"}
                                        << QStringList{"现金应退", "退回充值卡", "退卡金额", "卡内余额"};
    }
    void returnReceiptShowsTheCardRefund()
    {
        QFETCH(double, card);
        QFETCH(bool, cardVoid);
        QFETCH(QString, shown);
        QFETCH(QString, tendered);
        QFETCH(QStringList, printed);
        QFETCH(QStringList, absent);
        receiptLayouts();
        const QString sale = counterreturn::postCardSale(card);
        QVERIFY(!sale.isEmpty());
        if (cardVoid)
            QVERIFY(exec(QStringLiteral("UPDATE dian.hy SET zuofei='是' WHERE hyid=%1").arg(ids().member)));
        const double balance = value(QStringLiteral("SELECT yfjine FROM dian.hy WHERE hyid=%1").arg(ids().member));
        QTemporaryDir dir;
        receiptoutput::redirectToPdf(dir.filePath("return.pdf"));
        ScriptedPrompter p;
        p.answerYes();  // the receipt
        CDanlinshouTuiDlg d;
        QVERIFY(opened(d));
        answerNumber(sale);
        click(d.loadSaleButton());
        QCOMPARE(d.memberEdit()->text(), QStringLiteral("V001"));
        QCOMPARE(d.payMethodBox()->currentText(), cardVoid ? QStringLiteral("现金付款") : QStringLiteral("充值卡"));
        QCOMPARE(d.cardRefundLabel()->isVisible(), !cardVoid);
        QCOMPARE(d.cardRefundLabel()->text(), shown);
        QCOMPARE(d.tenderedEdit()->text(), tendered);
        QTest::keyClick(d.entryEdit(), Qt::Key_F3);
        receiptoutput::redirectToPdf(QString());
        QVERIFY2(p.shown.size() == 1, qPrintable(p.shown.join('|')));
        QCOMPARE(p.questions, QStringList{QStringLiteral("零售退货交易完成,是否打印小票?")});
        QCOMPARE(count("dian.djlinshoutui"), 1);
        const double toCard = cardVoid ? 0 : card;
        QCOMPARE(value(QStringLiteral("SELECT yfjine FROM dian.hy WHERE hyid=%1").arg(ids().member)), balance + toCard);
        QCOMPARE(value("SELECT COALESCE(sum(jine2), 0) FROM dian.hyczmx WHERE lei='退货'"), -toCard);
        QCOMPARE(value("SELECT jine FROM dian.mingxi WHERE lei='零售退货单'"), 34 - toCard);
        QCOMPARE(value("SELECT fkjine FROM dian.djlinshoutui"), tendered.toDouble());
        const QString text = fixture::pdfText(dir.filePath("return.pdf"));
        const QString missing = missingInOrder(text, printed);
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        for (const QString& part : absent)
            QVERIFY2(!text.contains(part), qPrintable(part + QStringLiteral(" in ") + text));
        QCOMPARE(invariantFault(), QString());
    }

    // A member's sale of 71.25, 50 of it by card, given back at the counter
    // in two returns: the second take-over loads only what the first left
    // (绿茶 with its last cent), shows the card's part and the money's
    // before F3 and prints both; together the returns give back exactly
    // 71.25, and a third take-over is refused.
    void saleGivenBackOnceAtTheCounter()
    {
        receiptLayouts();
        const counterreturn::Drinks drinks = counterreturn::postDrinksSale(50);
        QVERIFY(!drinks.sale.isEmpty());
        QVERIFY(!counterreturn::returnJuiceAndTea(drinks.sale).isEmpty());
        ScriptedPrompter p;
        QTemporaryDir dir;
        receiptoutput::redirectToPdf(dir.filePath("second.pdf"));
        p.answerYes();  // the receipt
        CDanlinshouTuiDlg d;
        QVERIFY(opened(d));
        answerNumber(drinks.sale);
        click(d.loadSaleButton());
        QStringList lines;
        for (int row = 0; row < 3; ++row)
            lines << cell(d, row, "spming") + QLatin1Char(' ') + cell(d, row, "shu") + QLatin1Char('/') + cell(d, row, "jine");
        QCOMPARE(lines, (QStringList{"橙汁 2/11.4", "绿茶 3/9.97", "矿泉水 10/28.5"}));
        QCOMPARE(d.counter().lineCount(), 3);
        QCOMPARE(d.receivedLabel()->text(), QStringLiteral("49.87"));
        // The card takes the 28.62 left of its 50, the money the rest.
        QCOMPARE(d.cardRefundLabel()->text(), QStringLiteral("退回充值卡 V001: 28.62  退后余额: 100\n另退现金: 21.25"));
        QCOMPARE(d.tenderedEdit()->text(), QStringLiteral("21.25"));
        QCOMPARE(d.changeLabel()->text(), QStringLiteral("0"));
        QTest::keyClick(d.entryEdit(), Qt::Key_F3);
        receiptoutput::redirectToPdf(QString());
        QVERIFY2(p.questions == QStringList{QStringLiteral("零售退货交易完成,是否打印小票?")}, qPrintable(p.shown.join('|')));
        QCOMPARE(value("SELECT sum(jine) FROM dian.liushui WHERE lei='零售退货单'"), 71.25);
        QCOMPARE(value("SELECT sum(jine2) FROM dian.hyczmx WHERE lei='退货'"), -50.0);
        QCOMPARE(value("SELECT sum(jine) FROM dian.mingxi WHERE lei='零售退货单'"), 21.25);
        QCOMPARE(counterreturn::figures("dian.hy", {"jifen", "jine", "yfjine"}, QStringLiteral("hyid=%1").arg(ids().member)),
                 QStringLiteral("100/500/100"));
        const QString missing = missingInOrder(fixture::pdfText(dir.filePath("second.pdf")),
                                               {"现金应退:21.25", "现金实退:21.25", "找零:0", "退回充值卡:V001", "退卡金额:28.62", "卡内余额:100"});
        QVERIFY2(missing.isEmpty(), qPrintable(missing));

        // All of it back: the sale is refused.
        answerNumber(drinks.sale);
        click(d.loadSaleButton());
        QCOMPARE(p.last(), retail::msg::kSaleAllReturned);
        QCOMPARE(cell(d, 0, "spming"), QString());
        QCOMPARE(invariantFault(), QString());
    }

    // A money sale of 15.73, 20 handed over, taken over untouched: the
    // form's 付款金额 20 and 找零 4.27 are what the return stores and prints.
    void takenOverMoneyStoredAndPrintedAsShown()
    {
        receiptLayouts();
        counterreturn::priceCents();
        const QString sale = counterreturn::postCentsSale();
        QVERIFY(!sale.isEmpty());
        ScriptedPrompter p;
        QTemporaryDir dir;
        receiptoutput::redirectToPdf(dir.filePath("return.pdf"));
        p.answerYes();  // the receipt
        CDanlinshouTuiDlg d;
        QVERIFY(opened(d));
        answerNumber(sale);
        click(d.loadSaleButton());
        QCOMPARE(d.receivedLabel()->text(), QStringLiteral("15.73"));
        QCOMPARE(d.tenderedEdit()->text(), QStringLiteral("20"));
        QCOMPARE(d.changeLabel()->text(), QStringLiteral("4.27"));
        QTest::keyClick(d.entryEdit(), Qt::Key_F3);
        receiptoutput::redirectToPdf(QString());
        QVERIFY2(p.questions == QStringList{QStringLiteral("零售退货交易完成,是否打印小票?")}, qPrintable(p.shown.join('|')));
        QCOMPARE(counterreturn::figures("dian.djlinshoutui", {"count(*)", "sum(jine)", "max(sfjine)", "max(fkjine)", "max(zhaoling)"}),
                 QStringLiteral("2/15.73/15.73/20/4.27"));
        const QString missing = missingInOrder(fixture::pdfText(dir.filePath("return.pdf")), {"应退:15.73", "实退:20", "找零:4.27"});
        QVERIFY2(missing.isEmpty(), qPrintable(missing));
        QCOMPARE(invariantFault(), QString());
    }

    // The same sale taken over with 抹零 ticked: 16 passes the 15.73 left of
    // it, F3 is refused and the lines and the panel stay as they were (the
    // 20 handed over with the sale, 找零 4); unticked, 15.73 shows again and
    // F3 gives back exactly that, with the 20 and its change.
    void roundOffRefusedThenExact()
    {
        counterreturn::priceCents();
        const QString sale = counterreturn::postCentsSale();
        QVERIFY(!sale.isEmpty());
        ScriptedPrompter p;
        CDanlinshouTuiDlg d;
        QVERIFY(opened(d));
        answerNumber(sale);
        click(d.loadSaleButton());
        click(d.roundOffBox());
        QVERIFY(d.roundOffBox()->isChecked());
        const auto shown = [&d] {
            QStringList out;
            for (int row = 0; row < 2; ++row)
                for (const char* field : {"spming", "shu", "zhekou", "jia", "jine"})
                    out << cell(d, row, field);
            return out << d.receivedLabel()->text() << d.tenderedEdit()->text() << d.changeLabel()->text();
        };
        const QStringList before = shown();
        QCOMPARE(before.mid(10), (QStringList{"16", "20", "4"}));
        QTest::keyClick(d.entryEdit(), Qt::Key_F3);
        QCOMPARE(p.last(), retail::msg::refundAboveSale(sale, QStringLiteral("15.73")));
        QCOMPARE(count("dian.djlinshoutui"), 0);
        QCOMPARE(shown(), before);
        QVERIFY(d.roundOffBox()->isChecked());

        click(d.roundOffBox());
        QCOMPARE(shown().mid(0, 10), before.mid(0, 10));
        QCOMPARE(d.receivedLabel()->text(), QStringLiteral("15.73"));
        QCOMPARE(d.tenderedEdit()->text(), QStringLiteral("20"));
        QCOMPARE(d.changeLabel()->text(), QStringLiteral("4.27"));
        QTest::keyClick(d.entryEdit(), Qt::Key_F3);
        QCOMPARE(counterreturn::figures("dian.djlinshoutui", {"count(*)", "sum(jine)", "max(sfjine)", "max(fkjine)", "max(zhaoling)"}),
                 QStringLiteral("2/15.73/15.73/20/4.27"));
        QCOMPARE(value("SELECT jine FROM dian.liushui WHERE lei='零售退货单'"), 15.73);
        QCOMPARE(invariantFault(), QString());
    }

    // 抹零 clicked on the return's form, and clicked again, with 付款金额
    // typed after F12, brought by a take-over of a sale paid 20, or left
    // alone: the typed or taken-over 20 stays and 找零 is counted from it,
    // an untouched one follows 实付金额; F3 stores what the form shows.
    void roundOffOnTheFormKeepsTheMoneyHandedOver_data()
    {
        QTest::addColumn<QString>("tendered");
        QTest::addColumn<double>("sprite");
        QTest::addColumn<bool>("untick");
        QTest::addColumn<QStringList>("shown");  // 实付金额/付款金额/找零, ticked then unticked
        QTest::newRow("typed, ticked") << "typed" << 3.33 << false << QStringList{"16/20/4"};
        QTest::newRow("typed, unticked") << "typed" << 3.33 << true << QStringList{"16/20/4", "15.73/20/4.27"};
        QTest::newRow("taken over, ticked") << "takenOver" << 3.03 << false << QStringList{"15/20/5"};
        QTest::newRow("taken over, unticked") << "takenOver" << 3.33 << true << QStringList{"16/20/4", "15.73/20/4.27"};
        QTest::newRow("untouched, ticked") << "untouched" << 3.33 << false << QStringList{"16/16/0"};
        QTest::newRow("untouched, unticked") << "untouched" << 3.33 << true << QStringList{"16/16/0", "15.73/15.73/0"};
    }
    void roundOffOnTheFormKeepsTheMoneyHandedOver()
    {
        QFETCH(QString, tendered);
        QFETCH(double, sprite);
        QFETCH(bool, untick);
        QFETCH(QStringList, shown);
        counterreturn::priceCents();
        retailfixture::setPrices(ids().product2, sprite, 0, 100, sprite);
        counterreturn::setOption(retail::msg::kReceiptRequired, false);
        ScriptedPrompter p;
        QString sale;
        if (tendered == QLatin1String("takenOver")) {
            sale = counterreturn::postCentsSale(QString());
            QVERIFY(!sale.isEmpty());
        }
        p.clear();
        CDanlinshouTuiDlg d;
        QVERIFY(opened(d));
        if (!sale.isEmpty()) {
            answerNumber(sale);
            click(d.loadSaleButton());
        } else {
            d.warehouseEdit()->setText(QStringLiteral("总仓"));
            for (const QString& name : {QStringLiteral("可乐"), QStringLiteral("雪碧")}) {
                d.entryEdit()->setText(name);
                QTest::keyClick(d.entryEdit(), Qt::Key_Return);
            }
        }
        QCOMPARE(d.counter().lineCount(), 2);
        if (tendered == QLatin1String("typed")) {
            QTest::keyClick(d.entryEdit(), Qt::Key_F12);
            QTest::keyClicks(d.tenderedEdit(), QStringLiteral("20"));
        }
        const auto panel = [&d] {
            return QStringList{d.receivedLabel()->text(), d.tenderedEdit()->text(), d.changeLabel()->text()}.join(QLatin1Char('/'));
        };
        QStringList seen;
        const QString total = d.receivedEdit()->text();
        click(d.roundOffBox());
        seen << panel();
        // The amount typed with F8 stays the lines' total.
        QCOMPARE(d.receivedEdit()->text(), total);
        if (untick) {
            click(d.roundOffBox());
            seen << panel();
        }
        QCOMPARE(seen, shown);

        p.clear();
        if (sale.isEmpty()) {  // 雪碧 was never sold, nor in the store
            p.answerYes();
            p.answerYes();
        }
        QTest::keyClick(d.entryEdit(), Qt::Key_F3);
        QVERIFY2(count("dian.djlinshoutui") == 2, qPrintable(p.shown.join('|')));
        QCOMPARE(counterreturn::figures("dian.djlinshoutui", {"sfjine", "fkjine", "zhaoling"}), shown.last());
        QCOMPARE(value("SELECT sum(jine) FROM dian.djlinshoutui"), money::amount(shown.last().section('/', 0, 0)));
        QCOMPARE(invariantFault(), QString());
    }

    void captionsTipsAndPickList()
    {
        ScriptedPrompter p;
        CDanlinshouTuiDlg d;
        QVERIFY(opened(d));
        QStringList expected{"实付金额(F8):", "录单日期:", "录单人:",   "单据编号:",       "销售门店:", "经手人:",
                             "收货仓库:",     "会员(F2):", "备注",      "合计数量:",       "应付金额:", "总 折 扣:",
                             "实付金额:",     "抹零",      "付款金额(F12):", "找零:",      "交易方式:"};
        expected.sort();
        QCOMPARE(captions(&d), expected);
        QCOMPARE(d.grid()->toolTip(), QStringLiteral("双击选中编辑,按Delete键删除"));
        QCOMPARE(d.entryEdit()->toolTip(), QStringLiteral("此处输入商品名或编码按回车键继续.."));
        QCOMPARE(d.receivedEdit()->toolTip(), QStringLiteral("此处输入实付金额按回车键继续.."));
        QCOMPARE(rowButtons(&d), (QStringList{"点此添加行", "点此删除行内容", "点此合计"}));
        // The search mode stands on the product entry's row, before it.
        const QRect mode(d.searchModeBox()->mapTo(&d, QPoint()), d.searchModeBox()->size());
        const QRect entry(d.entryEdit()->mapTo(&d, QPoint()), d.entryEdit()->size());
        QVERIFY2(mode.right() < entry.left(), "the search mode after the entry");
        QVERIFY2(mode.top() < entry.bottom() && entry.top() < mode.bottom(), "the search mode off the entry's row");
        // Twelve empty lines; the product entry and the refund entry in
        // 16-point 黑体, the search mode in 14-point 宋体, all three in RGB(158,48,1).
        QCOMPARE(d.grid()->rowCount(), 12);
        QCOMPARE(d.counter().lines().size(), 12);
        const struct {
            QWidget* control;
            QString family;
            int points;
        } looks[] = {{d.entryEdit(), QStringLiteral("Noto Sans CJK SC"), 16},
                     {d.receivedEdit(), QStringLiteral("Noto Sans CJK SC"), 16},
                     {d.searchModeBox(), QStringLiteral("Noto Serif CJK SC"), 14}};
        for (const auto& look : looks) {
            const QByteArray name = look.control->objectName().toUtf8();
            QVERIFY2(look.control->font().family() == look.family, name);
            QVERIFY2(look.control->font().pointSize() == look.points, name);
            // An entry's text is Text, a drop-down list's ButtonText.
            const QPalette::ColorRole text = qobject_cast<QComboBox*>(look.control) ? QPalette::ButtonText : QPalette::Text;
            QVERIFY2(look.control->palette().color(text) == QColor(158, 48, 1), name);
        }
        QCOMPARE(moneyPanel(&d), (QStringList{"totalQuantity", "receivable", "totalDiscount", "rule", "receivedShow", "rule",
                                              "tendered", "rule", "change", "rule"}));

        QStringList criteria;
        onNext<CXuanzeDlg>([&criteria](CXuanzeDlg* x) {
            criteria = x->m_arrCriteria;
            x->reject();
        });
        d.OnDblClickGrid(0, d.columnOf(QStringLiteral("spming")));
        QCOMPARE(criteria, (QStringList{"选择类别查找", "商品名称", "商品编码", "规格", "类别", "辅助类别", "产地"}));

        // Narrow enough for the lines to scroll sideways: the totals row still shows whole.
        d.resize(500, 500);
        auto* g = d.findChild<CDocumentGrid*>();
        QVERIFY(g);
        QTRY_VERIFY(g->lines()->horizontalScrollBar()->isVisible());
        QVERIFY(g->totals()->viewport()->height() >= g->totals()->rowHeight(0));
        g->lines()->horizontalScrollBar()->setValue(g->lines()->horizontalScrollBar()->maximum());
        QCOMPARE(g->totals()->horizontalScrollBar()->value(), g->lines()->horizontalScrollBar()->value());
    }

    // As the journal opens a posted return: F3 prints its receipt again, 上一张 shows the one before.
    void postedReturnFromTheJournal()
    {
        receiptLayouts();
        retailfixture::setOption(QStringLiteral("商品标题显示编码"), true, QStringLiteral("xiaopiao"));
        retailfixture::setOption(QStringLiteral("显示会员信息"), true, QStringLiteral("xiaopiao"));
        const QString t1 = counterreturn::postReturn(QStringLiteral("V001"), QStringLiteral("1"));
        const QString t2 = counterreturn::postReturn(QStringLiteral("V001"), QStringLiteral("3"));
        QVERIFY(!t1.isEmpty() && !t2.isEmpty());
        QTemporaryDir dir;
        receiptoutput::redirectToPdf(dir.filePath("again.pdf"));
        ScriptedPrompter p;
        theApp.m_strOpenMode = doc::kModeView;
        theApp.m_strOpenBianhao = t2;
        CDanlinshouTuiDlg d;
        QVERIFY(opened(d));
        QCOMPARE(d.numberEdit()->text(), t2);
        QCOMPARE(d.checkoutButton()->text(), QStringLiteral("打印(F3)"));
        QVERIFY(!d.loadSaleButton()->isEnabled());
        QCOMPARE(d.memberEdit()->text(), QStringLiteral("V001"));
        QCOMPARE(cell(d, 0, "shu"), QStringLiteral("3"));
        QTest::keyClick(d.grid(), Qt::Key_F3);
        receiptoutput::redirectToPdf(QString());
        QVERIFY2(p.shown.isEmpty(), qPrintable(p.shown.join('|')));
        const QString printed = fixture::pdfText(dir.filePath("again.pdf"));
        for (const QString& part : {QStringLiteral("总店退货凭证"), QStringLiteral("单号:") + t2, QStringLiteral("可乐KL01"),
                                    QStringLiteral("折让:85"), QStringLiteral("应退:51"), QStringLiteral("实退:51"),
                                    QStringLiteral("找零:0"), QStringLiteral("请妥善保管退货凭证。")})
            QVERIFY2(printed.contains(part), qPrintable(part + QStringLiteral(" not in ") + printed));
        QVERIFY2(!printed.contains(QStringLiteral("会员")), qPrintable(printed));

        click(d.prevButton());
        QCOMPARE(d.numberEdit()->text(), t1);
        QCOMPARE(cell(d, 0, "shu"), QStringLiteral("1"));
        QCOMPARE(count("dian.djlinshoutui"), 2);
    }
};

MIRL_TEST_MAIN(TestRetailReturnScreen)
#include "tst_retailreturnscreen.moc"

// Till receipts on both engines: a stored counter sale printed to PDF (cash
// lines, or the three card lines), the receipt settings dialog (live
// preview, the column captions on one row above the sample goods line, OK
// with its log row and test print, a size not in the list, the
// logo's size limit), restoring the default layouts in one unit, and a
// receipt without a default printer.
#include "RetailFixture.h"
#include "data/InitDb.h"
#include "documents/retail/RetailReceipt.h"
#include "printing/PrintFixtures.h"
#include "printing/ReceiptPrinter.h"
#include "printing/ui/ReceiptOutput.h"
#include "printing/ui/XiaopiaoDlg.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace docfixture;

namespace {
// Takes receipts from database rows to readable text: sale rows go in by SQL, become receipt
// values and a layout, are printed to a PDF in a temporary folder, and the PDF's text is searched
// for captions in print order. The dialog tests run the other way, driving the widgets and then
// counting the rows OK has saved. The layouts, the receipt options and the PDF redirect are shared
// between tests, so init() resets them before each one. Where a message or question can come up, a
// ScriptedPrompter stands ready before it to answer and record it.
const QString kNumber = QStringLiteral("LS-2024-01-02-001");

// A stored sale of two lines by employee 001 at 2024-01-02 10:11:12, paid
// by card `card` (0: in cash) from member M.
void storeSale(double card)
{
    const auto& r = retailfixture::ids();
    // Both rows repeat the sale's totals beside their own amount: 36 for 2 gives a price of 18, 10
    // for 1 gives 10, together 46; 50 received leaves 4. Keep the amounts divisible by the
    // quantity, as the price is an integer division.
    for (const auto& [spid, shu, jine] : {std::tuple<qint64, int, int>{r.product, 2, 36}, {ids().product2, 1, 10}})
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.djlinshou (userid, bianhao, hyid, did, ygid1, ckid, spid, shu, zhekou, jia, "
                                    "jine, ssjine, skjine, chongzhi, zhaoling, fsid, ygid2, jyshijian, guozang) VALUES "
                                    "(1, '%1', %2, %3, %4, %5, %6, %7, 90, %8, %9, 46, 50, %10, 4, 1, %4, '2024-01-02 10:11:12', '过')")
                         .arg(kNumber).arg(r.memberM).arg(ids().store).arg(ids().employee).arg(ids().warehouse)
                         .arg(spid).arg(shu).arg(jine / shu).arg(jine).arg(card)));
    // Only the card's movement row is written; the member's own row stays untouched. A card of 100
    // leaves 180 - 100 = 80, the two figures cardSaleReceipt looks for.
    if (card != 0)
        QVERIFY(exec(QStringLiteral("INSERT INTO dian.hyczmx (userid, lei, bianhao, hyid, ygid, jine0, jine1, jine2, jine3, hong) "
                                    "VALUES (1, '消费', '%1', %2, %3, 0, 0, %4, %5, 0)")
                         .arg(kNumber).arg(r.memberM).arg(ids().employee).arg(card).arg(180 - card)));
}

// Gives the PDF's text, or the error text when a step fails, so that the failure message of
// inOrder shows the reason.
QString printedSale()
{
    CAdoConn conn;
    receipt::Values v;
    receipt::Layout l;
    QString error;
    // The shop, pay method and four totals come from here and not from the stored rows, so a
    // change of the amounts in storeSale needs the same change here.
    if (!retail::counterReceipt(conn, *doc::kindByName(QStringLiteral("零售单")), kNumber,
                                {QStringLiteral("总店"), QStringLiteral("现金付款"), "92", "46", "50", "4.0"}, &v, &error)
        || !receipt::loadLayout(conn, receipt::kSale, &l))
        return error;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("receipt.pdf");
    if (!receipt::printPdf(pdf, l, v, receipt::kSaleColumns, &error))
        return error;
    // The text is read before dir goes out of scope, which removes the folder and the PDF with it.
    return fixture::pdfText(pdf);
}

// The texts must stand in this order.
void inOrder(const QString& text, const QStringList& parts)
{
    int at = 0;
    for (const QString& p : parts) {
        // Each search starts where the last match ended: a match of 5 characters at 40 makes the
        // next one start at 45. A part listed twice must therefore stand in the text twice.
        const int i = text.indexOf(p, at);
        QVERIFY2(i >= 0, qPrintable(p + QStringLiteral(" not after ") + QString::number(at) + QStringLiteral(" in ") + text));
        at = i + int(p.size());
    }
}

// Writes a real PNG filled up to exactly `bytes` and returns its path, named after the size.
// `bytes` must not be below the size of the encoded picture, as nothing is ever cut off.
QString picture(int bytes, QTemporaryDir& dir)
{
    QImage img(20, 10, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray data;
    QBuffer buf(&data);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    // Bytes after the picture's end do not change the picture.
    data.append(QByteArray(bytes - data.size(), '\0'));
    const QString path = dir.filePath(QString::number(bytes) + QStringLiteral(".png"));
    // f closes when the function returns, so the bytes are on disk before the caller opens the
    // path.
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    return path;
}
}

class TestReceipts : public QObject {
    Q_OBJECT
    TestDb db;

private Q_SLOTS:
    // Runs once before the tests. If the start data can't be set up, Qt Test runs none of them.
    void initTestCase()
    {
        openDatabase(db);
        QString error;
        QVERIFY2(initdb::atStart(nullptr, &error), qPrintable(error));
    }
    void cleanupTestCase() { db.tearDown(); }
    // Runs before each test and each data row. The defaults are restored after the seeding, so a
    // test that changes a title, a size or an option leaves nothing to the next. The redirect
    // outlives the test that set it and would otherwise still name a file in a removed folder.
    void init()
    {
        seedStore();
        retailfixture::seed();
        CAdoConn conn;
        QString error;
        QVERIFY2(receipt::restoreDefaults(conn, &error), qPrintable(error));
        receiptoutput::redirectToPdf(QString());
    }

    void cashSaleReceipt()
    {
        storeSale(0);
        const QString text = printedSale();
        inOrder(text, {QStringLiteral("总店欢迎光临"), QStringLiteral("单号:") + kNumber, QStringLiteral("收银:001"),
                       QStringLiteral("付款方式:现金付款"), QStringLiteral("时间:2024-01-02 10:11:12"), QStringLiteral("可乐"),
                       QStringLiteral("雪碧"), QStringLiteral("折让:92"), QStringLiteral("应收:46"), QStringLiteral("实收:50"),
                       QStringLiteral("找零:4.0"), QStringLiteral("谢谢惠顾")});
        // No card row was stored, so the card lines stay off; the member lines are missing because
        // 显示会员信息 is off after init(), although the sale has a member.
        QVERIFY(!text.contains(QStringLiteral("刷卡金额")));
        QVERIFY(!text.contains(QStringLiteral("会员卡号")));
    }

    void cardSaleReceipt()
    {
        storeSale(100);
        // Must be set before printing, since init() has just switched the receipt options off.
        retailfixture::setOption(QStringLiteral("显示会员信息"), true, QStringLiteral("xiaopiao"));
        const QString text = printedSale();
        // The three card figures agree with each other: 180 before the sale, 100 paid, 80 left.
        inOrder(text, {QStringLiteral("折让:92"), QStringLiteral("卡内金额:180"), QStringLiteral("刷卡金额:100"),
                       QStringLiteral("卡内余额:80"), QStringLiteral("会员卡号:M001"), QStringLiteral("会员姓名:张三")});
        // printedSale passes the same 46 and 4.0 as for cash, so their absence shows that the card
        // lines take the place of these two.
        QVERIFY(!text.contains(QStringLiteral("应收:")));
        QVERIFY(!text.contains(QStringLiteral("找零:")));
    }

    void restoreDefaultsInOneUnit()
    {
        CAdoConn conn;
        // There is no WHERE, so each layout row is marked and a row lost or replaced later shows
        // in the count.
        QVERIFY(exec("UPDATE dian.xiaopiao SET title='我的店', logo=1, tupian='abc'"));
        retailfixture::setOption(QStringLiteral("显示会员信息"), true, QStringLiteral("xiaopiao"));
        const qint64 before = count("dian.xiaopiao");
        QString error;
        {
            // A failure after the delete leaves the rows as they were.
            RefusingTable refuse(QStringLiteral("dian"), QStringLiteral("xiaopiao"), QStringLiteral("INSERT"));
            // The refusal lasts only for this block; the second restore below needs the INSERT to
            // work again.
            QVERIFY(!receipt::restoreDefaults(conn, &error));
        }
        // As many marked rows as there were rows before: the delete was rolled back with the
        // failed insert.
        QCOMPARE(count("dian.xiaopiao", "title='我的店' AND logo=1"), before);
        QVERIFY(receipt::restoreDefaults(conn, &error));
        QCOMPARE(count("dian.xiaopiao"), 2);
        QCOMPARE(count("dian.xiaopiao", "logo=0 AND (tupian IS NULL OR length(tupian)=0) AND xpid>0"), 2);
        QCOMPARE(count("dian.xiaopiao", "lei='销售' AND title='欢迎光临'"), 1);
        QCOMPARE(count("dian.xiaopiao", "lei='退货'"), 1);
        // The option switched on above is off again, so restoring covers the options as well as
        // the layouts.
        QCOMPARE(count("dian.shezhi", "lei='xiaopiao' AND canshu<>0"), 0);
    }

    void settingsDialogSavesAndPrintsItsSample()
    {
        ScriptedPrompter p;
        p.answerYes();  // the test print
        QTemporaryDir dir;
        // The sample print goes to this file, where its text can be read back, and not to a
        // printer.
        receiptoutput::redirectToPdf(dir.filePath("sample.pdf"));
        CXiaopiaoDlg d(receipt::kSale, QStringLiteral("总店"));
        QVERIFY(d.OnInitDialog());
        d.show();
        QCOMPARE(d.titlePreview()->text(), QStringLiteral("总店欢迎光临"));
        QCOMPARE(d.titleSizeBox()->currentText(), QStringLiteral("120"));
        // The member captions wait for 显示会员信息.
        QVERIFY(!d.edit("hy_ming")->isEnabled());
        // The caption typed is followed at once by the sample number in the preview, before
        // anything is saved.
        d.edit("bianhao")->setText(QStringLiteral("小票号:"));
        QCOMPARE(d.preview("bianhao")->text(), QStringLiteral("小票号:XX-XXXX-XX-XX-XXX"));
        d.edit("title")->setText(QStringLiteral("多谢光临"));
        QCOMPARE(d.titlePreview()->text(), QStringLiteral("总店多谢光临"));
        d.OnOK();
        QCOMPARE(p.questions, QStringList{receipt::kSavedAskPrint});
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(count("dian.xiaopiao", "lei='销售' AND bianhao='小票号:' AND title='多谢光临'"), 1);
        QCOMPARE(count("yonghu.rizhi", "neirong='小票设置'"), 1);
        // The sample carries the new title and caption, so it is printed from what was just saved
        // and not from the layout the dialog opened with.
        const QString text = fixture::pdfText(dir.filePath("sample.pdf"));
        inOrder(text, {QStringLiteral("总店多谢光临"), QStringLiteral("小票号:XX-XXXX-XX-XX-XXX"), QStringLiteral("XXXX"),
                       QStringLiteral("折让:XXX")});
    }

    // The preview shows the column captions on one row, as the receipt
    // prints them, with the sample goods line's name, quantity and amount
    // under them; a long name wraps in its column.
    void settingsPreviewHasTheReceiptsColumns()
    {
        // Both options are set before the dialog is built; they add the two extra parts to the
        // goods name checked below.
        retailfixture::setOption(QStringLiteral("商品标题显示编码"), true, receipt::kOptionGroup);
        retailfixture::setOption(QStringLiteral("商品标题显示辅助类别"), true, receipt::kOptionGroup);
        CXiaopiaoDlg d(receipt::kSale, QStringLiteral("总店"));
        QVERIFY(d.OnInitDialog());
        d.show();
        // Positions mean something only once the window is laid out and on the screen.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // Maps a widget into the dialog's coordinates, so that widgets with different parents can
        // be compared.
        const auto at = [&](QWidget* w) { return QRect(w->mapTo(&d, QPoint(0, 0)), w->size()); };
        QLabel *name = d.preview("ming"), *quantity = d.preview("shu"), *amount = d.preview("jine");
        QCOMPARE(at(quantity).top(), at(name).top());
        QCOMPARE(at(amount).top(), at(name).top());
        // QRect::right() is the last pixel inside, so columns that touch still pass: one ending at
        // 99 and the next starting at 100.
        QVERIFY(at(name).right() < at(quantity).left() && at(quantity).right() < at(amount).left());
        QLabel* goods = d.goodsPreview();
        auto* x = d.findChild<QLabel*>(QStringLiteral("goodsPreview_shu"));
        auto* xxx = d.findChild<QLabel*>(QStringLiteral("goodsPreview_jine"));
        QVERIFY(x && xxx);
        QCOMPARE(goods->text(), QStringLiteral("XXXX/编码/辅助类别"));
        QCOMPARE((QStringList{x->text(), xxx->text()}), (QStringList{"X", "XXX"}));
        QCOMPARE(at(goods).left(), at(name).left());
        QCOMPARE(at(x).left(), at(quantity).left());
        QCOMPARE(at(xxx).left(), at(amount).left());
        for (QLabel* figure : {x, xxx}) {
            QCOMPARE(at(figure).top(), at(goods).top());
            QVERIFY(at(goods).right() < at(figure).left());
            QVERIFY(at(figure).top() >= at(name).bottom());
        }
        // A long note wraps in the preview, which keeps its width and asks
        // for no more: it does not grow over the settings in a wider dialog.
        auto* note = d.findChild<QLabel*>(QStringLiteral("notePreview"));
        QWidget* preview = note->parentWidget();
        // Both widths are taken before the long note goes in, as they are the measure it is held
        // to.
        const int width = preview->width(), wanted = preview->sizeHint().width();
        d.findChild<QPlainTextEdit*>(QStringLiteral("beizhu"))
            ->setPlainText(QStringLiteral("Thank you for shopping with us, see you again soon at the West Lake."));
        // The new layout comes with the event loop, hence the waiting check; two line heights mean
        // the text has wrapped.
        QTRY_VERIFY(note->height() >= 2 * note->fontMetrics().height());
        QCOMPARE(preview->width(), width);
        QCOMPARE(preview->sizeHint().width(), wanted);
        QVERIFY(at(note).right() <= at(preview).right());
    }

    // With the logo's picture and hints shown the dialog still fits a screen
    // of 1024 x 768 (stacked in one column it was about 1,150 pixels high).
    void settingsDialogFitsASmallScreen()
    {
        CXiaopiaoDlg d(receipt::kSale, QStringLiteral("总店"));
        QVERIFY(d.OnInitDialog());
        d.show();
        d.logoBox()->setChecked(true);
        // Showing the logo's part changes the size hint only after a new layout. A limit of 740
        // leaves 28 of the 768 pixels free.
        QTRY_VERIFY(d.sizeHint().height() <= 740);
        QVERIFY(d.sizeHint().width() <= 1024);
    }

    void sizeNotInTheListIsRefused()
    {
        QVERIFY(exec("UPDATE dian.xiaopiao SET daxiao1=180 WHERE lei='销售'"));
        ScriptedPrompter p;
        CXiaopiaoDlg d(receipt::kSale, QStringLiteral("总店"));
        QVERIFY(d.OnInitDialog());
        // 180 matches no entry, so the box has no selection, and OK must refuse rather than save
        // some other size.
        QCOMPARE(d.titleSizeBox()->currentIndex(), -1);
        // A changed title would betray a save that went through in spite of the refusal.
        d.edit("title")->setText(QStringLiteral("改了"));
        d.OnOK();
        QCOMPARE(p.messages, QStringList{receipt::kTitleSizeMissing});
        QCOMPARE(count("dian.xiaopiao", "title='改了'"), 0);
        QCOMPARE(count("yonghu.rizhi", "neirong='小票设置'"), 0);
    }

    void logoSizeLimit_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("accepted");
        // 51200 is 50 x 1024 and the limit itself is still allowed; one byte more is refused.
        QTest::newRow("51200 bytes") << 51200 << true;
        QTest::newRow("51201 bytes") << 51201 << false;
    }
    void logoSizeLimit()
    {
        QFETCH(int, bytes);
        QFETCH(bool, accepted);
        ScriptedPrompter p;
        QTemporaryDir dir;
        CLogoDlg d;
        d.fileEdit()->setText(picture(bytes, dir));
        d.OnOK();
        QCOMPARE(d.result() == QDialog::Accepted, accepted);
        QCOMPARE(p.messages, accepted ? QStringList() : QStringList{receipt::kPictureTooLarge});
        // A file that is no picture is refused too.
        QFile junk(dir.filePath("junk.png"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a picture");
        junk.close();
        // A second dialog, because the first may already be accepted. The junk file has 13 bytes,
        // so its size can't be the reason for the refusal.
        CLogoDlg d2;
        d2.fileEdit()->setText(junk.fileName());
        d2.OnOK();
        QCOMPARE(d2.result(), int(QDialog::Rejected));
        QCOMPARE(p.last(), receipt::kNotAPicture);
    }

    void uploadedLogoIsStoredAndPrinted()
    {
        ScriptedPrompter p;
        QTemporaryDir dir;
        CXiaopiaoDlg d(receipt::kSale, QStringLiteral("总店"));
        QVERIFY(d.OnInitDialog());
        // The dialog is never shown here, so isVisible() would be false in either state;
        // isVisibleTo() tells whether the area would show with it.
        QVERIFY(!d.logoArea()->isVisibleTo(&d));
        d.logoBox()->click();
        QVERIFY(d.logoArea()->isVisibleTo(&d));
        QVERIFY(d.takePictureFile(picture(400, dir)));
        QVERIFY(!d.pictureBox()->pixmap().isNull());
        d.OnOK();
        // The length is still 400, padding included: the file's bytes are stored as they are and
        // not encoded anew.
        QCOMPARE(count("dian.xiaopiao", "lei='销售' AND logo=1 AND length(tupian)=400"), 1);
    }

    void noDefaultPrinter()
    {
        storeSale(0);
        ScriptedPrompter p;
        receipt::Layout l;
        CAdoConn conn;
        QVERIFY(receipt::loadLayout(conn, receipt::kSale, &l));
        // The values are empty on purpose of the check: the refusal is about the printer and comes
        // whatever the receipt says.
        QVERIFY(!receiptoutput::print(l, receipt::Values(), receipt::kSaleColumns));
        QCOMPARE(p.messages, QStringList{receiptoutput::kNoPrinter});
    }
};

MIRL_TEST_MAIN(TestReceipts)
#include "tst_receipts.moc"

// The till receipts (sale, return, top-up) printed on devices of different
// resolutions: a till printer's 203 dots an inch and a laser queue's 1200,
// each on an 80 mm roll. Read back from the PDF, the store name and title
// stand whole on one line above the others, every line is whole, and every
// text stands at the same place in millimetres on both; goods names, long
// and short, stay clear of their quantities and amounts.
#include "ReceiptFixtures.h"
#include "printing/PdfTextMap.h"
#include "printing/PrintFixtures.h"
#include "printing/ReceiptPrinter.h"
#include "printing/ReportTemplate.h"
#include "printing/TopUpReceipt.h"
#include "support/TestMain.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kRule(36, QLatin1Char('-'));
const QString kNote = QStringLiteral("谢谢惠顾,欢迎再次光临!");

receipt::Layout layout(const QString& title)
{
    receipt::Layout l = fixture::receiptLayout(title);
    l.note = kNote;
    return l;
}

receipt::Values values()
{
    receipt::Values v;
    v.store = QStringLiteral("阳光超市");
    v.number = QStringLiteral("LS-20261217-0001");
    v.cashier = QStringLiteral("001");
    v.payMethod = QStringLiteral("现金付款");
    v.time = QStringLiteral("2026-12-17 09:30:00");
    v.items = {{QStringLiteral("可乐"), "2", "7"}, {QStringLiteral("矿泉水"), "1", "2"}};
    v.discount = "9";
    v.received = "9";
    v.tendered = "10";
    v.change = "1";
    return v;
}

topupreceipt::Values topUp()
{
    return {QStringLiteral("阳光超市"), QStringLiteral("CZ-20261217-0001"), QStringLiteral("001"), QStringLiteral("HY0001"),
            QStringLiteral("张三"), QStringLiteral("2026-12-17 09:30:00"), "80", "100", "180", "100", kNote};
}

// The receipt `kind` painted into `path` at `dpi` on an 80 mm roll, its text made readable.
bool print(const QString& kind, int dpi, const QString& path)
{
    bool painted = false;
    {
        QPdfWriter writer(path);
        writer.setResolution(dpi);
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(80, 200), QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF()));
        if (kind == QLatin1String("topup")) {
            painted = topupreceipt::paint(&writer, topUp());
        } else if (kind == QLatin1String("sale")) {
            receipt::Values v = values();
            v.memberBlock = v.hasMember = true;
            v.memberCard = QStringLiteral("HY0001");
            v.memberName = QStringLiteral("张三");
            v.memberSpent = "9";
            v.memberPoints = "120";
            painted = receipt::paint(&writer, layout(QStringLiteral("欢迎光临")), v, receipt::kSaleColumns);
        } else {
            receipt::Values v = values();
            v.received = v.tendered = "4";
            v.change = "0";
            v.refundCard = QStringLiteral("HY0001");
            v.refundAmount = "5";
            v.refundAfter = "85";
            receipt::Layout l = layout(QStringLiteral("退货凭证"));
            l.received = QStringLiteral("应退:");
            l.tendered = QStringLiteral("实退:");
            l.note = QStringLiteral("请妥善保管退货凭证。");
            painted = receipt::paint(&writer, l, v, receipt::kReturnColumns);
        }
    }
    QFont sans(report::resolveFamily(QStringLiteral("Noto Sans CJK SC"))), song(report::resolveFamily(QStringLiteral("宋体")));
    return painted && pdftext::repair(path, {sans, song});
}

QString bare(QString s)
{
    return s.remove(QLatin1Char(' '));
}

// Where each text of `texts` stands, taken top to bottom: the box of the
// line holding it whole (an empty box when no line does).
QList<QRectF> find(QList<fixture::TextLine> lines, const QStringList& texts)
{
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.box.top() < b.box.top() - 0.5; });
    QList<QRectF> boxes;
    int from = 0;
    for (const QString& t : texts) {
        int i = from;
        while (i < lines.size() && !bare(lines[i].text).contains(bare(t)))
            ++i;
        boxes << (i < lines.size() ? lines[i].box : QRectF());
        if (i < lines.size())
            from = i + 1;
    }
    return boxes;
}

// A receipt of long names (one with its code, as 商品标题显示编码 prints it)
// and short ones, a name of twelve bytes among them, in `columns`. The
// quantities and amounts are texts that no name holds as a word.
const QList<receipt::Item> kMixedItems{{QStringLiteral("康师傅红烧牛肉面五连包"), "5", "23.5"},
                                      {QStringLiteral("可乐"), "7", "7.9"},
                                      {QStringLiteral("农夫山泉天然饮用水大瓶装4012340"), "8", "98"},
                                      {QStringLiteral("百事可乐罐装"), "9", "55.8"},
                                      {QStringLiteral("矿泉水"), "6", "2.5"}};

bool printMixed(const receipt::Columns& columns, int dpi, const QString& path)
{
    bool painted = false;
    {
        QPdfWriter writer(path);
        writer.setResolution(dpi);
        writer.setPageLayout(QPageLayout(QPageSize(QSizeF(80, 200), QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF()));
        receipt::Values v = values();
        v.items = kMixedItems;
        painted = receipt::paint(&writer, layout(QStringLiteral("欢迎光临")), v, columns);
    }
    return painted && pdftext::repair(path, {QFont(report::resolveFamily(QStringLiteral("Noto Sans CJK SC")))});
}

QString listing(const QList<fixture::TextLine>& lines)
{
    QString out;
    for (const auto& l : lines)
        out += QStringLiteral("\n  [%1-%2, %3] %4").arg(l.box.left(), 0, 'f', 1).arg(l.box.right(), 0, 'f', 1).arg(l.box.top(), 0, 'f', 1).arg(l.text);
    return out;
}
}

class TestReceiptDevices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Long goods names wrap left of the quantity column and short ones stay
    // there, whatever the receipt's columns: on both resolutions no text
    // overlaps another, and each item starts below the name before it.
    void namesStayClearOfTheFigures_data();
    void namesStayClearOfTheFigures();
    // A top-up footer longer than its box prints the lines that fit there
    // whole, from its start, and nothing below.
    void topUpFooterPrintsWholeLines();
    // The store name and title, the note and a goods name wrap as a
    // multi-line edit wraps them: at word boundaries and at the text's own
    // line breaks, never inside a word that fits a line.
    void wrappedTextsKeepTheirWords_data();
    void wrappedTextsKeepTheirWords();
    // A store name and title of several lines, in a large title font or
    // below the logo, stand above every other line: those move down.
    void longTitleStandsAboveTheLines_data();
    void longTitleStandsAboveTheLines();

    void sameOnEveryResolution_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("texts");  // the title first, then the lines top to bottom
        const QStringList head{QStringLiteral("单号:LS-20261217-0001"), QStringLiteral("收银:001"), QStringLiteral("付款方式:现金付款"),
                               QStringLiteral("时间:2026-12-17 09:30:00"), kRule, QStringLiteral("品名"),
                               QStringLiteral("可乐"), QStringLiteral("矿泉水"), kRule, QStringLiteral("折让:9")};
        QTest::newRow("sale") << "sale"
                              << QStringList{QStringLiteral("阳光超市欢迎光临")} + head
                                     + QStringList{QStringLiteral("应收:9"), QStringLiteral("实收:10"), QStringLiteral("找零:1"),
                                                   QStringLiteral("会员卡号:HY0001"), QStringLiteral("会员姓名:张三"),
                                                   QStringLiteral("本次消费:9"), QStringLiteral("累计积分:120"), kNote};
        QTest::newRow("return") << "return"
                                << QStringList{QStringLiteral("阳光超市退货凭证")} + head
                                       + QStringList{QStringLiteral("现金应退:4"), QStringLiteral("现金实退:4"), QStringLiteral("找零:0"),
                                                     QStringLiteral("退回充值卡:HY0001"), QStringLiteral("退卡金额:5"),
                                                     QStringLiteral("卡内余额:85"), QStringLiteral("请妥善保管退货凭证。")};
        QTest::newRow("top-up") << "topup"
                                << QStringList{QStringLiteral("阳光超市充值收据"),       QStringLiteral("流 水 号:CZ-20261217-0001"),
                                               QStringLiteral("收 银 员:001"),         QStringLiteral("卡 编 号:HY0001"),
                                               QStringLiteral("持 卡 人:张三"),          QStringLiteral("交易时间:2026-12-17 09:30:00"),
                                               kRule,                                 QStringLiteral("卡内金额:80"),
                                               QStringLiteral("充值金额:100"),          QStringLiteral("卡内总额:180"),
                                               QStringLiteral("收取现金:100"),          kNote};
    }
    void sameOnEveryResolution()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, texts);
        QTemporaryDir dir;
        QList<QList<QRectF>> placed;
        for (const int dpi : {203, 1200}) {
            const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(dpi));
            QVERIFY(print(kind, dpi, pdf));
            const QList<fixture::TextPage> pages = fixture::pdfLines(pdf);
            QCOMPARE(pages.size(), 1);
            const auto& lines = pages.first().lines;
            const QString where = QStringLiteral(" at %1 dpi:").arg(dpi) + listing(lines);
            QVERIFY2(qAbs(pages.first().size.width() - 80) < 0.5, qPrintable(where));
            const QList<QRectF> boxes = find(lines, texts);
            for (int i = 0; i < texts.size(); ++i)
                QVERIFY2(!boxes[i].isNull(), qPrintable(texts[i] + QStringLiteral(" is not whole on a line") + where));
            // The store name and title alone on their line, centred in their
            // 50 mm box, above every other line.
            const QRectF title = boxes.first();
            const auto titleLine = std::find_if(lines.begin(), lines.end(), [&](const auto& l) { return l.box == title; });
            QCOMPARE(bare(titleLine->text), bare(texts.first()));
            QVERIFY2(qAbs(title.center().x() - 201 * 25.4 / 203) < 1, qPrintable(where));
            for (const auto& l : lines)
                if (l.box != title)
                    QVERIFY2(l.box.top() >= title.bottom() - 0.2, qPrintable(l.text + where));
            placed << boxes;
        }
        for (int i = 0; i < texts.size(); ++i) {
            const QString what = texts[i] + QStringLiteral(": %1,%2 mm at 203 dpi, %3,%4 at 1200")
                                                 .arg(placed[0][i].left()).arg(placed[0][i].top())
                                                 .arg(placed[1][i].left()).arg(placed[1][i].top());
            QVERIFY2(qAbs(placed[0][i].left() - placed[1][i].left()) < 0.3, qPrintable(what));
            QVERIFY2(qAbs(placed[0][i].top() - placed[1][i].top()) < 0.3, qPrintable(what));
            QVERIFY2(qAbs(placed[0][i].right() - placed[1][i].right()) < 0.5, qPrintable(what));
        }
    }
};

void TestReceiptDevices::namesStayClearOfTheFigures_data()
{
    QTest::addColumn<receipt::Columns>("columns");
    QTest::newRow("sale") << receipt::kSaleColumns;
    QTest::newRow("return") << receipt::kReturnColumns;
    QTest::newRow("settings sample") << receipt::kSampleColumns;
}

void TestReceiptDevices::namesStayClearOfTheFigures()
{
    QFETCH(receipt::Columns, columns);
    QTemporaryDir dir;
    for (const int dpi : {203, 1200}) {
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(dpi));
        QVERIFY(printMixed(columns, dpi, pdf));
        const QList<fixture::TextPage> pages = fixture::pdfLines(pdf);
        QCOMPARE(pages.size(), 1);
        QList<fixture::TextLine> words = pages.first().words;
        const QString where = QStringLiteral(" at %1 dpi:").arg(dpi) + listing(words);
        std::stable_sort(words.begin(), words.end(), [](const auto& a, const auto& b) { return a.box.top() < b.box.top(); });
        // No two texts print over each other. A word's box is its font's
        // whole height, more than a receipt row: two words overlap where
        // they share columns and stand less than half a box apart.
        for (int i = 0; i < words.size(); ++i)
            for (int j = i + 1; j < words.size(); ++j) {
                const QRectF &a = words[i].box, &b = words[j].box;
                const bool sameColumns = qMin(a.right(), b.right()) - qMax(a.left(), b.left()) > 0.1;
                const bool sameRow = qAbs(a.center().y() - b.center().y()) < qMin(a.height(), b.height()) / 2;
                QVERIFY2(!sameColumns || !sameRow, qPrintable(words[i].text + QStringLiteral(" over ") + words[j].text + where));
            }
        // Each name whole, in its words in reading order; its quantity and
        // amount on its first row, right of every word of it; the next name
        // on the row below its last line, no empty row between.
        const QList<QRectF> head = find(pages.first().lines, {QStringLiteral("单号:"), QStringLiteral("收银:")});
        const double row = head[1].top() - head[0].top();
        QVERIFY2(row > 2, qPrintable(where));
        int from = 0;
        double lastTop = -1;
        for (const receipt::Item& it : kMixedItems) {
            QString rest = it.name;
            QList<QRectF> name;
            for (int i = from; i < words.size() && !rest.isEmpty(); ++i)
                if (!words[i].text.isEmpty() && rest.startsWith(words[i].text)) {
                    rest.remove(0, words[i].text.size());
                    name << words[i].box;
                    from = i + 1;
                }
            QVERIFY2(rest.isEmpty(), qPrintable(it.name + QStringLiteral(" is not whole") + where));
            if (lastTop >= 0) {
                const double below = name.first().top() - lastTop;
                QVERIFY2(below > row - 0.2 && below < 2 * row,
                         qPrintable(it.name + QStringLiteral(" starts %1 mm below the line before it").arg(below) + where));
            }
            const auto figure = [&](const QString& text) {
                for (const auto& w : words)
                    if (w.text == text && qAbs(w.box.center().y() - name.first().center().y()) < name.first().height() / 2)
                        return w.box;
                return QRectF();
            };
            const QRectF quantity = figure(it.quantity), amount = figure(it.amount);
            QVERIFY2(!quantity.isNull() && !amount.isNull(), qPrintable(it.name + QStringLiteral(": no figures on its first row") + where));
            for (const QRectF& w : name)
                QVERIFY2(w.right() <= quantity.left(), qPrintable(it.name + QStringLiteral(" reaches the quantity") + where));
            QVERIFY2(quantity.right() <= amount.left(), qPrintable(it.name + where));
            for (const QRectF& w : name)
                lastTop = qMax(lastTop, w.top());
        }
    }
}

void TestReceiptDevices::topUpFooterPrintsWholeLines()
{
    topupreceipt::Values v = topUp();
    v.footer = kNote.repeated(40);
    QTemporaryDir dir;
    for (const int dpi : {203, 1200}) {
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(dpi));
        {
            QPdfWriter writer(pdf);
            writer.setResolution(dpi);
            writer.setPageLayout(QPageLayout(QPageSize(QSizeF(80, 200), QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF()));
            QVERIFY(topupreceipt::paint(&writer, v));
        }
        QVERIFY(pdftext::repair(pdf, {QFont(report::resolveFamily(QStringLiteral("宋体")))}));
        const QList<fixture::TextPage> pages = fixture::pdfLines(pdf);
        QCOMPARE(pages.size(), 1);
        const auto& lines = pages.first().lines;
        const QString where = QStringLiteral(" at %1 dpi:").arg(dpi) + listing(lines);
        // Rows of h: the footer's box ends at 38h + 4 dots.
        const QList<QRectF> rows = find(lines, {QStringLiteral("流 水 号:"), QStringLiteral("收 银 员:")});
        const double h = rows[1].top() - rows[0].top();
        const double bottom = 38 * h + 4 * 25.4 / receipt::kTillDpi;
        QString printed;
        for (const auto& l : lines)
            if (l.box.top() > rows[0].top() + 11 * h) {  // below 收取现金 on row 12
                QVERIFY2(l.box.bottom() <= bottom + 0.5, qPrintable(l.text + QStringLiteral(" below the footer's box") + where));
                printed += bare(l.text);
            }
        QVERIFY2(printed.size() > 2 * kNote.size() && v.footer.startsWith(printed), qPrintable(printed + where));
    }
}

void TestReceiptDevices::wrappedTextsKeepTheirWords_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("sale") << "sale";
    QTest::newRow("return") << "return";
    QTest::newRow("top-up") << "topup";
}

void TestReceiptDevices::wrappedTextsKeepTheirWords()
{
    QFETCH(QString, kind);
    const QString store = QStringLiteral("Sunshine Supermarket of the West Lake District, Hangzhou");
    const QString note = QStringLiteral("Thank you for shopping with us. Goods may be returned within seven days "
                                        "with this receipt; please keep it safe.\n欢迎再次光临");
    const QString name = QStringLiteral("Nongfu Spring natural mineral water");
    QTemporaryDir dir;
    for (const int dpi : {203, 1200}) {
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(dpi));
        {
            QPdfWriter writer(pdf);
            writer.setResolution(dpi);
            writer.setPageLayout(QPageLayout(QPageSize(QSizeF(80, 200), QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF()));
            if (kind == QLatin1String("topup")) {
                topupreceipt::Values t = topUp();
                t.store = store;
                t.footer = note;
                QVERIFY(topupreceipt::paint(&writer, t));
            } else {
                receipt::Values v = values();
                v.store = store;
                v.items.append({name, "1", "2"});
                receipt::Layout l = layout(QStringLiteral("欢迎光临"));
                l.note = note;
                QVERIFY(receipt::paint(&writer, l, v, kind == QLatin1String("sale") ? receipt::kSaleColumns : receipt::kReturnColumns));
            }
        }
        QFont sans(report::resolveFamily(QStringLiteral("Noto Sans CJK SC"))), song(report::resolveFamily(QStringLiteral("宋体")));
        QVERIFY(pdftext::repair(pdf, {sans, song}));
        const QList<fixture::TextPage> pages = fixture::pdfLines(pdf);
        QCOMPARE(pages.size(), 1);
        const QString where = QStringLiteral(" at %1 dpi:").arg(dpi) + listing(pages.first().lines);
        // Each word of the store name, the note and the goods name stands whole in one word of the print.
        QStringList words = (store + QLatin1Char(' ') + QString(note).replace(QLatin1Char('\n'), QLatin1Char(' '))).split(QLatin1Char(' '));
        if (kind != QLatin1String("topup"))
            words += name.split(QLatin1Char(' '));
        for (const QString& w : std::as_const(words)) {
            const auto whole = std::find_if(pages.first().words.begin(), pages.first().words.end(),
                                            [&](const fixture::TextLine& printed) { return printed.text.contains(w); });
            QVERIFY2(whole != pages.first().words.end(), qPrintable(w + QStringLiteral(" is broken") + where));
        }
        // The note's own line break holds: its last line starts a line.
        const QList<QRectF> last = find(pages.first().lines, {QStringLiteral("欢迎再次光临")});
        QVERIFY2(!last.first().isNull() && last.first().left() < 1, qPrintable(where));
    }
}

void TestReceiptDevices::longTitleStandsAboveTheLines_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("titleSize");  // tenths of a point
    QTest::addColumn<int>("logo");
    QTest::newRow("sale, 22 points") << "sale" << 220 << 0;
    QTest::newRow("sale with the logo, 12 points") << "sale" << 120 << 1;
    QTest::newRow("return, 16 points") << "return" << 160 << 0;
    QTest::newRow("top-up") << "topup" << 0 << 0;
}

void TestReceiptDevices::longTitleStandsAboveTheLines()
{
    QFETCH(QString, kind);
    QFETCH(int, titleSize);
    QFETCH(int, logo);
    const QString store = QStringLiteral("杭州市西湖区文三路阳光超市连锁有限公司第二十八分店");
    QTemporaryDir dir;
    for (const int dpi : {203, 1200}) {
        const QString pdf = dir.filePath(QStringLiteral("%1.pdf").arg(dpi));
        QString title;
        {
            QPdfWriter writer(pdf);
            writer.setResolution(dpi);
            writer.setPageLayout(QPageLayout(QPageSize(QSizeF(80, 200), QPageSize::Millimeter), QPageLayout::Portrait, QMarginsF()));
            if (kind == QLatin1String("topup")) {
                topupreceipt::Values t = topUp();
                // Four lines in its small font.
                t.store = store + store;
                title = t.store + QStringLiteral("充值收据");
                QVERIFY(topupreceipt::paint(&writer, t));
            } else {
                receipt::Values v = values();
                v.store = store;
                receipt::Layout l = layout(QStringLiteral("欢迎光临"));
                l.titleSize = titleSize;
                l.logo = logo;
                title = store + l.title;
                QVERIFY(receipt::paint(&writer, l, v, kind == QLatin1String("sale") ? receipt::kSaleColumns : receipt::kReturnColumns));
            }
        }
        QFont sans(report::resolveFamily(QStringLiteral("Noto Sans CJK SC"))), song(report::resolveFamily(QStringLiteral("宋体")));
        QVERIFY(pdftext::repair(pdf, {sans, song}));
        const QList<fixture::TextPage> pages = fixture::pdfLines(pdf);
        QCOMPARE(pages.size(), 1);
        const auto& lines = pages.first().lines;
        const QString where = QStringLiteral(" at %1 dpi:").arg(dpi) + listing(lines);
        // The title's lines, whole, and below the last of them every other line.
        QString titleText;
        double titleCentre = -1;
        for (const auto& l : lines)
            if (bare(title).contains(bare(l.text))) {
                titleText += bare(l.text);
                titleCentre = qMax(titleCentre, l.box.center().y());
            }
        QCOMPARE(titleText, bare(title));
        for (const auto& l : lines)
            if (!bare(title).contains(bare(l.text)))
                QVERIFY2(l.box.center().y() > titleCentre, qPrintable(l.text + QStringLiteral(" above the title's last line") + where));
        // And no two texts over each other.
        const auto& words = pages.first().words;
        for (int i = 0; i < words.size(); ++i)
            for (int j = i + 1; j < words.size(); ++j) {
                const QRectF &a = words[i].box, &b = words[j].box;
                const bool sameColumns = qMin(a.right(), b.right()) - qMax(a.left(), b.left()) > 0.1;
                const bool sameRow = qAbs(a.center().y() - b.center().y()) < qMin(a.height(), b.height()) / 2;
                QVERIFY2(!sameColumns || !sameRow, qPrintable(words[i].text + QStringLiteral(" over ") + words[j].text + where));
            }
    }
}

MIRL_TEST_MAIN(TestReceiptDevices)
#include "tst_receiptdevices.moc"

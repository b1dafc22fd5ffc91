// The till receipt's row model, apart from the painting: where the header,
// the goods, the totals, the member lines and the note of a receipt stand;
// the logo's offset; a long goods name that wraps; a receipt longer than a
// page; the goods name with its options; where the logo picture is drawn.
#include "ReceiptFixtures.h"
#include "printing/ReceiptPrinter.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace receipt;

namespace {
Layout layout(int logo = 0)
{
    return fixture::receiptLayout(QStringLiteral("欢迎光临"), logo);
}

Values threeItems(bool memberBlock)
{
    Values v;
    v.store = QStringLiteral("总店");
    v.number = QStringLiteral("LS-1");
    v.items = {{QStringLiteral("可乐"), "1", "3"}, {QStringLiteral("雪碧"), "2", "5"}, {QStringLiteral("水"), "1", "1"}};
    v.discount = "90";
    v.received = v.tendered = "9";
    v.change = "0.0";
    v.memberBlock = memberBlock;
    return v;
}

const Metrics kMetrics{20, 10, 4000};
// A text of n characters wraps every 10 characters.
const LineCount kTenPerLine = [](const QString& t, int) { return int((t.size() + 9) / 10); };

// The receipt row of the first text that starts with `text`; -2 when none.
int lineOf(const QList<Row>& rows, const QString& text)
{
    for (const Row& r : rows)
        if (r.text.startsWith(text))
            return r.line;
    return -2;
}
}

class TestReceiptLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rows_data()
    {
        QTest::addColumn<bool>("members");
        QTest::addColumn<QList<int>>("items");
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("discount");
        QTest::addColumn<QList<int>>("money");
        QTest::addColumn<int>("note");
        QTest::newRow("cash sale, member lines off") << false << QList<int>{9, 10, 11} << 14 << 15 << QList<int>{16, 17, 18} << 19;
        QTest::newRow("member lines on, no member") << true << QList<int>{9, 10, 11} << 14 << 15 << QList<int>{16, 17, 18} << 23;
    }
    void rows()
    {
        QFETCH(bool, members);
        QFETCH(QList<int>, items);
        QFETCH(int, rule);
        QFETCH(int, discount);
        QFETCH(QList<int>, money);
        QFETCH(int, note);
        const QList<Row> rows = layoutRows(layout(), threeItems(members), kMetrics, kSaleColumns, kTenPerLine);
        QCOMPARE((QList<int>{lineOf(rows, QStringLiteral("可乐")), lineOf(rows, QStringLiteral("雪碧")), lineOf(rows, QStringLiteral("水"))}),
                 items);
        QCOMPARE(lineOf(rows, QStringLiteral("单号:LS-1")), 3);
        int rules = 0;
        for (const Row& r : rows)
            if (r.text.startsWith(QStringLiteral("----")))
                QCOMPARE(r.line, rules++ == 0 ? 7 : rule);
        QCOMPARE(lineOf(rows, QStringLiteral("折让:90")), discount);
        QCOMPARE((QList<int>{lineOf(rows, QStringLiteral("应收:9")), lineOf(rows, QStringLiteral("实收:9")), lineOf(rows, QStringLiteral("找零:0.0"))}),
                 money);
        QCOMPARE(lineOf(rows, QStringLiteral("谢谢惠顾")), note);
        if (members) {
            QCOMPARE(lineOf(rows, QStringLiteral("会员卡号:-")), 19);
            QCOMPARE(lineOf(rows, QStringLiteral("会员姓名:-")), 20);
            QCOMPARE(lineOf(rows, QStringLiteral("本次消费:-")), 21);
            QCOMPARE(lineOf(rows, QStringLiteral("累计积分:-")), 22);
        }
        // Row r stands at 2 + r·H; the quantity and amount in their columns.
        for (const Row& r : rows) {
            if (r.kind == Row::Title)
                QCOMPARE(r.box, QRect(QPoint(2, 0), QPoint(400, 2000)));
            else
                QCOMPARE(r.box.top(), 2 + r.line * 20);
            if (r.line == 10 && r.text == QStringLiteral("2"))
                QCOMPARE(r.box.left(), 14 * 10 + 2);
            if (r.line == 10 && r.text == QStringLiteral("5"))
                QCOMPARE(r.box.left(), 18 * 10 + 2);
        }
    }

    // The return receipt: one empty row before the rule, the figures left of their captions.
    void returnReceiptRows()
    {
        Values v = threeItems(false);
        v.items = {{QStringLiteral("可乐"), "3", "51"}};
        Layout l = layout();
        l.quantityColumn = QStringLiteral("数量");
        l.amountColumn = QStringLiteral("金额");
        const QList<Row> rows = layoutRows(l, v, kMetrics, kReturnColumns, kTenPerLine);
        QCOMPARE(lineOf(rows, QStringLiteral("可乐")), 9);
        QList<int> rules;
        for (const Row& r : rows)
            if (r.text.startsWith(QStringLiteral("----")))
                rules << r.line;
        QCOMPARE(rules, (QList<int>{7, 11}));
        QCOMPARE((QList<int>{lineOf(rows, QStringLiteral("折让:")), lineOf(rows, QStringLiteral("应收:")), lineOf(rows, QStringLiteral("实收:")),
                             lineOf(rows, QStringLiteral("找零:"))}),
                 (QList<int>{12, 13, 14, 15}));
        QCOMPARE(lineOf(rows, QStringLiteral("谢谢惠顾")), 16);
        QCOMPARE(lineOf(rows, QStringLiteral("会员")), -2);
        for (const Row& r : rows) {
            if (r.line == 9 && r.text == QStringLiteral("3"))
                QCOMPARE(r.box.left(), 11 * 10 + 2);
            if (r.line == 9 && r.text == QStringLiteral("51"))
                QCOMPARE(r.box.left(), 17 * 10 + 2);
            if (r.line == 8 && r.text == QStringLiteral("数量"))
                QCOMPARE(r.box.left(), 13 * 10 + 2);
            if (r.line == 8 && r.text == QStringLiteral("金额"))
                QCOMPARE(r.box.left(), 18 * 10 + 2);
        }
    }

    void logoMovesEveryRowDown()
    {
        const QList<Row> plain = layoutRows(layout(0), threeItems(true), kMetrics, kSaleColumns, kTenPerLine);
        const QList<Row> withLogo = layoutRows(layout(1), threeItems(true), kMetrics, kSaleColumns, kTenPerLine);
        QCOMPARE(plain.size(), withLogo.size());
        QCOMPARE(withLogo.first().box.top(), 200);
        QCOMPARE(withLogo.first().text, QStringLiteral("总店欢迎光临"));
        for (int i = 1; i < plain.size(); ++i)
            QCOMPARE(withLogo[i].box.top() - plain[i].box.top(), 153);
    }

    void longNameWrapsAndMovesTheRest()
    {
        Values v = threeItems(false);
        v.items[0].name = QStringLiteral("特大号超值装可口可乐饮料二十四瓶");  // 16 characters: two lines
        const QList<Row> rows = layoutRows(layout(), v, kMetrics, kSaleColumns, kTenPerLine);
        const Row& name = rows[std::find_if(rows.begin(), rows.end(), [](const Row& r) { return r.kind == Row::Wrapped; }) - rows.begin()];
        QCOMPARE(name.line, 9);
        // Half a character short of the quantity column at 14·10 + 2.
        QCOMPARE(name.box, QRect(2, 2 + 9 * 20, 14 * 10 - 5, 40));
        QCOMPARE(lineOf(rows, QStringLiteral("雪碧")), 11);
        QCOMPARE(lineOf(rows, QStringLiteral("折让:")), 16);
    }

    // A title taller than the three rows left to it moves every row down by
    // whole rows, until the header's first line stands below it.
    void tallTitleMovesTheRowsDown_data()
    {
        QTest::addColumn<int>("logo");
        QTest::addColumn<int>("titleHeight");
        QTest::addColumn<int>("numberY");  // 单号's top
        QTest::newRow("fits its three rows") << 0 << 60 << 2 + 3 * 20;
        QTest::newRow("two rows more") << 0 << 100 << 2 + 2 * 20 + 3 * 20;
        QTest::newRow("one line under the logo") << 1 << 49 << 155 + 2 * 20 + 3 * 20;
    }
    void tallTitleMovesTheRowsDown()
    {
        QFETCH(int, logo);
        QFETCH(int, titleHeight);
        QFETCH(int, numberY);
        const QList<Row> plain = layoutRows(layout(logo), threeItems(false), kMetrics, kSaleColumns, kTenPerLine);
        const QList<Row> rows = layoutRows(layout(logo), threeItems(false), Metrics{20, 10, 4000, 0, titleHeight}, kSaleColumns, kTenPerLine);
        QCOMPARE(rows.size(), plain.size());
        QCOMPARE(rows.first().box, plain.first().box);  // the title stays
        const int shift = numberY - (2 + (logo == 1 ? 153 : 0) + 3 * 20);
        for (int i = 1; i < rows.size(); ++i) {
            QCOMPARE(rows[i].line, plain[i].line);
            QCOMPARE(rows[i].box.top() - plain[i].box.top(), shift);
        }
        QCOMPARE(rows[1].text, QStringLiteral("单号:LS-1"));
        QCOMPARE(rows[1].box.top(), numberY);
    }

    // The settings dialog's test print: two sample goods lines, one empty
    // row before the rule, the captions and figures in columns 11 and 17;
    // the member lines (with the option) before the note.
    void sampleReceiptRows_data()
    {
        QTest::addColumn<bool>("member");
        QTest::addColumn<int>("note");
        QTest::newRow("without member lines") << false << 17;
        QTest::newRow("with member lines") << true << 21;
    }
    void sampleReceiptRows()
    {
        QFETCH(bool, member);
        QFETCH(int, note);
        Options o;
        o.member = member;
        const QList<Row> rows = layoutRows(layout(), sample(o, QStringLiteral("总店")), kMetrics, kSampleColumns, kTenPerLine);
        QList<int> goods, rules;
        for (const Row& r : rows) {
            if (r.text == QLatin1String("XXXX"))
                goods << r.line;
            if (r.text.startsWith(QStringLiteral("----")))
                rules << r.line;
            if (r.line == 8 && r.text == QStringLiteral("数量"))
                QCOMPARE(r.box.left(), 11 * 10 + 2);
            if (r.line >= 8 && r.line <= 10 && (r.text == QStringLiteral("金额") || r.text == QLatin1String("XXX")))
                QCOMPARE(r.box.left(), 17 * 10 + 2);
            if (r.line >= 9 && r.line <= 10 && r.text == QLatin1String("X"))
                QCOMPARE(r.box.left(), 11 * 10 + 2);
        }
        QCOMPARE(goods, (QList<int>{9, 10}));
        QCOMPARE(rules, (QList<int>{7, 12}));
        QCOMPARE((QList<int>{lineOf(rows, QStringLiteral("折让:")), lineOf(rows, QStringLiteral("应收:")), lineOf(rows, QStringLiteral("实收:")),
                             lineOf(rows, QStringLiteral("找零:"))}),
                 (QList<int>{13, 14, 15, 16}));
        QCOMPARE(lineOf(rows, QStringLiteral("会员卡号:")), member ? 17 : -2);
        QCOMPARE(lineOf(rows, QStringLiteral("谢谢惠顾")), note);
    }

    // A name wraps where it is longer than twelve bytes or wider than the
    // room left of its quantity, in a box that ends half a character before
    // the quantity; its figures stand on its first row and the next item
    // below its last line, counted in the body font's line height.
    void namesWrapLeftOfTheirFigures_data()
    {
        QTest::addColumn<Columns>("columns");
        QTest::addColumn<int>("textLineHeight");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("boxWidth");   // 0: printed on its row unwrapped
        QTest::addColumn<int>("boxHeight");
        QTest::addColumn<int>("nextLine");   // the following item's row
        const QString long16 = QStringLiteral("特大号超值装可口可乐饮料二十四瓶");
        QTest::newRow("sale, long") << kSaleColumns << 0 << long16 << 135 << 60 << 12;
        QTest::newRow("sale, text lines taller than rows") << kSaleColumns << 30 << long16 << 135 << 90 << 13;
        QTest::newRow("sale, twelve bytes") << kSaleColumns << 0 << QStringLiteral("百事可乐罐装") << 0 << 0 << 10;
        QTest::newRow("return, twelve bytes wider than the room") << kReturnColumns << 0 << QStringLiteral("百事可乐罐装") << 105 << 40 << 11;
        QTest::newRow("return, short") << kReturnColumns << 0 << QStringLiteral("可乐") << 0 << 0 << 10;
        QTest::newRow("sample, over its ten bytes") << kSampleColumns << 25 << QStringLiteral("百事可乐罐装") << 105 << 50 << 12;
    }
    void namesWrapLeftOfTheirFigures()
    {
        QFETCH(Columns, columns);
        QFETCH(int, textLineHeight);
        QFETCH(QString, name);
        QFETCH(int, boxWidth);
        QFETCH(int, boxHeight);
        QFETCH(int, nextLine);
        // Twenty pixels a character, as the body font's CJK characters.
        const LineCount lines = [](const QString& t, int width) { return int((t.size() + width / 20 - 1) / qMax(1, width / 20)); };
        Values v = threeItems(false);
        v.items[0] = {name, "3", "12"};
        const QList<Row> rows = layoutRows(layout(), v, Metrics{20, 10, 4000, textLineHeight}, columns, lines);
        const auto at = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.text == name; });
        QVERIFY(at != rows.end());
        if (boxWidth == 0) {
            QCOMPARE(at->kind, Row::Text);
        } else {
            QCOMPARE(at->kind, Row::Wrapped);
            QCOMPARE(at->box, QRect(2, 2 + 9 * 20, boxWidth, boxHeight));
        }
        QCOMPARE(lineOf(rows, "3"), 9);
        QCOMPARE(lineOf(rows, "12"), 9);
        QCOMPARE(lineOf(rows, QStringLiteral("雪碧")), nextLine);
    }

    // An amount keeps half a character clear of a quantity too wide for the
    // room between their columns; a narrow one leaves it in its column.
    void amountClearOfAWideQuantity_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<int>("amountX");
        QTest::newRow("narrow") << "2" << 18 * 10 + 2;
        QTest::newRow("as wide as the room") << "123" << 18 * 10 + 2;
        QTest::newRow("wider") << "12345.5" << 14 * 10 + 2 + 70 + 5;
    }
    void amountClearOfAWideQuantity()
    {
        QFETCH(QString, quantity);
        QFETCH(int, amountX);
        Values v = threeItems(false);
        v.items[0] = {QStringLiteral("可乐"), quantity, "99"};
        const TextWidth tenEach = [](const QString& t) { return int(t.size()) * 10; };
        const QList<Row> rows = layoutRows(layout(), v, kMetrics, kSaleColumns, kTenPerLine, tenEach);
        const auto amount = std::find_if(rows.begin(), rows.end(), [](const Row& r) { return r.text == QLatin1String("99"); });
        QVERIFY(amount != rows.end());
        QCOMPARE(amount->box.left(), amountX);
        QCOMPARE(amount->line, 9);
    }

    void longReceiptGoesOnOnANewPage()
    {
        Values v = threeItems(false);
        for (int i = 0; i < 60; ++i)
            v.items.append({QStringLiteral("水"), "1", "1"});
        // 20 rows a page: 400 pixels at 20.
        const QList<Row> rows = layoutRows(layout(), v, Metrics{20, 10, 460}, kSaleColumns, kTenPerLine);
        int lastPage = 0;
        for (const Row& r : rows) {
            QVERIFY(r.page >= lastPage);
            lastPage = r.page;
            QVERIFY2(r.box.top() < 460, qPrintable(r.text));
        }
        QVERIFY(lastPage >= 3);
    }

    void itemNameWithItsOptions()
    {
        Options o;
        QCOMPARE(itemName(o, QStringLiteral("可乐"), "6901", "A1", QStringLiteral("大")), QStringLiteral("可乐"));
        o.code = o.itemNo = true;
        QCOMPARE(itemName(o, QStringLiteral("可乐"), "6901", "A1", QStringLiteral("大")), QStringLiteral("可乐6901A1"));
        o.aux = true;
        QCOMPARE(itemName(o, QStringLiteral("可乐"), "6901", "A1", QStringLiteral("大")), QStringLiteral("可乐6901A1大"));
    }

    void picturePlacement_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("drawn");
        QTest::addColumn<int>("height");
        QTest::newRow("100") << 100 << 48 << 100 << 90;
        QTest::newRow("101") << 101 << 30 << 101 << 90;
        QTest::newRow("200") << 200 << 30 << 200 << 90;
        QTest::newRow("201") << 201 << 30 << 100 << 45;
        QTest::newRow("299") << 299 << 30 << 149 << 45;
        QTest::newRow("300") << 300 << 30 << 300 << 90;
        QTest::newRow("301") << 301 << 30 << 100 << 30;
    }
    void picturePlacement()
    {
        QFETCH(int, width);
        QFETCH(int, x);
        QFETCH(int, drawn);
        QFETCH(int, height);
        QCOMPARE(receipt::picturePlacement(width, 90), QRect(x, 0, drawn, height));
    }
};

MIRL_TEST_GUILESS_MAIN(TestReceiptLayout)
#include "tst_receiptlayout.moc"

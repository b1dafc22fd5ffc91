// How one typed price moves the others in the product dialog, and the rules
// a save applies before writing.
#include "masterdata/MasterTexts.h"
#include "masterdata/ProductPrices.h"
#include "support/TestMain.h"

#include <QtTest>

// The tests put texts into the fields of a ProductPrices, call the handler for the field that was
// typed, and compare the resulting texts. Prices are kept as the user typed them and are read as
// numbers only for the calculation. The handlers act while typing, applySaveRules acts once before
// a save, and the two differ: typing copies the retail price to member and wholesale, while saving
// caps both at the deal price.
class TestProductPrices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typing_data()
    {
        QTest::addColumn<QString>("action");  // field typed: linshou, zhekou, chengjiao, round, unround
        QTest::addColumn<QStringList>("before");  // linshou, zhekou, chengjiao, huiyuanjia, pifajia, round(0/1)
        QTest::addColumn<QStringList>("after");   // linshou, zhekou, chengjiao, huiyuanjia, pifajia

        // 12.5 times 90 / 100 is 11.25. Member and wholesale take the retail price, not the
        // discounted deal.
        QTest::newRow("retail with discount 90") << "linshou" << QStringList{"12.5", "90", "0", "0", "0", "0"}
                                                 << QStringList{"12.5", "90", "11.25", "12.5", "12.5"};
        QTest::newRow("retail 12.5 at 80 is whole") << "linshou" << QStringList{"12.5", "80", "0", "0", "0", "0"}
                                                    << QStringList{"12.5", "80", "10", "12.5", "12.5"};
        QTest::newRow("retail 10 at 90 fills member and wholesale") << "linshou" << QStringList{"10", "90", "0", "0", "0", "0"}
                                                                    << QStringList{"10", "90", "9", "10", "10"};
        // 11.25 becomes 11. Rounding touches the deal only; the copied prices stay at 12.5.
        QTest::newRow("retail with rounding ticked") << "linshou" << QStringList{"12.5", "90", "0", "0", "0", "1"}
                                                     << QStringList{"12.5", "90", "11", "12.5", "12.5"};
        // Rounding halves to the even neighbour would give 2 here, so the rounding method matters.
        QTest::newRow("half rounds away from zero") << "linshou" << QStringList{"2.5", "100", "0", "0", "0", "1"}
                                                    << QStringList{"2.5", "100", "3", "2.5", "2.5"};
        // The empty discount counts as 0 in the calculation and only then becomes 100. With the
        // steps swapped the deal would be 12.
        QTest::newRow("empty discount gives 0 and resets to 100") << "linshou" << QStringList{"12", "", "5", "0", "0", "0"}
                                                                  << QStringList{"12", "100", "0", "12", "12"};
        // The typed text is copied as it stands, while the calculation reads it as 0 and replaces
        // the old deal of 5.
        QTest::newRow("retail not a number reads 0") << "linshou" << QStringList{"abc", "90", "5", "0", "0", "0"}
                                                     << QStringList{"abc", "90", "0", "abc", "abc"};
        // 20x is read as 20, so the deal is 20 times 50 / 100 = 10, but the copies keep the x.
        QTest::newRow("leading number part counts") << "linshou" << QStringList{"20x", "50", "0", "0", "0", "0"}
                                                    << QStringList{"20x", "50", "10", "20x", "20x"};
        // 20 times 75 / 100 is 15. The wholesale price of 18 differs from retail, so an unwanted
        // copy would show.
        QTest::newRow("discount typed changes only the deal") << "zhekou" << QStringList{"20", "75", "20", "20", "18", "0"}
                                                              << QStringList{"20", "75", "15", "20", "18"};
        // The discount goes to 100 so that the new retail price times the discount still gives the
        // typed deal of 8.8.
        QTest::newRow("deal typed copies to all prices") << "chengjiao" << QStringList{"20", "75", "8.8", "1", "2", "0"}
                                                         << QStringList{"8.8", "100", "8.8", "8.8", "8.8"};
        // The deal goes from 11.25 to 11 and back to 11.25. The rounded text alone could not
        // restore it, so the exact value has to be kept or worked out again.
        QTest::newRow("round then unround shows the raw deal") << "unround" << QStringList{"12.5", "90", "0", "0", "0", "0"}
                                                               << QStringList{"12.5", "90", "11.25", "12.5", "12.5"};
        QTest::newRow("round after compute") << "round" << QStringList{"12.5", "90", "0", "0", "0", "0"}
                                             << QStringList{"12.5", "90", "11", "12.5", "12.5"};
    }
    void typing()
    {
        QFETCH(QString, action);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        ProductPrices p;
        p.linshou = before[0];
        p.zhekou = before[1];
        p.chengjiao = before[2];
        p.huiyuanjia = before[3];
        p.pifajia = before[4];
        // The flag is set directly, not through roundClicked, so it is already in force when the
        // handler below runs.
        p.round = before[5] == QLatin1String("1");
        if (action == QLatin1String("linshou"))
            p.linshouTyped();
        else if (action == QLatin1String("zhekou"))
            p.zhekouTyped();
        else if (action == QLatin1String("chengjiao"))
            p.chengjiaoTyped();
        else if (action == QLatin1String("round")) {
            // The deal in these rows starts at 0, so the retail handler must run first to give
            // roundClicked 11.25 to work on.
            p.linshouTyped();
            p.roundClicked(true);
        } else if (action == QLatin1String("unround")) {
            p.linshouTyped();
            p.roundClicked(true);
            p.roundClicked(false);
        }
        // The extra parentheses keep the macro from splitting the list at its commas. The
        // comparison is by text, so 10.00 in place of 10 would fail.
        QCOMPARE((QStringList{p.linshou, p.zhekou, p.chengjiao, p.huiyuanjia, p.pifajia}), after);
    }

    void saveRules_data()
    {
        QTest::addColumn<QStringList>("typed");   // linshou, zhekou, chengjiao, huiyuanjia, pifajia
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("zero retail stands for the deal") << QStringList{"0", "100", "9", "9", "9"}
                                                         << QStringList{"9", "100", "9", "9", "9"};
        // Member and wholesale are both 10, above the deal of 9, and are lowered to 9; the retail
        // price stays at 10.
        QTest::newRow("member above deal is capped") << QStringList{"10", "90", "9", "10", "10"}
                                                     << QStringList{"10", "90", "9", "9", "9"};
        // Filling in 100 does not recalculate the deal: it stays 9, although 10 at 100 would give
        // 10.
        QTest::newRow("empty discount is 100") << QStringList{"10", "", "9", "8", "7"}
                                               << QStringList{"10", "100", "9", "8", "7"};
        // Zero is judged by value, so 0.00 counts as well as 0. Both prices become 10, which is
        // retail and deal alike in this row.
        QTest::newRow("zero member and wholesale") << QStringList{"10", "100", "10", "0", "0.00"}
                                                   << QStringList{"10", "100", "10", "10", "10"};
        QTest::newRow("below deal kept") << QStringList{"10", "100", "10", "8.5", "7"}
                                         << QStringList{"10", "100", "10", "8.5", "7"};
    }
    void saveRules()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, stored);
        ProductPrices p;
        p.linshou = typed[0];
        p.zhekou = typed[1];
        p.chengjiao = typed[2];
        p.huiyuanjia = typed[3];
        p.pifajia = typed[4];
        // The fields were set without the typing handlers, so what changes comes from the save
        // rules alone.
        p.applySaveRules();
        QCOMPARE((QStringList{p.linshou, p.zhekou, p.chengjiao, p.huiyuanjia, p.pifajia}), stored);
    }

    void warnings()
    {
        ProductPrices p;
        p.chengjiao = QStringLiteral("9");
        p.huiyuanjia = QStringLiteral("10");
        p.pifajia = QStringLiteral("9");
        // The constant and the literal are both compared, so a changed wording in the shared texts
        // fails here too.
        QCOMPARE(p.memberWarning(), mastertexts::kMemberAboveDeal);
        QCOMPARE(p.memberWarning(), QStringLiteral("注意:会员价已高于成交价!"));
        // A price equal to the deal gives no warning; 9 against 9 is quiet, and 9.01 below is
        // enough to raise it.
        QVERIFY(p.wholesaleWarning().isEmpty());
        p.pifajia = QStringLiteral("9.01");
        QCOMPARE(p.wholesaleWarning(), QStringLiteral("注意:批发价已高于成交价!"));
    }
};

MIRL_TEST_GUILESS_MAIN(TestProductPrices)
#include "tst_productprices.moc"

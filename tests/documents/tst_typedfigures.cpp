// Figures typed into every number field of the purchase receipt (its grid
// and its paid amount), the quick purchase, the opening stock editor and the
// scenario runner: a text that is no finite number ("nan", "inf", "1e309",
// "abc") is refused with the field's message and changes no row; the others
// are read as numbers and kept as their columns keep them (a quantity of
// 0.00001 is 0 and refused as such), the same on both engines.
#include "DocFixture.h"
#include "Runner.h"
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "data/Money.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "documents/kinds/PurchaseReceipt.h"
#include "masterdata/OpeningBalances.h"
#include "support/ScriptedPrompter.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace docfixture;

namespace {
enum class Figure { Quantity, Price, Amount, Paid };

// The line every case starts from: 2 at 10, paid in full.
const QString kQty = QStringLiteral("2");
const QString kPrice = QStringLiteral("10");

// What each table holds, as one text: a refused entry leaves it as it was.
QString snapshot()
{
    QStringList parts;
    for (const char* t : {"dian.liushui", "dian.djjintui", "dian.spmingxi", "dian.mingxi", "dian.kucun", "dian.ckkucun",
                          "dian.qckucun", "dian.qcckkucun", "dian.caogao"})
        parts << QString::number(count(QLatin1String(t)));
    for (const char* sum : {"SELECT sum(kucun) FROM dian.kucun", "SELECT sum(zonge) FROM dian.ckkucun",
                            "SELECT sum(yfu) FROM dian.danwei", "SELECT sum(yfud) FROM dian.danwei",
                            "SELECT sum(kucun) FROM dian.qcckkucun", "SELECT sum(zonge) FROM dian.qckucun"})
        parts << QString::number(value(QLatin1String(sum)), 'g', 17);
    return parts.join(QLatin1Char('/'));
}

// The figures of the posted line, or of the opening stock row.
struct Stored {
    double shu = 0, jia = 0, jine = 0, paid = 0;
};
Stored posted()
{
    return {value("SELECT shu FROM dian.djjintui"), value("SELECT jia FROM dian.djjintui"),
            value("SELECT jine FROM dian.djjintui"), value("SELECT jine2 FROM dian.liushui")};
}
}

class TestTypedFigures : public QObject {
    Q_OBJECT
    TestDb db;

    struct Case {
        QString text;
        bool readable;  // a number, or empty (which counts as 0)
        double value;
    };
    Case current() const
    {
        QFETCH(QString, text);
        QFETCH(bool, readable);
        QFETCH(double, value);
        return {text, readable, value};
    }

    // What a figure typed into `f` of the standard line leaves: whether the
    // document may post, and its line afterwards.
    static bool expectPosted(Figure f, const Case& c, Stored* out)
    {
        if (!c.readable)
            return false;
        Stored s{2, 10, 20, 20};
        switch (f) {
        case Figure::Quantity: s.shu = money::round4(c.value); s.jine = s.paid = money::round2(s.shu * 10); break;
        case Figure::Price: s.jia = money::round6(c.value); s.jine = s.paid = money::round2(2 * s.jia); break;
        case Figure::Amount:
            s.jine = s.paid = money::round2(c.value);
            s.jia = money::fmt(s.jine / 2).toDouble();
            break;
        case Figure::Paid: s.paid = money::round2(c.value); break;
        }
        *out = s;
        return s.shu > 0 && s.paid <= s.jine;
    }
    static QString caption(Figure f)
    {
        switch (f) {
        case Figure::Quantity: return QStringLiteral("数量");
        case Figure::Price: return QStringLiteral("单价");
        case Figure::Amount: return QStringLiteral("金额");
        case Figure::Paid: return QStringLiteral("已付金额");
        }
        return {};
    }

    // After one entry: posted as expected, or refused with nothing changed.
    void verifyOutcome(Figure f, const Case& c, bool didPost, const QString& refusal, const QString& before)
    {
        QVERIFY2(invariantFault().isEmpty(), qPrintable(invariantFault()));
        Stored want;
        if (expectPosted(f, c, &want)) {
            QVERIFY2(didPost, qPrintable(refusal));
            const Stored got = posted();
            QCOMPARE(got.shu, want.shu);
            QCOMPARE(got.jia, want.jia);
            QCOMPARE(got.jine, want.jine);
            QCOMPARE(got.paid, want.paid);
            return;
        }
        QVERIFY(!didPost);
        QCOMPARE(snapshot(), before);
        if (!c.readable)
            QVERIFY2(refusal.contains(caption(f)) && refusal.contains(QStringLiteral("不是有效的数字")), qPrintable(refusal));
    }

    static void figureRows()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<double>("value");
        QTest::newRow("nan") << "nan" << false << 0.0;
        QTest::newRow("inf") << "inf" << false << 0.0;
        QTest::newRow("-inf") << "-inf" << false << 0.0;
        QTest::newRow("1e309") << "1e309" << false << 0.0;
        QTest::newRow("beyond any column") << "1e13" << false << 0.0;
        QTest::newRow("abc") << "abc" << false << 0.0;
        QTest::newRow("below the quantity's decimals") << "0.00001" << true << 0.00001;
        QTest::newRow("full-width digits") << QStringLiteral("１２") << true << 12.0;
        QTest::newRow("empty") << "" << true << 0.0;
        QTest::newRow("plain") << " 3.5 " << true << 3.5;
    }

    // The store as seeded, again where a case left rows behind (a refused
    // case leaves none, and the next one goes on from there).
    static void reseedIfChanged()
    {
        if (count("dian.liushui") + count("dian.qckucun") + count("dian.qcckkucun") > 0 || count("dian.kaizhang") != 1)
            seedStore();
    }

private Q_SLOTS:
    void initTestCase() { openDatabase(db); }
    void cleanupTestCase() { db.tearDown(); }
    void init() { seedStore(); }

    // The receipt's grid cells and paid amount, as the screen types them.
    void purchaseReceipt_data() { figureRows(); }
    void purchaseReceipt()
    {
        const Case c = current();
        for (Figure f : {Figure::Quantity, Figure::Price, Figure::Amount, Figure::Paid}) {
            reseedIfChanged();
            ScriptedPrompter p;
            const auto receipt = newPurchase(doc::purchaseReceipt());
            doc::DocumentSession& s = *receipt;
            QVERIFY(s.setProduct(0, ids().product));
            s.setQuantity(0, kQty);
            s.setPrice(0, kPrice);
            const QString before = snapshot();
            const doc::Line line = s.document().lines[0];
            if (f == Figure::Paid) {
                s.head().paid = c.text;
                s.m_bPaidTouched = true;
            } else {
                const char* field = f == Figure::Quantity ? "shu" : f == Figure::Price ? "jia" : "jine";
                const bool taken = s.editCell(0, 0, QLatin1String(field), c.text);
                // A cell that is no number is refused as it is typed; the line stays.
                QCOMPARE(taken, c.readable);
                if (!taken) {
                    QCOMPARE(s.document().lines[0].shu, line.shu);
                    QCOMPARE(s.document().lines[0].jine, line.jine);
                    QVERIFY2(p.last().contains(caption(f)), qPrintable(p.last()));
                    QCOMPARE(snapshot(), before);
                    continue;
                }
            }
            p.clear();
            const bool didPost = s.OnConfirm();
            verifyOutcome(f, c, didPost, p.messages.join('|'), before);
        }
    }

    // The runner fills the same form; header amounts are typed as text.
    void runner_data() { figureRows(); }
    void runner()
    {
        const Case c = current();
        for (Figure f : {Figure::Quantity, Figure::Price, Figure::Amount, Figure::Paid}) {
            reseedIfChanged();
            scenario::DocSpec d;
            d.kind = QStringLiteral("进货单");
            d.header = {{QStringLiteral("partner"), QStringLiteral("供货商甲")}, {QStringLiteral("warehouse"), QStringLiteral("总仓")}};
            scenario::LineSpec l;
            l.product = QStringLiteral("可乐");
            l.quantity = kQty;
            l.price = kPrice;
            switch (f) {
            case Figure::Quantity: l.quantity = c.text; break;
            case Figure::Price: l.price = c.text; break;
            case Figure::Amount: l.amount = c.text; break;
            case Figure::Paid: d.header.insert(QStringLiteral("paid"), c.text); break;
            }
            // An empty cell is one the entry does not type: the line keeps 1 or the price.
            if (c.text.isEmpty() && f != Figure::Paid)
                continue;
            d.lines = {l};
            const QString before = snapshot();
            scenario::Runner run;
            const scenario::Outcome o = run.run(d);
            verifyOutcome(f, c, o.done(), o.refusal, before);
        }
    }

    // The quick purchase of a new product: quantity, price and total as typed.
    void quickPurchase_data() { figureRows(); }
    void quickPurchase()
    {
        const Case c = current();
        for (Figure f : {Figure::Quantity, Figure::Price, Figure::Amount}) {
            reseedIfChanged();
            ScriptedPrompter p;
            doc::QuickPurchase q;
            q.spid = ids().product;
            CAdoConn conn;
            q.number = doc::quickPurchaseNumber(conn);
            q.supplier = QStringLiteral("供货商甲");
            q.warehouse = QStringLiteral("总仓");
            q.quantity = kQty;
            q.price = kPrice;
            q.total = QStringLiteral("20");
            (f == Figure::Quantity ? q.quantity : f == Figure::Price ? q.price : q.total) = c.text;
            const QString before = snapshot();
            const bool didPost = doc::postQuickPurchase(q);
            QVERIFY2(invariantFault().isEmpty(), qPrintable(invariantFault()));
            const bool readable = c.readable && (f != Figure::Quantity || money::round4(c.value) > 0);
            QCOMPARE(didPost, readable);
            if (!didPost) {
                QCOMPARE(snapshot(), before);
                const QString field = f == Figure::Quantity ? doc::kQuickQuantityField
                                      : f == Figure::Price  ? doc::kQuickPriceField
                                                            : doc::kQuickTotalField;
                QVERIFY2(c.readable ? p.last() == doc::kQuickFillQuantity : p.last() == money::notANumber(field),
                         qPrintable(p.last()));
                continue;
            }
            const Stored got = posted();
            QCOMPARE(got.shu, f == Figure::Quantity ? money::round4(c.value) : 2.0);
            QCOMPARE(got.jia, f == Figure::Price ? money::round6(c.value) : 10.0);
            QCOMPARE(got.jine, f == Figure::Amount ? money::round2(c.value) : 20.0);
        }
    }

    // The opening stock of a product while the books are closed.
    void openingStock_data() { figureRows(); }
    void openingStock()
    {
        const Case c = current();
        for (int f = 0; f < 3; ++f) {
            reseedIfChanged();
            QVERIFY(exec("DELETE FROM dian.kaizhang"));
            CAdoConn conn;
            const qint64 qckcid = conn.Insert("dian.qckucun", {{"userid", 1}, {"spid", ids().product}, {"kucun", 0}, {"jia", 0}, {"zonge", 0}}, "qckcid");
            QVERIFY(qckcid > 0);
            ScriptedPrompter p;
            opening::StockFigures figures{QStringLiteral("4"), QStringLiteral("2.5"), QStringLiteral("10")};
            (f == 0 ? figures.kucun : f == 1 ? figures.jia : figures.zonge) = c.text;
            const QString before = snapshot();
            const bool saved = opening::saveStock(conn, qckcid, ids().product, ids().warehouse, figures);
            QCOMPARE(saved, c.readable);
            if (!saved) {
                QCOMPARE(snapshot(), before);
                const QString field = f == 0 ? opening::kStockQuantityField : f == 1 ? opening::kStockPriceField
                                                                                      : opening::kStockAmountField;
                QCOMPARE(p.last(), money::notANumber(field));
                continue;
            }
            const auto row = [](const char* column) {
                return value(QStringLiteral("SELECT %1 FROM dian.qcckkucun WHERE spid=%2").arg(QLatin1String(column)).arg(ids().product));
            };
            QCOMPARE(row("kucun"), f == 0 ? money::round4(c.value) : 4.0);
            QCOMPARE(row("jia"), f == 1 ? money::round6(c.value) : 2.5);
            QCOMPARE(row("zonge"), f == 2 ? money::round2(c.value) : 10.0);
            QCOMPARE(value("SELECT kucun FROM dian.qckucun"), row("kucun"));
        }
    }
};

MIRL_TEST_GUILESS_MAIN(TestTypedFigures)
#include "tst_typedfigures.moc"

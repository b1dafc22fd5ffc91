/*
 * Prepares a store for counter returns and posts the returns, and the sales they can take over,
 * through retail::Counter. seed() comes first; the other functions use the ids and members it set
 * up and adjust prices, stock, switches or balances for their own case, and those changes stay in
 * the store for later calls. The posting functions give an empty number on refusal and log the
 * messages gathered by their ScriptedPrompter. returnJuiceAndTea() depends on the row order that
 * postDrinksSale() creates.
 */
#include "RetailReturnFixture.h"
#include "RetailFixture.h"
#include "data/schema/Defaults.h"
#include "documents/DocKind.h"
#include "documents/retail/RetailCounter.h"
#include "documents/retail/RetailTexts.h"
#include "support/ScriptedPrompter.h"

#include <QtTest>

using namespace docfixture;

namespace counterreturn {

void seed()
{
    seedStore();
    const Ids i = ids();
    // No member price and no discount of the product's own, so the card type's 85% set below
    // decides: 20 × 0.85 = 17 for V001.
    retailfixture::setPrices(i.product, 20, 0, 100, 20);
    putStock(i.product, i.warehouse, 5, 10);
    soldBefore(i.product, 10, 200);
    QVERIFY(exec(QStringLiteral("UPDATE dian.hyzhekou SET zhekou=85 WHERE hylid=%1").arg(i.cardType)));
    QVERIFY(exec(QStringLiteral("UPDATE dian.hy SET jifen=100, jine=500 WHERE hyid=%1").arg(i.member)));
    QVERIFY(exec(QStringLiteral("UPDATE dian.hy SET zuofei='是' WHERE hyid=%1").arg(i.member2)));
    for (const schema::defaults::Setting& s : schema::defaults::settings())
        if (QLatin1String(s.lei) == QLatin1String("lingshoutui") || QLatin1String(s.lei) == QLatin1String("xiaopiao"))
            retailfixture::setOption(QString::fromUtf8(s.ming), s.canshu != 0, QString::fromUtf8(s.lei));
    QVERIFY(exec("INSERT INTO dian.spxsfangshi (userid, fangshi) VALUES (1, '现金付款')"));
}

QString figures(const QString& table, const QStringList& columns, const QString& where)
{
    QStringList out;
    // Each column is a query of its own, so `where` should single out one row if the figures are
    // to belong together. Format 'g' with 12 digits drops trailing zeros: 5 and 50 give "5/50".
    for (const QString& c : columns)
        out << QString::number(value(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(c, table, where)), 'g', 12);
    return out.join(QLatin1Char('/'));
}

void setOption(const QString& name, bool on) { retailfixture::setOption(name, on, QStringLiteral("lingshoutui")); }

bool openReturn(retail::Counter& c)
{
    if (!c.open())
        return false;
    c.head().warehouse = QStringLiteral("总仓");
    return true;
}

// Returns nothing because QVERIFY leaves by a plain return; a failure ends this function but not
// its caller.
void fillReturn(retail::Counter& c, const QString& member, const QString& quantity, const QString& tendered)
{
    QVERIFY(openReturn(c));
    c.head().member = member;
    QVERIFY(c.addProduct(ids().product));
    QVERIFY(c.editCell(0, QStringLiteral("shu"), quantity));
    if (!tendered.isEmpty())
        c.setTendered(tendered);
}

QString postReturn(const QString& member, const QString& quantity)
{
    ScriptedPrompter p;
    // Queued before checkout asks anything. Eight is the limit: a checkout with more questions
    // would find no prepared answer.
    for (int i = 0; i < 8; ++i)
        p.answerYes();
    // The kind must be named here, since a Counter built without one opens a sale.
    retail::Counter c(*doc::kindByName(retail::msg::kReturnTitle));
    fillReturn(c, member, quantity);
    if (!c.checkout()) {
        qWarning("%s", qPrintable(p.messages.join(QLatin1Char('|'))));
        return QString();
    }
    return c.session().m_strPostingNumber;
}

// A counter sale of three lines (P, 雪碧, P) posted at once, with its money
// handed over; its number.
QString postThreeLineSale()
{
    retailfixture::setOption(QStringLiteral("直接结存过账"), true);
    // The second product gets its own stock and price here, because seed() prepares only the
    // first.
    putStock(ids().product2, ids().warehouse, 10, 4);
    retailfixture::setPrices(ids().product2, 6, 0, 100, 6);
    ScriptedPrompter p;
    retail::Counter sale;
    if (!retailfixture::openSale(sale))
        return QString();
    sale.head().memo = QStringLiteral("三件");
    // The first product comes twice on purpose of the row count: 20 + 6 + 20 = 46, so 50 tendered
    // gives 4 back.
    for (const qint64 spid : {ids().product, ids().product2, ids().product})
        sale.addProduct(spid);
    sale.setTendered(QStringLiteral("50"));
    if (!sale.checkout()) {
        qWarning("%s", qPrintable(p.messages.join(QLatin1Char('|'))));
        return QString();
    }
    return sale.session().m_strPostingNumber;
}

void priceCents(double spriteStock)
{
    // Must be off for the cents to survive: 12.4 + 3.33 stays 15.73.
    retailfixture::setOption(retail::msg::kRoundDealPrice, false);
    retailfixture::setOption(retail::msg::kDirectPost, true);
    retailfixture::setPrices(ids().product, 12.4, 0, 100, 12.4);
    retailfixture::setPrices(ids().product2, 3.33, 0, 100, 3.33);
    putStock(ids().product2, ids().warehouse, spriteStock, 1);
}

QString postCentsSale(const QString& total)
{
    ScriptedPrompter p;
    retail::Counter sale;
    if (!retailfixture::openSale(sale) || !sale.addProduct(ids().product) || !sale.addProduct(ids().product2))
        return QString();
    sale.setTendered(QStringLiteral("20"));
    // The total is compared before checkout, so a sale priced differently from what the test
    // expects is never posted.
    if ((!total.isEmpty() && sale.received() != total) || !sale.checkout()) {
        qWarning("%s %s", qPrintable(sale.received()), qPrintable(p.messages.join(QLatin1Char('|'))));
        return QString();
    }
    return sale.session().m_strPostingNumber;
}

QString postCardSale(double card, const QString& quantity)
{
    retailfixture::setOption(QStringLiteral("直接结存过账"), true);
    // Resets the card balance on each call, so earlier card sales do not reduce what this one can
    // spend.
    if (!exec(QStringLiteral("UPDATE dian.hy SET yfjine=100 WHERE hyid=%1").arg(ids().member)))
        return QString();
    ScriptedPrompter p;
    retail::Counter sale;
    if (!retailfixture::openSale(sale))
        return QString();
    sale.head().member = QStringLiteral("V001");
    if (!sale.addProduct(ids().product) || !sale.editCell(0, QStringLiteral("shu"), quantity))
        return QString();
    if (card > 0)
        sale.setCardPayment(ids().member, QStringLiteral("V001"), card);
    // Comes after the card payment. With quantity 2 the total is 34; a `card` of 20 leaves 14 in
    // money.
    sale.setTendered(sale.received());
    if (!sale.checkout()) {
        qWarning("%s", qPrintable(p.messages.join(QLatin1Char('|'))));
        return QString();
    }
    return sale.session().m_strPostingNumber;
}

Drinks postDrinksSale(double card)
{
    Drinks d;
    // Replaces the 85% from seed() before any line is priced, and stays at 95 afterwards.
    if (!exec(QStringLiteral("UPDATE dian.hyzhekou SET zhekou=95 WHERE hylid=%1").arg(ids().cardType)))
        return d;
    // Gives the new product's id, or 0 if the insert failed; the explicit qint64(0) keeps both
    // returns of one type, as the lambda's deduction requires. The id is read back by name, so a
    // name may occur once in the store, which allows one drinks sale per seeding.
    const auto product = [](const char* name, const char* code, double retail) {
        const QString n = QString::fromUtf8(name);
        if (!exec(QStringLiteral("INSERT INTO dian.shangpin (userid, spming, bianma, leiid, danwei) VALUES (1, '%1', '%2', %3, '瓶')")
                      .arg(n, QLatin1String(code))
                      .arg(ids().category)))
            return qint64(0);
        const qint64 spid = qint64(value(QStringLiteral("SELECT spid FROM dian.shangpin WHERE spming='%1'").arg(n)));
        retailfixture::setPrices(spid, retail, 0, 100, retail);
        putStock(spid, ids().warehouse, 50, 1);
        return spid;
    };
    d.juice = product("橙汁", "CZ01", 6);
    d.tea = product("绿茶", "LC01", 3.5);
    d.water = product("矿泉水", "KQS01", 3);
    // From here on a failure can return ids with an empty `sale`, so callers should test `sale`.
    if (!d.juice || !d.tea || !d.water)
        return d;
    retailfixture::setOption(QStringLiteral("直接结存过账"), true);
    if (!exec(QStringLiteral("UPDATE dian.hy SET yfjine=100 WHERE hyid=%1").arg(ids().member)))
        return d;
    ScriptedPrompter p;
    retail::Counter sale;
    if (!retailfixture::openSale(sale))
        return d;
    sale.head().member = QStringLiteral("V001");
    int row = 0;
    // row++ follows the order of adding: juice is row 0, tea row 1 and water row 2.
    for (const auto& [spid, quantity] : {std::pair{d.juice, "4"}, std::pair{d.tea, "6"}, std::pair{d.water, "10"}})
        if (!sale.addProduct(spid) || !sale.editCell(row++, QStringLiteral("shu"), QLatin1String(quantity)))
            return d;
    if (card > 0)
        sale.setCardPayment(ids().member, QStringLiteral("V001"), card);
    sale.setTendered(sale.received());
    // 4 × 5.7 + 6 × 3.325 + 10 × 2.85 = 22.80 + 19.95 + 28.50 = 71.25. Any other total stops the
    // sale before it is posted.
    if (sale.received() != QLatin1String("71.25") || !sale.checkout()) {
        qWarning("%s %s", qPrintable(sale.received()), qPrintable(p.messages.join(QLatin1Char('|'))));
        return d;
    }
    d.sale = sale.session().m_strPostingNumber;
    return d;
}

QString returnJuiceAndTea(const QString& sale)
{
    ScriptedPrompter p;
    retail::Counter c(*doc::kindByName(retail::msg::kReturnTitle));
    // The rows taken over keep the sale's order, so 0 is juice and 1 is tea: 2 × 5.7 + 3 × 3.325 =
    // 21.375, rounded to 21.38.
    if (!openReturn(c) || !c.takeOverSale(sale) || !c.editCell(0, QStringLiteral("shu"), QStringLiteral("2"))
        || !c.editCell(1, QStringLiteral("shu"), QStringLiteral("3")))
        return QString();
    // Water is not given back. It is the last row, so clearing it leaves the two edited rows where
    // they are.
    c.clearRow(2);
    if (!c.checkout()) {
        qWarning("%s", qPrintable(p.messages.join(QLatin1Char('|'))));
        return QString();
    }
    return c.session().m_strPostingNumber;
}
}

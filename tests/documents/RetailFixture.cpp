/*
 * Fills the counter's store on top of the document fixture and drives sales through
 * retail::Counter as a till would. seedCounter() is the full entry: it seeds the base store, then
 * calls seed(), which needs the product and warehouse already there, then sets the switches.
 * seed() leaves its ids in one shared record that ids() copies out and sell() reads, so seeding
 * comes before selling.
 */
#include "RetailFixture.h"
#include "data/AdoConn.h"
#include "data/Money.h"
#include "data/schema/Defaults.h"
#include "members/CounterService.h"
#include "members/Members.h"
#include "documents/retail/RetailCounter.h"
#include "support/ScriptedPrompter.h"

#include <QtTest>

using namespace docfixture;

namespace retailfixture {
namespace {
Ids g_ids;

// Goes through members::add rather than plain SQL; an id of 0 means refusal, and the reason is
// logged because the caller sees just the 0.
qint64 member(CAdoConn& c, const QString& card, const QString& name, const QString& phone, qint64 type, double stored)
{
    members::Member m;
    m.bianhao = card;
    m.ming = name;
    m.dianhua = phone;
    m.hylid = type;
    m.yfjine = stored;
    QString error;
    const qint64 id = members::add(c, m, &error);
    if (id == 0)
        qWarning("%s", qPrintable(error));
    return id;
}
}

void seed()
{
    CAdoConn c;
    Ids& i = g_ids;
    i.product = docfixture::ids().product;
    setPrices(i.product, 20, 18, 85, 17);
    putStock(i.product, docfixture::ids().warehouse, 10, 12);
    QString error;
    i.pointsType = members::ensureCardType(c, QStringLiteral("积分卡"), &error);
    i.discountType = members::ensureCardType(c, QStringLiteral("折扣卡"), &error);
    QVERIFY2(i.pointsType && i.discountType, qPrintable(error));
    QVERIFY(exec(QStringLiteral("UPDATE dian.hylei SET jifen=1 WHERE hylid=%1").arg(i.pointsType)));
    // One point per 10 spent, which is the ratio 0.1 in the last column.
    QVERIFY(exec(QStringLiteral("INSERT INTO dian.hyjifen (userid, hylid, jine, jifen, bili) VALUES (1, %1, 10, 1, 0.1)").arg(i.pointsType)));
    QVERIFY(exec(QStringLiteral("UPDATE dian.hylei SET zhekou=1 WHERE hylid=%1").arg(i.discountType)));
    QVERIFY(exec(QStringLiteral("INSERT INTO dian.hyzhekou (userid, hylid, zhekou) VALUES (1, %1, 95)").arg(i.discountType)));
    i.memberM = member(c, QStringLiteral("M001"), QStringLiteral("张三"), QStringLiteral("13900000001"), i.pointsType, 180);
    i.memberD = member(c, QStringLiteral("8001"), QStringLiteral("赵六"), QStringLiteral("13900000002"), i.discountType, 0);
    i.voidMember = member(c, QStringLiteral("8009"), QStringLiteral("钱七"), QStringLiteral("13900000009"), i.discountType, 0);
    QVERIFY(i.memberM && i.memberD && i.voidMember);
    // Added like the others and made void afterwards, so the row is complete apart from this mark.
    QVERIFY(exec(QStringLiteral("UPDATE dian.hy SET zuofei='是' WHERE hyid=%1").arg(i.voidMember)));
    // Copies the default switches of these two groups; seedCounter() must therefore set its own
    // switches after seed(), or they would be overwritten.
    for (const schema::defaults::Setting& s : schema::defaults::settings())
        if (QLatin1String(s.lei) == QLatin1String("lingshou") || QLatin1String(s.lei) == QLatin1String("xiaopiao"))
            setOption(QString::fromUtf8(s.ming), s.canshu != 0, QString::fromUtf8(s.lei));
    QVERIFY(exec("INSERT INTO dian.spxsfangshi (userid, fangshi) VALUES (1, '现金付款'), (1, '刷卡')"));
}

Ids ids() { return g_ids; }

void setOption(const QString& name, bool on, const QString& group)
{
    // Deleting first leaves exactly one row per group and name, so a switch can be set repeatedly.
    QVERIFY(exec(QStringLiteral("DELETE FROM dian.shezhi WHERE lei='%1' AND ming='%2'").arg(group, name)));
    QVERIFY(exec(QStringLiteral("INSERT INTO dian.shezhi (userid, lei, ming, canshu) VALUES (1, '%1', '%2', %3)")
                     .arg(group, name).arg(on ? 1 : 0)));
}

void setPrices(qint64 spid, double linshou, double huiyuanjia, double zhekou, double chengjiao)
{
    QVERIFY(exec(QStringLiteral("UPDATE dian.shangpin SET linshou=%2, huiyuanjia=%3, zhekou=%4, chengjiao=%5 WHERE spid=%1")
                     .arg(spid).arg(linshou).arg(huiyuanjia).arg(zhekou).arg(chengjiao)));
}

void seedCounter(bool directPost)
{
    docfixture::seedStore();
    seed();
    setOption(QStringLiteral("直接结存过账"), directPost);
    setOption(QStringLiteral("允许修改成交价"), true);
}

bool openSale(retail::Counter& c)
{
    if (!c.open())
        return false;
    // The header takes the warehouse by name, so it is looked up from the id.
    c.head().warehouse = text(QStringLiteral("SELECT cangku FROM dian.cangku WHERE ckid=%1").arg(docfixture::ids().warehouse));
    return true;
}

QString sell(const QString& member, const QString& quantity, const QString& amount, double card)
{
    // Collects the messages shown during the sale; they explain a refusal in the warning below.
    ScriptedPrompter p;
    retail::Counter c;
    if (!openSale(c))
        return QString();
    c.head().member = member;
    // The amount is typed after the quantity, so the typed figure is the last word on the line.
    if (!c.addProduct(g_ids.product) || !c.editCell(0, QStringLiteral("shu"), quantity)
        || (!amount.isEmpty() && !c.editCell(0, QStringLiteral("jine"), amount)))
        return QString();
    if (card != 0) {
        CAdoConn conn;
        // The payment needs the member's id, while the caller gives a card number; an unknown card
        // ends the sale with an empty number.
        const auto holder = members::cardByNumber(conn, member);
        if (!holder)
            return QString();
        c.setCardPayment(holder->hyid, member, card);
        // The rest in cash.
        if (money::amount(c.received()) > card)
            c.setTendered(c.received());
    }
    if (!c.checkout()) {
        qWarning("%s", qPrintable(p.messages.join(QLatin1Char('|'))));
        return QString();
    }
    return c.session().m_strPostingNumber;
}
}

/*
 * Recomputes the dialog's price texts after one of them has changed. A handler expects the typed
 * text to be in its field already and overwrites the fields that depend on it. chengjiaoRaw
 * follows each computed or typed deal price without rounding, which lets roundClicked undo the
 * rounding.
 */
#include "masterdata/ProductPrices.h"
#include "data/Money.h"
#include "masterdata/MasterTexts.h"

#include <QByteArray>
#include <cmath>
#include <cstdlib>

double ProductPrices::realOf(const QString& text)
{
    // The leading number; "nan", "inf" or a magnitude no price column holds reads 0.
    const QByteArray b = text.toLatin1();
    const double v = std::atof(b.constData());
    return std::isfinite(v) && std::fabs(v) <= money::kLargest ? money::round6(v) : 0.0;
}

int ProductPrices::intOf(const QString& text)
{
    const QByteArray b = text.toLatin1();
    return std::atoi(b.constData());
}

QString ProductPrices::dealText(double value, bool round)
{
    if (round)
        return QString::number(money::roundWhole(value));
    return QString::number(value, 'g', 15);
}

void ProductPrices::chengjiaoTyped()
{
    linshou = chengjiao;
    huiyuanjia = chengjiao;
    pifajia = chengjiao;
    // The retail price now equals the deal price, so no discount is left.
    zhekou = QStringLiteral("100");
    chengjiaoRaw = chengjiao;
}

void ProductPrices::linshouTyped()
{
    const double raw = realOf(linshou) * intOf(zhekou) * 0.01;
    chengjiao = dealText(raw, round);
    chengjiaoRaw = dealText(raw, false);
    huiyuanjia = linshou;
    pifajia = linshou;
    if (intOf(zhekou) == 0)
        zhekou = QStringLiteral("100");
}

void ProductPrices::zhekouTyped()
{
    // The discount is a whole percentage: 80 at 95 gives 80 * 95 * 0.01 = 76.
    const double raw = realOf(linshou) * intOf(zhekou) * 0.01;
    chengjiao = dealText(raw, round);
    chengjiaoRaw = dealText(raw, false);
}

void ProductPrices::roundClicked(bool ticked)
{
    round = ticked;
    if (chengjiaoRaw.isEmpty())
        chengjiaoRaw = chengjiao;
    // Starts from the unrounded price: 76.4 shows as 76 when ticked and as 76.4 again when
    // unticked.
    chengjiao = ticked ? dealText(realOf(chengjiaoRaw), true) : chengjiaoRaw;
}

QString ProductPrices::memberWarning() const
{
    return realOf(chengjiao) < realOf(huiyuanjia) ? mastertexts::kMemberAboveDeal : QString();
}

QString ProductPrices::wholesaleWarning() const
{
    return realOf(chengjiao) < realOf(pifajia) ? mastertexts::kWholesaleAboveDeal : QString();
}

// The deal price is the fixed point and is not changed. With deal 80, member 90 and wholesale 0,
// both end at 80.
void ProductPrices::applySaveRules()
{
    const double deal = realOf(chengjiao);
    if (realOf(linshou) == 0)
        linshou = chengjiao;
    if (intOf(zhekou) == 0)
        zhekou = QStringLiteral("100");
    if (realOf(huiyuanjia) == 0 || deal < realOf(huiyuanjia))
        huiyuanjia = chengjiao;
    if (realOf(pifajia) == 0 || deal < realOf(pifajia))
        pifajia = chengjiao;
}

#pragma once
// The price fields of the product dialog and how one typed change moves the
// others: retail (linshou), discount in whole percent (zhekou), deal price
// (chengjiao), member (huiyuanjia) and wholesale (pifajia) price, all held as
// the texts the boxes show. Also the rules a save applies before writing.
#include <QString>

struct ProductPrices {
    QString linshou = QStringLiteral("0");
    QString zhekou = QStringLiteral("100");
    QString chengjiao = QStringLiteral("0");
    QString huiyuanjia = QStringLiteral("0");
    QString pifajia = QStringLiteral("0");
    QString chengjiaoRaw;  // deal price as last typed or computed, before rounding
    bool round = false;    // "四舍五入"

    void chengjiaoTyped();
    void linshouTyped();
    void zhekouTyped();
    void roundClicked(bool ticked);
    // The warning a typed member or wholesale price gives (empty: none).
    QString memberWarning() const;
    QString wholesaleWarning() const;

    // Save rules: 0 retail, member or wholesale price stands for the deal
    // price; member and wholesale prices are capped at it; 0 discount is 100.
    void applySaveRules();

    // Leading numeric part of a text as C's atof/atoi read it ("12abc" -> 12, "x" -> 0).
    static double realOf(const QString& text);
    static int intOf(const QString& text);
    // A computed deal price: "%0.0f" (halves away from zero) when rounding,
    // else the plain text of the double (15 significant digits, no trailing zeros).
    static QString dealText(double value, bool round);
};

#include "data/Money.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace money {
double roundTo(double v, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // The small nudge absorbs binary noise such as 2.675 stored as 2.67499999.
    const double scaled = std::fabs(v) * scale * (1.0 + 4 * std::numeric_limits<double>::epsilon());
    const double r = std::floor(scaled + 0.5) / scale;
    return v < 0 ? -r : r;
}

qint64 roundWhole(double v) { return qint64(roundTo(v, 0)); }

QString inPlace(const QString& column, const QString& op, const QString& operand, int decimals)
{
    return QStringLiteral("%1=ROUND(%1%2%3, %4)").arg(column, op, operand).arg(decimals);
}

bool sameCents(double a, double b) { return qAbs(roundTo(a, 2) - roundTo(b, 2)) < 0.001; }

QString fmt(double v)
{
    const double r = round2(v);
    if (std::fabs(r - std::trunc(r)) < 0.0005)
        return QString::number(qint64(std::llround(r)));
    return QString::number(r, 'f', 2);
}

namespace {
// A plain ASCII number ("12", "-3.50", "+.5"), read without the Unicode
// normalisation and the locale machinery: the form refigures its totals from
// every line's texts at each edit, so this runs thousands of times a
// document. Anything else (full-width forms, exponents, spaces) is left to
// the general path.
std::optional<double> plainNumber(const QString& text)
{
    const qsizetype n = text.size();
    if (n == 0 || n > 40)
        return std::nullopt;
    char buf[48];
    qsizetype i = 0, len = 0;
    const char16_t first = text.at(0).unicode();
    if (first == '+' || first == '-') {
        if (first == '-')
            buf[len++] = '-';
        i = 1;
    }
    bool digit = false, point = false;
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
        buf[len++] = char(c);
    }
    if (!digit)
        return std::nullopt;
    double v = 0;
    const auto [end, ec] = std::from_chars(buf, buf + len, v);
    if (ec != std::errc() || end != buf + len)
        return std::nullopt;
    return v;
}
}

double parse(const QString& text, bool* ok)
{
    bool good = false;
    double v;
    if (const std::optional<double> plain = plainNumber(text)) {
        v = *plain;
        good = true;
    } else {
        // Full-width digits, signs and points read as their ASCII forms.
        v = text.normalized(QString::NormalizationForm_KC).trimmed().toDouble(&good);
    }
    good = good && std::isfinite(v) && std::fabs(v) <= kLargest;
    if (!good)
        v = 0.0;
    if (ok) *ok = good;
    return v;
}

bool isNumber(const QString& text)
{
    bool ok = false;
    parse(text, &ok);
    return ok;
}
}

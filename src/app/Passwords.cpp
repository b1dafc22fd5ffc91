#include "app/Passwords.h"
#include "app/Md5.h"
#include "app/MirlApp.h"

#include <sodium.h>

namespace {
bool sodiumReady()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

bool isLegacyDigest(const QString& stored)
{
    if (stored.size() != 32)
        return false;
    for (QChar c : stored)
        if (!c.isDigit() && !(c >= QLatin1Char('a') && c <= QLatin1Char('f')) && !(c >= QLatin1Char('A') && c <= QLatin1Char('F')))
            return false;
    return true;
}
}

namespace passwords {
namespace {
HashCost g_cost = HashCost::Interactive;
}

void setHashCost(HashCost cost) { g_cost = cost; }

QString hash(const QString& plain)
{
    if (!sodiumReady())
        return {};
    const QByteArray p = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, p.constData(), static_cast<unsigned long long>(p.size()),
                          g_cost == HashCost::Minimum ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          g_cost == HashCost::Minimum ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return {};
    return QString::fromLatin1(out);
}

bool sameText(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    // Compare equal lengths only; the length itself is no secret here.
    if (x.size() != y.size())
        return false;
    return sodiumReady() && sodium_memcmp(x.constData(), y.constData(), static_cast<size_t>(x.size())) == 0;
}

Match verify(const QString& plain, const QString& stored)
{
    if (plain.isEmpty() || stored.isEmpty() || !sodiumReady())
        return Match::No;
    if (stored.startsWith(QLatin1String("$argon2"))) {
        const QByteArray s = stored.toLatin1(), p = plain.toUtf8();
        return crypto_pwhash_str_verify(s.constData(), p.constData(), static_cast<unsigned long long>(p.size())) == 0
                   ? Match::Yes
                   : Match::No;
    }
    if (isLegacyDigest(stored))
        return sameText(CMd5().GetMd5String(plain), stored.toLower()) ? Match::YesLegacy : Match::No;
    return Match::No;
}

QString defaultAdminPassword()
{
    return theApp.m_settings.value(QStringLiteral("passwords/defaultAdmin"), QStringLiteral("tepul")).toString();
}
}

/*
 * Builds the address of the account's page from a setting and the account's row, and keeps the
 * function with which a window layer opens that page. accountPage tests the right and the
 * configured address first, so the login name and digest are read only when both are in order.
 */
#include "sms/SmsPlatform.h"

#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "sms/SmsTexts.h"

namespace sms {

using namespace smstexts;

QUrl pageUrl(const QString& base, const QString& yonghu, const QString& mima)
{
    QString root = base.trimmed();
    // The path below brings its own slash, so a base that ends in two slashes still gets just one
    // before "dx".
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    // Every byte outside the unreserved set is encoded, '+' and '&' among them.
    const QString query = QStringLiteral("yonghu=") + QString::fromLatin1(QUrl::toPercentEncoding(yonghu)) +
                          QStringLiteral("&mima=") + QString::fromLatin1(QUrl::toPercentEncoding(mima));
    // With StrictMode a malformed base gives an invalid URL; the default mode would try to repair
    // it.
    return QUrl(root + QStringLiteral("/dx/index.asp?") + query, QUrl::StrictMode);
}

QUrl accountPage()
{
    if (!rights::check(kFnServiceCentre, rights::View))
        return {};
    const QString base = theApp.m_settings.value(kPlatformSetting, QString()).toString();
    if (base.trimmed().isEmpty()) {
        prompt::warning(kNoPlatformAddress, kHint);
        return {};
    }
    CAdoConnYonghu conn;
    const CRecordset rs = conn.GetRecordSet(
        Sql("SELECT yonghu, mima FROM yonghu.yonghu WHERE yhid=:yhid").bind("yhid", theApp.m_strUserId.toLongLong()));
    if (!rs.IsOpen())
        return {};
    if (rs.IsEOF()) {
        prompt::error(CAdoConnYonghu::failureText(), kHint);
        return {};
    }
    return pageUrl(base, rs.GetCollect("yonghu"), rs.GetCollect("mima"));
}

namespace {
std::function<void()>& opener()
{
    static std::function<void()> f;
    return f;
}
}

void setPageOpener(std::function<void()> open) { opener() = std::move(open); }

void openPage()
{
    if (opener())
        opener()();
}
}

/*
 * Opens web addresses through the desktop and reports a failure in a message. The help functions
 * supply a settings key and a default address, openConfiguredPage looks the address up, and
 * openWebPage does the opening, so the message comes from one place.
 */
#include "controls/ui/HelpPage.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"

#include <QDesktopServices>

QString webPageNotOpened(const QUrl& url, const QString& settingKey, bool showQuery)
{
    const QString address = url.isEmpty() ? QStringLiteral("(未设置)")
                            : showQuery   ? url.toString(QUrl::RemoveUserInfo)
                                          : url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
    // Both values go in with one arg call: with chained calls, an escape such as %2F in the
    // address would be taken for the placeholder %2.
    return QStringLiteral("无法打开网页:\n%1\n\n请安装网页浏览器,或在设置文件中用 %2 设置该网页的地址。")
        .arg(address, settingKey);
}

bool openWebPage(const QUrl& url, const QString& settingKey, bool showQuery)
{
    if (url.isValid() && !url.isEmpty() && QDesktopServices::openUrl(url))
        return true;
    prompt::warning(webPageNotOpened(url, settingKey, showQuery));
    return false;
}

bool openConfiguredPage(const QString& key, const QString& fallback)
{
    return openWebPage(QUrl(theApp.m_settings.value(key, fallback).toString()), key);
}

bool openOnlineHelp() { return openConfiguredPage(QStringLiteral("web/help"), QStringLiteral("https://www.tavrin.com/help/")); }

void openHelpPage(const QString& page)
{
    openConfiguredPage(QStringLiteral("web/help-") + page, QStringLiteral("http://www.tavrin.com/help/") + page + QStringLiteral(".html"));
}

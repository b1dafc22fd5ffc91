/*
 * Builds a help page's address from the base in the settings, or the built-in one when none is
 * set, plus the keys b and id, and opens it.
 */
#include "app/ui/HelpTopic.h"

#include "app/MirlApp.h"
#include "controls/ui/HelpPage.h"

#include <QDesktopServices>
#include <QUrlQuery>

QUrl helpTopicUrl(int b, int id)
{
    QUrl url(theApp.m_settings.value(QStringLiteral("web/helpTopic"), QStringLiteral("https://www.tavrin.com/help/help.asp"))
                 .toString());
    QUrlQuery q;
    q.addQueryItem(QStringLiteral("b"), QString::number(b));
    q.addQueryItem(QStringLiteral("id"), QString::number(id));
    // setQuery replaces a query the configured address may already have.
    url.setQuery(q);
    return url;
}

void openHelpTopic(int b, int id) { openWebPage(helpTopicUrl(b, id), QStringLiteral("web/helpTopic")); }

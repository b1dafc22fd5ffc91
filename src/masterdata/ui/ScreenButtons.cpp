/*
 * Opens help pages on the host named in the settings and gives list frames a button for one of
 * them.
 */
#include "masterdata/ui/ScreenButtons.h"

#include "app/MirlApp.h"
#include "controls/ui/HelpPage.h"
#include "controls/ui/ListFrame.h"

#include <QDesktopServices>
#include <QUrl>

void openHelpQuery(const QString& query)
{
    const QString host = theApp.m_settings.value(QStringLiteral("web/help-host"), QStringLiteral("http://www.tavrin.com")).toString();
    openWebPage(QUrl(host + QStringLiteral("/help/bbs/a/a.asp?") + query), QStringLiteral("web/help-host"));
}

QPushButton* addHelpQueryButton(CListFrame* frame, const QString& query)
{
    // The query is captured by value because the click comes long after the caller's string may be
    // gone.
    return frame->addButton(QStringLiteral("帮助"), [query] { openHelpQuery(query); });
}

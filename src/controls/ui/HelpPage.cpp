#include "controls/ui/HelpPage.h"
#include "app/MirlApp.h"

#include <QDesktopServices>
#include <QUrl>

void openHelpPage(const QString& page)
{
    const QString fallback = QStringLiteral("http://www.tavrin.com/help/") + page + QStringLiteral(".html");
    QDesktopServices::openUrl(QUrl(theApp.m_settings.value(QStringLiteral("web/help-") + page, fallback).toString()));
}

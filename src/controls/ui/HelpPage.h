#pragma once
// Web pages of the program (help, service, the SMS platform) open in the
// desktop browser. Where nothing opens them (no browser, no address), the
// user is told which page and which setting names its address.
#include <QString>
#include <QUrl>

// Opens `url`; on failure says so, naming the settings key that holds the
// address ("web/help"), and returns false. An address that carries a secret
// in its query is shown without it.
bool openWebPage(const QUrl& url, const QString& settingKey, bool showQuery = true);

// The page whose address is the setting `key`, `fallback` when it has none.
bool openConfiguredPage(const QString& key, const QString& fallback);

// The online help (帮助 › 在线帮助, F1 in the main window and in the dialogs
// that take F1 over from it): the address is the setting "web/help".
bool openOnlineHelp();

// The help page of a screen or dialog: the address is the setting
// "web/help-<page>", by default the maker's help site.
void openHelpPage(const QString& page);

// The message of a page that did not open.
QString webPageNotOpened(const QUrl& url, const QString& settingKey, bool showQuery = true);

#pragma once
// The help page of a screen or dialog, opened in the desktop browser: the
// address is the setting "web/help-<page>", by default the maker's help site.
#include <QString>

void openHelpPage(const QString& page);

#pragma once
// What the "帮助" and "×" buttons of the master-data and opening screens do.
#include "controls/ui/CloseScreen.h"
#include "controls/ui/HelpPage.h"

#include <QString>
class CListFrame;
class QPushButton;
class QWidget;

// Opens the help board's page of `query` ("b=18&id=117") on the help host
// (the settings file may name another host under "web/help-host").
void openHelpQuery(const QString& query);
// A list's "帮助" button (last in its row) opening the page of `query`.
QPushButton* addHelpQueryButton(CListFrame* frame, const QString& query);

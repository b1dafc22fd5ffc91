#pragma once
// What the "帮助" and "×" buttons of the product, category, warehouse and
// store screens do.
#include <QString>
class QWidget;

// Opens the page on the maker's site (the settings file may name another
// address under "web/help-<page>").
void openHelpPage(const QString& page);
// Closes the frame that holds `view` (the view itself when it has none).
void closeScreen(QWidget* view);

#pragma once
// Qt's own dialogs (file, print, colour, message-box buttons) speak the
// program's language: the Chinese catalogue of Qt's texts, from the Qt
// translations package, is installed into the application at start.
class QCoreApplication;

// False when the catalogue is not installed; the dialogs then stay English.
bool installQtTranslations(QCoreApplication& app);

// Everything Qt names or orders itself by the locale (a calendar's month and
// day names, a date edit's order) follows the program's Chinese, whatever
// the system's locale is.
void useChineseLocale();

#pragma once
// Qt's own dialogs (file, print, colour, message-box buttons) speak the
// program's language: the Chinese catalogue of Qt's texts, from the Qt
// translations package, is installed into the application at start.
class QCoreApplication;

// False when the catalogue is not installed; the dialogs then stay English.
bool installQtTranslations(QCoreApplication& app);

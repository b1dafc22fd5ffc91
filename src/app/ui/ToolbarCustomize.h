#pragma once
// Which buttons the main window's toolbar shows: the user hides and shows
// them through the toolbar's "Customize..." button (its arrow toggles one
// button at once, the button itself opens the list); the choice is kept in
// the settings file and read at the next start.
#include <QDialog>
#include <QStringList>

class QListWidget;

namespace toolbarbuttons {
inline const QString kCustomize = QStringLiteral("Customize...");
inline const QString kTitle = QStringLiteral("自定义工具栏");
// Command ids of the buttons the user has hidden.
QStringList hidden();
void setHidden(const QStringList& ids);
}

class CToolbarCustomizeDlg : public QDialog {
    Q_OBJECT
public:
    // `ids` in the toolbar's order with their captions.
    CToolbarCustomizeDlg(const QStringList& ids, const QStringList& captions, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    // The ids left unticked.
    QStringList hiddenIds() const;
    void OnReset();

private:
    QListWidget* m_list;
};

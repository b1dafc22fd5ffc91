#pragma once
// The windows manager: every open screen of the main window by its title;
// "激活" brings the chosen one to the front and closes the dialog, "关闭窗口"
// closes the chosen ones (each asks first where it holds unsaved entries;
// the navigation page refuses, as its tab does).
#include <QDialog>

class QListWidget;
class QMdiSubWindow;
class QPushButton;
class CTabGroups;

namespace windowsmanager {
inline const QString kMenuText = QStringLiteral("窗口管理...");
inline const QString kTitle = QStringLiteral("窗口管理");
}

class CWindowsManagerDlg : public QDialog {
    Q_OBJECT
public:
    explicit CWindowsManagerDlg(CTabGroups* groups, QWidget* parent = nullptr);

    QListWidget* list() const { return m_list; }
    QPushButton* activateButton() const { return m_activate; }
    QPushButton* closeWindowsButton() const { return m_closeWindows; }

    void OnActivate();
    void OnCloseWindows();

private:
    void fill(const QList<QMdiSubWindow*>& leaving = {});
    QMdiSubWindow* frameAt(int row) const;

    CTabGroups* m_groups;
    QListWidget* m_list;
    QPushButton* m_activate;
    QPushButton* m_closeWindows;
};

#pragma once
// The display-settings dialog "设置辅助信息": the option rows of one group of
// table shezhi with a check box each, and "全部选中". The changed switches are
// written together, in one transaction, when the dialog ends (OK or closing
// the window alike); the caller then reads its options again. They are the
// account's settings: only an employee who may operate the caller's function
// (`right`, level 3) writes them.
//
//     CFuzhuDlg dlg(QStringLiteral("xiaoshou"), QStringLiteral("销售单"), this);  dlg.exec();  reloadOptions();
#include "controls/DisplaySwitches.h"
#include "data/AdoConn.h"

#include <QDialog>

class QTreeWidget;
class QCheckBox;

class CFuzhuDlg : public QDialog {
    Q_OBJECT
public:
    CFuzhuDlg(const QString& kind, const QString& right, QWidget* parent = nullptr);

    QString m_strKind;
    QString m_strRight;  // the function whose level-3 right the write needs
    QTreeWidget* list() const { return m_list; }
    QCheckBox* selectAll() const { return m_selectAll; }
    // The switches whose check differs from what was read.
    QList<DisplaySwitch> changes() const;
    // Writes the changes. Without the right nothing is written (the refusal
    // shown) and the ticks go back to what was read; false (message shown)
    // when the database refused the changes.
    bool saveChanges();

public Q_SLOTS:
    void done(int result) override;

private:
    CAdoConn m_conn;
    QTreeWidget* m_list = nullptr;
    QCheckBox* m_selectAll = nullptr;
    QList<DisplaySwitch> m_loaded;
    bool m_saved = false;
};

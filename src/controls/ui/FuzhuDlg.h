#pragma once
// The display-settings dialog "设置辅助信息": the option rows of one group of
// table shezhi with a check box each, and "全部选中". The changed switches are
// written together, in one transaction, when the dialog ends (OK or closing
// the window alike); the caller then reads its options again.
//
//     CFuzhuDlg dlg(QStringLiteral("xiaoshou"), this);  dlg.exec();  reloadOptions();
#include "controls/DisplaySwitches.h"
#include "data/AdoConn.h"

#include <QDialog>

class QTreeWidget;
class QCheckBox;

class CFuzhuDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFuzhuDlg(const QString& kind, QWidget* parent = nullptr);

    QString m_strKind;
    QTreeWidget* list() const { return m_list; }
    QCheckBox* selectAll() const { return m_selectAll; }
    // The switches whose check differs from what was read.
    QList<DisplaySwitch> changes() const;
    // Writes the changes; false (message shown) when the database refused them.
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

#pragma once
// "用户权限配置": the system users of the account, the function groups, and
// the rights of the selected user on the functions of the chosen group, with
// the commands that change them. Only the administrator opens it; every
// change is written when it is made (userrights::), nothing on closing.
#include "maintenance/UserRights.h"

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPushButton;
class QTableWidget;

class CQuanxianDlg : public QDialog {
    Q_OBJECT
public:
    explicit CQuanxianDlg(QWidget* parent = nullptr);

    // Refuses everyone but the administrator, else fills and runs the dialog.
    int DoModal();
    // Fills the lists and selects the first user and group; false when the
    // signed-in employee may not open it (shown).
    bool OnInitDialog();

    // The handlers (public so that tests drive them as a user would).
    void OnAddUser();
    void OnRemoveUser();
    void OnSelchangeGroupList();
    void OnClickUsersGrid(int row);
    void OnClickRightsGrid(int row, int column);
    void OnLevelBox(userrights::Box box, bool ticked);
    void OnRestoreDefaults();
    void OnCopyUserRights();
    void OnHelpPage();

    void FillUsersGrid();
    void FillRightsGrid();
    void ClearLevelChecks();

    const userrights::User& selectedUser() const { return m_sel; }
    QTableWidget* usersGrid() const { return m_gridUsers; }
    QTableWidget* rightsGrid() const { return m_gridRights; }
    QListWidget* groupList() const { return m_listGroup; }
    QCheckBox* levelBox(userrights::Box box) const;
    QPushButton* addButton() const { return m_btnAdd; }
    QPushButton* removeButton() const { return m_btnRemove; }
    QPushButton* copyButton() const { return m_btnCopy; }
    QPushButton* restoreButton() const { return m_btnRestore; }
    QPushButton* helpButton() const { return m_btnHelp; }

private:
    void selectUser(const userrights::User& u);
    void updateEnabling();
    void placeLevelBoxes();

    userrights::User m_sel;  // ygid 0: nobody selected
    QString m_strGroup;

    QTableWidget* m_gridUsers;
    QListWidget* m_listGroup;
    QTableWidget* m_gridRights;
    QCheckBox* m_chkSelectAll;
    QCheckBox* m_chkView;
    QCheckBox* m_chkPrint;
    QCheckBox* m_chkOperate;
    QPushButton* m_btnAdd;
    QPushButton* m_btnRemove;
    QPushButton* m_btnCopy;
    QPushButton* m_btnRestore;
    QPushButton* m_btnHelp;
};

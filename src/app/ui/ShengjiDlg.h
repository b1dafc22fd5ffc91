#pragma once
// The upgrade notice "发现升级版本" and the two ways to it: the silent check
// at the end of start-up and the command "版本升级". The decisions are in
// app/Upgrade.h.
#include <QDialog>

class QCheckBox;
class QLabel;

class CShengjiDlg : public QDialog {
    Q_OBJECT
public:
    explicit CShengjiDlg(QWidget* parent = nullptr);

    QCheckBox* noMoreBox() const { return m_chkNoMore; }
    QString notes() const;
    // True after "升级" started the updater: the program is to end.
    bool endProgram() const { return m_bEndProgram; }

public Q_SLOTS:
    void OnNoMoreReminder();
    void accept() override;  // "升级"

private:
    QLabel* m_stNotes;
    QCheckBox* m_chkNoMore;
    bool m_bEndProgram = false;
};

namespace upgradeui {
// The command "版本升级".
void OnCheckUpgrade(QWidget* parent);
// Runs the notice; true when the program is to end for the updater.
bool runNotice(QWidget* parent);
}

// Registers the sign-in layer's commands (修改密码, 版本升级) and hooks
// (change of operator, session log) with the shell.
void registerSignInCommands();

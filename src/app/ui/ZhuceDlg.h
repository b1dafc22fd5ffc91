#pragma once
// The registration "用户注册" of a computer that belongs to no account, and
// the account login "用户登录" it offers through "我有已注册的帐号". The
// checks and rows are in app/Registration.h and app/SignIn.h.
#include "app/Registration.h"
#include "app/SignIn.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QrLoginPanel;

class CYonghuDengluDlg : public QDialog {
    Q_OBJECT
public:
    explicit CYonghuDengluDlg(QWidget* parent = nullptr);

    bool endProgram() const { return m_bEndProgram; }
    QLineEdit* nameBox() const { return m_editYonghu; }
    QLineEdit* passwordBox() const { return m_editMima; }
    QCheckBox* qrBox() const { return m_chkQr; }
    QrLoginPanel* qrPanel() const { return m_panel; }

public Q_SLOTS:
    void accept() override;  // "登录"
    void reject() override;
    void OnToggleQrPanel();
    void OnHelpPage();

private:
    AccountSignIn m_signIn;
    QLineEdit* m_editYonghu;
    QLineEdit* m_editMima;
    QPushButton* m_btnOK;
    QCheckBox* m_chkQr;
    QrLoginPanel* m_panel;
    bool m_bEndProgram = false;
};

class CZhuceDlg : public QDialog {
    Q_OBJECT
public:
    explicit CZhuceDlg(QWidget* parent = nullptr);

    QString m_strShibie;  // machine identity, set before the dialog opens
    QString m_strMode;    // "log" after an existing account was signed in
    QString m_strYhid;    // the new account after a registration

    QLineEdit* box(Registration::Field f) const;
    QLineEdit* qqBox() const { return m_editQq; }
    QLineEdit* mailBox() const { return m_editYoujian; }
    QLineEdit* addressBox() const { return m_editDizhi; }

public Q_SLOTS:
    void accept() override;  // "注册"
    void OnHaveAccount();

private:
    QLineEdit* m_editYonghu;
    QLineEdit* m_editMing;
    QLineEdit* m_editDianhua;
    QLineEdit* m_editMima;
    QLineEdit* m_editRepeat;
    QLineEdit* m_editDizhi;
    QLineEdit* m_editQq;
    QLineEdit* m_editYoujian;
};

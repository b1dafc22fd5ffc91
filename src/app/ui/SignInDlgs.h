#pragma once
// The employee login "用户登录" and the change of password "修改密码". The
// checks and messages are in app/SignIn.h; these only gather the texts.
#include "app/SignIn.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;

class CDengluDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDengluDlg(QWidget* parent = nullptr);

    QString m_strMode;  // "huan" when the change-operator command runs it

    // True after the fifth press following four failures, or when the first
    // password was not replaced on changing the operator: the program ends.
    bool endProgram() const { return m_bEndProgram; }

    QComboBox* levelBox() const { return m_comboJibie; }
    QLineEdit* numberBox() const { return m_editBianhao; }
    QLineEdit* passwordBox() const { return m_editMima; }
    QLabel* hint() const { return m_stHint; }

public Q_SLOTS:
    void accept() override;  // "登录"

protected:
    void showEvent(QShowEvent* e) override;

private:
    EmployeeSignIn m_signIn;
    QLabel* m_stHint;
    QComboBox* m_comboJibie;
    QLineEdit* m_editBianhao;
    QLineEdit* m_editMima;
    bool m_bEndProgram = false;
    bool m_hintChecked = false;
};

class CMimaDlg : public QDialog {
    Q_OBJECT
public:
    explicit CMimaDlg(QWidget* parent = nullptr);

    QLineEdit* oldBox() const { return m_editOld; }
    QLineEdit* newBox() const { return m_editNew; }
    QLineEdit* repeatBox() const { return m_editRepeat; }

public Q_SLOTS:
    void accept() override;  // "修改"

private:
    QLineEdit* m_editOld;
    QLineEdit* m_editNew;
    QLineEdit* m_editRepeat;
};

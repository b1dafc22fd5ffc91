#pragma once
// "绑定提示": offered at start-up to an account without a bound phone. "绑定"
// runs the scan in bind mode and, after a confirmed scan, signs in the
// account's system user whose phone was verified, so that start-up can skip
// the employee login. "以后不再提醒" switches the reminder off at once.
#include <QDialog>

class QCheckBox;

class CBangdingDlg : public QDialog {
    Q_OBJECT
public:
    explicit CBangdingDlg(QWidget* parent = nullptr);

    static inline const QString kCaption = QStringLiteral("绑定提示");
    static inline const QString kText = QStringLiteral(
        "将您的手机的与系统绑定,绑定成功后您将不需要输入用户名和密码,而是直接通过微信扫描二维码直接登录,"
        "想详细了解该功能可点击\"帮助\",是否继续?");
    // Setting key of the help page about phone binding.
    static inline const QString kHelpKey = QStringLiteral("help/phoneBinding");

    QCheckBox* noRemindBox() const { return m_chkNoRemind; }

public Q_SLOTS:
    void OnNoMoreReminder();
    void OnHelpPage();
    void accept() override;  // "绑定"

private:
    QCheckBox* m_chkNoRemind;
};

namespace qrdialogs {
// Start-up: the binding prompt, modal. Afterwards theApp.m_strYgBianhao is
// set when it signed an employee in.
void runBindingPrompt(QWidget* parent);
}

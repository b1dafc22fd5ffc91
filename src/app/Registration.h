#pragma once
// Registration of a new store account for this computer: the account row,
// this computer's terminal row, the account's status row, its SMS allowance
// with the first ledger row, and the administrator employee with its
// performance row, across the account, SMS and store catalogs in one unit.
#include <QString>
#include <functional>

struct RegistrationForm {
    QString yonghu;   // user name (letters and digits)
    QString ming;     // store name
    QString dianhua;  // mobile phone, 11 digits
    QString mima;
    QString repeat;
    QString dizhi;
    QString qq;
    QString youjian;
};

class Registration {
public:
    // The box the user has to mend after a refusal.
    enum class Field { None, Yonghu, Ming, Dianhua, Mima, Repeat };

    // Checks the form (showing the refusal), then registers. On success
    // theApp.m_strUserId holds the new account and "用户信息注册成功!" was shown.
    bool submit(const RegistrationForm& form, const QString& shibie);

    Field focus() const { return m_focus; }

    // Told true while the account is being written, false when that is over
    // and before the result is shown: the window shows its wait box.
    std::function<void(bool)> busy;
    static inline const QString kRegistering = QStringLiteral("正在注册...");
    QString newAccountId() const { return m_strYhid; }

    static constexpr int kSmsAllowance = 10;  // messages a new account gets

private:
    bool refuse(const QString& text, Field field);
    bool check(const RegistrationForm& form);
    bool write(const RegistrationForm& form, const QString& shibie, QString* error);

    Field m_focus = Field::None;
    QString m_strYhid;
};

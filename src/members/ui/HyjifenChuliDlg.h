#pragma once
// "会员积分处理": a member exchanges points for a gift. The member comes from
// the card number (Enter) or the picker, the gift from the store's list or
// typed in; the remaining points follow the typed points. Mode "edit" shows
// one recorded exchange read-only. Enter never presses "确定".
//
//     CHyjifenChuliDlg dlg;
//     dlg.m_strMode = "add";  dlg.m_strHyid = "12";  dlg.m_bFound = 1;  // a member handed in
//     if (dlg.DoModal() == QDialog::Accepted) refresh();
#include "data/AdoConn.h"
#include "members/Redemption.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CHyjifenChuliDlg : public QDialog {
    Q_OBJECT
public:
    explicit CHyjifenChuliDlg(QWidget* parent = nullptr);

    QString m_strMode = QStringLiteral("add");  // "add" or "edit"
    QString m_strFrom;                          // "hyxinxi" from the member list
    QString m_strHyid;                          // the member worked on
    int m_bFound = 0;                           // 1 while m_strHyid holds a found member
    QString m_strHyclid;                        // mode "edit": the exchange shown

    // Tests the right in mode "add", fills the dialog, runs it.
    int DoModal();

    void FindMemberByCard();
    void OnFindMember();
    void OnClearGifts();
    void OnSmsOption();
    void OnOK();

    // The member picker, replaceable by tests: the chosen hyid, empty when none.
    std::function<QString()> pickMember;

    QLineEdit* cardEdit() const { return m_kahao; }
    QLineEdit* typeEdit() const { return m_lei; }
    QLineEdit* nameEdit() const { return m_ming; }
    QComboBox* giftCombo() const { return m_wupin; }
    QLineEdit* pointsEdit() const { return m_jifen; }
    QLineEdit* redeemEdit() const { return m_duihuan; }
    QLineEdit* remainingEdit() const { return m_shengyu; }
    QPlainTextEdit* noteEdit() const { return m_beizhu; }
    QCheckBox* smsBox() const { return m_sms; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* findButton() const { return m_find; }
    QPushButton* clearButton() const { return m_clear; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OnInitDialog();
    void show(const redemption::MemberPoints& m);
    void UpdateRemaining();

    CAdoConn m_conn;
    QString m_now;  // the server's time at opening, for the notice
    QLineEdit* m_kahao = nullptr;
    QLineEdit* m_lei = nullptr;
    QLineEdit* m_ming = nullptr;
    QComboBox* m_wupin = nullptr;
    QLineEdit* m_jifen = nullptr;
    QLineEdit* m_duihuan = nullptr;
    QLineEdit* m_shengyu = nullptr;
    QPlainTextEdit* m_beizhu = nullptr;
    QCheckBox* m_sms = nullptr;
    QPushButton* m_find = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_ok = nullptr;
};

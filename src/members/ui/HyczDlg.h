#pragma once
// "会员充值": the cashier finds a member by card number (Enter) or in the
// pick list, types the cash (the credited amount follows it and may be
// raised for a bonus) and posts; the receipt and the SMS notice follow the
// committed top-up. Opened with "view" or "hong" it shows a posted top-up
// read-only and its button "打印" reprints the receipt.
#include <QDateTime>
#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CHyczDlg : public QDialog {
    Q_OBJECT
public:
    explicit CHyczDlg(QWidget* parent = nullptr);
    QString m_strMode;                        // "" a new top-up, "view", "hong"
    QString m_strBianhao;                     // the serial shown in "view" and "hong"
    QString m_strFrom;                        // "hyxinxi": starts with the member m_strKahao
    QString m_strKahao = QStringLiteral("0");  // the member's hyid; "0" none
    QString m_strXianjin, m_strChongzhi;      // amounts a caller presets

    // Runs the dialog after its right and its opening reads; Rejected when
    // they refuse. Accepted only after a posting.
    int DoModal();
    // After a posting: its serial and the balance read back.
    QString postedSerial() const { return m_posted; }
    double balanceAfter() const { return m_balance; }

    QLineEdit* cardEdit() const { return m_card; }
    QLineEdit* serialEdit() const { return m_serial; }
    QLineEdit* beforeEdit() const { return m_before; }
    QLineEdit* creditedEdit() const { return m_credited; }
    QLineEdit* cashEdit() const { return m_cash; }
    QLineEdit* totalEdit() const { return m_total; }
    QLabel* typeLabel() const { return m_type; }
    QLabel* holderLabel() const { return m_holder; }
    QLabel* banner() const { return m_banner; }
    QCheckBox* smsBox() const { return m_sms; }
    QPushButton* okButton() const { return m_ok; }
    QPlainTextEdit* noteEdit() const { return m_memo; }

public Q_SLOTS:
    void OnOK();
    void OnFind();
    void FindMemberByCard();
    void PrintReceipt();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool viewing() const { return !m_strMode.isEmpty(); }
    bool openPosted();
    void showMember(qint64 hyid, const QString& bianhao, const QString& type, const QString& name, double balance);
    void recompute();
    QLabel *m_banner, *m_type, *m_holder;
    QLineEdit *m_card, *m_serial, *m_before, *m_credited, *m_cash, *m_total;
    QPlainTextEdit* m_memo;
    QCheckBox* m_sms;
    QPushButton *m_find, *m_ok;
    QDateTime m_opened;  // the server time when the dialog opened
    QString m_proposed;  // the serial proposed then
    QString m_posted;
    double m_balance = 0;
};

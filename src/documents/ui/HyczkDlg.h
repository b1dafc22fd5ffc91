#pragma once
// "会员充值卡信息": the member's stored-value card that pays a counter sale.
// Enter in 会员卡号 finds the card among valid ones (查询 picks a member);
// the dialog shows the holder, the card type, the card's total, the amount
// to pay and the balance after it. 确定 closes when the card covers the
// amount; otherwise it offers a top-up, after which the balance is read
// again from the database and the dialog stays open.
#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

class CHyczkDlg : public QDialog {
    Q_OBJECT
public:
    explicit CHyczkDlg(QWidget* parent = nullptr);

    // In: the amount to pay (商品支付额). Out, on OK: the card.
    double m_dAmount = 0;
    qint64 m_nHyid = 0;
    QString m_strCard;

    void OnCardEntered();
    void OnQuery();
    void OnOK();

    // The top-up of `hyid`'s card with `shortfall` in cash for a sale of
    // `amount`; true when it posted. Until the top-up dialog exists nothing
    // is topped up.
    static std::function<bool(QWidget* parent, qint64 hyid, double shortfall, double amount)>& topUp();

    QLineEdit* cardEdit() const { return m_card; }
    QLineEdit* balanceEdit() const { return m_balance; }
    QLineEdit* totalEdit() const { return m_total; }
    QLineEdit* nameEdit() const { return m_name; }
    QLineEdit* payEdit() const { return m_pay; }
    QPushButton* okButton() const { return m_ok; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    bool readCard();
    // 充值卡总额, 商品支付额 and 充值卡余额 ("0" while no card is found).
    void showFigures();
    double m_dTotal = 0;
    QLineEdit *m_card, *m_name, *m_type, *m_total, *m_pay, *m_balance;
    QPushButton *m_query, *m_ok;
};

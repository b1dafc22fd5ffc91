#pragma once
// "期初应收应付信息": the opening pair of one partner, the receivable for a
// customer, the payable for any other partner. The caller writes it.
#include <QDialog>

class QLabel;
class QLineEdit;

class CQcdanweiDlg : public QDialog {
    Q_OBJECT
public:
    explicit CQcdanweiDlg(QWidget* parent = nullptr);
    // Mode "edit": Rejected without showing when the opening row is gone.
    int DoModal();

    QString m_strMode;
    QString m_strQcysfid;
    QString m_strDanwei;
    QString m_strLei;
    QString m_strAmount;   // receivable or payable
    QString m_strSettled;  // the part of it received or paid

    QLineEdit* amountEdit() const { return m_amount; }
    QLineEdit* settledEdit() const { return m_settled; }
    QLabel* amountLabel() const { return m_amountLabel; }
    QLabel* settledLabel() const { return m_settledLabel; }

public Q_SLOTS:
    void OnOK();

private:
    QLineEdit* m_danwei;
    QLineEdit* m_lei;
    QLabel* m_amountLabel;
    QLabel* m_settledLabel;
    QLineEdit* m_amount;
    QLineEdit* m_settled;
};

#pragma once
// "财务科目": the opening amount of one finance account. Its save goes
// through the core, which keeps a write-off account's amount negative.
#include <QDialog>

class CElidedLabel;
class QLineEdit;

class CQckemuDlg : public QDialog {
    Q_OBJECT
public:
    explicit CQckemuDlg(QWidget* parent = nullptr);
    int DoModal();

    QString m_strFunction;  // the right of the opening screen ("期初收入信息" / "期初支出信息")
    QString m_strKmid;
    QString m_strKemu, m_strBianhao, m_strShuxing;
    QString m_strJine = QStringLiteral("0");

    QLineEdit* amountEdit() const { return m_jine; }
public Q_SLOTS:
    void OnOK();

private:
    CElidedLabel* m_kemu;
    CElidedLabel* m_bianhao;
    CElidedLabel* m_shuxing;
    QLineEdit* m_jine;
};

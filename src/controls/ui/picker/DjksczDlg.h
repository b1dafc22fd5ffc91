#pragma once
// Asks for one document number ("快速定位" of the document screens, and the
// sale or retail sale a return refers to). Looking it up is the caller's work.
//
//   CDjksczDlg dlg;
//   dlg.m_strLabel = "销售单";
//   dlg.m_strNumber = currentNumber;
//   if (dlg.DoModal() == QDialog::Accepted) locate(dlg.m_strNumber);
#include <QDialog>

class QLabel;
class QLineEdit;

class CDjksczDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDjksczDlg(QWidget* parent = nullptr);

    int DoModal() { return exec(); }

    QString m_strNumber;  // in: proposed number; out: the number to look up
    QString m_strLabel;   // line shown above the number

    void OnOK();
    QLineEdit* numberEdit() const { return m_edit; }

    static inline const QString kEmptyNumber = QStringLiteral("查询的单据编号不能为空!");

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_initialised = false;
    QLabel* m_label;
    QLineEdit* m_edit;
};

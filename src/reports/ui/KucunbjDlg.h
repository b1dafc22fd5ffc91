#pragma once
// "库存报警设置": the account's stock alarm threshold, a whole number of at
// least 1, shown as stored (1 when none is) and stored by "确定". No cancel
// button: Esc and the close box leave the stored threshold as it was.
#include <QDialog>
#include <optional>

class QLineEdit;

class CKucunbjDlg : public QDialog {
    Q_OBJECT
public:
    explicit CKucunbjDlg(QWidget* parent = nullptr);

    // Reads the stored threshold into the edit; false after a database error.
    bool OnInitDialog();
    int DoModal() { return OnInitDialog() ? exec() : QDialog::Rejected; }
    // Refuses a text that is no whole number of at least 1, else stores it and closes.
    void OnOK();

    QLineEdit* edit() const { return m_editBaojing; }
    QString m_strBaojing = QStringLiteral("1");

private:
    QLineEdit* m_editBaojing = nullptr;
};

// Runs the dialog; the threshold stored, or nothing when cancelled.
std::optional<int> askStockThreshold(QWidget* parent);

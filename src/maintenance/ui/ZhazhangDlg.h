#pragma once
// "期末扎帐": names a closing and runs it. The checks and questions come
// before anything is written; the run goes on a thread of its own behind a
// progress window; a failed run keeps the dialog with its name.
#include <QDialog>

class QCheckBox;
class QLineEdit;

class CZhazhangDlg : public QDialog {
    Q_OBJECT
public:
    explicit CZhazhangDlg(QWidget* parent = nullptr);
    int DoModal() { return exec(); }

    // The closing list runs an unfinished closing again under its name.
    void setName(const QString& name);

public Q_SLOTS:
    void OnOK();

private:
    QLineEdit* m_editMing = nullptr;
    QCheckBox* m_checkKeep = nullptr;
};

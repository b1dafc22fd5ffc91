#pragma once
// The SMS service's sensitive words, read only: "序号" and "敏感字".
#include <QDialog>

class QTableWidget;

class CMinganDlg : public QDialog {
    Q_OBJECT
public:
    explicit CMinganDlg(QWidget* parent = nullptr);
    QTableWidget* list() const { return m_list; }

private:
    void FillList();
    QTableWidget* m_list;
};

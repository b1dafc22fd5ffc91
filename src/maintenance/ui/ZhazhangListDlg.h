#pragma once
// "扎帐列表": the account's closings; "查看扎帐数据" (also a double click
// or Enter) hands a finished one to the archive viewer or runs an
// unfinished one again; "删除账目" takes one off the list. With no row
// chosen the first one is meant.
#include "maintenance/ClosingList.h"

#include <QDialog>

class QTableWidget;

class CZhazhangListDlg : public QDialog {
    Q_OBJECT
public:
    explicit CZhazhangListDlg(QWidget* parent = nullptr);
    int DoModal() { return exec(); }

    QTableWidget* grid() const { return m_grid; }
    void RefreshList();

public Q_SLOTS:
    void OnOK();
    void OnDeleteClosing();

private:
    const closinglist::Row* chosen() const;

    QTableWidget* m_grid = nullptr;
    QList<closinglist::Row> m_rows;
};

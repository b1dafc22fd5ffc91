#pragma once
// "仓库库存分布": one product's stock in every warehouse of the account, in
// warehouse order (0 where it has none), and the "  合计:" row.
#include <QDialog>

class QLabel;
class QTableWidget;

class CCkkcfbDlg : public QDialog {
    Q_OBJECT
public:
    explicit CCkkcfbDlg(qint64 spid, QWidget* parent = nullptr);

    // Reads the product and its rows; false (after saying so) when the product is unknown.
    bool load();
    int DoModal() { return load() ? exec() : QDialog::Rejected; }

    QTableWidget* grid() const { return m_grid; }
    QString productName() const;

private:
    qint64 m_spid;
    QLabel* m_name = nullptr;
    QTableWidget* m_grid = nullptr;
};

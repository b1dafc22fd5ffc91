#pragma once
// "查询条件" of the stock movement detail: document number, product text,
// category, document kind (typed or chosen), warehouse name and the dates,
// "从" starting at 1 January of the server's year. Its result is the
// conditions, never a statement.
#include "reports/StockMovements.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;

class CSpmxCxDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSpmxCxDlg(QWidget* parent = nullptr);

    // The conditions after OK.
    stockmoves::Query query() const;

    void OnPickCategory();
    void OnPickWarehouse();

    QLineEdit* numberEdit() const { return m_number; }
    QLineEdit* productEdit() const { return m_product; }
    QLineEdit* categoryEdit() const { return m_category; }
    QComboBox* kindCombo() const { return m_kind; }
    QLineEdit* warehouseEdit() const { return m_warehouse; }
    QDateEdit* fromEdit() const { return m_from; }
    QDateEdit* toEdit() const { return m_to; }

private:
    QLineEdit* m_number = nullptr;
    QLineEdit* m_product = nullptr;
    QLineEdit* m_category = nullptr;
    QComboBox* m_kind = nullptr;
    QLineEdit* m_warehouse = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
};

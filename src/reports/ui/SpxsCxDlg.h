#pragma once
// "查询条件" of the sales lines: product text, category, store, document kind
// and sale method (chosen or typed), handler, warehouse and customer, and the
// dates, "从" starting at 1 January of the server's year. The pick buttons
// fill the fields with the chosen row's name. Its result is the conditions,
// never a statement.
#include "reports/SalesLines.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;

class CSpxsCxDlg : public QDialog {
    Q_OBJECT
public:
    // `start`: the product and store names the report hands in.
    explicit CSpxsCxDlg(const saleslines::Query& start, QWidget* parent = nullptr);

    // The conditions after OK.
    saleslines::Query query() const;

    void OnPickProduct();
    void OnPickCategory();
    void OnPickStore();
    void OnPickHandler();
    void OnPickWarehouse();
    void OnPickCustomer();

    QLineEdit* productEdit() const { return m_product; }
    QLineEdit* categoryEdit() const { return m_category; }
    QLineEdit* storeEdit() const { return m_store; }
    QComboBox* kindCombo() const { return m_kind; }
    QComboBox* methodCombo() const { return m_method; }
    QLineEdit* handlerEdit() const { return m_handler; }
    QLineEdit* warehouseEdit() const { return m_warehouse; }
    QLineEdit* customerEdit() const { return m_customer; }
    QDateEdit* fromEdit() const { return m_from; }
    QDateEdit* toEdit() const { return m_to; }

private:
    QLineEdit* m_product = nullptr;
    QLineEdit* m_category = nullptr;
    QLineEdit* m_store = nullptr;
    QComboBox* m_kind = nullptr;
    QComboBox* m_method = nullptr;
    QLineEdit* m_handler = nullptr;
    QLineEdit* m_warehouse = nullptr;
    QLineEdit* m_customer = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
};

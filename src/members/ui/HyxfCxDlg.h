#pragma once
// "查询条件" of the member purchase history: card number and holder (both
// from the member picker or typed; the holder also by pinyin initials), the
// product (name, code, specification or pinyin; picker), the payment method
// (chosen or typed) and the dates, both today. Its result is the conditions.
#include "members/PurchaseHistory.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QDateEdit;
class QLineEdit;

class CHyxfCxDlg : public QDialog {
    Q_OBJECT
public:
    explicit CHyxfCxDlg(QWidget* parent = nullptr);

    purchases::Query query() const;

    void OnPickMember();
    void OnPickProduct();
    // The pickers, replaceable by tests: the chosen id, 0 for none.
    std::function<qint64()> pickMember, pickProduct;

    QLineEdit* cardEdit() const { return m_hybh; }
    QLineEdit* holderEdit() const { return m_ming; }
    QLineEdit* productEdit() const { return m_shangpin; }
    QComboBox* methodCombo() const { return m_fangshi; }
    QDateEdit* fromEdit() const { return m_from; }
    QDateEdit* toEdit() const { return m_to; }

private:
    QLineEdit* m_hybh = nullptr;
    QLineEdit* m_ming = nullptr;
    QLineEdit* m_shangpin = nullptr;
    QComboBox* m_fangshi = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
};

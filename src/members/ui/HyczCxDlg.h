#pragma once
// "查询条件" of the top-up history: card number (contains; the member
// picker fills number and name), the kind "充值", "消费" or typed, the
// handler (contains; employee picker) and the dates, both today. Its result
// is the conditions; the dates always hold.
#include "members/TopUpHistory.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QDateEdit;
class QLineEdit;

class CHyczCxDlg : public QDialog {
    Q_OBJECT
public:
    explicit CHyczCxDlg(QWidget* parent = nullptr);

    topuphistory::Query query() const;

    void OnChooseMember();
    void OnChooseHandler();
    // The pickers, replaceable by tests: the chosen id, 0 for none.
    std::function<qint64()> pickMember, pickHandler;

    QLineEdit* cardEdit() const { return m_hybh; }
    QComboBox* kindCombo() const { return m_lei; }
    QLineEdit* handlerEdit() const { return m_jingshou; }
    QDateEdit* fromEdit() const { return m_from; }
    QDateEdit* toEdit() const { return m_to; }

private:
    QLineEdit* m_hybh = nullptr;
    QComboBox* m_lei = nullptr;
    QLineEdit* m_jingshou = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QString m_hyMing;  // the member picked, for the caller's label
};

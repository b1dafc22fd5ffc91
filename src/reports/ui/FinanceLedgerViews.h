#pragma once
// The two finance ledgers over the list frame: the bookings of one account
// (财务明细账本, opened from the statement) and the journal rows of one
// partner (财务往来明细, opened from the partner and customer lists). Each
// takes its key from theApp.m_strOpenBianhao and the application's period
// when it is created, and empties the open request.
#include "reports/FinanceBooks.h"

#include <QWidget>

class CListFrame;

class CFinanceLedgerView : public QWidget {
    Q_OBJECT
public:
    CListFrame* frame() const { return m_frame; }
    QString m_strCaption;

    // 查看单据 and a double click: the row's document in "hong" when it is
    // reversed, else "view", through its kind's command (and right).
    void OnViewDocument();
    QString OnExportExcel();
    void OnHelpPage();

protected:
    // `filter`: the period's condition on the list; `notOpened`: kinds this
    // ledger never opens.
    CFinanceLedgerView(const ListSpec& spec, const financebooks::LedgerPeriod& period, const ListFilter& filter,
                       const QString& keyField, QStringList notOpened, QWidget* parent);

private:
    CListFrame* m_frame = nullptr;
    QString m_keyField;
    QStringList m_notOpened;
};

class CCwMingxiListView : public CFinanceLedgerView {
    Q_OBJECT
public:
    explicit CCwMingxiListView(QWidget* parent = nullptr);

private:
    CCwMingxiListView(const QString& code, const financebooks::LedgerPeriod& period, QWidget* parent);
};

class CCwwlmxView : public CFinanceLedgerView {
    Q_OBJECT
public:
    explicit CCwwlmxView(QWidget* parent = nullptr);
};

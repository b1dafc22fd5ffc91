#pragma once
// The income and expense statement "财务收支利润表": the income total, the
// income accounts, the expense total, the expense accounts and the profit,
// each with its amount in the period and its cumulative amount. The period
// starts as the month of the server time when the screen opened; 选择时间段
// chooses a month or a range. 查看明细 (or a double click) opens the account
// ledger of the row's account for the statement's period.
#include "reports/FinanceBooks.h"

#include <QWidget>
#include <functional>

class QLabel;
class QTableWidget;

class CCwmingxiView : public QWidget {
    Q_OBJECT
public:
    explicit CCwmingxiView(QWidget* parent = nullptr);

    // The books test (closes the screen when they are not open), then the statement.
    bool OnInitialUpdate();
    bool RefreshGrid();
    void OnSelectPeriod();
    void OnViewDetail();
    QString OnExportExcel();
    void OnHelpPage();

    // The period dialog; false on Cancel. Tests replace it.
    std::function<bool(financebooks::LedgerPeriod*)> choosePeriod;

    QTableWidget* grid() const { return m_grid; }
    const QList<financebooks::StatementRow>& rows() const { return m_rows; }
    const financebooks::StatementPeriod& period() const { return m_period; }
    QString m_strCaption;

private:
    void fill();

    CAdoConn m_conn;
    financebooks::StatementPeriod m_period;
    QList<financebooks::StatementRow> m_rows;
    QTableWidget* m_grid = nullptr;
    QLabel* m_caption = nullptr;
};

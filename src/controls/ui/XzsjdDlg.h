#pragma once
// The period dialog "选择时间段": a date range (from the first of the server's
// month to today) or a year and month. OK leaves the choice in its members
// and in the application object (see controls/PeriodRange.h); Cancel means
// "all periods" and writes nothing.
//
//     CXzsjdDlg dlg(this);
//     if (dlg.exec() == QDialog::Accepted) { const auto p = period::appPeriod(); ... }
#include "data/AdoConn.h"
#include "data/Dialect.h"

#include <QDate>
#include <QDialog>
#include <optional>

class QDateEdit;
class QRadioButton;
class QComboBox;
class QSpinBox;

class CXzsjdDlg : public QDialog {
    Q_OBJECT
public:
    explicit CXzsjdDlg(QWidget* parent = nullptr, const QString& from = QString());

    // Results after OK.
    int m_nMode = 0;  // 0 date range, 1 year and month
    QString m_strYear, m_strMonth;
    QDate m_dtFrom, m_dtTo;
    QString m_strFrom;  // caller tag: "hyczmx", "hyxfmx" keep the from date at today

    QDateEdit* fromEdit() const { return m_from; }
    QDateEdit* toEdit() const { return m_to; }
    QRadioButton* rangeRadio() const { return m_byRange; }
    QRadioButton* monthRadio() const { return m_byMonth; }
    QSpinBox* yearBox() const { return m_year; }
    QComboBox* monthBox() const { return m_month; }

public Q_SLOTS:
    void accept() override;

private:
    void setMode(int mode);

    CAdoConn m_conn;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QRadioButton* m_byRange = nullptr;
    QRadioButton* m_byMonth = nullptr;
    QSpinBox* m_year = nullptr;
    QComboBox* m_month = nullptr;
};

// A period chosen in the dialog: the half-open range and how it was chosen
// (the screens word their captions from it).
struct ChosenPeriod {
    dialect::Period period;
    bool byMonth = false;
    int year = 0, month = 0;  // by month
    QDate from, to;           // by range
};
// Runs the dialog (`from`: the caller tag, see CXzsjdDlg::m_strFrom); nothing
// when it was cancelled ("all periods").
std::optional<ChosenPeriod> askPeriod(QWidget* parent, const QString& from = QString());


#pragma once
// The find dialog of the list and report screens. The screen names the query
// kind; the dialog offers that kind's criteria (find::kinds()). After
// Accepted the screen reads m_filter (a structured filter, never SQL), maps
// the fields to its columns with find::toSql and requeries; CListFrame::
// setFindKind does all of that for a list screen:
//
//   CFindDlg dlg;
//   dlg.m_strKind = "商品查询";
//   if (dlg.DoModal() == QDialog::Accepted) { m_filter = dlg.m_filter; RefreshGrid(); }
#include "controls/find/FindKinds.h"
#include "controls/ui/picker/CriteriaDlg.h"
#include "data/AdoConn.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

class CFindDlg : public CCriteriaDlg {
    Q_OBJECT
public:
    explicit CFindDlg(QWidget* parent = nullptr);

    // Journal only: its current kind filter ("进货单流水", empty for all kinds),
    // its period caption and period. The filter returned carries both again.
    void setJournal(const QString& kindFilter, const QString& periodCaption, const dialect::Period& period);

    find::Filter m_filter;  // the result

    // Handlers, public for the screens' tests.
    void OnOK();
    void OnAdvancedQuery();
    void OnChooseCategory();
    void FillCriteria();

    QLineEdit* textEdit() const { return m_editText; }
    QComboBox* valueCombo() const { return m_comboValue; }
    QCheckBox* timeRangeBox() const { return m_chkTimeRange; }
    QDateEdit* fromDate() const { return m_dtFrom; }
    QDateEdit* toDate() const { return m_dtTo; }
    QPushButton* categoryButton() const { return m_btnCategory; }
    QPushButton* advancedButton() const { return m_btnAdvanced; }
    QLabel* valueLabel() const { return m_lblValue; }

private:
    QStringList offeredCriteria() const override;
    void OnInitDialog() override;
    void OnTimeRange();
    void fillList(const find::CriterionDef& c);

    CAdoConn m_conn;
    const find::KindDef* m_kind = nullptr;
    bool m_categoryPicked = false;
    QString m_strDocKind;
    QString m_strPeriodCaption;
    std::optional<dialect::Period> m_journalPeriod;

    QLabel* m_lblValue;
    QLineEdit* m_editText;
    QComboBox* m_comboValue;
    QPushButton* m_btnCategory;
    QCheckBox* m_chkTimeRange;
    QLabel* m_lblFrom;
    QLabel* m_lblTo;
    QDateEdit* m_dtFrom;
    QDateEdit* m_dtTo;
    QPushButton* m_btnAdvanced;
};

#pragma once
// What the find dialog and the picker share: the caller names the kind and
// the criteria after constructing the dialog, and the dialog reads them when
// it is first shown, the criteria into their combo (the first one current)
// and then the rest through OnInitDialog.
#include <QDialog>
#include <QStringList>

class QComboBox;

class CCriteriaDlg : public QDialog {
    Q_OBJECT
public:
    int DoModal() { return exec(); }

    QString m_strKind;
    QStringList m_arrCriteria;
    int m_nCriteria = 0;  // how many of m_arrCriteria the combo offers

    QComboBox* criterionCombo() const { return m_comboCriterion; }

protected:
    explicit CCriteriaDlg(QWidget* parent);
    // The dialog's own set-up from the caller's fields, the criteria filled.
    virtual void OnInitDialog() = 0;
    void showEvent(QShowEvent* e) override;

    QComboBox* m_comboCriterion;

private:
    bool m_initialised = false;
};

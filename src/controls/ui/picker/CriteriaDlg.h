#pragma once
// What the find dialog and the picker share: the caller names the kind after
// constructing the dialog, and the dialog offers the kind's criteria when it
// is first shown ("选择类别查找" first and current), then sets the rest up
// through OnInitDialog. The criteria come from the kind's definition, so no
// screen can open either dialog without them.
#include <QDialog>
#include <QStringList>

class QComboBox;

class CCriteriaDlg : public QDialog {
    Q_OBJECT
public:
    int DoModal() { return exec(); }

    QString m_strKind;
    // The criteria offered, "选择类别查找" first, and their number: filled
    // from the kind when the dialog is first shown (the picker also takes a
    // narrower list from its caller, see CXuanzeDlg).
    QStringList m_arrCriteria;
    int m_nCriteria = 0;

    QComboBox* criterionCombo() const { return m_comboCriterion; }

protected:
    explicit CCriteriaDlg(QWidget* parent);
    // The criteria this dialog offers for m_strKind, "选择类别查找" first.
    virtual QStringList offeredCriteria() const = 0;
    // The dialog's own set-up from the caller's fields, the criteria filled.
    virtual void OnInitDialog() = 0;
    void showEvent(QShowEvent* e) override;

    QComboBox* m_comboCriterion;

private:
    bool m_initialised = false;
};

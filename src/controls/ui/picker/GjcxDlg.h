#pragma once
// The advanced product query, opened from the find dialog's "高级查询": one
// keyword over name, code, initials, specification and item number, plus a
// category, an auxiliary category and an origin. The result is a filter the
// find dialog returns as its own.
#include "controls/find/FindKinds.h"
#include "data/AdoConn.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

class CGjcxDlg : public QDialog {
    Q_OBJECT
public:
    explicit CGjcxDlg(QWidget* parent = nullptr);

    int DoModal() { return exec(); }

    QString m_strKind;
    find::Filter m_filter;  // the result

    void OnOK();
    void OnChooseCategory();

    QLineEdit* keywordEdit() const { return m_editKeyword; }
    QLineEdit* categoryEdit() const { return m_editCategory; }
    QComboBox* fguigeCombo() const { return m_comboFguige; }
    QLineEdit* chandiEdit() const { return m_editChandi; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    CAdoConn m_conn;
    bool m_initialised = false;
    QLineEdit* m_editKeyword;
    QLineEdit* m_editCategory;
    QComboBox* m_comboFguige;
    QLineEdit* m_editChandi;
};

#pragma once
// The employee record dialog "员工信息": number (the login name), password,
// name and initials, store (with "新增" for a new store), duty, phone,
// address, ID card, level, and the phone binding of an existing employee.
// The level and another person's password are the administrator's to set;
// the fields stay locked for anybody else and the core refuses them too.
#include "masterdata/Employees.h"

#include <QDialog>
#include <QMap>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CYuangongDlg : public QDialog {
    Q_OBJECT
public:
    explicit CYuangongDlg(QWidget* parent = nullptr);
    QString m_strMode = QStringLiteral("add");  // "add" or "edit"
    QString m_strFrom;                          // "" list, "bDlg" picker
    QString m_strYgid;                          // ygid to edit; the new ygid after an add
    std::function<void()> onSaved;
    qint64 savedKey() const { return m_saved; }
    int DoModal();
    QLineEdit* edit(const QString& column) const { return m_edits.value(column); }
    QComboBox* storeCombo() const { return m_store; }
    QRadioButton* adminRadio() const { return m_admin; }
    QRadioButton* userRadio() const { return m_user; }
    QPushButton* bindButton() const { return m_bind; }
public Q_SLOTS:
    void OnOK();
    void OnAddStore();
    void OnBindPhone();
    void FillStoreList(const QString& select = QString());

private:
    void clearForm();
    void showBinding(bool bound);
    QMap<QString, QLineEdit*> m_edits;
    QComboBox* m_store;
    QRadioButton* m_admin;
    QRadioButton* m_user;
    QPushButton* m_bind;
    bool m_bound = false;
    QString m_oldPhone;
    qint64 m_saved = 0;
};

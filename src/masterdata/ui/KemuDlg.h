#pragma once
// The income and expense account dialogs: name, code, property and note.
// A default account, and an account whose code the ledger already uses,
// keep their code (and a default account its property).
#include "masterdata/FinanceAccounts.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;

class CKemuDlg : public QDialog {
    Q_OBJECT
public:
    // lei: "收入" or "支出".
    explicit CKemuDlg(const QString& lei, QWidget* parent = nullptr);
    QString m_strMode = QStringLiteral("add");  // "add" or "edit"
    QString m_strFrom;                          // "" list, "bDlg" picker
    QString m_strId;                            // kmid to edit
    std::function<void()> onSaved;
    qint64 savedKey() const { return m_saved; }
    int DoModal();
    QLineEdit* nameEdit() const { return m_kemu; }
    QLineEdit* codeEdit() const { return m_bianhao; }
    QComboBox* propertyCombo() const { return m_shuxing; }
    QLineEdit* noteEdit() const { return m_beizhu; }
public Q_SLOTS:
    void OnOK();

private:
    void clearForm();
    QString m_lei;
    QLineEdit* m_kemu;
    QLineEdit* m_bianhao;
    QComboBox* m_shuxing;
    QLineEdit* m_beizhu;
    qint64 m_saved = 0;
};

class CKemuShouruDlg : public CKemuDlg {
    Q_OBJECT
public:
    explicit CKemuShouruDlg(QWidget* parent = nullptr);
};

class CKemuZhichuDlg : public CKemuDlg {
    Q_OBJECT
public:
    explicit CKemuZhichuDlg(QWidget* parent = nullptr);
};

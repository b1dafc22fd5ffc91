#pragma once
// The partner and customer record dialog: contact fields, the initials code
// made from the name, and the opening receivable and payable. The kind
// ("单位信息" or "客户信息") is its caption, its title and the right tested.
// The four amounts: a partner types the payable pair, a customer the
// receivable pair; an edit after the books are opened shows them read-only.
#include "masterdata/Partners.h"

#include <QDialog>
#include <QMap>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

class CDanweiDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDanweiDlg(QWidget* parent = nullptr);
    QString m_strKind = QStringLiteral("单位信息");
    QString m_strMode = QStringLiteral("add");  // "add" or "edit"
    QString m_strFrom;                          // "" list, "bDlg" picker
    QString m_strId;                            // dwid to edit; the new dwid after an add
    std::function<void()> onSaved;              // the list's refresh after an add
    qint64 savedKey() const { return m_saved; }
    // Tests the right (and the row when editing) before anything shows.
    int DoModal();
    // Edit of a field by its column name ("danwei", "yfu", ...); the note is separate.
    QLineEdit* edit(const QString& column) const { return m_edits.value(column); }
    QPlainTextEdit* noteEdit() const { return m_beizhu; }
    QLabel* titleLabel() const { return m_title; }
public Q_SLOTS:
    void OnOK();

private:
    void fill(const Partner& p);
    Partner gathered() const;
    void clearForm();
    void SetBalanceFieldsReadOnly(bool booksOpen);
    QLabel* m_title;
    QMap<QString, QLineEdit*> m_edits;
    QPlainTextEdit* m_beizhu;
    qint64 m_saved = 0;
};

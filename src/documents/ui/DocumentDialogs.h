#pragma once
// The small dialogs every document screen shares: the status banner, the
// completion notice, the template name dialog and the unsaved-document prompt.
#include "data/AdoConn.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QCheckBox;

// A document's stamp (红冲, 草稿, 未结存 ...): red characters on white in a
// red frame, 100 by 36 pixels; the caller sets its word and shows it.
QLabel* makeStamp(QWidget* parent);

// Status banner ("单据提示信息"): the stamp and sentence of a stored document's state.
class CDanjuTishiDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDanjuTishiDlg(QWidget* parent = nullptr);
    QString m_strKind;     // "hong", "shen", "cao", "mo", "jiecun", "jiezhang"
    QString m_strCaption;  // optional window caption
    QString m_strText;
    int DoModal();
    void ShowStatus();
    QString stampText() const;  // the stamp word shown ("" when none)

private:
    QLabel* m_stamp;
    QLabel* m_text;
};

// Completion notice ("完成") with "以后不再提示", remembered per account and kind in tishi.
class CDanjuWanchengDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDanjuWanchengDlg(QWidget* parent = nullptr);
    QString m_strLei;
    QString m_strText;
    int m_bNoMore = 0;
    int DoModal();
    void OnNoMorePrompt();
    QCheckBox* noMoreBox() const { return m_check; }
    // Shows the notice unless the account switched it off; creates the switch row.
    static void showAfterPosting(const QString& kind, const QString& text, QWidget* parent = nullptr);

private:
    CAdoConn m_conn;
    QLabel* m_label;
    QCheckBox* m_check;
};

// Template name ("模板名称"): proposes 模板N and accepts an unused, non-empty name.
class CDanMobanDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDanMobanDlg(QWidget* parent = nullptr);
    QString m_strName;
    int DoModal();
    void OnOK();
    QLineEdit* nameEdit() const { return m_edit; }

private:
    CAdoConn m_conn;
    QLineEdit* m_edit;
};

// Unsaved-document prompt ("询问信息"): save as draft, discard or go back.
class CXunwenDlg : public QDialog {
    Q_OBJECT
public:
    enum Choice { SaveDraft, Discard, GoBack };
    explicit CXunwenDlg(QWidget* parent = nullptr);
    QString m_strKind;
    Choice choice() const { return m_choice; }
    void choose(Choice c);

private:
    Choice m_choice = GoBack;
};

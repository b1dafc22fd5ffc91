#pragma once
// The SMS send dialog: one text to a typed number, to the members or
// partners a list handed over, or to one row of a list. The checks and the
// queueing are sms::send; the dialog gathers the text, shows its count,
// puts the heading in front, loads a template and opens the platform page
// once the rows are queued.
#include "sms/SendRequest.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SmsTextFrame;

class CFaDuanxinDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFaDuanxinDlg(QWidget* parent = nullptr);

    // Set by the caller before DoModal; empty for a number typed in.
    sms::SendRequest m_request;

    // Tests the right, then runs the dialog; Rejected when it may not open
    // or a list's recipients are all gone.
    int DoModal();

    // The handlers (public so that tests drive them as a user would).
    void OnOK();
    void OnChangeNeirong();
    void OnViewMingan();
    void OnLoadTemplate();
    void OnSetTitle();

    QPlainTextEdit* textEdit() const { return m_neirong; }
    QLineEdit* numberEdit() const { return m_haoma; }
    QLabel* countLabel() const;
    QCheckBox* headingBox() const { return m_title; }
    QPushButton* sendButton() const { return m_send; }
    QPushButton* loadTemplateButton() const { return m_loadTemplate; }
    QPushButton* viewWordsButton() const { return m_viewWords; }

private:
    void setText(const QString& text);

    SmsTextFrame* m_frame;
    QPlainTextEdit* m_neirong;
    QLineEdit* m_haoma;
    QPushButton* m_loadTemplate;
    QPushButton* m_viewWords;
    QCheckBox* m_title;
    QPushButton* m_send;
};

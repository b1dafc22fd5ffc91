#pragma once
// "短信模板": adds an SMS template to the account or changes one, with the
// send dialog's text frame, count line and sensitive-word check. A system
// template keeps its name. The saving is sms::saveTemplate.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SmsTextFrame;

class CDxmobanDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDxmobanDlg(QWidget* parent = nullptr);

    // Set by the caller before DoModal: "add", or "edit" with the template's key.
    QString m_strMode = QStringLiteral("add");
    QString m_strMbid;

    // Tests the right and reads the template, then runs the dialog; Accepted
    // when the template was saved.
    int DoModal();
    qint64 savedKey() const { return m_saved; }

    // The handlers (public so that tests drive them as a user would).
    void OnOK();
    void OnViewMingan();

    QLineEdit* nameEdit() const { return m_name; }
    QPlainTextEdit* textEdit() const;
    QLabel* countLabel() const;
    QPushButton* saveButton() const { return m_save; }
    QPushButton* viewWordsButton() const { return m_viewWords; }

private:
    bool OnInitDialog();

    qint64 m_saved = 0;
    QLineEdit* m_name;
    SmsTextFrame* m_frame;
    QPushButton* m_viewWords;
    QPushButton* m_save;
};

#pragma once
// "生日提醒对话框": the count of members with a birthday in the window.
// "查看" (Accepted) narrows the member list to them; "取消" and "设置" (the
// rule dialog first) end it Rejected. "下次不再提示" is stored at each click.
#include "data/AdoConn.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class CSrtxDlg : public QDialog {
    Q_OBJECT
public:
    CSrtxDlg(const QString& text, QWidget* parent = nullptr, const QString& lei = QString());

    void OnNoMorePrompt();
    void OnSettings();

    QLabel* textLabel() const { return m_text; }
    QCheckBox* noMoreBox() const { return m_noMore; }
    QPushButton* viewButton() const { return m_view; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* settingsButton() const { return m_settings; }

private:
    CAdoConn m_conn;
    QString m_lei;
    QLabel* m_text = nullptr;
    QCheckBox* m_noMore = nullptr;
    QPushButton* m_view = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_settings = nullptr;
};

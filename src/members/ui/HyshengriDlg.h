#pragma once
// "会员生日提醒设置": the account's one reminder rule, "前", "当天" or "后"
// and the days ("当天" sets them to 0; days 0 are saved as "当天").
#include "data/AdoConn.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class CHyshengriDlg : public QDialog {
    Q_OBJECT
public:
    explicit CHyshengriDlg(QWidget* parent = nullptr);

    void OnSelchangeTixing();
    void OnOK();

    QComboBox* kindCombo() const { return m_tixing; }
    QLineEdit* daysEdit() const { return m_tian; }
    QPushButton* okButton() const { return m_ok; }

private:
    CAdoConn m_conn;
    QComboBox* m_tixing = nullptr;
    QLineEdit* m_tian = nullptr;
    QPushButton* m_ok = nullptr;
};

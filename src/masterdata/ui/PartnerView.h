#pragma once
// "单位信息" and "客户信息": the partner list (payable side) and the customer
// list (receivable side), page by page, with the record dialog, delete, the
// SMS and trade-detail hand-offs, and the Excel export and import.
#include "masterdata/ui/RecordListView.h"

class QMenu;
class QPushButton;

class CPartnerListView : public CRecordListView {
    Q_OBJECT
public:
    // kind: "单位信息" or "客户信息".
    explicit CPartnerListView(const QString& kind, QWidget* parent = nullptr);
    const QString& kind() const { return m_kind; }
    QPushButton* smsButton() const { return m_sms; }
    QMenu* exportMenu() const { return m_exportMenu; }
    QMenu* rowMenu() const { return m_rowMenu; }

public Q_SLOTS:
    void OnSendSms();
    void OnSendSmsToOne();
    void OnTradeDetail();
    void OnExportImportMenu();
    QString OnExportExcel();
    void OnImportExcel();

protected:
    void openAdd() override;
    bool openEdit(qint64 key) override;
    bool removeRecord(qint64 key) override;
    void showEvent(QShowEvent* e) override;

private:
    void updateHandOffs();
    QString m_kind;
    QPushButton* m_sms = nullptr;
    QPushButton* m_exportImport = nullptr;
    QMenu* m_exportMenu = nullptr;
    QMenu* m_rowMenu = nullptr;
};

class CDanweiView : public CPartnerListView {
    Q_OBJECT
public:
    explicit CDanweiView(QWidget* parent = nullptr);
};

class CKehuView : public CPartnerListView {
    Q_OBJECT
public:
    explicit CKehuView(QWidget* parent = nullptr);
};

#pragma once
// "收入科目" and "支出科目": the account's income or expense accounts with
// add, edit and delete (never a default account, nor one the ledger or a
// payment line names, nor one with an opening amount).
#include "masterdata/ui/RecordListView.h"

class CKemuView : public CRecordListView {
    Q_OBJECT
public:
    // lei: "收入" or "支出".
    explicit CKemuView(const QString& lei, QWidget* parent = nullptr);

protected:
    void openAdd() override;
    bool openEdit(qint64 key) override;
    bool removeRecord(qint64 key) override;

private:
    QString m_lei;
};

class CKemuShouruView : public CKemuView {
    Q_OBJECT
public:
    explicit CKemuShouruView(QWidget* parent = nullptr);
};

class CKemuZhichuView : public CKemuView {
    Q_OBJECT
public:
    explicit CKemuZhichuView(QWidget* parent = nullptr);
};

#pragma once
// "员工信息": the account's employees with their store; add, edit, delete
// (named in no document, never the last administrator), find and export.
#include "masterdata/ui/RecordListView.h"

class CYuangongView : public CRecordListView {
    Q_OBJECT
public:
    explicit CYuangongView(QWidget* parent = nullptr);

protected:
    void openAdd() override;
    bool openEdit(qint64 key) override;
    bool removeRecord(qint64 key) override;
};

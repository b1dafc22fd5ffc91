#pragma once
// "短信模板": the account's SMS templates on the list frame, with the editor
// to add or change one, the delete of an own template, the export and the
// help page. Opening it gives the account its default signature when it has
// none.
#include "masterdata/ui/RecordListView.h"

class CDxmobanView : public CRecordListView {
    Q_OBJECT
public:
    explicit CDxmobanView(QWidget* parent = nullptr);

protected:
    void openAdd() override;
    bool openEdit(qint64 key) override;
    bool removeRecord(qint64 key) override;
    QString deleteQuestion() const override;
};

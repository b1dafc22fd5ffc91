#pragma once
// "会员卡类型": every card type of the account with its discount and points
// switches; add (the dialog stays open for the next type), edit (also a
// double click) and delete (also Del) while no member holds the type.
#include "masterdata/ui/RecordListView.h"

class CHyleiView : public CRecordListView {
    Q_OBJECT
public:
    explicit CHyleiView(QWidget* parent = nullptr);

protected:
    void openAdd() override;
    bool openEdit(qint64 key) override;
    bool removeRecord(qint64 key) override;
};

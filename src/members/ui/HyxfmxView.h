#pragma once
// "会员消费明细": the lines members bought, in the member history frame.
#include "members/PurchaseHistory.h"
#include "members/ui/MemberHistoryView.h"

class CHyxfmxView : public CMemberHistoryQueryView<purchases::Query> {
    Q_OBJECT
public:
    explicit CHyxfmxView(QWidget* parent = nullptr);
};

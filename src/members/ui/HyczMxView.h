#pragma once
// "会员充值消费明细": the members' top-ups and card payments, in the member
// history frame. "反充值" takes a top-up back off the card.
#include "members/TopUpHistory.h"
#include "members/ui/MemberHistoryView.h"

class CHyczMxView : public CMemberHistoryQueryView<topuphistory::Query> {
    Q_OBJECT
public:
    explicit CHyczMxView(QWidget* parent = nullptr);

    void OnReverseTopUp();
};

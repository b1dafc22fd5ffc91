#pragma once
// "会员充值消费明细": the members' top-ups and card payments. From the menu
// it asks for a period (Cancel: every period); from the member list it
// takes the member and period handed over. "查询条件" replaces both with the
// query dialog's conditions; "显示全部" drops them. "反充值" takes a top-up
// back off the card.
#include "members/TopUpHistory.h"

#include <QWidget>
#include <functional>
#include <optional>

class CListFrame;
class QLabel;
struct ChosenPeriod;

class CHyczMxView : public QWidget {
    Q_OBJECT
public:
    explicit CHyczMxView(QWidget* parent = nullptr);

    void OnInitialUpdate();
    void OnQueryCondition();
    void OnShowAll();
    void OnViewDocument();
    void OnReverseTopUp();

    CListFrame* frame() const { return m_frame; }
    QLabel* memberLabel() const { return m_member; }
    QLabel* periodLabel() const { return m_period; }

    // The period dialog and the query dialog, replaceable by tests.
    std::function<std::optional<ChosenPeriod>()> choosePeriod;
    std::function<bool(topuphistory::Query*)> askQuery;

private:
    void show(const ListFilter& f);

    CListFrame* m_frame = nullptr;
    QLabel* m_member = nullptr;
    QLabel* m_period = nullptr;
};

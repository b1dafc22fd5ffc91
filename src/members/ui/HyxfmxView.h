#pragma once
// "会员消费明细": the lines members bought. From the menu it asks for a
// period (Cancel: every period); from the member list it takes the member
// and period handed over. "查询条件" replaces both with the query dialog's
// conditions (the member handed over included); "显示全部" drops them.
#include "members/PurchaseHistory.h"

#include <QWidget>
#include <functional>
#include <optional>

class CListFrame;
class QLabel;
struct ChosenPeriod;

class CHyxfmxView : public QWidget {
    Q_OBJECT
public:
    explicit CHyxfmxView(QWidget* parent = nullptr);

    void OnInitialUpdate();
    void OnQueryCondition();
    void OnShowAll();
    void OnViewDocument();

    CListFrame* frame() const { return m_frame; }
    QLabel* memberLabel() const { return m_member; }
    QLabel* periodLabel() const { return m_period; }

    // The period dialog and the query dialog, replaceable by tests.
    std::function<std::optional<ChosenPeriod>()> choosePeriod;
    std::function<bool(purchases::Query*)> askQuery;

private:
    void show(const ListFilter& f);

    CListFrame* m_frame = nullptr;
    QLabel* m_member = nullptr;
    QLabel* m_period = nullptr;
};

#pragma once
// "会员积分处理明细": the points exchanges of the one member handed over
// (theApp.m_strOpenBianhao, name in m_strOpenFrom) in the period chosen
// before it opened. "选择时间段" and "显示全部" change the period, never the
// member; "查看明细" shows an exchange read-only; "作 废" voids it.
#include <QWidget>
#include <functional>
#include <optional>

class CListFrame;
class QLabel;
struct ChosenPeriod;

class CHyjifenChuliMxView : public QWidget {
    Q_OBJECT
public:
    explicit CHyjifenChuliMxView(QWidget* parent = nullptr);

    void OnSelectPeriod();
    void OnShowAll();
    void OnShowDetail();
    void OnVoid();

    CListFrame* frame() const { return m_frame; }
    QLabel* memberLabel() const { return m_member; }
    QLabel* periodLabel() const { return m_period; }
    qint64 memberId() const { return m_hyid; }

    // The period dialog, replaceable by tests; nothing when cancelled.
    std::function<std::optional<ChosenPeriod>()> choosePeriod;

private:
    void showPeriod(const std::optional<ChosenPeriod>& p);

    CListFrame* m_frame = nullptr;
    QLabel* m_member = nullptr;
    QLabel* m_period = nullptr;
    qint64 m_hyid = 0;
};

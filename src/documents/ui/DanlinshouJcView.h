#pragma once
// "零售单据结存": the counter sales kept unsettled, on the list frame. 查看单据
// (or a double click) opens one in the counter dialog in mode "jiecun";
// 结  存 settles every sale the list's filters select; 作  废 voids the
// selected one; 选择时间段, the find picture and 显示全部 narrow or widen the
// list; 导出EXCEL exports it.
#include "data/Dialect.h"

#include <QWidget>
#include <functional>
#include <optional>

class CListFrame;
class QLabel;

class CDanlinshouJcView : public QWidget {
    Q_OBJECT
public:
    explicit CDanlinshouJcView(QWidget* parent = nullptr);

    CListFrame* frame() const { return m_frame; }
    QLabel* periodLabel() const { return m_periodLabel; }

    bool RefreshGrid();
    void OnViewDocument();
    void OnSettle();
    void OnDeleteDocument();
    void OnSelectPeriod();
    void OnShowAll();

    // The period dialog; tests answer it. False: cancelled.
    std::function<bool(std::optional<dialect::Period>* period, QString* caption)> choosePeriod;

private:
    // The selected sale's number; false on the totals row or with no row.
    bool selected(QString* number);
    void applyPeriod();

    CListFrame* m_frame = nullptr;
    QLabel* m_periodLabel = nullptr;
    std::optional<dialect::Period> m_period;
    QString m_strPeriodText;
};

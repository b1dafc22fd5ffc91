#pragma once
// "用户登录(做帐)日志" on the list frame: the ended sign-ins of the account,
// narrowed by a period (asked when the screen opens; Cancel closes it) and
// by one employee; "查看详细" (or a double click) opens a sign-in's log file
// with the desktop's text viewer.
#include "data/Dialect.h"

#include <QWidget>
#include <functional>
#include <optional>

class CListFrame;
class QLabel;

class CDlrizhiView : public QWidget {
    Q_OBJECT
public:
    explicit CDlrizhiView(QWidget* parent = nullptr);

    CListFrame* frame() const { return m_frame; }
    QLabel* userLabel() const { return m_userLabel; }
    QLabel* periodLabel() const { return m_periodLabel; }

    // The first period; false when cancelled (the screen then closes).
    bool OnInitialUpdate();
    void OnSelectUser();
    void OnChoosePeriod();
    void OnViewDetail();

    // The dialogs, answered by tests: the period (false: cancelled) with its
    // caption, and the employee picker (0: none chosen).
    std::function<bool(dialect::Period* period, QString* caption)> choosePeriod;
    std::function<qint64()> chooseEmployee;

private:
    void apply();

    CListFrame* m_frame = nullptr;
    QLabel* m_userLabel = nullptr;
    QLabel* m_periodLabel = nullptr;
    std::optional<dialect::Period> m_period;
    qint64 m_ygid = 0;
};

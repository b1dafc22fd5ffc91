#pragma once
// The document journal screen "单据流水" (or "<kind>流水"): posted documents
// oldest first, reversed ones in red and out of the totals, a period caption,
// and the commands to open, reverse, search, list all, choose a period and
// export.
#include "data/Dialect.h"

#include <QWidget>
#include <functional>
#include <optional>

class CListFrame;
class QLabel;

class CDanLiushuiView : public QWidget {
    Q_OBJECT
public:
    // Takes the kind from theApp.m_strFindDocKind (and clears it).
    explicit CDanLiushuiView(QWidget* parent = nullptr);

    // The period question of the opening; runs the period dialog unless a
    // test set choosePeriod before.
    void OnInitialUpdate();

    // Returns false on Cancel; else sets the period (nullopt: none) and caption.
    std::function<bool(std::optional<dialect::Period>*, QString* caption)> choosePeriod;

    void OnSelectPeriod();
    void OnShowAll();
    void OnViewDocument();
    void ReverseDocument();
    bool RefreshGrid();

    CListFrame* frame() const { return m_frame; }
    QString m_strKind;
    QString m_strTitle;
    QString m_strPeriodText;
    std::optional<dialect::Period> m_period;

private:
    void applyScope();
    // The selected row (header counts as the first row); false when none.
    bool selected(QString* number, QString* kind, int* hong);

    CListFrame* m_frame = nullptr;
    QLabel* m_periodLabel = nullptr;
};

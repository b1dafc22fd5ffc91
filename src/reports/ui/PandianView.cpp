/*
 * Lists stocktakings by period and leads to a new one or to the lines of an existing one. The
 * period is not kept in a member: setPeriod writes it to the label and to the frame's extra
 * filter, and its callers then refresh the grid. Other screens get their input through theApp, so
 * those members are set or cleared first and ScreenRegistry::open comes last.
 */
#include "reports/ui/PandianView.h"

#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/find/Filter.h"
#include "controls/ui/BlueLabel.h"
#include "controls/ui/ListFrame.h"
#include "documents/ui/FollowChanges.h"
#include "masterdata/ui/ScreenButtons.h"
#include "reports/StockMovements.h"
#include "reports/Stocktakings.h"

#include <QLabel>

CPandianView::CPandianView(QWidget* parent) : CReportView(stocktakings::listSpec(theApp.m_nPageShangpin), parent)
{
    CListFrame* f = frame();
    // The period and the find dialog's condition hold together.
    f->setOneConditionAtATime(false);
    f->grid()->setToolTip(QString());
    m_periodLabel = blueLabel(stockmoves::kAllPeriods, this);
    f->topBar()->insertWidget(0, m_periodLabel);
    // The spec of this list does not depend on the period, so the hook sets no new one and only
    // puts the caption back.
    onResetScope = [this] { m_periodLabel->setText(stockmoves::kAllPeriods); };
    f->setFindKind(stocktakings::kFindKind,
                   find::ColumnMap{{"bianhao", "a.bianhao"}, {"cangku", "c.cangku"}, {"jingshou", "b.ming"}});
    f->addButton(QStringLiteral("新增盘点"), [this] { OnNewStocktaking(); });
    f->addButton(QStringLiteral("选择时间段"), [this] { OnSelectPeriod(); });
    f->addButton(QStringLiteral("查看明细"), [this] { OnShowDetail(); });
    f->addShowAllButton();
    f->addExportButton();
    f->addButton(QStringLiteral("帮助"), [] { openHelpPage(QStringLiteral("pandian")); });
    f->setGridHint(QStringLiteral("双击选中..."));
    connect(f, &CListFrame::rowActivated, this, [this] { OnShowDetail(); });
    // Stocktakings posted on their screen, or reversed (their header goes) from the journal.
    followChanges(f, {doc::Listed::Journal});
}

void CPandianView::OnInitialUpdate()
{
    // Cancel or an unset hook gives an empty period, which setPeriod shows and filters as all
    // periods.
    setPeriod(choosePeriod ? choosePeriod() : std::nullopt);
    RefreshGrid();
}

void CPandianView::setPeriod(const std::optional<ChosenPeriod>& period)
{
    // A choice by month, say March 2024, reaches the caption as year 2024 and month 3; a choice by
    // dates is passed with year 0. The filter below needs only the inner period.
    m_periodLabel->setText(periodLabelText(period, stockmoves::kAllPeriods));
    frame()->setExtraFilter(stocktakings::ofPeriod(period ? std::optional(period->period) : std::nullopt));
}

void CPandianView::OnSelectPeriod()
{
    setPeriod(choosePeriod ? choosePeriod() : std::nullopt);
    RefreshGrid();
}

void CPandianView::OnNewStocktaking()
{
    // Both are emptied so that no mode or number from an earlier request goes along with the
    // command.
    theApp.m_strOpenMode.clear();
    theApp.m_strOpenBianhao.clear();
    ScreenRegistry::open(cmd::OnOpenDanpandian);
}

void CPandianView::OnShowDetail()
{
    // Comes before the values are read, so that the button also works when no row has been chosen
    // yet.
    frame()->ensureCurrentRow();
    const QVariant pdid = frame()->currentValue(QStringLiteral("pdid"));
    if (!pdid.isValid() || pdid.toString().isEmpty())
        return;  // the totals row, or no rows
    const QString number = frame()->currentValue(QStringLiteral("bianhao")).toString();
    // The lines screen takes and empties both members in its constructor, so they are set anew for
    // each opening.
    theApp.m_strOpenBianhao = number;
    theApp.m_strOpenFrom = stocktakings::linesLabel(frame()->currentValue(QStringLiteral("cangku")).toString(), number);
    ScreenRegistry::open(cmd::OnOpenPandianMx);
}

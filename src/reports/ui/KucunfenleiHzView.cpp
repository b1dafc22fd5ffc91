/*
 * Shows stock figures per product for a period and a warehouse. m_period holds the period, the
 * base class holds the warehouse, and specOf joins the two into the list spec. Changing either
 * sets a new spec and reads the current page again, while opening runs the books test, the period
 * dialog and a full refresh in that order. The movement detail gets m_period as it stands, without
 * another dialog.
 */
#include "reports/ui/KucunfenleiHzView.h"

#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ui/BlueLabel.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "masterdata/ProductList.h"
#include "masterdata/ui/ScreenButtons.h"
#include "reports/StockMovements.h"
#include "reports/StockPeriod.h"
#include "reports/StockStatus.h"

#include <QLabel>
#include <QPushButton>

CKucunfenleiHzView::CKucunfenleiHzView(QWidget* parent)
    : CReportView(stockperiod::spec(theApp.m_nPageShangpin, 0, std::nullopt), parent)
{
    setSwitchedColumns(stockstatus::switchedColumns());
    setCostColumns(stockperiod::costColumns());
    addCategoryTree(QStringLiteral("b.leiid"));
    m_periodLabel = blueLabel(stockmoves::kAllPeriods, this);
    frame()->topBar()->insertWidget(0, m_periodLabel);
    // "显示全部": all warehouses and all time.
    onResetScope = [this] {
        // The member has to be cleared along with the label and the spec: a later warehouse choice
        // builds its spec from m_period and would bring the old period back.
        m_period.reset();
        m_periodLabel->setText(stockmoves::kAllPeriods);
        frame()->setSpec(stockperiod::spec(theApp.m_nPageShangpin, 0, std::nullopt));
    };

    CListFrame* f = frame();
    // The find columns are worked out from the query of the spec already in the frame.
    f->setFindKind(stockperiod::kFindKind,
                   productlist::findColumns("b", "c", f->spec().query.from));
    f->addButton(QStringLiteral("选择仓库"), [this] { OnChooseWarehouse(); });
    f->addButton(QStringLiteral("选择时间段"), [this] { OnSelectPeriod(); });
    m_detail = f->addButton(QStringLiteral("显示明细"), [this] { OnShowDetail(); });
    f->addShowAllButton();
    f->addExportButton();
    f->addButton(QStringLiteral("帮助"), [] { openHelpPage(QStringLiteral("kucunfenleihz")); });
    connect(f, &CListFrame::rowActivated, this, [this] { OnShowDetail(); });
    m_detail->setEnabled(ScreenRegistry::isRegistered(cmd::OpenSpMingxiView));
}

// The warehouse is a parameter so that chooseWarehouse can build the spec before that warehouse is
// in force. Only the inner period goes into the spec; the year and month of a choice serve the
// label and the detail request.
ListSpec CKucunfenleiHzView::specOf(qint64 ckid) const
{
    return stockperiod::spec(theApp.m_nPageShangpin, ckid, m_period ? std::optional(m_period->period) : std::nullopt);
}

void CKucunfenleiHzView::OnInitialUpdate()
{
    if (!passBooksTest(stockperiod::kBooksNotOpen))
        return;
    // Cancel at opening gives an empty period, hence all time. In OnSelectPeriod, Cancel returns
    // early and keeps the period in force.
    setPeriod(choosePeriod ? choosePeriod() : std::nullopt);
    RefreshGrid();
}

// Reads nothing itself, so the caller must refresh afterwards. m_period is assigned first because
// specOf uses it.
void CKucunfenleiHzView::setPeriod(const std::optional<ChosenPeriod>& period)
{
    m_period = period;
    m_periodLabel->setText(periodLabelText(period, stockmoves::kAllPeriods));
    frame()->setSpec(specOf(chosenWarehouse()));
}

void CKucunfenleiHzView::OnSelectPeriod()
{
    const auto chosen = choosePeriod ? choosePeriod() : std::nullopt;
    if (!chosen)
        return;
    // The period changes the figures, never the rows: the page stays.
    setPeriod(chosen);
    frame()->RefreshPage();
}

void CKucunfenleiHzView::OnChooseWarehouse()
{
    if (const auto w = pickWarehouse(this))
        chooseWarehouse(w->ckid);
}

void CKucunfenleiHzView::chooseWarehouse(qint64 ckid)
{
    // The warehouse changes the figures, not the rows: the page stays.
    if (setWarehouse(ckid, specOf(ckid)))
        frame()->RefreshPage();
}

void CKucunfenleiHzView::OnShowDetail()
{
    // This screen's own period, dates included, never one chosen elsewhere.
    openMovementDetail([this] { return m_period; });
}

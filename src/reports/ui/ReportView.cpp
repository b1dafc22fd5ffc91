#include "reports/ui/ReportView.h"

#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "controls/DisplaySwitches.h"
#include "controls/ui/BlueLabel.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/XzsjdDlg.h"
#include "masterdata/Books.h"
#include "masterdata/ProductList.h"
#include "masterdata/ui/CategoryTree.h"
#include "masterdata/ui/ScreenButtons.h"
#include "app/ui/ScreenRegistry.h"
#include "reports/StockMovements.h"
#include "reports/StockStatus.h"
#include "reports/ui/SpxsmxView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QTreeWidget>

CReportView::CReportView(const ListSpec& spec, QWidget* parent) : QWidget(parent)
{
    setWindowTitle(spec.title);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_frame = new CListFrame(spec, this);
    lay->addWidget(m_frame, 1);
    m_frame->setOneConditionAtATime(true);
    m_frame->setBeforeRead([this] { applyColumnRules(); });
    // "显示全部" puts the warehouse and the screen's own scope back and reads
    // the list with its column rules.
    m_frame->setShowAll([this] {
        setWarehouseCaption(m_allWarehouses);
        m_ckid = 0;
        if (onResetScope)
            onResetScope();
    }, [this] { return RefreshGrid(); });
    m_frame->grid()->setToolTip(QStringLiteral("单击列表标题排序,双击或右键显示详细信息"));
    choosePeriod = [this] { return askPeriod(this); };
}

bool CReportView::passBooksTest(const QString& text)
{
    bool asked = false;
    if (books::areOpen(m_frame->conn(), &asked))
        return true;
    if (asked)  // a failed question was reported by the connection
        prompt::warning(text);
    closeScreen(this);
    return false;
}

void CReportView::addCategoryTree(const QString& leiidColumn)
{
    m_leiidColumn = leiidColumn;
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_tree->setMaximumWidth(220);
    static_cast<QHBoxLayout*>(layout())->insertWidget(0, m_tree);
    fillCategoryTree(m_tree);
    // The list opens over every product: the root is the current item, so
    // that the focus coming to the tree (Tab, a wait box closing) picks no
    // category of its own and the page on screen stays.
    {
        const QSignalBlocker quiet(m_tree);
        m_tree->setCurrentItem(m_tree->topLevelItem(0));
    }
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { categoryChosen(item); });
}

void CReportView::categoryChosen(QTreeWidgetItem* item)
{
    const QString quan = item ? item->data(0, Qt::UserRole).toString() : QString();
    if (quan.isEmpty()) {  // the root
        OnShowAll();
        return;
    }
    // The category replaces the search and the find dialog's condition.
    m_frame->setExtraFilter(productlist::categoryFilter(quan, m_leiidColumn));
    RefreshGrid();
}

void CReportView::addWarehouseCaption(const QString& allCaption)
{
    m_allWarehouses = allCaption;
    m_warehouse = blueLabel(allCaption, this);
    m_frame->topBar()->insertWidget(0, m_warehouse);
}

void CReportView::setWarehouseCaption(const QString& caption)
{
    if (m_warehouse)
        m_warehouse->setText(caption);
}

bool CReportView::setWarehouse(qint64 ckid, const ListSpec& spec)
{
    const QString name = ckid > 0 ? stockstatus::warehouseName(m_frame->conn(), ckid) : m_allWarehouses;
    if (name.isEmpty())
        return false;
    m_ckid = ckid;
    m_frame->setSpec(spec);
    setWarehouseCaption(name);
    return true;
}

void CReportView::openMovementDetail()
{
    // A stock report has no period: the user picks one, Cancel meaning every period.
    openMovementDetail([this] { return choosePeriod ? choosePeriod() : std::nullopt; });
}

void CReportView::openMovementDetail(const std::function<std::optional<ChosenPeriod>()>& period)
{
    if (!rights::check(stockstatus::kDetailFunction, rights::View))
        return;
    m_frame->ensureCurrentRow();
    const QVariant spid = m_frame->currentValue(QStringLiteral("spid"));
    if (!spid.isValid() || spid.toString().isEmpty())
        return;  // a totals row, or no rows
    ReportRequest r;
    r.tag = QStringLiteral("kucun");
    r.spid = spid.toLongLong();
    r.ckid = m_ckid;
    if (const auto chosen = period()) {
        r.period = chosen->period;
        r.year = chosen->byMonth ? chosen->year : 0;
        r.month = chosen->byMonth ? chosen->month : 0;
    }
    theApp.m_reportRequest = r;
    ScreenRegistry::open(cmd::OpenSpMingxiView);
}

void CReportView::openRowSalesLines(ReportRequest r, qint64 ReportRequest::*id, const QString& field)
{
    r.*id = currentRowId(field);
    if (r.*id == 0)
        return;  // a totals row, or no rows
    openSalesLines(r, choosePeriod ? choosePeriod() : std::nullopt);
}

qint64 CReportView::currentRowId(const QString& field)
{
    m_frame->ensureCurrentRow();
    const QVariant v = m_frame->currentValue(field);
    return v.isValid() ? v.toLongLong() : 0;
}


void CReportView::applyColumnRules()
{
    // Read at every refresh: the settings may have changed on another screen.
    const QList<bool> on = displayswitches::flags(m_frame->conn(), QStringLiteral("shangpin"));
    for (const auto& [number, field] : m_switched)
        m_frame->setColumnVisible(field, on.value(number - 1, false));
    const bool costs = rights::isAdministrator();
    for (const QString& field : m_cost)
        m_frame->setColumnVisible(field, costs);
}

bool CReportView::RefreshGrid() { return m_frame->RefreshGrid(); }

void CReportView::OnShowAll() { m_frame->OnShowAll(); }

QString periodLabelText(const std::optional<ChosenPeriod>& chosen, const QString& none)
{
    if (!chosen)
        return none;
    return stockmoves::periodCaption(chosen->period, chosen->byMonth ? chosen->year : 0, chosen->month);
}

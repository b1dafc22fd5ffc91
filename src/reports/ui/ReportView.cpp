#include "reports/ui/ReportView.h"

#include "app/Prompt.h"
#include "app/Rights.h"
#include "controls/DisplaySwitches.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/XzsjdDlg.h"
#include "masterdata/Books.h"
#include "masterdata/ProductList.h"
#include "masterdata/ui/CategoryTree.h"
#include "masterdata/ui/ScreenButtons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTreeWidget>

CReportView::CReportView(const ListSpec& spec, QWidget* parent) : QWidget(parent)
{
    setWindowTitle(spec.title);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_frame = new CListFrame(spec, this);
    lay->addWidget(m_frame, 1);
    m_frame->setOneConditionAtATime(true);
    m_frame->grid()->setToolTip(QStringLiteral("单击列表标题排序,双击或右键显示详细信息"));
    connect(m_frame, &CListFrame::closeRequested, this, [this] { closeScreen(this); });
    choosePeriod = [this] { return askPeriod(this); };
}

bool CReportView::passBooksTest(const QString& text)
{
    bool asked = false;
    if (books::areOpen(m_frame->conn(), &asked))
        return true;
    if (asked)  // a failed question was reported by the connection
        prompt::info(text);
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
    m_warehouse = new QLabel(allCaption, this);
    m_warehouse->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
    m_frame->topBar()->insertWidget(0, m_warehouse);
}

void CReportView::setWarehouseCaption(const QString& caption)
{
    if (m_warehouse)
        m_warehouse->setText(caption);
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

bool CReportView::RefreshGrid()
{
    applyColumnRules();
    return m_frame->RefreshGrid();
}

void CReportView::OnShowAll()
{
    setWarehouseCaption(m_allWarehouses);
    if (onResetScope)
        onResetScope();
    m_frame->clearConditions();
    RefreshGrid();
}

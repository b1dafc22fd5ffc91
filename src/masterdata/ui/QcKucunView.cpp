/*
 * Lists opening stock beside a category tree and opens the editor for the current product. The
 * chosen warehouse, kept in m_ckid, decides the list's specification, while the tree only sets a
 * filter on it. Editing passes a chain of checks on right, row, closed books and warehouse before
 * the dialog appears. Display switches are applied again ahead of each read, so column changes
 * show at the next refresh.
 */
#include "masterdata/ui/QcKucunView.h"

#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "controls/DisplaySwitches.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "masterdata/OpeningBalances.h"
#include "masterdata/OpeningLists.h"
#include "masterdata/OpeningStock.h"
#include "masterdata/ui/CategoryTree.h"
#include "masterdata/ui/QcKucunDlg.h"
#include "masterdata/ui/ScreenButtons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QTreeWidget>

using namespace openinglists;

namespace {
// Built anew for each call, so the page size and the administrator state are those in force when
// the warehouse changes.
ListSpec specFor(qint64 ckid) { return stockSpec(theApp.m_nPageShangpin, ckid, rights::isAdministrator()); }
}

CQcKucunView::CQcKucunView(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(kStockTitle);
    auto* lay = new QHBoxLayout(this);
    m_tree = new QTreeWidget(this);
    m_tree->setHeaderHidden(true);
    m_tree->setMaximumWidth(220);
    lay->addWidget(m_tree);
    m_frame = new CListFrame(specFor(0), this);
    // The tree, the search box and the find dialog each replace the condition before.
    m_frame->setOneConditionAtATime(true);
    lay->addWidget(m_frame, 1);
    m_warehouse = new QLabel(kAllWarehouses, this);
    m_warehouse->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
    m_frame->topBar()->insertWidget(0, m_warehouse);
    m_frame->addButton(QStringLiteral("选择仓库"), [this] { OnChooseWarehouse(); });
    m_frame->addButton(QStringLiteral("修改期初"), [this] { OnEditOpening(); });
    m_frame->addShowAllButton();
    m_frame->setShowAll([this] { showWarehouse(0, kAllWarehouses); });
    m_frame->addExportButton();
    addHelpQueryButton(m_frame, QStringLiteral("b=17&id=99"));
    m_frame->grid()->setToolTip(QStringLiteral("单击列表标题排序,双击选中修改"));
    m_frame->setFindKind(kStockFind, stockFindColumns());
    connect(m_frame, &CListFrame::rowActivated, this, [this] { OnEditOpening(); });
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { OnSelchangedTree(item); });
    // Set before the first RefreshGrid, so that even the first read shows the right columns.
    m_frame->setBeforeRead([this] { applyDisplaySwitches(); });
    m_frame->RefreshGrid();
    fillCategoryTree(m_tree);
}

// Switches and columns are matched by position only. With three switches and five columns, the
// first three columns follow their switches and the last two are shown.
void CQcKucunView::applyDisplaySwitches()
{
    CAdoConn conn;
    QList<DisplaySwitch> switches;
    QString error;
    displayswitches::load(conn, QStringLiteral("shangpin"), &switches, &error);
    const QStringList columns = switchedStockColumns();
    // A switch the account lacks shows its column.
    for (int i = 0; i < columns.size(); ++i)
        m_frame->setColumnVisible(columns[i], i >= switches.size() || switches[i].on);
}

// Changes the warehouse and the list's specification together, so that the rows listed and the
// warehouse handed to the editor agree. An empty label leaves the caption as it is.
// OnChooseWarehouse reads the page itself after this call.
void CQcKucunView::showWarehouse(qint64 ckid, const QString& label)
{
    m_ckid = ckid;
    if (!label.isEmpty())
        m_warehouse->setText(label);
    m_frame->setSpec(specFor(ckid));
}

void CQcKucunView::OnShowAll() { m_frame->OnShowAll(); }

// The category is kept in the item's user data. A missing item, or one without a category, means
// the whole list.
void CQcKucunView::OnSelchangedTree(QTreeWidgetItem* item)
{
    const QString quan = item ? item->data(0, Qt::UserRole).toString() : QString();
    if (quan.isEmpty()) {
        OnShowAll();
        return;
    }
    m_frame->setExtraFilter(stockCategoryFilter(quan));
    m_frame->RefreshGrid();
}

void CQcKucunView::OnChooseWarehouse()
{
    const auto w = pickWarehouse(this);
    if (!w)
        return;
    showWarehouse(w->ckid, QStringLiteral("仓库:") + w->name);
    m_frame->RefreshPage();
}

// The right is checked first, so a user without it learns nothing further. The books must still be
// closed at the moment of editing, which is why this is asked of the database here and not
// remembered from when the list was read.
void CQcKucunView::OnEditOpening()
{
    if (!rights::check(opening::kFnStock, rights::Operate))
        return;
    // With nothing chosen the first product is meant; the totals rows mean nothing.
    m_frame->ensureCurrentRow();
    const qint64 qckcid = m_frame->currentValue("qckcid").toLongLong();
    if (qckcid <= 0)
        return;
    CAdoConn conn;
    if (!opening::stillClosed(conn, opening::kStockFrozen))
        return;
    qint64 first = 0;
    const int warehouses = opening::warehouseCount(conn, &first);
    // The overall list does not say which warehouse an edit belongs to. With two warehouses and
    // m_ckid 0 the user is asked to choose; with m_ckid 5 the edit goes to warehouse 5.
    if (warehouses > 1 && m_ckid == 0) {
        prompt::warning(kChooseWarehouse);
        return;
    }
    // The only warehouse is the one meant; the list shows it from now on.
    if (warehouses == 1 && m_ckid != first)
        showWarehouse(first, QString());
    CQcKucunDlg dlg(this);
    dlg.m_strMode = QStringLiteral("edit");
    dlg.m_strQckcid = QString::number(qckcid);
    dlg.m_strSpid = m_frame->currentValue("spid").toString();
    // With no warehouse at all this stays 0, and the dialog finds the warehouse itself when
    // saving.
    dlg.m_strCkid = QString::number(m_ckid);
    if (dlg.DoModal() == QDialog::Accepted)
        m_frame->RefreshPage();
}

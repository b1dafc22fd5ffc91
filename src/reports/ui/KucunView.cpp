/*
 * Shows the stock list, for all warehouses or for a chosen one, and opens a product's movement
 * detail or its stock by warehouse. The constructor sets up the report view's columns, category
 * tree, buttons and row menu but loads nothing; OnInitialUpdate loads the list once the books test
 * has passed. Choosing a warehouse swaps the list's spec and reloads the current page.
 */
#include "reports/ui/KucunView.h"

#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "masterdata/ProductList.h"
#include "masterdata/ui/ScreenButtons.h"
#include "reports/StockStatus.h"
#include "reports/ui/CkkcfbDlg.h"

#include <QMenu>
#include <QPushButton>
#include <QTableView>

CKucunView::CKucunView(QWidget* parent) : CReportView(stockstatus::spec(theApp.m_nPageShangpin, 0), parent)
{
    setSwitchedColumns(stockstatus::switchedColumns());
    setCostColumns(stockstatus::costColumns());
    addWarehouseCaption(stockstatus::kAllWarehouses);
    addCategoryTree(QStringLiteral("b.leiid"));
    // Warehouse 0 is the whole account, as on opening; resetting the scope rebuilds the spec with
    // it, so the figures cover all warehouses again.
    onResetScope = [this] {
        frame()->setSpec(stockstatus::spec(theApp.m_nPageShangpin, 0));
    };

    CListFrame* f = frame();
    // The find columns are built from the current query's FROM text, with b and c as its aliases,
    // so they depend on the spec being set already.
    f->setFindKind(stockstatus::kFindKind,
                   productlist::findColumns("b", "c", f->spec().query.from));
    f->addButton(QStringLiteral("选择仓库"), [this] { OnChooseWarehouse(); });
    m_detail = f->addButton(QStringLiteral("显示明细"), [this] { OnShowDetail(); });
    f->addShowAllButton();
    f->addExportButton();
    f->addButton(QStringLiteral("帮助"), [] { openHelpPage(QStringLiteral("kucun")); });
    connect(f, &CListFrame::rowActivated, this, [this] { OnShowDetail(); });

    m_menu = new QMenu(this);
    QAction* movement = m_menu->addAction(QStringLiteral("库存变动明细"), this, [this] { OnShowDetail(); });
    m_menu->addAction(stockstatus::kByWarehouseTitle, this, [this] { OnStockByWarehouse(); });
    // The movement detail opens once its screen is part of the program.
    const bool detail = ScreenRegistry::isRegistered(cmd::OpenSpMingxiView);
    // The registration is looked up once, when the view is built; a screen registered later does
    // not enable this button or the menu entry.
    m_detail->setEnabled(detail);
    movement->setEnabled(detail);
    f->grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(f->grid(), &QWidget::customContextMenuRequested, this, &CKucunView::showRowMenu);
}

void CKucunView::OnInitialUpdate()
{
    if (passBooksTest(stockstatus::kBooksNotOpen))
        RefreshGrid();
}

void CKucunView::OnChooseWarehouse()
{
    if (const auto w = pickWarehouse(this))
        chooseWarehouse(w->ckid);
}

void CKucunView::chooseWarehouse(qint64 ckid)
{
    // The warehouse changes the figures, not the rows: the page stays.
    if (setWarehouse(ckid, stockstatus::spec(theApp.m_nPageShangpin, ckid)))
        frame()->RefreshPage();
}

void CKucunView::OnShowDetail() { openMovementDetail(); }

void CKucunView::OnStockByWarehouse()
{
    frame()->ensureCurrentRow();
    // The row is tested by its kcid, but the dialog is opened for its spid. With an empty list
    // there is no kcid and nothing opens.
    const QVariant kcid = frame()->currentValue(QStringLiteral("kcid"));
    if (!kcid.isValid() || kcid.toString().isEmpty())
        return;
    CCkkcfbDlg dlg(frame()->currentValue(QStringLiteral("spid")).toLongLong(), this);
    dlg.DoModal();
}

void CKucunView::showRowMenu(const QPoint& at)
{
    QTableView* g = frame()->grid();
    const QModelIndex i = g->indexAt(at);
    // The menu's actions work on the current row, so the row under the pointer is made current
    // first. A click beside the rows leaves the current row as it was.
    if (i.isValid())
        g->setCurrentIndex(i);
    // The position is relative to the grid's viewport, not to the grid with its headers, so it is
    // mapped from the viewport.
    m_menu->popup(g->viewport()->mapToGlobal(at));
}

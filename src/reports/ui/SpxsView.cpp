/*
 * Lists product sales for one store or for all of them. The chosen store is kept in m_did and
 * built into the list's spec, and a row's product is handed on together with that store to the
 * sales lines. Opening passes the books test before the first read.
 */
#include "reports/ui/SpxsView.h"

#include "app/MirlApp.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "reports/SalesStatus.h"
#include "reports/SalesLines.h"
#include "reports/StockStatus.h"
#include "reports/ui/SpxsmxView.h"

#include <QPushButton>

CSpxsView::CSpxsView(QWidget* parent) : CReportView(salesstatus::spec(theApp.m_nPageShangpin, 0), parent)
{
    setSwitchedColumns(stockstatus::switchedColumns());
    addWarehouseCaption(salesstatus::kAllStores);
    addCategoryTree(QStringLiteral("b.leiid"));
    // Sets state and spec without reading, because the show-all step reads the list afterwards and
    // resets the caption itself.
    onResetScope = [this] {
        m_did = 0;
        frame()->setSpec(salesstatus::spec(theApp.m_nPageShangpin, 0));
    };

    CListFrame* f = frame();
    f->setFindKind(salesstatus::kFindKind, salesstatus::productFindColumns(f->spec().query.from));
    f->addButton(QStringLiteral("选择门店"), [this] { OnSelectStore(); });
    m_detail = f->addButton(QStringLiteral("显示明细"), [this] { OnShowDetail(); });
    f->addShowAllButton();
    f->addExportButton();
    f->addHelpButton(QStringLiteral("spxs"));
    connect(f, &CListFrame::rowActivated, this, [this] { OnShowDetail(); });
}

void CSpxsView::OnInitialUpdate()
{
    if (passBooksTest(salesstatus::kBooksNotOpen))
        RefreshGrid();
}

void CSpxsView::OnSelectStore()
{
    CXuanzeDlg dlg(this);
    dlg.m_strKind = QStringLiteral("选择门店");
    if (dlg.DoModal() == QDialog::Accepted && !dlg.m_strId.isEmpty())
        chooseStore(dlg.m_strId.toLongLong());
}

void CSpxsView::chooseStore(qint64 did)
{
    // The name also serves as the test of the id: an unknown store gives an empty one, while 0 is
    // valid and stands for all stores.
    const QString name = did > 0 ? saleslines::storeName(frame()->conn(), did) : salesstatus::kAllStores;
    if (name.isEmpty())
        return;
    // m_did must change together with the spec, since OnShowDetail() hands it over as the store
    // behind the figures shown.
    m_did = did;
    frame()->setSpec(salesstatus::spec(theApp.m_nPageShangpin, did));
    setWarehouseCaption(name);
    // The store changes the rows listed and their count; the page shown stays.
    frame()->RefreshPage();
}

void CSpxsView::OnShowDetail()
{
    openRowSalesLines({.tag = QStringLiteral("xiaoshou"), .did = m_did}, &ReportRequest::spid, QStringLiteral("spid"));
}

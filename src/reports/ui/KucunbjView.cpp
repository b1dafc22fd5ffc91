/*
 * Lists the products that one threshold selects, over one warehouse or all. Page size, warehouse
 * and threshold together make the list spec, so a change of warehouse or threshold first puts a
 * new spec in the frame and then reads the list. OnInitialUpdate has to run after construction:
 * the constructor's spec uses a provisional threshold of 1 until the stored or newly entered one
 * is in m_baojing.
 */
#include "reports/ui/KucunbjView.h"

#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "masterdata/ui/ScreenButtons.h"
#include "reports/StockAlarm.h"
#include "reports/StockStatus.h"
#include "reports/ui/KucunbjDlg.h"

#include <QPushButton>
#include <QTableView>

CKucunbjView::CKucunbjView(QWidget* parent) : CReportView(stockalarm::spec(theApp.m_nPageShangpin, 0, 1), parent)
{
    setSwitchedColumns(stockstatus::switchedColumns());
    setCostColumns(stockstatus::costColumns());
    addWarehouseCaption(stockstatus::kAllWarehouses);
    // The base class sets the warehouse back to 0 before it calls this hook, so currentSpec then
    // covers all warehouses but keeps the threshold.
    onResetScope = [this] { frame()->setSpec(currentSpec()); };
    askThreshold = [this] { return askStockThreshold(this); };

    CListFrame* f = frame();
    f->grid()->setToolTip(QStringLiteral("双击显示明细"));
    f->addButton(QStringLiteral("选择仓库"), [this] { OnChooseWarehouse(); });
    f->addButton(QStringLiteral("报警设置"), [this] { OnAlarmSettings(); });
    m_detail = f->addButton(QStringLiteral("显示明细"), [this] { OnShowDetail(); });
    f->addShowAllButton();
    f->addExportButton();
    f->addButton(QStringLiteral("帮助"), [] { openHelpPage(QStringLiteral("kucunbj")); });
    connect(f, &CListFrame::rowActivated, this, [this] { OnShowDetail(); });
    // Tested once, here, so the detail screen must be registered before this view is built.
    m_detail->setEnabled(ScreenRegistry::isRegistered(cmd::OpenSpMingxiView));
}

ListSpec CKucunbjView::currentSpec() const
{
    return stockalarm::spec(theApp.m_nPageShangpin, chosenWarehouse(), m_baojing);
}

void CKucunbjView::OnInitialUpdate()
{
    if (!passBooksTest(stockalarm::kBooksNotOpen))
        return;
    bool found = false;
    if (!stockalarm::threshold(frame()->conn(), &m_baojing, &found)) {
        closeScreen(this);  // the connection reported the error
        return;
    }
    if (!found) {
        // An unset hook counts as Cancel. Without a threshold there is nothing to list by, so the
        // screen closes.
        const auto chosen = askThreshold ? askThreshold() : std::nullopt;
        if (!chosen) {
            closeScreen(this);
            return;
        }
        m_baojing = *chosen;
    }
    frame()->setSpec(currentSpec());
    RefreshGrid();
}

void CKucunbjView::OnChooseWarehouse()
{
    if (const auto w = pickWarehouse(this))
        chooseWarehouse(w->ckid);
}

// The spec is built from `ckid` and not by currentSpec, because chosenWarehouse() still gives the
// old warehouse until setWarehouse has accepted the new one.
void CKucunbjView::chooseWarehouse(qint64 ckid)
{
    // The warehouse decides which products are listed: counted again from the first page.
    if (setWarehouse(ckid, stockalarm::spec(theApp.m_nPageShangpin, ckid, m_baojing)))
        RefreshGrid();
}

void CKucunbjView::OnAlarmSettings()
{
    if (const auto chosen = askThreshold ? askThreshold() : std::nullopt) {
        m_baojing = *chosen;
        frame()->setSpec(currentSpec());
        RefreshGrid();  // another threshold lists other products
        return;
    }
    // After Cancel the threshold and the spec are unchanged, so the page is only read again.
    frame()->RefreshPage();
}

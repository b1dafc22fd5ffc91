/*
 * Lists the cost rows of sold lines within a scope of period and store. Opening, the period
 * button, the store button and the reset each make a new scope and pass it to setScope(), which
 * rebuilds the list's spec; the read follows separately. The period caption is set beside the
 * scope by whoever changes the period, so the two must be kept in step.
 */
#include "reports/ui/SpxslrView.h"

#include "app/MirlApp.h"
#include "controls/ui/BlueLabel.h"
#include "controls/ui/HelpPage.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/XzsjdDlg.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "reports/SalesLines.h"
#include "reports/ui/SpxsmxView.h"

#include <QLabel>
#include <QTableView>

CSpxslrView::CSpxslrView(QWidget* parent) : CReportView(salesprofit::spec(theApp.m_nPageShangpin), parent)
{
    setSwitchedColumns({{1, QStringLiteral("bianma")}, {2, QStringLiteral("huohao")}, {3, QStringLiteral("fguige")},
                        {4, QStringLiteral("guige")}});
    CListFrame* f = frame();
    f->grid()->setToolTip(QString());  // its grid has no tip
    m_period = blueLabel(saleslines::kAllTimes, this);
    f->topBar()->insertWidget(0, m_period);
    f->setFindKind(salesprofit::kFindKind, salesprofit::findColumns());
    f->addButton(QStringLiteral("选择时间段"), [this] { OnSelectPeriod(); });
    f->addButton(QStringLiteral("选择门店"), [this] { OnSelectStore(); });
    f->addButton(QStringLiteral("查看单据"), [this] { OnViewDocument(); });
    f->addShowAllButton();
    f->addExportButton();
    f->addButton(QStringLiteral("帮助"), [] { openHelpPage(QStringLiteral("spxslr")); });
    f->setGridHint(QStringLiteral("双击选中..."));
    connect(f, &CListFrame::rowActivated, this, [this] { OnViewDocument(); });

    // 0 means no choice, which the caller ignores; an id text that is not a number converts to 0
    // as well.
    chooseStore = [this]() -> qint64 {
        CXuanzeDlg dlg(this);
        dlg.m_strKind = QStringLiteral("选择门店");
        if (dlg.DoModal() != QDialog::Accepted)
            return 0;
        return dlg.m_strId.toLongLong();
    };
    // The empty scope drops the store along with the period.
    onResetScope = [this] {
        setScope({});
        m_period->setText(saleslines::kAllTimes);
    };
}

// Stores the scope and builds the spec from it in one place, so that the list and the next change
// start from the same values. It does not read the list.
void CSpxslrView::setScope(const salesprofit::Scope& scope)
{
    m_scope = scope;
    frame()->setSpec(salesprofit::spec(theApp.m_nPageShangpin, scope));
}

void CSpxslrView::OnInitialUpdate()
{
    if (!passBooksTest(salesprofit::kBooksNotOpen))
        return;
    // The period is asked after the books test, so a user whose screen is closing sees no dialog.
    const std::optional<ChosenPeriod> chosen = choosePeriod ? choosePeriod() : std::nullopt;
    salesprofit::Scope scope;
    if (chosen)
        scope.period = chosen->period;
    m_period->setText(periodLabelText(chosen, saleslines::kAllTimes));
    setScope(scope);
    RefreshGrid();
}

void CSpxslrView::OnSelectPeriod()
{
    // Cancel keeps the period and reads the same page again.
    if (const std::optional<ChosenPeriod> chosen = choosePeriod ? choosePeriod() : std::nullopt) {
        // Working on a copy of the scope keeps the store: with store 3 chosen, a new period gives
        // that period for store 3.
        salesprofit::Scope scope = m_scope;
        scope.period = chosen->period;
        setScope(scope);
        m_period->setText(periodLabelText(chosen, saleslines::kAllTimes));
        RefreshGrid();
        return;
    }
    frame()->RefreshPage();
}

void CSpxslrView::OnSelectStore()
{
    const qint64 did = chooseStore ? chooseStore() : 0;
    // A store the account does not have changes nothing.
    if (did <= 0 || saleslines::storeName(frame()->conn(), did).isEmpty())
        return;
    salesprofit::Scope scope = m_scope;
    scope.did = did;
    setScope(scope);
    RefreshGrid();
}

// The key column xscbid tells a cost row from the totals row.
void CSpxslrView::OnViewDocument() { openSoldDocument(frame(), QStringLiteral("xscbid")); }

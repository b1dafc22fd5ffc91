/*
 * Lists sales lines, either for a request handed over by another report or for a period asked at
 * opening. openSalesLines() leaves the request in theApp and opens the screen, whose
 * OnInitialUpdate() takes it and turns it into a scope, a filter and captions. The scope holds the
 * period and goes into the spec, while the other conditions travel as the extra filter. Opening a
 * sold line's document is a free function that other lists can call with their own key column.
 */
#include "reports/ui/SpxsmxView.h"

#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ui/BlueLabel.h"
#include "controls/ui/ListFrame.h"
#include "documents/JournalList.h"
#include "documents/ui/FollowChanges.h"
#include "documents/ui/OpenDocument.h"
#include "masterdata/ui/ScreenButtons.h"
#include "reports/ui/SpxsCxDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>

namespace {
// The dialog's own words for a field left empty.
QString orAll(const QString& text, const char* all) { return text.isEmpty() ? QString::fromUtf8(all) : text; }
}

void openSalesLines(ReportRequest r, const std::optional<ChosenPeriod>& period)
{
    // The caller's period fields are cleared first, so that no answer means every period. Year and
    // month are filled for a whole month alone: March 2024 gives 2024 and 3, a range of days gives
    // 0 and 0.
    r.period.reset();
    r.year = r.month = 0;
    if (period) {
        r.period = period->period;
        r.year = period->byMonth ? period->year : 0;
        r.month = period->byMonth ? period->month : 0;
    }
    // The request must be in place before the screen opens, because the screen fetches it from
    // there.
    theApp.m_reportRequest = r;
    ScreenRegistry::open(QString::fromLatin1(cmd::OnOpenSpxsmx));
}

CSpxsmxView::CSpxsmxView(QWidget* parent) : CReportView(saleslines::spec(theApp.m_nPageShangpin), parent)
{
    setSwitchedColumns({{1, QStringLiteral("bianma")}, {2, QStringLiteral("huohao")}, {3, QStringLiteral("fguige")},
                        {4, QStringLiteral("guige")}});
    CListFrame* f = frame();
    f->grid()->setToolTip(QString());  // its grid has no tip
    m_product = blueLabel(saleslines::kAllProducts, this);
    m_store = blueLabel(saleslines::kAllStores, this);
    m_handler = blueLabel(saleslines::kAllHandlers, this);
    m_period = blueLabel(saleslines::kAllTimes, this);
    // The rising index puts the captions in the order of the list, starting at the left edge.
    int at = 0;
    for (QLabel* l : {m_product, m_store, m_handler, m_period})
        f->topBar()->insertWidget(at++, l);
    f->addButton(QStringLiteral("查询条件"), [this] { OnQueryCondition(); });
    f->addButton(QStringLiteral("查看单据"), [this] { OnViewDocument(); });
    f->addShowAllButton();
    f->addExportButton();
    f->addButton(QStringLiteral("帮助"), [] { openHelpPage(QStringLiteral("spxsmx")); });
    f->setGridHint(QStringLiteral("双击选中..."));
    connect(f, &CListFrame::rowActivated, this, [this] { OnViewDocument(); });
    // Postings and reversals made elsewhere change the documents it opens.
    followChanges(f, {doc::Listed::Journal});

    // From the menu the period starts at today.
    choosePeriod = [this] { return askPeriod(this, QStringLiteral("xiaoshoumx")); };
    // `q` works both ways: it brings the starting names in and, on OK, is replaced as a whole by
    // the dialog's conditions.
    askQuery = [this](saleslines::Query* q) {
        CSpxsCxDlg dlg(*q, this);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        *q = dlg.query();
        return true;
    };
    // Just the period is taken out of the scope; its other members stay as they are.
    onResetScope = [this] {
        m_scope.period.reset();
        setScope(m_scope);
        resetLabels();
    };
}

// m_scope and the spec change together here, since later changes start from a copy of m_scope. The
// caller reads the list afterwards.
void CSpxsmxView::setScope(const saleslines::Scope& scope)
{
    m_scope = scope;
    frame()->setSpec(saleslines::spec(theApp.m_nPageShangpin, scope));
}

void CSpxsmxView::resetLabels()
{
    m_product->setText(saleslines::kAllProducts);
    m_store->setText(saleslines::kAllStores);
    m_handler->setText(saleslines::kAllHandlers);
    m_period->setText(saleslines::kAllTimes);
}

void CSpxsmxView::OnInitialUpdate()
{
    const ReportRequest r = theApp.takeReportRequest();
    saleslines::Scope scope;
    // An empty request means that no report handed anything over, so the period is asked here.
    if (r.isEmpty()) {
        if (const auto chosen = choosePeriod ? choosePeriod() : std::nullopt) {
            scope.period = chosen->period;
            m_period->setText(periodLabelText(chosen, saleslines::kAllTimes));
        }
        setScope(scope);
        RefreshGrid();
        return;
    }
    ListFilter condition;
    // A request that yields no condition is recorded in `nothing`, because an empty filter alone
    // would look like no restriction.
    scope.nothing = !saleslines::handOverFilter(r, &condition);
    scope.period = r.period;
    m_period->setText(saleslines::periodCaption(r.period, r.year, r.month));
    CAdoConn& conn = frame()->conn();
    if (r.tag == QLatin1String("xiaoshou")) {
        // The name is kept as well as shown: OnQueryCondition() offers it as the dialog's starting
        // text, and does the same with the store's name below.
        m_productName = saleslines::productName(conn, r.spid);
        m_product->setText(saleslines::productCaption(m_productName));
        if (r.did > 0) {
            m_storeName = saleslines::storeName(conn, r.did);
            m_store->setText(saleslines::storeCaption(m_storeName));
        }
    } else if (r.tag == QLatin1String("yeji")) {
        // A request with another tag, such as the customer report's, is still filtered by its
        // condition but changes no name caption.
        m_handler->setText(saleslines::handlerCaption(saleslines::employeeName(conn, r.ygid)));
    }
    setScope(scope);
    frame()->setExtraFilter(condition);
    RefreshGrid();
}

void CSpxsmxView::OnQueryCondition()
{
    saleslines::Query q;
    // These names come from the hand-over and are not updated by a query, so the dialog starts
    // from them each time.
    q.product = m_productName;
    q.store = m_storeName;
    if (!askQuery || !askQuery(&q)) {
        frame()->RefreshPage();  // Cancel reads the same list again
        return;
    }
    // A field left empty is shown in words: no product gives the caption for 全部商品, not a bare
    // label.
    m_product->setText(saleslines::productCaption(orAll(q.product, "全部商品")));
    m_store->setText(saleslines::storeCaption(orAll(q.store, "全部门店")));
    m_handler->setText(saleslines::handlerCaption(orAll(q.handler, "所有经手人")));
    m_period->setText(journal::rangeCaption(q.from, q.to));
    // The dialog's period is the list's own, so that a search typed later keeps it.
    saleslines::Scope scope = m_scope;
    scope.period = saleslines::periodOf(q);
    setScope(scope);
    frame()->setExtraFilter(saleslines::ofQuery(frame()->conn().engine(), q));
    RefreshGrid();
}

// Works on the current row of a list that has the columns lei, hong and bianhao. `keyField` names
// the column that is empty on rows without a sold line.
void openSoldDocument(CListFrame* f, const QString& keyField)
{
    f->ensureCurrentRow();
    const QVariant id = f->currentValue(keyField);
    if (!id.isValid() || id.toString().isEmpty())
        return;  // the totals row, or no rows
    const QString kind = f->currentValue(QStringLiteral("lei")).toString();
    // Kinds outside the sales kinds open nothing.
    if (!saleslines::kKinds.contains(kind))
        return;
    // Unlike the stock movement list, these rows carry kind and `hong` themselves, so no journal
    // lookup is needed.
    docopen::openDocument(kind, journal::openMode(f->currentValue(QStringLiteral("hong")).toInt()),
                          f->currentValue(QStringLiteral("bianhao")).toString());
}

void CSpxsmxView::OnViewDocument() { openSoldDocument(frame(), QStringLiteral("xsmxid")); }

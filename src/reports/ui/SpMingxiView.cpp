/*
 * Lists stock movements line by line. At opening the screen takes the request a stock report left
 * in theApp, or else asks for a period; later the query dialog supplies new conditions. Both ways
 * set the captions in the top bar and go through show(), which installs spec and filter before
 * reading. Double click and the button share one path, from the current row through the journal to
 * the document.
 */
#include "reports/ui/SpMingxiView.h"

#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "controls/PeriodRange.h"
#include "controls/ui/BlueLabel.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/XzsjdDlg.h"
#include "documents/JournalList.h"
#include "documents/ui/FollowChanges.h"
#include "documents/ui/OpenDocument.h"
#include "masterdata/ui/ScreenButtons.h"
#include "reports/ui/SpmxCxDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>

CSpMingxiView::CSpMingxiView(QWidget* parent)
    : CReportView(stockmoves::spec(theApp.m_nPageShangpin), parent)
{
    setSwitchedColumns({{1, QStringLiteral("bianma")}, {2, QStringLiteral("huohao")}, {3, QStringLiteral("fguige")},
                        {4, QStringLiteral("guige")}});
    setCostColumns({QStringLiteral("jia"), QStringLiteral("jine")});
    CListFrame* f = frame();
    f->grid()->setToolTip(QString());  // its grid has no tip
    m_product = blueLabel(stockmoves::kAllProducts, this);
    m_warehouseText = blueLabel(stockmoves::kAllWarehouses, this);
    m_period = blueLabel(stockmoves::kAllPeriods, this);
    // Each insert goes to position 0 and pushes the earlier ones right, so the bar reads product,
    // warehouse, period.
    f->topBar()->insertWidget(0, m_period);
    f->topBar()->insertWidget(0, m_warehouseText);
    f->topBar()->insertWidget(0, m_product);
    f->addButton(QStringLiteral("查询条件"), [this] { OnQueryCondition(); });
    f->addButton(QStringLiteral("查看单据"), [this] { OnViewDocument(); });
    f->addExportButton();
    f->addButton(QStringLiteral("帮助"), [] { openHelpPage(QStringLiteral("spmingxi")); });
    f->setGridHint(QStringLiteral("双击选中..."));
    connect(f, &CListFrame::rowActivated, this, [this] { OnViewDocument(); });
    // Postings and reversals made elsewhere change the documents it opens.
    followChanges(f, {doc::Listed::Journal});

    // `q` is written on OK alone, so a cancelled dialog leaves the caller's conditions as they
    // were.
    askQuery = [this](stockmoves::Query* q) {
        CSpmxCxDlg dlg(this);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        *q = dlg.query();
        return true;
    };
}

// Both settings must be in place before RefreshGrid() counts and reads with them. Its result is
// passed on so that the opening can stop after a failed read.
bool CSpMingxiView::show(const ListSpec& spec, const ListFilter& filter)
{
    frame()->setSpec(spec);
    frame()->setExtraFilter(filter);
    return RefreshGrid();
}

void CSpMingxiView::OnInitialUpdate()
{
    const ReportRequest r = theApp.takeReportRequest();
    if (r.tag == QLatin1String("kucun")) {
        m_period->setText(stockmoves::periodCaption(r.period, r.year, r.month));
        if (!show(stockmoves::spec(theApp.m_nPageShangpin), stockmoves::handOver(r.spid, r.ckid, r.period)))
            return;
        // This test has to come before rows().first() below, which needs at least one row.
        if (frame()->pager().isEmpty()) {
            prompt::warning(stockmoves::kNoMovements);
            closeScreen(this);
            return;
        }
        frame()->ensureCurrentRow();
        // The request names product and warehouse by id, so the captions take their names from the
        // first row listed.
        m_product->setText(QStringLiteral("商品:") + frame()->pager().rows().first().at(frame()->pager().columnIndex("spming")).toString());
        // With ckid 0 the caption keeps the all-warehouses text from the constructor.
        if (r.ckid > 0)
            m_warehouseText->setText(QStringLiteral("仓库:")
                                     + frame()->pager().rows().first().at(frame()->pager().columnIndex("cangku")).toString());
        return;
    }
    const std::optional<ChosenPeriod> chosen = choosePeriod ? choosePeriod() : std::nullopt;
    std::optional<dialect::Period> period;
    // Without an answer `period` stays empty and the caption keeps its all-periods text.
    if (chosen) {
        period = chosen->period;
        m_period->setText(chosen->byMonth ? period::monthCaption(chosen->year, chosen->month)
                                          : journal::rangeCaption(chosen->from, chosen->to));
    }
    show(stockmoves::spec(theApp.m_nPageShangpin), stockmoves::ofPeriod(period));
}

void CSpMingxiView::OnQueryCondition()
{
    stockmoves::Query q;
    if (!askQuery || !askQuery(&q)) {
        frame()->RefreshPage();  // Cancel reads the same list again
        return;
    }
    m_product->setText(QStringLiteral("商品:") + q.product);
    m_warehouseText->setText(QStringLiteral("仓库:") + q.warehouse);
    m_period->setText(journal::rangeCaption(q.from, q.to));
    // The opening list leaves the amount to the spec's default, while a query asks for
    // Amount::Stored by name. The conditions are built for the engine of the list's own
    // connection.
    show(stockmoves::spec(theApp.m_nPageShangpin, stockmoves::Amount::Stored),
         stockmoves::ofQuery(frame()->conn().engine(), q));
}

void CSpMingxiView::OnViewDocument()
{
    frame()->ensureCurrentRow();
    const QVariant id = frame()->currentValue(QStringLiteral("spmxid"));
    if (!id.isValid() || id.toString().isEmpty())
        return;  // the totals row, or no rows
    const QString number = frame()->currentValue(QStringLiteral("bianhao")).toString();
    QString kind;
    int hong = 0;
    // The row supplies just the document number. The journal supplies the kind, and `hong`, from
    // which the open mode follows.
    if (!stockmoves::journalEntry(frame()->conn(), number, &kind, &hong))
        return;  // a number the journal does not hold opens nothing
    docopen::openDocument(kind, journal::openMode(hong), number);
}

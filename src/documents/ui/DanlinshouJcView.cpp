/*
 * Shows the counter sales that are still to be settled and lets the user view, void or settle
 * them. A list frame built from the unsettled spec does the paging and filtering; this view adds a
 * period, whose filter and caption are handed on together by applyPeriod before the list is read
 * again. Viewing and voiding act on the current row, which selected() turns into a document
 * number. Settling ignores the current row and takes the whole filtered list.
 */
#include "documents/ui/DanlinshouJcView.h"
#include "masterdata/ui/ScreenButtons.h"
#include "controls/ui/BlueLabel.h"
#include "controls/ui/ListFrame.h"
#include "documents/DocKind.h"
#include "documents/JournalList.h"
#include "documents/retail/RetailTexts.h"
#include "documents/retail/UnsettledSales.h"
#include "documents/ui/FollowChanges.h"
#include "documents/ui/OpenDocument.h"
#include "documents/ui/PeriodChoice.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

namespace {
// Caption for an empty m_period; wherever the period is reset, this text has to be set with it.
const QString kAllTimes = QStringLiteral("所有时间段");
}

CDanlinshouJcView::CDanlinshouJcView(QWidget* parent) : QWidget(parent), m_strPeriodText(kAllTimes)
{
    setWindowTitle(unsettled::kTitle);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_frame = new CListFrame(unsettled::listSpec(), this);
    lay->addWidget(m_frame);
    m_periodLabel = blueLabel(m_strPeriodText, this);
    m_frame->topBar()->insertWidget(0, m_periodLabel);  // at the left, as every list's captions

    m_frame->addButton(QStringLiteral("选择时间段"), [this] { OnSelectPeriod(); });
    m_frame->addButton(QStringLiteral("查看单据"), [this] { OnViewDocument(); });
    m_frame->addButton(QStringLiteral("结  存"), [this] { OnSettle(); });
    m_frame->addButton(QStringLiteral("作  废"), [this] { OnDeleteDocument(); });
    m_frame->addShowAllButton();
    m_frame->setShowAll([this] {
        m_period.reset();
        m_strPeriodText = kAllTimes;
        applyPeriod();
    });
    m_frame->addExportButton();
    addHelpQueryButton(m_frame, QStringLiteral("b=18&id=111"));
    m_frame->setGridHint(QStringLiteral("双击选中..."));
    m_frame->setFindKind(unsettled::kFindKind, unsettled::findColumns());
    connect(m_frame, &CListFrame::rowActivated, this, [this](int) { OnViewDocument(); });
    // Sales kept at the counter, settled or voided elsewhere.
    followChanges(m_frame, {doc::Listed::Unsettled});
    // The chooser is a replaceable function object, with the period dialog as its default;
    // OnSelectPeriod treats an empty one as a cancel.
    choosePeriod = [this](std::optional<dialect::Period>* p, QString* caption) { return askPeriod(this, p, caption); };
    RefreshGrid();
}

bool CDanlinshouJcView::RefreshGrid() { return m_frame->RefreshGrid(); }

void CDanlinshouJcView::applyPeriod()
{
    m_frame->setExtraFilter(journal::scope(QString(), m_period));
    m_periodLabel->setText(m_strPeriodText);
}

// Cancel keeps the period and refreshes the list.
void CDanlinshouJcView::OnSelectPeriod()
{
    // The choice lands in locals first, so a cancelled dialog cannot disturb the period in force.
    std::optional<dialect::Period> p;
    QString caption;
    const bool chosen = choosePeriod && choosePeriod(&p, &caption);
    if (chosen) {
        m_period = p;
        m_strPeriodText = caption;
    }
    // The filter has to be in place before either refresh below reads the list.
    applyPeriod();
    // A new period lists from its first page; Cancel reads the same page again.
    chosen ? RefreshGrid() : m_frame->RefreshPage();
}

void CDanlinshouJcView::OnShowAll() { m_frame->OnShowAll(); }

bool CDanlinshouJcView::selected(QString* number)
{
    // The header row current: the first sale is meant.
    QTableView* g = m_frame->grid();
    if (!g->currentIndex().isValid() && g->model()->rowCount() > 1)
        g->setCurrentIndex(g->model()->index(0, 1));
    // A row without an lsjcid is no sale, so callers get false and do nothing.
    const QVariant key = m_frame->currentValue(QStringLiteral("lsjcid"));
    if (!key.isValid() || key.toString().isEmpty())
        return false;
    *number = m_frame->currentValue(QStringLiteral("bianhao")).toString();
    return !number->isEmpty();
}

void CDanlinshouJcView::OnViewDocument()
{
    QString number;
    if (selected(&number))
        docopen::openDocument(retail::msg::kTitle, doc::kModeUnsettled, number);
}

void CDanlinshouJcView::OnDeleteDocument()
{
    QString number;
    if (!selected(&number))
        return;
    // The list is read again only after a sale was really voided, and on the same page, so the
    // user keeps the place.
    if (unsettled::voidSelected(number))
        m_frame->RefreshPage();
}

void CDanlinshouJcView::OnSettle()
{
    // The sales the list's filters select, as the database holds them now.
    // The progress box comes only after the question was answered: made
    // before, it would cover the question and take its keys.
    std::unique_ptr<QProgressDialog> progress;
    // allRowsSql() covers all pages of the list, not just the one shown. The callback makes the
    // box on its first call: with 40 sales its range is 0 to 40, and if no sale is reported there
    // is no box.
    const bool settled = unsettled::settleListed(m_frame->pager().allRowsSql(), [this, &progress](int done, int total) {
        if (!progress) {
            progress = std::make_unique<QProgressDialog>(QStringLiteral("正在结存,请稍候..."), QString(), 0, total, this);
            progress->setWindowModality(Qt::WindowModal);
            // Without this the box would wait out Qt's default delay of four seconds, and a short
            // run would show nothing.
            progress->setMinimumDuration(0);
        }
        progress->setMaximum(total);
        progress->setValue(done);
        // The settling runs inside this one call, so pending events are handled here to let the
        // box repaint.
        QApplication::processEvents();
    });
    // The box goes away before the list is read again, and also when the settling failed.
    progress.reset();
    if (settled)
        m_frame->RefreshPage();
}

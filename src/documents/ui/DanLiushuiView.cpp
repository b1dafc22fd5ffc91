/*
 * Shows a document journal in a CListFrame, narrowed by two things kept here: the document kind
 * taken at construction and an optional period. Both reach the list through applyScope, which sets
 * the filter and the caption but leaves reading the rows to its caller. Viewing and reversing both
 * start from selected(), which hands over the number, kind and reversal mark of the current row.
 */
#include "documents/ui/DanLiushuiView.h"
#include "masterdata/ui/ScreenButtons.h"
#include "documents/ui/PeriodChoice.h"
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/picker/FindDlg.h"
#include "documents/JournalList.h"
#include "documents/Reversal.h"
#include "documents/ui/FollowChanges.h"
#include "documents/ui/OpenDocument.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>

CDanLiushuiView::CDanLiushuiView(QWidget* parent) : QWidget(parent)
{
    // The kind is handed over through theApp and cleared at once, so that a journal opened later
    // without a kind does not inherit this one.
    m_strKind = theApp.m_strFindDocKind;
    theApp.m_strFindDocKind.clear();
    m_strTitle = journal::title(m_strKind);
    m_strPeriodText = journal::kAllPeriods;
    setWindowTitle(m_strTitle);

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_frame = new CListFrame(journal::spec(m_strKind), this);
    lay->addWidget(m_frame);
    m_periodLabel = new QLabel(m_strPeriodText, this);
    m_periodLabel->setStyleSheet(QStringLiteral("color: blue"));
    m_frame->topBar()->insertWidget(0, m_periodLabel);  // at the left, as every list's captions

    m_frame->addButton(QStringLiteral("选择时间段"), [this] { OnSelectPeriod(); });
    m_frame->addButton(QStringLiteral("查看单据"), [this] { OnViewDocument(); });
    m_frame->addButton(QStringLiteral("单据红冲"), [this] { ReverseDocument(); });
    m_frame->addShowAllButton();
    // "显示全部" lists every period; the journal's kind stays.
    m_frame->setShowAll([this] {
        // Period and caption go back together before applyScope, which reads both.
        m_period.reset();
        m_strPeriodText = journal::kAllPeriods;
        applyScope();
    });
    m_frame->addExportButton();
    addHelpQueryButton(m_frame, QStringLiteral("b=18&id=118"));
    m_frame->setGridHint(QStringLiteral("双击选中..."));
    // The callback reads the members when it runs, so the find dialog gets the period chosen last;
    // without a period it gets a default-made Period.
    m_frame->setFindKind(journal::kFindKind, journal::findColumns(), [this](CFindDlg* dlg) {
        dlg->setJournal(m_strKind.isEmpty() ? QString() : m_strTitle, m_strPeriodText,
                        m_period.value_or(dialect::Period{}));
    });
    connect(m_frame, &CListFrame::rowActivated, this, [this](int) { OnViewDocument(); });
    // Postings and reversals made elsewhere (a document's screen, the counter, another journal).
    followChanges(m_frame, {doc::Listed::Journal});

    // Set here as the default; a replacement assigned before OnInitialUpdate is the one asked at
    // opening.
    choosePeriod = [this](std::optional<dialect::Period>* p, QString* caption) { return askPeriod(this, p, caption); };
}

void CDanLiushuiView::applyScope()
{
    m_frame->setExtraFilter(journal::scope(m_strKind, m_period));
    m_periodLabel->setText(m_strPeriodText);
}

// Cancel at opening lists every period (none is chosen yet).
void CDanLiushuiView::OnInitialUpdate() { OnSelectPeriod(); }

bool CDanLiushuiView::RefreshGrid() { return m_frame->RefreshGrid(); }

// Cancel keeps the period on screen.
void CDanLiushuiView::OnSelectPeriod()
{
    // Whether the dialog was accepted is kept apart from p, because an accepted answer may also
    // leave p empty, meaning no period.
    std::optional<dialect::Period> p;
    QString caption;
    const bool chosen = choosePeriod && choosePeriod(&p, &caption);
    if (chosen) {
        m_period = p;
        m_strPeriodText = caption;
    }
    // Runs on Cancel too: the constructor does not call applyScope, so at opening this is what
    // first puts the kind into the filter.
    applyScope();
    // A new period lists from its first page; Cancel reads the same page again.
    chosen ? RefreshGrid() : m_frame->RefreshPage();
}

void CDanLiushuiView::OnShowAll() { m_frame->OnShowAll(); }

// Writes the three results only when it returns true. With no current row it first moves to row 0,
// provided the model has more than one row.
bool CDanLiushuiView::selected(QString* number, QString* kind, int* hong)
{
    // Nothing chosen yet: the first row is meant.
    if (m_frame->currentPageRow() < 0 && m_frame->currentValue(QStringLiteral("lsid")).isNull()
        && m_frame->grid()->model()->rowCount() > 1 && !m_frame->grid()->currentIndex().isValid())
        m_frame->grid()->setCurrentIndex(m_frame->grid()->model()->index(0, 1));
    // Read again, since the current row may just have been set. A row with an empty lsid is no
    // document, and the callers then do nothing.
    const QVariant lsid = m_frame->currentValue(QStringLiteral("lsid"));
    if (!lsid.isValid() || lsid.toString().isEmpty())
        return false;
    *number = m_frame->currentValue(QStringLiteral("bianhao")).toString();
    *kind = m_frame->currentValue(QStringLiteral("lei")).toString();
    *hong = m_frame->currentValue(QStringLiteral("hong")).toInt();
    return true;
}

void CDanLiushuiView::OnViewDocument()
{
    QString number, kind;
    int hong = 0;
    if (!selected(&number, &kind, &hong))
        return;
    docopen::openDocument(kind, journal::openMode(hong), number);
}

void CDanLiushuiView::ReverseDocument()
{
    QString number, kind;
    int hong = 0;
    if (!selected(&number, &kind, &hong))
        return;
    // Other outcomes leave the list as it is; after a reversal the same page is read again, so the
    // user keeps the place.
    if (doc::reversal::reverseDocument(number, kind) == doc::reversal::Outcome::Reversed)
        m_frame->RefreshPage();
}

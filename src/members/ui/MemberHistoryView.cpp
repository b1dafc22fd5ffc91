/*
 * Shows a member history as a filtered list with captions that name the member and the period in
 * force. The Module supplies the list, the filter builder and the document opener, and the
 * subclass supplies the query dialog through askConditions. Both the opening and the query set the
 * captions first and then go through showFiltered, so captions and rows describe the same
 * conditions. OnInitialUpdate has to be called after construction to load the first rows.
 */
#include "members/ui/MemberHistoryView.h"

#include "app/MirlApp.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/XzsjdDlg.h"
#include "documents/JournalList.h"
#include "members/PurchaseHistory.h"
#include "members/Redemption.h"
#include "members/ui/MemberHistoryScreens.h"

#include <QLabel>
#include <QVBoxLayout>

CMemberHistoryView::CMemberHistoryView(const Module& module, QWidget* parent) : QWidget(parent), m_module(module)
{
    // The frame's tab takes the screen's name, as every other screen's does.
    setWindowTitle(m_module.spec.title);
    m_frame = new CListFrame(m_module.spec, this);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_frame);
    m_member = memberscreens::blueLabel(purchases::kAllMembers, this);
    m_period = memberscreens::blueLabel(redemption::kAllPeriods, this);
    m_frame->topBar()->insertWidget(0, m_period);
    // Inserted at 0 after the period label, so the member caption ends up left of it.
    m_frame->topBar()->insertWidget(0, m_member);
    m_frame->addButton(QStringLiteral("查询条件"), [this] { OnQueryCondition(); });
    m_frame->addButton(QStringLiteral("查看单据"), [this] { OnViewDocument(); });
    for (const auto& [caption, onClick] : m_module.rowButtons)
        m_frame->addButton(caption, onClick);
    m_frame->addShowAllButton();
    m_frame->setShowAll([this] {
        m_member->setText(purchases::kAllMembers);
        m_period->setText(redemption::kAllPeriods);
    });
    m_frame->addExportButton();
    m_frame->addHelpButton(m_module.help);
    m_frame->setGridHint(QStringLiteral("双击选中..."));
    connect(m_frame, &CListFrame::rowActivated, this, [this] { OnViewDocument(); });
    choosePeriod = [this] { return askPeriod(this, m_module.help); };
}

void CMemberHistoryView::showFiltered(const ListFilter& f)
{
    // The filter goes in before the refresh, which would otherwise read the rows of the previous
    // one.
    m_frame->setExtraFilter(f);
    m_frame->RefreshGrid();
}

void CMemberHistoryView::OnInitialUpdate()
{
    const ReportRequest r = theApp.takeReportRequest();
    // The tag tells whether the request is meant for this history; one with another tag is passed
    // over and the period is asked for as from the menu.
    if (r.tag == m_module.tag) {
        m_member->setText(QStringLiteral("会员:") + r.name);
        m_period->setText(memberscreens::periodCaption(r.period, r.year, r.month));
        showFiltered(m_module.ofMember(r.hyid, r.period));
        return;
    }
    const std::optional<ChosenPeriod> p = choosePeriod ? choosePeriod() : std::nullopt;
    if (p)
        m_period->setText(memberscreens::periodCaption(*p));
    // Member id 0 stands for every member here, matching the caption set in the constructor. A
    // cancelled dialog, or an empty choosePeriod, passes no period.
    showFiltered(m_module.ofMember(0, p ? std::optional<dialect::Period>(p->period) : std::nullopt));
}

void CMemberHistoryView::OnQueryCondition()
{
    const std::optional<Conditions> c = askConditions();
    if (!c) {
        m_frame->RefreshPage();  // Cancel reads the same list again
        return;
    }
    // The query's conditions stand alone: a member handed over goes.
    m_member->setText(c->member.isEmpty() ? purchases::kAllMembers : QStringLiteral("会员:") + c->member);
    m_period->setText(journal::rangeCaption(c->from, c->to));
    showFiltered(c->filter);
}

void CMemberHistoryView::OnShowAll() { m_frame->OnShowAll(); }

bool CMemberHistoryView::onRow() const
{
    // Chosen first, so that a list with rows but no current one still has a key to read.
    m_frame->ensureCurrentRow();
    return !m_frame->currentValue(m_module.key).toString().isEmpty();
}

void CMemberHistoryView::OnViewDocument()
{
    if (onRow())  // not the totals row, nor an empty list
        m_module.openDocument(m_frame);
}

Engine CMemberHistoryView::engine() const { return m_frame->conn().engine(); }

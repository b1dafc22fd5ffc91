/*
 * Lists the points exchanges of one member and lets the user change the period, look at an
 * exchange or void it. The constructor builds the frame first, then takes the member and period
 * from the application's report request. m_hyid is set there once and goes into each filter, so a
 * change of period cannot lose the member. Caption and filter are set together before the grid is
 * read, which keeps the label true to the rows.
 */
#include "members/ui/HyjifenChuliMxView.h"

#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "controls/ui/HelpPage.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/XzsjdDlg.h"
#include "members/Redemption.h"
#include "members/ui/HyjifenChuliDlg.h"
#include "members/ui/MemberHistoryScreens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CHyjifenChuliMxView::CHyjifenChuliMxView(QWidget* parent) : QWidget(parent)
{
    ListSpec spec = redemption::historySpec();
    spec.pageSize = theApp.m_nPageHy;
    setWindowTitle(spec.title);
    m_frame = new CListFrame(spec, this);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_frame);
    m_member = memberscreens::blueLabel(QString(), this);
    m_period = memberscreens::blueLabel(redemption::kAllPeriods, this);
    m_frame->topBar()->insertWidget(0, m_period);
    // Also inserted at position 0, which pushes the period to the right: the bar reads member,
    // then period.
    m_frame->topBar()->insertWidget(0, m_member);
    m_frame->addButton(QStringLiteral("选择时间段"), [this] { OnSelectPeriod(); });
    m_frame->addButton(QStringLiteral("查看明细"), [this] { OnShowDetail(); });
    m_frame->addButton(QStringLiteral("作 废"), [this] { OnVoid(); });
    m_frame->addShowAllButton();
    // Every period of the member handed over.
    m_frame->setShowAll([this] {
        // This runs when the button is pressed, so it uses the m_hyid assigned further down.
        // std::nullopt leaves the period open.
        m_period->setText(redemption::kAllPeriods);
        m_frame->setExtraFilter(redemption::ofMember(m_hyid, std::nullopt));
    });
    m_frame->addExportButton();
    m_frame->addHelpButton(QStringLiteral("hyjifenchulimx"));
    m_frame->setGridHint(QStringLiteral("双击选中..."));
    connect(m_frame, &CListFrame::rowActivated, this, [this] { OnShowDetail(); });
    choosePeriod = [this] { return askPeriod(this); };

    // The member and the period the member list handed over.
    const ReportRequest r = theApp.takeReportRequest();
    // Must come before the filter below, which would otherwise ask for member 0.
    m_hyid = r.hyid;
    m_member->setText(QStringLiteral("会员:") + r.name);
    m_period->setText(memberscreens::periodCaption(r.period, r.year, r.month));
    m_frame->setExtraFilter(redemption::ofMember(m_hyid, r.period));
    m_frame->RefreshGrid();
}

void CHyjifenChuliMxView::showPeriod(const std::optional<ChosenPeriod>& p)
{
    if (!p) {
        m_frame->RefreshPage();  // Cancel reads the same period again
        return;
    }
    m_period->setText(memberscreens::periodCaption(*p));
    m_frame->setExtraFilter(redemption::ofMember(m_hyid, p->period));
    m_frame->RefreshGrid();
}

void CHyjifenChuliMxView::OnSelectPeriod()
{
    // An empty choosePeriod counts as a cancel and just reads the page again.
    showPeriod(choosePeriod ? choosePeriod() : std::nullopt);
}

void CHyjifenChuliMxView::OnShowAll() { m_frame->OnShowAll(); }

void CHyjifenChuliMxView::OnShowDetail()
{
    // Makes sure a row is current before its id is read; an id still empty after that means there
    // is nothing to show.
    m_frame->ensureCurrentRow();
    const QString id = m_frame->currentValue(QStringLiteral("hyclid")).toString();
    if (id.isEmpty())
        return;
    CHyjifenChuliDlg dlg(this);
    dlg.m_strMode = QStringLiteral("edit");
    dlg.m_strHyclid = id;
    // The result is not needed: in mode "edit" OnOK returns at once, so nothing can have changed
    // and the list is not read again.
    dlg.DoModal();
}

void CHyjifenChuliMxView::OnVoid()
{
    if (!rights::check(redemption::kHistoryFunction, rights::Operate))
        return;
    m_frame->ensureCurrentRow();
    const QString id = m_frame->currentValue(QStringLiteral("hyclid")).toString();
    // The id is tested first, so the question is not asked when there is no row to void.
    if (id.isEmpty() || !prompt::yes(redemption::kAskVoid))
        return;
    QString error;
    // Voided and Gone both go on to the refresh, because in either case the listed row is out of
    // date. Failed returns early and leaves the page alone.
    switch (redemption::voidExchange(m_frame->conn(), id.toLongLong(), &error)) {
    case redemption::VoidOutcome::Voided:
        break;
    case redemption::VoidOutcome::Gone:
        prompt::warning(redemption::kExchangeGone);  // voided meanwhile elsewhere
        break;
    case redemption::VoidOutcome::Failed:
        prompt::error(error, prompt::kError);
        return;
    }
    m_frame->RefreshPage();
}

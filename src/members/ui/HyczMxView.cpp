#include "members/ui/HyczMxView.h"

#include "app/MirlApp.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/XzsjdDlg.h"
#include "documents/DocKind.h"
#include "documents/JournalList.h"
#include "documents/ui/OpenDocument.h"
#include "members/PurchaseHistory.h"
#include "members/Redemption.h"
#include "members/TopUp.h"
#include "members/TopUpReversal.h"
#include "members/ui/HyczCxDlg.h"
#include "members/ui/MemberHistoryScreens.h"

#include <QLabel>
#include <QVBoxLayout>

CHyczMxView::CHyczMxView(QWidget* parent) : QWidget(parent)
{
    m_frame = new CListFrame(topuphistory::spec(theApp.m_nPageHy), this);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_frame);
    m_member = memberscreens::blueLabel(purchases::kAllMembers, this);
    m_period = memberscreens::blueLabel(redemption::kAllPeriods, this);
    m_frame->topBar()->insertWidget(0, m_period);
    m_frame->topBar()->insertWidget(0, m_member);
    m_frame->addButton(QStringLiteral("查询条件"), [this] { OnQueryCondition(); });
    m_frame->addButton(QStringLiteral("查看单据"), [this] { OnViewDocument(); });
    m_frame->addButton(QStringLiteral("反充值"), [this] { OnReverseTopUp(); });
    m_frame->addButton(QStringLiteral("显示全部"), [this] { OnShowAll(); });
    m_frame->addExportButton();
    m_frame->addHelpButton(QStringLiteral("hyczmx"));
    m_frame->statusLabel()->setToolTip(QStringLiteral("双击选中..."));
    connect(m_frame, &CListFrame::rowActivated, this, [this] { OnViewDocument(); });
    choosePeriod = [this] { return askPeriod(this, QStringLiteral("hyczmx")); };
    askQuery = [this](topuphistory::Query* q) {
        CHyczCxDlg dlg(this);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        *q = dlg.query();
        return true;
    };
}

void CHyczMxView::show(const ListFilter& f)
{
    m_frame->setExtraFilter(f);
    m_frame->RefreshGrid();
}

void CHyczMxView::OnInitialUpdate()
{
    const ReportRequest r = theApp.takeReportRequest();
    if (r.tag == QLatin1String("hycz")) {
        m_member->setText(QStringLiteral("会员:") + r.name);
        m_period->setText(memberscreens::periodCaption(r.period, r.year, r.month));
        show(topuphistory::ofMember(r.hyid, r.period));
        return;
    }
    const std::optional<ChosenPeriod> p = choosePeriod ? choosePeriod() : std::nullopt;
    if (p)
        m_period->setText(memberscreens::periodCaption(*p));
    show(topuphistory::ofMember(0, p ? std::optional<dialect::Period>(p->period) : std::nullopt));
}

void CHyczMxView::OnQueryCondition()
{
    topuphistory::Query q;
    if (!askQuery || !askQuery(&q)) {
        m_frame->RefreshGrid();  // Cancel reads the same list again
        return;
    }
    // The query's conditions stand alone: a member handed over goes.
    m_member->setText(q.ming.isEmpty() ? purchases::kAllMembers : QStringLiteral("会员:") + q.ming);
    m_period->setText(journal::rangeCaption(q.from, q.to));
    show(topuphistory::ofQuery(m_frame->conn().engine(), q));
}

void CHyczMxView::OnShowAll()
{
    m_member->setText(purchases::kAllMembers);
    m_period->setText(redemption::kAllPeriods);
    show(ListFilter());
}

void CHyczMxView::OnViewDocument()
{
    m_frame->ensureCurrentRow();
    if (m_frame->currentValue(QStringLiteral("czmxid")).toString().isEmpty())
        return;  // the totals row, or no rows
    const QString lei = m_frame->currentValue(QStringLiteral("lei")).toString();
    const int hong = m_frame->currentValue(QStringLiteral("hong")).toInt();
    const QString kind = lei == topuphistory::kTopUp       ? topup::kKind
                         : lei == topuphistory::kCardPayment ? QStringLiteral("零售单")
                                                             : QString();
    if (kind.isEmpty())
        return;
    docopen::openDocument(kind, hong == 2 ? doc::kModeUnsettled : journal::openMode(hong),
                          m_frame->currentValue(QStringLiteral("liushui")).toString());
}

void CHyczMxView::OnReverseTopUp()
{
    m_frame->ensureCurrentRow();
    if (m_frame->currentValue(QStringLiteral("czmxid")).toString().isEmpty())
        return;
    if (topupreversal::reverse(m_frame->currentValue(QStringLiteral("liushui")).toString(),
                               m_frame->currentValue(QStringLiteral("lei")).toString()))
        m_frame->RefreshGrid();
}

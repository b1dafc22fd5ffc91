#include "members/ui/HyxfmxView.h"

#include "app/MirlApp.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/XzsjdDlg.h"
#include "documents/JournalList.h"
#include "documents/ui/OpenDocument.h"
#include "members/Redemption.h"
#include "members/ui/HyxfCxDlg.h"
#include "members/ui/MemberHistoryScreens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CHyxfmxView::CHyxfmxView(QWidget* parent) : QWidget(parent)
{
    m_frame = new CListFrame(purchases::spec(theApp.m_nPageShangpin), this);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(m_frame);
    m_member = memberscreens::blueLabel(purchases::kAllMembers, this);
    m_period = memberscreens::blueLabel(redemption::kAllPeriods, this);
    m_frame->topBar()->insertWidget(0, m_period);
    m_frame->topBar()->insertWidget(0, m_member);
    m_frame->addButton(QStringLiteral("查询条件"), [this] { OnQueryCondition(); });
    m_frame->addButton(QStringLiteral("查看单据"), [this] { OnViewDocument(); });
    m_frame->addButton(QStringLiteral("显示全部"), [this] { OnShowAll(); });
    m_frame->addExportButton();
    m_frame->addHelpButton(QStringLiteral("hyxfmx"));
    m_frame->statusLabel()->setToolTip(QStringLiteral("双击选中..."));
    connect(m_frame, &CListFrame::rowActivated, this, [this] { OnViewDocument(); });
    choosePeriod = [this] { return askPeriod(this, QStringLiteral("hyxfmx")); };
    askQuery = [this](purchases::Query* q) {
        CHyxfCxDlg dlg(this);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        *q = dlg.query();
        return true;
    };
}

void CHyxfmxView::show(const ListFilter& f)
{
    m_frame->setExtraFilter(f);
    m_frame->RefreshGrid();
}

void CHyxfmxView::OnInitialUpdate()
{
    const ReportRequest r = theApp.takeReportRequest();
    if (r.tag == QLatin1String("xiaoshouhy")) {
        m_member->setText(QStringLiteral("会员:") + r.name);
        m_period->setText(memberscreens::periodCaption(r.period, r.year, r.month));
        show(purchases::ofMember(r.hyid, r.period));
        return;
    }
    const std::optional<ChosenPeriod> p = choosePeriod ? choosePeriod() : std::nullopt;
    if (p)
        m_period->setText(memberscreens::periodCaption(*p));
    show(purchases::ofMember(0, p ? std::optional<dialect::Period>(p->period) : std::nullopt));
}

void CHyxfmxView::OnQueryCondition()
{
    purchases::Query q;
    if (!askQuery || !askQuery(&q)) {
        m_frame->RefreshGrid();  // Cancel reads the same list again
        return;
    }
    // The query's conditions stand alone: a member handed over goes.
    m_member->setText(q.ming.isEmpty() ? purchases::kAllMembers : QStringLiteral("会员:") + q.ming);
    m_period->setText(journal::rangeCaption(q.from, q.to));
    show(purchases::ofQuery(m_frame->conn().engine(), q));
}

void CHyxfmxView::OnShowAll()
{
    m_member->setText(purchases::kAllMembers);
    m_period->setText(redemption::kAllPeriods);
    show(ListFilter());
}

void CHyxfmxView::OnViewDocument()
{
    m_frame->ensureCurrentRow();
    if (m_frame->currentValue(QStringLiteral("xsmxid")).toString().isEmpty())
        return;  // the totals row, or no lines
    const QString kind = m_frame->currentValue(QStringLiteral("lei")).toString();
    if (!purchases::opensDocument(kind))
        return;
    docopen::openDocument(kind, journal::openMode(m_frame->currentValue(QStringLiteral("hong")).toInt()),
                          m_frame->currentValue(QStringLiteral("bianhao")).toString());
}

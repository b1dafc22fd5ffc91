#include "members/ui/MemberHistoryScreens.h"

#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/Rights.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ui/XzsjdDlg.h"
#include "documents/JournalList.h"
#include "members/Redemption.h"
#include "members/ui/HyjifenChuliDlg.h"
#include "members/ui/HyjifenChuliMxView.h"
#include "members/ui/HyxfmxView.h"
#include "members/PurchaseHistory.h"
#include "reports/StockMovements.h"

#include <QLabel>

void registerMemberHistoryScreens()
{
    ScreenRegistry::registerView(cmd::OpenHyjifenChuliMxView, [] { return new CHyjifenChuliMxView; });
    ScreenRegistry::registerView(cmd::OnOpenHyxfmx, [] {
        auto* v = new CHyxfmxView;
        v->OnInitialUpdate();
        return v;
    });
}

namespace memberscreens {

namespace {
// The member and the period chosen now for the history `command`; nothing on Cancel.
bool openForMember(QWidget* parent, const char* command, const QString& tag, qint64 hyid, const QString& name)
{
    const std::optional<ChosenPeriod> p = askPeriod(parent);
    if (!p)
        return false;
    ReportRequest r;
    r.tag = tag;
    r.hyid = hyid;
    r.name = name;
    r.period = p->period;
    if (p->byMonth) {
        r.year = p->year;
        r.month = p->month;
    }
    theApp.m_reportRequest = r;
    return ScreenRegistry::open(QString::fromLatin1(command));
}
}

bool openPurchaseHistory(QWidget* parent, qint64 hyid, const QString& name)
{
    if (hyid <= 0 || !rights::check(purchases::kFunction, rights::View))
        return false;
    return openForMember(parent, cmd::OnOpenHyxfmx, QStringLiteral("xiaoshouhy"), hyid, name);
}

bool openRedemptionHistory(QWidget* parent, qint64 hyid, const QString& name)
{
    if (hyid <= 0 || !rights::check(redemption::kHistoryFunction, rights::View))
        return false;
    return openForMember(parent, cmd::OpenHyjifenChuliMxView, QStringLiteral("hyjifen"), hyid, name);
}

bool openRedemption(QWidget* parent, qint64 hyid)
{
    if (hyid <= 0)
        return false;
    CHyjifenChuliDlg dlg(parent);
    dlg.m_strMode = QStringLiteral("add");
    dlg.m_strFrom = QStringLiteral("hyxinxi");
    dlg.m_strHyid = QString::number(hyid);
    dlg.m_bFound = 1;
    return dlg.DoModal() == QDialog::Accepted;
}

QLabel* blueLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
    return l;
}

QString periodCaption(const std::optional<dialect::Period>& period, int year, int month)
{
    return period ? stockmoves::periodCaption(period, year, month) : redemption::kAllPeriods;
}

QString periodCaption(const ChosenPeriod& p)
{
    return p.byMonth ? stockmoves::monthCaption(p.year, p.month) : journal::rangeCaption(p.from, p.to);
}
}

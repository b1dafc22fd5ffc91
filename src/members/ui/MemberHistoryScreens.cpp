/*
 * Connects the member list's commands to the screens that carry them out. A history command packs
 * the chosen member and period into a ReportRequest, leaves it in theApp and opens the screen by
 * its command name, and the view picks the request up as it starts. The other commands run a
 * dialog, the birthday reminder, or the SMS and Excel functions directly on the list. What a row
 * opener returns tells the list whether its figures may have changed.
 */
#include "members/ui/MemberHistoryScreens.h"

#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/PeriodRange.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/XzsjdDlg.h"
#include "documents/JournalList.h"
#include "members/Redemption.h"
#include "members/ui/BirthdayReminder.h"
#include "members/ui/HyjifenChuliDlg.h"
#include "members/ui/HyczMxView.h"
#include "members/ui/HyjifenChuliMxView.h"
#include "members/ui/HyxfmxView.h"
#include "members/ui/HyxinxiView.h"
#include "members/ui/MemberCommands.h"
#include "members/ui/MemberListCommands.h"
#include "reports/StockMovements.h"

#include <QLabel>

namespace {
using membercommands::Chosen;
using membercommands::List;
using membercommands::Row;

// A history of the chosen member in the period the list asked for.
bool openHistory(const char* command, const QString& tag, const Chosen& m)
{
    ReportRequest r;
    r.tag = tag;
    r.hyid = m.hyid;
    r.name = m.ming;
    // Without a chosen period the request keeps its default, and year and month are filled in for
    // a whole month only; the caption is later built from these same fields.
    if (m.period) {
        r.period = m.period->period;
        if (m.period->byMonth) {
            r.year = m.period->year;
            r.month = m.period->month;
        }
    }
    // The request has to be in place before the screen opens, since
    // CMemberHistoryView::OnInitialUpdate takes it from theApp and compares its tag with the
    // module's own.
    theApp.m_reportRequest = r;
    ScreenRegistry::open(QString::fromLatin1(command));
    return false;  // the list's figures stay
}

// The list's birthday reminder, made with it on first use.
BirthdayReminder* reminderOf(CHyxinxiView* list)
{
    // The reminder is a child of the list, so this search finds the one made earlier, and the
    // list's destruction deletes it together with the callbacks that hold the list pointer.
    if (auto* r = list->findChild<BirthdayReminder*>())
        return r;
    auto* r = new BirthdayReminder(list);
    r->countWith = [list](const ListFilter& f) { return list->frame()->countWith(f); };
    r->apply = [list](const ListFilter& f) { list->setBirthdayFilter(f); };
    // Dropping the condition does not refresh: the empty filter shows at the list's next refresh,
    // whereas apply refreshes at once.
    r->drop = [list] { list->setBirthdayFilter(ListFilter(), false); };
    return r;
}

void registerListCommands()
{
    membercommands::setRowOpener(Row::Purchases, [](QWidget*, const Chosen& m) {
        return openHistory(cmd::OnOpenHyxfmx, QStringLiteral("xiaoshouhy"), m);
    });
    membercommands::setRowOpener(Row::TopUpHistory, [](QWidget*, const Chosen& m) {
        return openHistory(cmd::OnOpenHyczMx, QStringLiteral("hycz"), m);
    });
    membercommands::setRowOpener(Row::RedeemHistory, [](QWidget*, const Chosen& m) {
        return openHistory(cmd::OpenHyjifenChuliMxView, QStringLiteral("hyjifen"), m);
    });
    membercommands::setRowOpener(Row::Redeem, [](QWidget* parent, const Chosen& m) {
        CHyjifenChuliDlg dlg(parent);
        dlg.m_strMode = QStringLiteral("add");
        dlg.m_strFrom = QStringLiteral("hyxinxi");
        dlg.m_strHyid = QString::number(m.hyid);
        dlg.m_bFound = 1;
        // True on acceptance only, because a saved redemption may change the points the list
        // shows.
        return dlg.DoModal() == QDialog::Accepted;
    });
    membercommands::setRowOpener(Row::SendSms, [](QWidget* parent, const Chosen& m) {
        // Chosen carries no phone, so it is read from the list's current row. This needs the
        // parent to be the list itself; with another parent the phone stays empty and goes to the
        // check in sendToOne.
        auto* list = qobject_cast<CHyxinxiView*>(parent);
        const QString phone = list ? list->frame()->currentValue(QStringLiteral("dianhua")).toString() : QString();
        memberlist::sendToOne(phone, m.ming);
        return false;
    });
    membercommands::setListOpener(List::Opened, [](CHyxinxiView* list) { reminderOf(list)->atOpening(); });
    membercommands::setListOpener(List::Birthday, [](CHyxinxiView* list) { reminderOf(list)->onButton(); });
    membercommands::setListOpener(List::GroupSms, [](CHyxinxiView* list) { memberlist::sendToList(list->frame()); });
    membercommands::setListOpener(List::ExportExcel, [](CHyxinxiView* list) { list->frame()->OnExportExcel(); });
    membercommands::setListOpener(List::ImportExcel, [](CHyxinxiView* list) {
        memberlist::importFromExcel(list, [list] { list->frame()->RefreshPage(); });
    });
}
}

void registerMemberHistoryScreens()
{
    ScreenRegistry::registerView(cmd::OpenHyjifenChuliMxView, [] { return new CHyjifenChuliMxView; });
    ScreenRegistry::registerView(cmd::OnOpenHyxfmx, [] {
        auto* v = new CHyxfmxView;
        v->OnInitialUpdate();
        return v;
    });
    ScreenRegistry::registerView(cmd::OnOpenHyczMx, [] {
        auto* v = new CHyczMxView;
        v->OnInitialUpdate();
        return v;
    });
    registerListCommands();
}

namespace memberscreens {

QLabel* blueLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
    return l;
}

QString periodCaption(const std::optional<dialect::Period>& period, int year, int month)
{
    // Year and month have a say only when there is a period.
    return period ? stockmoves::periodCaption(period, year, month) : redemption::kAllPeriods;
}

QString periodCaption(const ChosenPeriod& p)
{
    // A whole month, say year 2026 and month 5, is captioned as 2026年05月; any other choice shows
    // its two dates.
    return p.byMonth ? period::monthCaption(p.year, p.month) : journal::rangeCaption(p.from, p.to);
}
}

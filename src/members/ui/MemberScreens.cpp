/*
 * Registers the member screens and puts the top-up and member dialogs behind the places that need
 * them. Each dialog handler fills the dialog's fields before DoModal and turns acceptance into the
 * answer its caller expects: true, or the saved member's key.
 */
#include "members/ui/MemberScreens.h"

#include "app/Commands.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ui/picker/PickerRegistry.h"
#include "app/MirlApp.h"
#include "documents/ui/HyczkDlg.h"
#include "members/TopUp.h"
#include "members/ui/HyczDlg.h"
#include "members/ui/HyleiView.h"
#include "members/ui/HyxinxiDlg.h"
#include "members/ui/HyxinxiView.h"
#include "members/ui/MemberCommands.h"

#include <QTimer>

void registerMemberScreens()
{
    ScreenRegistry::registerView(cmd::OnOpenHylei, [] { return new CHyleiView; });
    ScreenRegistry::registerView(cmd::OnOpenHyxinxi, [] {
        auto* v = new CHyxinxiView;
        // The zero timer fires from the event loop, after this function has returned the view to
        // its opener. With v as context the call is dropped if the view is destroyed first.
        QTimer::singleShot(0, v, [v] {
            if (const membercommands::ListOpener opened = membercommands::listOpener(membercommands::List::Opened))
                opened(v);
        });
        return v;
    });
    // A new top-up from the menu; a posted one through the journal's open
    // request (mode and serial), taken as the dialog starts.
    ScreenRegistry::registerDialog(cmd::OnOpenHycz, [](QWidget* parent) {
        CHyczDlg dlg(parent);
        dlg.m_strMode = theApp.m_strOpenMode;
        dlg.m_strBianhao = theApp.m_strOpenBianhao;
        // Copied and then cleared before the dialog runs, so the next opening from the menu does
        // not reopen the same posted top-up.
        theApp.m_strOpenMode.clear();
        theApp.m_strOpenBianhao.clear();
        dlg.DoModal();
    });
    membercommands::setRowOpener(membercommands::Row::TopUp, [](QWidget* parent, const membercommands::Chosen& m) {
        CHyczDlg dlg(parent);
        dlg.m_strFrom = QStringLiteral("hyxinxi");
        // The field takes the member's hyid as text.
        dlg.m_strKahao = QString::number(m.hyid);
        return dlg.DoModal() == QDialog::Accepted;
    });
    // The counter's card dialog tops up what the card lacks.
    CHyczkDlg::topUp() = [](QWidget* parent, qint64 hyid, double shortfall, double) {
        CHyczDlg dlg(parent);
        dlg.m_strFrom = QStringLiteral("hyxinxi");
        dlg.m_strKahao = QString::number(hyid);
        // Both amounts start at the shortfall: a card lacking 20 opens the dialog with 20 to pay
        // and 20 to top up.
        dlg.m_strXianjin = dlg.m_strChongzhi = topup::amountText(shortfall);
        return dlg.DoModal() == QDialog::Accepted;
    };
    picker::setAddHandler(picker::Record::Member, [](QWidget* parent) -> qint64 {
        CHyxinxiDlg dlg(parent);
        dlg.m_strFrom = QStringLiteral("bDlg");
        // 0 means that no member was added.
        return dlg.DoModal() == QDialog::Accepted ? dlg.savedKey() : 0;
    });
}

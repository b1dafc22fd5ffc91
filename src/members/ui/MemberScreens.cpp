#include "members/ui/MemberScreens.h"

#include "app/Commands.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ui/picker/PickerRegistry.h"
#include "members/ui/HyleiView.h"
#include "members/ui/HyxinxiDlg.h"
#include "members/ui/HyxinxiView.h"

void registerMemberScreens()
{
    ScreenRegistry::registerView(cmd::OnOpenHylei, [] { return new CHyleiView; });
    ScreenRegistry::registerView(cmd::OnOpenHyxinxi, [] { return new CHyxinxiView; });
    picker::setAddHandler(picker::Record::Member, [](QWidget* parent) -> qint64 {
        CHyxinxiDlg dlg(parent);
        dlg.m_strFrom = QStringLiteral("bDlg");
        return dlg.DoModal() == QDialog::Accepted ? dlg.savedKey() : 0;
    });
}

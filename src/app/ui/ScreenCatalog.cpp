#include "app/ui/ScreenCatalog.h"
#include "app/Commands.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/ShengjiDlg.h"
#include "masterdata/ui/MasterScreens.h"
#include "masterdata/ui/PartnerScreens.h"
#include "documents/ui/JournalScreens.h"
#include "masterdata/ui/OpeningScreens.h"
#include "printing/ui/PrintScreens.h"
#include "documents/ui/DocumentScreens.h"
#include "sms/ui/SmsScreens.h"
#include "reports/ui/ReportScreens.h"
#include "maintenance/ui/MaintenanceScreens.h"
#include "reports/ui/FinanceScreens.h"
#include "members/ui/MemberHistoryScreens.h"
#include "members/ui/MemberScreens.h"

// One line per screen, for example
//     ScreenRegistry::registerView(cmd::OnOpenShangpin, [] { return new CShangpinView; });
//     ScreenRegistry::registerDialog(cmd::OnOpenKaizhang, [](QWidget* p) { CKaizhangDlg d(p); d.exec(); });
// A command without a line here stays in the menu, disabled.
void registerScreens()
{
    registerShellCommands();
    registerSignInCommands();
    registerMasterdataScreens();
    registerPartnerScreens();
    registerJournalScreens();
    registerOpeningScreens();
    registerPrintScreens();
    registerDocumentScreens();
    registerSmsScreens();
    registerReportScreens();
    registerMaintenanceScreens();
    registerFinanceScreens();
    registerMemberHistoryScreens();
    registerMemberScreens();
}

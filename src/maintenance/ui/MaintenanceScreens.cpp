#include "maintenance/ui/MaintenanceScreens.h"

#include "app/Commands.h"
#include "app/ui/ScreenRegistry.h"
#include "maintenance/ui/QuanxianDlg.h"
#include "maintenance/ui/ZhazhangDlg.h"

void registerMaintenanceScreens()
{
    // The command tests nothing: the dialog refuses everyone but the administrator.
    ScreenRegistry::registerDialog(cmd::OnOpenQuanxian, [](QWidget* parent) {
        CQuanxianDlg rights(parent);
        rights.DoModal();
    });
    ScreenRegistry::registerDialog(cmd::OnOpenZhazhang, [](QWidget* parent) {
        CZhazhangDlg closingDlg(parent);
        closingDlg.DoModal();
    });
}

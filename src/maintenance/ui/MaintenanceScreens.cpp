#include "maintenance/ui/MaintenanceScreens.h"

#include "app/Commands.h"
#include "app/ui/ScreenRegistry.h"
#include "maintenance/ui/QuanxianDlg.h"
#include "maintenance/ui/ZhazhangDlg.h"
#include "maintenance/ui/ZhazhangListDlg.h"
#include "maintenance/ui/ChushihuaDlg.h"
#include "maintenance/ui/DlrizhiView.h"
#include "maintenance/ui/Daoru60Dlg.h"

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
    ScreenRegistry::registerDialog(cmd::OnOpenZhazhangList, [](QWidget* parent) {
        CZhazhangListDlg list(parent);
        list.DoModal();
    });
    // The command refuses ordinary users; the dialog tests the level itself too.
    ScreenRegistry::registerDialog(cmd::OnOpenChushihua, [](QWidget* parent) {
        CChushihuaDlg init(parent);
        init.DoModal();
    });
    // The command refuses ordinary users and open screens; the dialog tests the level itself too.
    ScreenRegistry::registerDialog(cmd::OnOpenDaoru60, [](QWidget* parent) {
        CDaoru60Dlg import(parent);
        import.DoModal();
    });
    // The first period is asked before the screen opens: Cancel opens nothing.
    ScreenRegistry::registerView(cmd::OnOpenDlrizhi, []() -> QWidget* {
        auto* v = new CDlrizhiView;
        if (!v->OnInitialUpdate()) {
            delete v;
            return nullptr;
        }
        return v;
    });
}

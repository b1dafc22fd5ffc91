/*
 * Registers how the print view and the sale receipt dialog are opened, each under its command id.
 * Both lambdas read their input when called, not at registration, so print parameters and store
 * name are those of that moment.
 */
#include "printing/ui/PrintScreens.h"

#include "app/Commands.h"
#include "app/ui/ScreenRegistry.h"
#include "app/MirlApp.h"
#include "data/AdoConn.h"
#include "printing/ui/PrintView.h"
#include "printing/ui/XiaopiaoDlg.h"

void registerPrintScreens()
{
    ScreenRegistry::registerView(cmd::OpenPrintView, [] { return new CPrintView(PrintRequest::fromApp()); });
    // The sale receipt, with the name of the store bound to this computer.
    ScreenRegistry::registerDialog(cmd::OnOpenXiaopiao, [](QWidget* parent) {
        CAdoConn conn;
        const QString store =
            conn.Scalar(Sql("SELECT ming FROM dian.dian WHERE shibie=:s AND userid=:userid").bind("s", theApp.m_strShibie)).toString();
        CXiaopiaoDlg dlg(receipt::kSale, store, parent);
        if (dlg.OnInitDialog())
            dlg.exec();
    });
}

/*
 * Registers the opening-balance views and the open-the-books dialog under their commands, and
 * installs the hook through which the product dialog has opening stock entered. The registered
 * lambdas do their work only when called.
 */
#include "masterdata/ui/OpeningScreens.h"

#include "app/Commands.h"
#include "app/ui/ScreenRegistry.h"
#include "masterdata/ui/KaizhangDlg.h"
#include "masterdata/ui/QcKucunDlg.h"
#include "masterdata/ui/QcKucunView.h"
#include "masterdata/ui/QcdanweiView.h"
#include "masterdata/ui/QckemuViews.h"
#include "masterdata/ui/ShangpinDlg.h"

void registerOpeningScreens()
{
    ScreenRegistry::registerView(cmd::OnOpenQcKucun, [] { return new CQcKucunView; });
    ScreenRegistry::registerView(cmd::OnOpenQcdanwei, [] { return new CQcdanweiView; });
    ScreenRegistry::registerView(cmd::OnOpenQcshoukemu, [] { return new CQcshoukemuView; });
    ScreenRegistry::registerView(cmd::OnOpenQcfukemu, [] { return new CQcfukemuView; });
    // Registered as a dialog, so the lambda runs it to its end under the given parent and hands
    // back no widget.
    ScreenRegistry::registerDialog(cmd::OnOpenKaizhang, [](QWidget* parent) { runKaizhangDlg(parent); });

    // A product added while the books are closed gets its opening stock at once.
    CShangpinDlg::openingStockEntry = [](QWidget* parent, const products::Product& p, qint64 qckcid, const QString& warehouse) -> bool {
        // The hook is a static member, so this one assignment serves all product dialogs. The
        // dialog's fields must be filled before DoModal; the keys go in as text. Only an accepted
        // entry returns true.
        CQcKucunDlg dlg(parent);
        dlg.m_strQckcid = QString::number(qckcid);
        dlg.m_strSpid = QString::number(p.spid);
        dlg.m_strSpming = p.spming;
        dlg.m_strBianma = p.bianma;
        dlg.m_strHuohao = p.huohao;
        dlg.m_strQuan = p.quan;
        dlg.m_strGuige = p.guige;
        dlg.m_strFguige = p.fguige;
        dlg.m_strChandi = p.chandi;
        dlg.m_strCangku = warehouse;
        return dlg.DoModal() == QDialog::Accepted;
    };
}

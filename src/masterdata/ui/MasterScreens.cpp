/*
 * Registers the product, warehouse and store screens under their commands and gives the picker its
 * ways to add such records and to choose a category. Nothing is opened at this point: the
 * registries receive lambdas that build a view or run a dialog when they are called.
 */
#include "masterdata/ui/MasterScreens.h"

#include "app/Commands.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ui/picker/PickerRegistry.h"
#include "masterdata/ui/LeiDlg.h"
#include "masterdata/ui/PlaceDlgs.h"
#include "masterdata/ui/PlaceViews.h"
#include "masterdata/ui/ShangpinDlg.h"
#include "masterdata/ui/ShangpinView.h"

void registerMasterdataScreens()
{
    ScreenRegistry::registerView(cmd::OnOpenShangpin, [] { return new CShangpinView; });
    ScreenRegistry::registerView(cmd::OnOpenCangku, [] { return new CCangkuView; });
    ScreenRegistry::registerView(cmd::OnOpenShangdian, [] { return new CShangdianView; });

    // The add handlers return the key of the new record, or 0 when the dialog is not accepted. The
    // dialog lives on the stack, so its key has to be read before the lambda ends.
    picker::setAddHandler(picker::Record::Product, [](QWidget* parent) -> qint64 {
        CShangpinDlg dlg(parent);
        dlg.m_strFrom = QStringLiteral("bDlg");
        return dlg.DoModal() == QDialog::Accepted ? dlg.m_product.spid : 0;
    });
    picker::setAddHandler(picker::Record::Warehouse, [](QWidget* parent) -> qint64 {
        CCangkuDlg dlg(parent);
        dlg.m_strFrom = QStringLiteral("bDlg");
        return dlg.DoModal() == QDialog::Accepted ? dlg.savedKey() : 0;
    });
    picker::setAddHandler(picker::Record::Store, [](QWidget* parent) -> qint64 {
        CShangdianDlg dlg(parent);
        dlg.m_strFrom = QStringLiteral("bDlg");
        return dlg.DoModal() == QDialog::Accepted ? dlg.savedKey() : 0;
    });
    // A cancelled choice reaches the picker as an empty string.
    picker::setCategoryChooser([](QWidget* parent) { return CLeiDlg::choose(parent).value_or(QString()); });
}

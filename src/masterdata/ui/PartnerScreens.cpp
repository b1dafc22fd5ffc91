/*
 * Registers the partner, customer, employee and finance account views under their commands, and
 * gives the picker an add handler for each of these kinds of record. The handlers build a fresh
 * dialog per call and share addFromPicker, which runs it and turns the outcome into a key.
 */
#include "masterdata/ui/PartnerScreens.h"

#include "app/Commands.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ui/picker/PickerRegistry.h"
#include "masterdata/PartnerTexts.h"
#include "masterdata/ui/DanweiDlg.h"
#include "masterdata/ui/KemuDlg.h"
#include "masterdata/ui/KemuView.h"
#include "masterdata/ui/PartnerView.h"
#include "masterdata/ui/YuangongDlg.h"
#include "masterdata/ui/YuangongView.h"

namespace {
// The record dialog in add mode from the picker: one save closes it.
template <class Dlg>
qint64 addFromPicker(Dlg& dlg)
{
    // Works with any dialog that has m_strFrom, DoModal and savedKey; no common base class is
    // needed. The origin has to be set before DoModal, and 0 tells the picker that nothing was
    // added.
    dlg.m_strFrom = QStringLiteral("bDlg");
    return dlg.DoModal() == QDialog::Accepted ? dlg.savedKey() : 0;
}

// The returned handler outlives this call, so kind is captured by value; a captured reference
// would dangle.
picker::AddHandler partnerAdd(const QString& kind)
{
    return [kind](QWidget* parent) -> qint64 {
        CDanweiDlg dlg(parent);
        dlg.m_strKind = kind;
        return addFromPicker(dlg);
    };
}

picker::AddHandler accountAdd(const QString& lei)
{
    // Here too the capture must be a copy. The class goes to the constructor because CKemuDlg
    // builds its title and property list from it there.
    return [lei](QWidget* parent) -> qint64 {
        CKemuDlg dlg(lei, parent);
        return addFromPicker(dlg);
    };
}
}  // namespace

void registerPartnerScreens()
{
    using namespace partnertexts;
    ScreenRegistry::registerView(cmd::OnOpenDanwei, [] { return new CDanweiView; });
    ScreenRegistry::registerView(cmd::OnOpenKehu, [] { return new CKehuView; });
    ScreenRegistry::registerView(cmd::OnOpenYuangong, [] { return new CYuangongView; });
    ScreenRegistry::registerView(cmd::OnOpenKemuShouru, [] { return new CKemuShouruView; });
    ScreenRegistry::registerView(cmd::OnOpenKemuZhichu, [] { return new CKemuZhichuView; });

    picker::setAddHandler(picker::Record::Partner, partnerAdd(kKindPartner));
    picker::setAddHandler(picker::Record::Customer, partnerAdd(kKindCustomer));
    picker::setAddHandler(picker::Record::IncomeAccount, accountAdd(kLeiIncome));
    picker::setAddHandler(picker::Record::ExpenseAccount, accountAdd(kLeiExpense));
    // The employee dialog needs no kind or class set beforehand, so a plain lambda is enough.
    picker::setAddHandler(picker::Record::Employee, [](QWidget* parent) -> qint64 {
        CYuangongDlg dlg(parent);
        return addFromPicker(dlg);
    });
}

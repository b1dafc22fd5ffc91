/*
 * Sets the shared document editor up for sales returns and adds a button that fills the return
 * from a posted sale. The sale's number comes from a dialog, the session takes the sale over, and
 * the form is rewritten from the session.
 */
#include "documents/ui/DanxsTuiView.h"
#include "controls/ui/picker/DjksczDlg.h"
#include "documents/kinds/SaleTakeOver.h"
#include "documents/kinds/SalesReturn.h"
#include "documents/ui/EditorParts.h"
#include "masterdata/ui/ScreenButtons.h"

#include <QPushButton>

namespace {
doc::KindBehaviour& behaviour()
{
    // Static because the base constructor receives a reference that must stay valid while a screen
    // lives; without state, several open screens can share it.
    static doc::SalesReturn b;  // stateless
    return b;
}
}

CDanxsTuiView::CDanxsTuiView(QWidget* parent)
    : CDocumentEditor(*doc::kindByName(QStringLiteral("销售退货单")), behaviour(), parent)
{
    setObjectName(QStringLiteral("CDanxsTuiView"));
    setLabels(QStringLiteral("购买单位:"), QStringLiteral("收货仓库:"), lineHint(QStringLiteral("销售退货")));
    setAmountCaptions(QStringLiteral("应付金额:"), QStringLiteral("已付金额:"));
    showPayMethodField(QStringLiteral("交易方式:"));
    m_partnerPicker = docedit::kCustomerPicker;
    m_btnSale = new QPushButton(QStringLiteral("销售单"), this);
    connect(m_btnSale, &QPushButton::clicked, this, &CDanxsTuiView::OnLoadSale);
    // The true enables the button in the editable modes only.
    addButton(m_btnSale, true);
}

// Cancelling leaves the session untouched, and a failed take-over leaves the form as typed.
void CDanxsTuiView::OnLoadSale()
{
    CDjksczDlg dlg(this);
    dlg.m_strLabel = QStringLiteral("销售单");
    if (dlg.DoModal() != QDialog::Accepted)
        return;
    // What was typed stays where the sale does not replace it.
    readForm();
    if (doc::takeOverSale(session(), dlg.m_strNumber))
        writeForm();
    UpdateButtonsForMode();
}

void CDanxsTuiView::OnHelpPage() { openHelpQuery(QStringLiteral("b=18&id=114")); }

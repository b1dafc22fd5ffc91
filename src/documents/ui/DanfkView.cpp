/*
 * Runs payments and receipts through one screen, CPaymentScreen, over the document editor; the two
 * classes at the end differ only in the kind they pass. Lines hold finance accounts, which arrive
 * by typed text, by the picker or by a double click on an account cell. Each of these ways reads
 * the form first, sets the account in the session, and then redraws from it.
 */
#include "documents/ui/DanfkView.h"
#include "app/Prompt.h"
#include "documents/Messages.h"
#include "documents/kinds/PartnerPayment.h"
#include "documents/ui/DocumentGrid.h"
#include "documents/ui/EditorParts.h"
#include "masterdata/ui/ScreenButtons.h"

#include <QLineEdit>
#include <QTableWidget>

namespace {
// Decides the wording and the help page; a kind with another name is treated as a receipt.
bool isPayment(const doc::DocKind& k) { return k.name == doc::partnerPayment().name; }
}

CPaymentScreen::CPaymentScreen(const doc::DocKind& kind, QWidget* parent)
    : CDocumentEditor(kind, doc::partnerPaymentBehaviour(), parent)
{
    setObjectName(kind.screen);
    const bool pay = isPayment(kind);
    setLabels(pay ? QStringLiteral("收款单位:") : QStringLiteral("付款单位:"), QString(),
              QStringLiteral("***小提示,选中列表数据,对金额进行修改,并可按\"Delete\"键删除"));
    setSearchLabels(pay ? QStringLiteral("付款科目:") : QStringLiteral("收款科目:"), QString());
    // The account entry keeps its size when the hint goes.
    docedit::entryWithHint(m_search, doc::msg::kAccountHint, 14, 14);
    // Money moves with partners of every kind.
    m_partnerPicker = docedit::kSupplierPicker;
    // Must follow the assignment above, which would overwrite the mode.
    m_partnerPicker.mode = QStringLiteral("shouzhi");
}

PickerSpec CPaymentScreen::accountPicker() const
{
    return {QStringLiteral("选择") + m_session->kind().ledgerDirection + QStringLiteral("科目"),
            {QStringLiteral("选择类别查找"), QStringLiteral("科目编号"), QStringLiteral("科目名称")},
            QStringLiteral("shouzhi")};
}

// Takes the first chosen id only. False covers both an empty choice and an account the session
// refuses, and the callers then skip the grid refresh.
bool CPaymentScreen::pickAccountInto(int row)
{
    const PickerSpec spec = accountPicker();
    const QStringList ids = pick(spec, QString(), spec.mode, QStringLiteral("0"));
    return !ids.isEmpty() && m_session->setAccount(row, ids.first().toLongLong());
}

void CPaymentScreen::SearchProduct(int)
{
    // An exact name or code of one of the kind's accounts; nothing found adds
    // nothing and says nothing, but the document counts as entered.
    readForm();
    doc::DocumentSession& s = *m_session;
    // The typed text goes to the next free row, so an account entered here does not replace one
    // already listed.
    s.setAccountByText(s.nextFreeRow(), m_search->text());
    s.m_bModified = true;
    refreshGrid();
    UpdateButtonsForMode();
}

void CPaymentScreen::OnQuery()
{
    // Only the account entry is served here; the other fields keep the editor's own query.
    if (activeField() != Active::Search) {
        CDocumentEditor::OnQuery();
        return;
    }
    readForm();
    if (pickAccountInto(m_session->nextFreeRow()))
        refreshGrid();
    m_search->setFocus();
    UpdateButtonsForMode();
}

void CPaymentScreen::OnDblClickGrid(int row, int column, int list)
{
    // Checked before the column, so a double click on any cell of a read-only document gives the
    // message.
    if (m_session->isReadOnly()) {
        prompt::warning(doc::msg::kPostedReadOnly);
        return;
    }
    // The account cells choose another account for the row; the amount is edited in place.
    const QString field = m_grids[list]->fieldAt(column);
    if (field != QLatin1String("account") && field != QLatin1String("accountName") && field != QLatin1String("shuxing"))
        return;
    readForm();
    if (pickAccountInto(row))
        refreshGrid();
    UpdateButtonsForMode();
}

void CPaymentScreen::OnHelpPage()
{
    openHelpQuery(isPayment(m_session->kind()) ? QStringLiteral("b=18&id=117") : QStringLiteral("b=18&id=116"));
}

CDanfkView::CDanfkView(QWidget* parent) : CPaymentScreen(doc::partnerPayment(), parent) {}

CDanskView::CDanskView(QWidget* parent) : CPaymentScreen(doc::partnerReceipt(), parent) {}

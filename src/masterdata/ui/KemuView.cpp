/*
 * Shows the finance accounts of one class and ties the list's add, edit and delete to CKemuDlg and
 * the finance account service. The generic list view receives its query, key column and captions
 * from accountListSetup, and its record work is supplied by the three overrides.
 */
#include "masterdata/ui/KemuView.h"

#include "app/MirlApp.h"
#include "controls/ui/ListFrame.h"
#include "masterdata/FinanceAccounts.h"
#include "masterdata/PartnerList.h"
#include "masterdata/PartnerTexts.h"
#include "masterdata/ui/KemuDlg.h"
#include "masterdata/ui/ScreenButtons.h"

namespace {
CRecordListView::Setup accountListSetup(const QString& lei)
{
    CRecordListView::Setup s;
    s.spec = partnerlist::accountSpec(lei);
    s.function = financeaccounts::functionOf(lei);
    s.keyField = QStringLiteral("kmid");
    s.addCaption = QStringLiteral("添加科目");
    s.editCaption = QStringLiteral("编辑科目");
    s.deleteCaption = QStringLiteral("删除科目Del");
    s.askDelete = QStringLiteral("确定要删除该") + s.function + QLatin1Char('?');
    s.showAll = false;
    s.gridHint = QStringLiteral("双击选中...");
    return s;
}
}  // namespace

// The base class is built before m_lei is set, so the setup has to be made from the lei argument.
CKemuView::CKemuView(const QString& lei, QWidget* parent) : CRecordListView(accountListSetup(lei), parent), m_lei(lei)
{
    addHelpQueryButton(frame(), QStringLiteral("b=16&id=98"));  // one page for both lists
}

CKemuShouruView::CKemuShouruView(QWidget* parent) : CKemuView(partnertexts::kLeiIncome, parent) {}

CKemuZhichuView::CKemuZhichuView(QWidget* parent) : CKemuView(partnertexts::kLeiExpense, parent) {}

void CKemuView::openAdd()
{
    CKemuDlg dlg(m_lei, this);
    // Additions refresh the list through this callback, while the dialog may still be open for
    // another entry; the result of DoModal is not used. An edit reports through its return value
    // instead.
    dlg.onSaved = [this] { frame()->RefreshGrid(); };
    dlg.DoModal();
}

bool CKemuView::openEdit(qint64 key)
{
    CKemuDlg dlg(m_lei, this);
    dlg.m_strMode = QStringLiteral("edit");
    dlg.m_strId = QString::number(key);
    return dlg.DoModal() == QDialog::Accepted;
}

bool CKemuView::removeRecord(qint64 key)
{
    CAdoConn conn;
    return financeaccounts::remove(conn, m_lei, key);
}

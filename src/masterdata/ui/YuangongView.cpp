/*
 * Adapts the shared record list to employees: setup() supplies the query, captions and find
 * columns, and the three overrides open the employee dialog or delete by ygid.
 */
#include "masterdata/ui/YuangongView.h"

#include "app/MirlApp.h"
#include "controls/ui/ListFrame.h"
#include "masterdata/Employees.h"
#include "masterdata/PartnerList.h"
#include "masterdata/PartnerTexts.h"
#include "masterdata/ui/ScreenButtons.h"
#include "masterdata/ui/YuangongDlg.h"

namespace {
CRecordListView::Setup setup()
{
    CRecordListView::Setup s;
    s.spec = partnerlist::employeeSpec();
    s.function = partnertexts::kFnEmployees;
    s.keyField = QStringLiteral("ygid");
    s.addCaption = QStringLiteral("添加员工");
    s.editCaption = QStringLiteral("编辑员工");
    s.deleteCaption = QStringLiteral("删除员工Del");
    s.askDelete = QStringLiteral("确定要删除该员工信息?");
    s.findKind = QStringLiteral("员工查询");
    s.gridHint = QStringLiteral("双击选中...");
    // The store's name is searched as "mendian" in b.ming, because "ming" already stands for the
    // employee's own a.ming.
    s.findColumns = find::ColumnMap::same({"ming", "pinyin", "bianhao", "zhiwu", "tel", "dizhi"}, QStringLiteral("a"))
                        .set(QStringLiteral("mendian"), QStringLiteral("b.ming"));
    return s;
}
}  // namespace

CYuangongView::CYuangongView(QWidget* parent) : CRecordListView(setup(), parent)
{
    frame()->addExportButton();
    addHelpQueryButton(frame(), QStringLiteral("b=16&id=96"));
}

void CYuangongView::openAdd()
{
    CYuangongDlg dlg(this);
    // The list refreshes from inside the dialog after a save, so the result of DoModal is not
    // needed here.
    dlg.onSaved = [this] { frame()->RefreshGrid(); };
    dlg.DoModal();
}

// Returns true just for an accepted dialog; a refused opening or a missing record counts as false.
bool CYuangongView::openEdit(qint64 key)
{
    CYuangongDlg dlg(this);
    dlg.m_strMode = QStringLiteral("edit");
    dlg.m_strYgid = QString::number(key);
    return dlg.DoModal() == QDialog::Accepted;
}

bool CYuangongView::removeRecord(qint64 key)
{
    CAdoConn conn;
    return employees::remove(conn, key);
}

/*
 * Supplies the shared record list with what is particular to card types: the setup gives columns,
 * function, key field and captions, and the overrides open the type dialog or delete by key.
 */
#include "members/ui/HyleiView.h"

#include "controls/ui/ListFrame.h"
#include "members/CardTypes.h"
#include "members/MemberTexts.h"
#include "members/ui/HyleiDlg.h"


namespace {
CRecordListView::Setup cardTypeSetup()
{
    CRecordListView::Setup s;
    s.spec = cardtypes::listSpec();
    s.function = membertexts::kFnCardTypes;
    s.level = 2;
    s.keyField = QStringLiteral("hylid");
    s.addCaption = QStringLiteral("添加类型");
    s.editCaption = QStringLiteral("编辑类型");
    s.deleteCaption = QStringLiteral("删除类型Del");
    s.askDelete = membertexts::kCardTypeAskDelete;
    s.showAll = false;
    s.gridHint = QStringLiteral("双击选中...");
    return s;
}
}  // namespace

CHyleiView::CHyleiView(QWidget* parent) : CRecordListView(cardTypeSetup(), parent)
{
    frame()->addHelpButton(QStringLiteral("hylei"));
}

void CHyleiView::openAdd()
{
    CHyleiDlg dlg(this);
    // Adds in the open dialog are reported through this callback, one refresh each, so openAdd
    // ignores what DoModal returns; openEdit instead reports Accepted to its caller.
    dlg.onSaved = [this] { frame()->RefreshGrid(); };
    dlg.DoModal();
}

bool CHyleiView::openEdit(qint64 key)
{
    CHyleiDlg dlg(this);
    dlg.m_strMode = QStringLiteral("edit");
    dlg.m_strHylid = QString::number(key);
    return dlg.DoModal() == QDialog::Accepted;
}

bool CHyleiView::removeRecord(qint64 key)
{
    CAdoConn conn;
    return cardtypes::remove(conn, key);
}

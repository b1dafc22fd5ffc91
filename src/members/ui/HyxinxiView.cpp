/*
 * Extends the shared record list with a member's own commands: a right-click menu for the current
 * row, extra buttons and an export/import menu. What a command does is not decided here;
 * membercommands::rowOpener and listOpener return the function that opens it, and a command
 * without one is disabled and ignored. rowCommands() drives both the menu and the checks made
 * before a row command opens, and chosen() collects the member handed to it.
 */
#include "members/ui/HyxinxiView.h"

#include "app/MirlApp.h"
#include "app/Rights.h"
#include "controls/ui/ListFrame.h"
#include "members/MemberRecords.h"
#include "members/MemberTexts.h"
#include "members/ui/HyxinxiDlg.h"

#include <QMenu>
#include <QPushButton>
#include <QTableView>


namespace {
CRecordListView::Setup memberSetup()
{
    CRecordListView::Setup s;
    s.spec = memberrecords::listSpec(theApp.m_nPageHy);
    s.function = membertexts::kFnMembers;
    s.keyField = QStringLiteral("hyid");
    s.addCaption = QStringLiteral("添加会员");
    s.editCaption = QStringLiteral("编辑资料");
    s.deleteCaption = QStringLiteral("删除会员");
    s.askDelete = membertexts::kMemberAskDelete;
    s.findKind = membertexts::kFindKind;
    s.findColumns = memberrecords::findColumns();
    s.gridTip = QStringLiteral("双击修改,右键操作会员功能");
    return s;
}

// The right-click menu in its order: the command, its caption, the right it
// needs (none: the screen tests its own) and whether a period is asked first.
struct RowCommandDef {
    membercommands::Row command;
    QString caption;
    QString function;
    int level;
    bool period;
};
// The menu is built in this order and runRowCommand looks its entry up here by command, so a new
// row command needs a line in this table to be run at all.
const QList<RowCommandDef>& rowCommands()
{
    static const QList<RowCommandDef> table = {
        {membercommands::Row::Purchases, QStringLiteral("消费明细"), membertexts::kFnPurchases, rights::View, true},
        {membercommands::Row::TopUp, QStringLiteral("会员充值"), QString(), 0, false},
        {membercommands::Row::TopUpHistory, QStringLiteral("充值消费明细"), membertexts::kFnTopUpHistory, rights::View, true},
        {membercommands::Row::Redeem, QStringLiteral("积分兑换"), membertexts::kFnRedeem, rights::Operate, false},
        {membercommands::Row::RedeemHistory, QStringLiteral("积分兑换明细"), membertexts::kFnRedeemHistory, rights::View, true},
        {membercommands::Row::SendSms, QStringLiteral("发送短信"), QString(), 0, false},
    };
    return table;
}
}  // namespace

CHyxinxiView::CHyxinxiView(QWidget* parent) : CRecordListView(memberSetup(), parent)
{
    // The search box or the find dialog, whichever came last; the birthday condition beside it.
    frame()->setSearchReplacesFind(true);
    // Between 编辑资料 and 删除会员.
    m_listButtons.insert(int(membercommands::List::Birthday), frame()->insertButton(2, QStringLiteral("生日提醒"), [this] {
        runListCommand(membercommands::List::Birthday);
    }));
    m_listButtons.insert(int(membercommands::List::GroupSms), frame()->addButton(QStringLiteral("发送短信"), [this] {
        runListCommand(membercommands::List::GroupSms);
    }));
    m_exportButton = frame()->addButton(QStringLiteral("▲导出/导入"), [this] { OnExportImportMenu(); });
    frame()->addHelpButton(QStringLiteral("hyxinxi"));

    m_rowMenu = new QMenu(this);
    connect(m_rowMenu->addAction(QStringLiteral("编辑资料")), &QAction::triggered, this, [this] { OnEditRecord(); });
    for (const RowCommandDef& d : rowCommands()) {
        QAction* a = m_rowMenu->addAction(d.caption);
        connect(a, &QAction::triggered, this, [this, c = d.command] { runRowCommand(c); });
        m_rowActions.insert(int(d.command), a);
    }
    m_exportMenu = new QMenu(this);
    for (const auto& [command, caption] : {qMakePair(membercommands::List::ExportExcel, QStringLiteral("导出EXCEL")),
                                           qMakePair(membercommands::List::ImportExcel, QStringLiteral("EXCEL导入"))}) {
        QAction* a = m_exportMenu->addAction(caption);
        connect(a, &QAction::triggered, this, [this, c = command] { runListCommand(c); });
        m_listActions.insert(int(command), a);
    }
    QTableView* grid = frame()->grid();
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this, &CHyxinxiView::OnMouseDownGrid);
    enableCommands();
}

QPushButton* CHyxinxiView::listButton(membercommands::List command) const { return m_listButtons.value(int(command)); }

// An opener that is empty converts to false and greys out its action or button. Called again
// before either menu pops up, so a change in the openers shows there; the list buttons are brought
// up to date by the same calls.
void CHyxinxiView::enableCommands()
{
    for (auto it = m_rowActions.cbegin(); it != m_rowActions.cend(); ++it)
        it.value()->setEnabled(bool(membercommands::rowOpener(membercommands::Row(it.key()))));
    for (auto it = m_listActions.cbegin(); it != m_listActions.cend(); ++it)
        it.value()->setEnabled(bool(membercommands::listOpener(membercommands::List(it.key()))));
    for (auto it = m_listButtons.cbegin(); it != m_listButtons.cend(); ++it)
        it.value()->setEnabled(bool(membercommands::listOpener(membercommands::List(it.key()))));
}

void CHyxinxiView::setBirthdayFilter(const ListFilter& filter, bool refresh)
{
    frame()->setExtraFilter(filter);
    // Members with a birthday are a new condition, listed from the first
    // page; without one the list is read again where it stands.
    if (refresh)
        filter.isEmpty() ? frame()->RefreshPage() : frame()->RefreshGrid();
}

// Describes the current row for an opener. With no row the key is 0 and the other fields keep
// their defaults, which runRowCommand takes as nothing to do.
membercommands::Chosen CHyxinxiView::chosen() const
{
    membercommands::Chosen c;
    c.hyid = currentKey();
    if (c.hyid <= 0) {
        c.hyid = 0;
        return c;
    }
    CListFrame* f = frame();
    c.bianhao = f->currentValue(QStringLiteral("bianhao")).toString();
    c.cardType = f->currentValue(QStringLiteral("lei")).toString();
    c.ming = f->currentValue(QStringLiteral("ming")).toString();
    // Read as a number with decimals and rounded to whole points: 99.6 becomes 100, and an empty
    // value 0.
    c.jifen = qRound64(f->currentValue(QStringLiteral("jifen")).toDouble());
    return c;
}

void CHyxinxiView::OnMouseDownGrid(const QPoint& pos)
{
    QTableView* grid = frame()->grid();
    const QModelIndex at = grid->indexAt(pos);
    // Makes the clicked row current, since chosen() reads the current row and not the mouse
    // position. A click below the last row keeps the row that was current before.
    if (at.isValid())
        grid->setCurrentIndex(grid->model()->index(at.row(), 1));
    enableCommands();
    // pos is in viewport coordinates; mapping it through the grid itself would shift the menu by
    // the size of the headers.
    m_rowMenu->popup(grid->viewport()->mapToGlobal(pos));
}

void CHyxinxiView::OnExportImportMenu()
{
    if (!rights::check(membertexts::kFnMembers, rights::Print))
        return;
    enableCommands();
    // Its bottom edge on the button's top left corner.
    const QPoint corner = m_exportButton->mapToGlobal(QPoint(0, 0));
    // popup takes the menu's top left corner, so its height is subtracted: a button at y 600 and a
    // menu 60 high give y 540.
    m_exportMenu->popup(corner - QPoint(0, m_exportMenu->sizeHint().height()));
}

// The order matters: an empty opener, a refused right and a missing member each end the command
// before the period is asked, so nobody picks a period in vain.
void CHyxinxiView::runRowCommand(membercommands::Row command)
{
    const membercommands::RowOpener open = membercommands::rowOpener(command);
    if (!open)
        return;
    for (const RowCommandDef& d : rowCommands()) {
        if (d.command != command)
            continue;
        // Top-up and SMS have an empty function and skip this test.
        if (!d.function.isEmpty() && !rights::check(d.function, d.level))
            return;
        membercommands::Chosen member = chosen();
        if (member.hyid <= 0)
            return;
        if (d.period) {
            member.period = askPeriod(this);
            if (!member.period)
                return;  // the histories open only after the period dialog's OK
        }
        // Only a true result from the opener reloads the page.
        if (open(this, member))
            frame()->RefreshPage();
        return;
    }
}

// No right is tested here; for export and import OnExportImportMenu has done so before the menu
// opened.
void CHyxinxiView::runListCommand(membercommands::List command)
{
    if (const membercommands::ListOpener open = membercommands::listOpener(command))
        open(this);
}

void CHyxinxiView::openAdd()
{
    CHyxinxiDlg dlg(this);
    dlg.onSaved = [this] { frame()->RefreshPage(); };
    dlg.DoModal();
}

// The mode and key must be set before DoModal, which loads the member by them.
bool CHyxinxiView::openEdit(qint64 key)
{
    CHyxinxiDlg dlg(this);
    dlg.m_strMode = QStringLiteral("edit");
    dlg.m_strHyid = QString::number(key);
    return dlg.DoModal() == QDialog::Accepted;
}

bool CHyxinxiView::removeRecord(qint64 key)
{
    CAdoConn conn;
    return memberrecords::remove(conn, key);
}

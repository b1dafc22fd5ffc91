/*
 * Lets the administrator pick a system user and a function group, then change that user's rights
 * by clicking a cell, ticking a level box, restoring the defaults or copying from another
 * employee. Two members steer it: m_sel, the selected user, and m_strGroup, the chosen group;
 * FillRightsGrid reads both, so they must be set before it runs. The handlers that change rights
 * test the selection, have userrights store the change, then refill the grid from what is stored
 * instead of patching cells. DoModal calls OnInitDialog first, and a refusal there means the
 * window is not run.
 */
#include "maintenance/ui/QuanxianDlg.h"

#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/ui/HelpTopic.h"
#include "controls/Twips.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "maintenance/PermissionTexts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace permtexts;
using userrights::Box;
using userrights::Cell;

namespace {
// The values are column indexes and must stay in the order of the captions and widths that the
// constructor hands to grid(). UcId is the hidden column: its width is 0, and the click and remove
// handlers read the ygid back from its text.
enum UserColumn { UcSerial, UcId, UcNumber, UcName, UcLevel };
// RcView, RcPrint and RcOperate must stay adjacent and in this order: FillRightsGrid writes levels
// 0 to 2 at RcView + level, and OnClickRightsGrid turns the column back into a level number.
enum RightColumn { RcSerial, RcFunction, RcView, RcPrint, RcOperate };

// Builds a read-only table with one column per caption. A width of 0 twips hides its column, which
// lets an id travel with a row unseen. The two lists are parallel, so a new column needs an entry
// in both.
QTableWidget* grid(const QStringList& headers, const QList<int>& twips, QWidget* parent)
{
    auto* g = new QTableWidget(0, int(headers.size()), parent);
    g->setHorizontalHeaderLabels(headers);
    for (int c = 0; c < twips.size(); ++c) {
        g->setColumnWidth(c, twips::pixels(twips[c]));
        g->setColumnHidden(c, twips[c] == 0);
    }
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    return g;
}

QTableWidgetItem* centredCell(const QString& text)
{
    auto* it = new QTableWidgetItem(text);
    it->setTextAlignment(Qt::AlignCenter);
    return it;
}

// A level that is not offered gives a grey cell without text. OnClickRightsGrid relies on that
// empty text to ignore clicks there, and on kGranted to tell which way a click goes, so these
// texts are state and not just display.
QTableWidgetItem* levelCell(Cell c)
{
    if (c == Cell::NotOffered) {
        auto* it = new QTableWidgetItem;
        it->setBackground(QColor(202, 202, 202));
        return it;
    }
    const bool granted = c == Cell::Granted;
    auto* it = centredCell(granted ? kGranted : kNotGranted);
    it->setForeground(granted ? QColor(4, 170, 17) : QColor(255, 0, 0));
    QFont f = it->font();
    f.setPointSize(14);
    it->setFont(f);
    return it;
}

// The picker of an employee; 0 when nothing was chosen.
qint64 pickEmployee(const QString& kind, QWidget* parent)
{
    CXuanzeDlg picker(parent);
    picker.m_strKind = kind;
    if (picker.DoModal() != QDialog::Accepted)
        return 0;
    // toLongLong gives 0 for a text that is no number, so that case also ends as nothing chosen.
    return picker.m_strId.toLongLong();
}
}  // namespace

CQuanxianDlg::CQuanxianDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(kCaption);
    auto* lay = new QVBoxLayout(this);
    auto* panes = new QHBoxLayout;
    m_gridUsers = grid({permtexts::kSerial, QString(), kNumber, kName, kLevel}, {500, 0, 650, 700, 800}, this);
    m_gridUsers->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listGroup = new QListWidget(this);
    // The four blank captions leave room for the check boxes placed over the header below.
    m_gridRights = grid({permtexts::kSerial, QString(), QString(), QString(), QString()}, {500, 1600, 1000, 1000, 1000}, this);
    m_gridRights->horizontalHeader()->setFixedHeight(24);
    m_gridRights->verticalHeader()->setDefaultSectionSize(28);
    panes->addWidget(m_gridUsers, 123);
    panes->addWidget(m_listGroup, 96);
    panes->addWidget(m_gridRights, 253);
    lay->addLayout(panes, 1);

    // The level boxes are the rights grid's column captions.
    QHeaderView* header = m_gridRights->horizontalHeader();
    // The boxes are children of the header, so they are positioned in its coordinates, as
    // placeLevelBoxes expects.
    m_chkSelectAll = new QCheckBox(kBoxAll, header);
    m_chkView = new QCheckBox(kBoxView, header);
    m_chkPrint = new QCheckBox(kBoxPrint, header);
    m_chkOperate = new QCheckBox(kBoxOperate, header);
    // Column widths and the header's geometry can change after construction; without these two
    // connections the boxes would stay where the columns used to be.
    connect(header, &QHeaderView::sectionResized, this, [this] { placeLevelBoxes(); });
    connect(header, &QHeaderView::geometriesChanged, this, [this] { placeLevelBoxes(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_btnAdd = new QPushButton(kAddUser, this);
    m_btnRemove = new QPushButton(kRemoveUser, this);
    m_btnCopy = new QPushButton(kCopy, this);
    m_btnRestore = new QPushButton(kRestore, this);
    m_btnHelp = new QPushButton(kHelp, this);
    auto* close = new QPushButton(kClose, this);
    for (QPushButton* b : {m_btnAdd, m_btnRemove, m_btnCopy, m_btnRestore, m_btnHelp, close})
        buttons->addWidget(b);
    buttons->addStretch();
    lay->addLayout(buttons);

    connect(m_gridUsers, &QTableWidget::cellClicked, this, [this](int row, int) { OnClickUsersGrid(row); });
    connect(m_gridRights, &QTableWidget::cellClicked, this, [this](int row, int col) { OnClickRightsGrid(row, col); });
    connect(m_listGroup, &QListWidget::currentRowChanged, this, [this] { OnSelchangeGroupList(); });
    // clicked is emitted for a user's click but not by setChecked, so ClearLevelChecks can untick
    // the boxes without OnLevelBox writing rights.
    connect(m_chkSelectAll, &QCheckBox::clicked, this, [this](bool on) { OnLevelBox(Box::All, on); });
    connect(m_chkView, &QCheckBox::clicked, this, [this](bool on) { OnLevelBox(Box::View, on); });
    connect(m_chkPrint, &QCheckBox::clicked, this, [this](bool on) { OnLevelBox(Box::Print, on); });
    connect(m_chkOperate, &QCheckBox::clicked, this, [this](bool on) { OnLevelBox(Box::Operate, on); });
    connect(m_btnAdd, &QPushButton::clicked, this, [this] { OnAddUser(); });
    connect(m_btnRemove, &QPushButton::clicked, this, [this] { OnRemoveUser(); });
    connect(m_btnCopy, &QPushButton::clicked, this, [this] { OnCopyUserRights(); });
    connect(m_btnRestore, &QPushButton::clicked, this, [this] { OnRestoreDefaults(); });
    connect(m_btnHelp, &QPushButton::clicked, this, [this] { OnHelpPage(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // Its form at the grids' scale (a dialog unit of 22.5 twips), so that the
    // panes show their columns whole.
    resize(1115, 600);
}

QCheckBox* CQuanxianDlg::levelBox(Box box) const
{
    switch (box) {
    case Box::All:
        return m_chkSelectAll;
    case Box::View:
        return m_chkView;
    case Box::Print:
        return m_chkPrint;
    case Box::Operate:
        return m_chkOperate;
    }
    return nullptr;
}

void CQuanxianDlg::placeLevelBoxes()
{
    QHeaderView* header = m_gridRights->horizontalHeader();
    // The boxes go over consecutive columns: select-all over the function names, then one over
    // each level. Vertically they are centred: a box 16 pixels high in the 24 pixel header gets y
    // = (24 - 16) / 2 = 4.
    int column = RcFunction;
    for (QCheckBox* box : {m_chkSelectAll, m_chkView, m_chkPrint, m_chkOperate}) {
        box->adjustSize();
        box->move(header->sectionViewportPosition(column++) + 4, (header->height() - box->height()) / 2);
    }
}

int CQuanxianDlg::DoModal()
{
    if (!OnInitDialog())
        return Rejected;
    return exec();
}

bool CQuanxianDlg::OnInitDialog()
{
    if (!userrights::mayEdit())
        return false;
    FillUsersGrid();
    const auto users = userrights::users();
    // The user is selected before the group because choosing the group fills the rights grid for
    // m_sel. A failed query or an empty list selects a default User, which stands for nobody.
    selectUser(users && !users->isEmpty() ? users->first() : userrights::User());
    // Blocked so that clearing and filling the list do not run OnSelchangeGroupList; the
    // setCurrentRow below then triggers it.
    m_listGroup->blockSignals(true);
    m_listGroup->clear();
    m_listGroup->addItems(userrights::groups());
    m_listGroup->blockSignals(false);
    if (m_listGroup->count() > 0)
        m_listGroup->setCurrentRow(0);  // fills the rights grid
    else
        FillRightsGrid();
    placeLevelBoxes();
    return true;
}

void CQuanxianDlg::selectUser(const userrights::User& u)
{
    m_sel = u;
    updateEnabling();
}

void CQuanxianDlg::updateEnabling()
{
    // Nobody selected: nothing to show or change. An administrator's rights
    // are never edited.
    const bool any = m_sel.ygid != 0;
    const bool editable = any && !m_sel.administrator();
    // The grid stays enabled for an administrator so that his rights can be viewed; the click
    // handler refuses to change them.
    m_gridRights->setEnabled(any);
    for (QWidget* w : std::initializer_list<QWidget*>{m_chkSelectAll, m_chkView, m_chkPrint, m_chkOperate, m_btnRestore, m_btnCopy})
        w->setEnabled(editable);
}

void CQuanxianDlg::FillUsersGrid()
{
    const auto users = userrights::users();
    m_gridUsers->setUpdatesEnabled(false);
    m_gridUsers->clearContents();
    // No user still shows one empty row under the titles.
    m_gridUsers->setRowCount(qMax(users ? int(users->size()) : 0, 1));
    for (int i = 0; users && i < users->size(); ++i) {
        const userrights::User& u = users->at(i);
        m_gridUsers->setItem(i, UcSerial, centredCell(QString::number(i + 1)));
        m_gridUsers->setItem(i, UcId, new QTableWidgetItem(QString::number(u.ygid)));
        m_gridUsers->setItem(i, UcNumber, new QTableWidgetItem(u.bianhao));
        m_gridUsers->setItem(i, UcName, new QTableWidgetItem(u.ming));
        m_gridUsers->setItem(i, UcLevel, new QTableWidgetItem(u.jibie));
    }
    // No row is current after a refill, and m_sel is left as it was: a caller that changes who is
    // selected must call selectUser itself.
    m_gridUsers->setCurrentCell(-1, -1);
    m_gridUsers->setUpdatesEnabled(true);
}

void CQuanxianDlg::FillRightsGrid()
{
    const QList<userrights::RightsRow> rows =
        m_sel.ygid != 0 ? userrights::rightsGrid(m_sel, m_strGroup) : QList<userrights::RightsRow>();
    m_gridRights->setUpdatesEnabled(false);
    m_gridRights->clearContents();
    m_gridRights->setRowCount(qMax(int(rows.size()), 1));  // one empty row when the group offers nothing
    for (int i = 0; i < rows.size(); ++i) {
        m_gridRights->setItem(i, RcSerial, centredCell(QString::number(i + 1)));
        auto* name = new QTableWidgetItem(rows[i].function);
        name->setForeground(QColor(3, 36, 112));
        m_gridRights->setItem(i, RcFunction, name);
        for (int level = 0; level < 3; ++level)
            m_gridRights->setItem(i, RcView + level, levelCell(rows[i].cells[level]));
    }
    m_gridRights->setUpdatesEnabled(true);
}

void CQuanxianDlg::ClearLevelChecks()
{
    for (QCheckBox* box : {m_chkSelectAll, m_chkView, m_chkPrint, m_chkOperate})
        box->setChecked(false);
}

void CQuanxianDlg::OnSelchangeGroupList()
{
    QListWidgetItem* item = m_listGroup->currentItem();
    m_strGroup = item ? item->text() : QString();
    FillRightsGrid();
    ClearLevelChecks();
}

void CQuanxianDlg::OnClickUsersGrid(int row)
{
    // The spare empty row has no items, so a click on it ends here.
    QTableWidgetItem* id = m_gridUsers->item(row, UcId);
    if (!id || id->text().isEmpty())
        return;
    // The user is looked up again by id instead of being rebuilt from the row's texts. Without an
    // answer the previous selection stays.
    const std::optional<userrights::User> u = userrights::employee(id->text().toLongLong());
    if (!u)
        return;
    selectUser(*u);
    FillRightsGrid();
    ClearLevelChecks();
}

void CQuanxianDlg::OnClickRightsGrid(int row, int column)
{
    QTableWidgetItem* cell = m_gridRights->item(row, column);
    QTableWidgetItem* function = m_gridRights->item(row, RcFunction);
    // Drops clicks on the serial and function columns, on the spare row and on levels not offered,
    // and every click while nobody or an administrator is selected. The null tests must come
    // before cell->text().
    if (column < RcView || !cell || !function || cell->text().isEmpty() || m_sel.ygid == 0 || m_sel.administrator())
        return;
    const bool give = cell->text() != kGranted;
    // A click flips the cell. Columns become levels 1 to 3: print is column 3, so 3 - 2 + 1 = 2.
    userrights::clickLevel(m_sel.ygid, function->text(), column - RcView + 1, give);
    FillRightsGrid();  // shows what is stored now
    // The refill has deleted the old items, so cell and function must not be used from here on;
    // the row is marked by its number.
    m_gridRights->setCurrentCell(row, RcFunction);
    ClearLevelChecks();
}

void CQuanxianDlg::OnLevelBox(Box box, bool ticked)
{
    if (m_sel.ygid == 0 || m_sel.administrator())
        return;
    userrights::applyBox(m_sel.ygid, m_strGroup, box, ticked);
    // The box keeps its tick; the grid shows what is stored.
    FillRightsGrid();
}

void CQuanxianDlg::OnAddUser()
{
    const qint64 ygid = pickEmployee(kPickEmployee, this);
    // After a cancelled picker (0) or a result other than Added, the list and its current row stay
    // as they are.
    if (ygid > 0 && userrights::addUser(ygid) == userrights::AddResult::Added)
        FillUsersGrid();
}

void CQuanxianDlg::OnRemoveUser()
{
    // The current row, else the first.
    const int row = qMax(m_gridUsers->currentRow(), 0);
    // The user to remove comes from the grid row, not from m_sel; the two can differ, which is why
    // they are compared before the selection is dropped.
    QTableWidgetItem* id = m_gridUsers->item(row, UcId);
    QTableWidgetItem* jibie = m_gridUsers->item(row, UcLevel);
    if (!id || id->text().isEmpty())
        return;
    if (jibie && jibie->text() == level::kAdmin) {
        prompt::warning(kAdminStays);
        return;
    }
    if (!prompt::yes(kAskRemove))
        return;
    // Copied before FillUsersGrid, whose clearContents deletes the item that id points to.
    const qint64 ygid = id->text().toLongLong();
    if (!userrights::removeUser(ygid))
        return;
    FillUsersGrid();
    ClearLevelChecks();
    if (ygid == m_sel.ygid) {  // no longer a user: his rights are gone
        selectUser(userrights::User());
        FillRightsGrid();
    }
}

void CQuanxianDlg::OnRestoreDefaults()
{
    // The selection is tested first, so that no question is asked when there is nobody to restore.
    // For an administrator, updateEnabling keeps the button disabled.
    if (m_sel.ygid == 0 || !prompt::yes(kAskRestore))
        return;
    if (!userrights::restoreDefaults(m_sel.ygid))
        return;
    FillRightsGrid();
    ClearLevelChecks();
    prompt::info(kRestored, prompt::kDoneInfo);
}

void CQuanxianDlg::OnCopyUserRights()
{
    if (m_sel.ygid == 0)
        return;
    const qint64 source = pickEmployee(kPickSource, this);
    if (source <= 0 || !userrights::copyRights(m_sel.ygid, source))
        return;
    FillRightsGrid();
    prompt::info(kCopied, prompt::kDoneInfo);
}

void CQuanxianDlg::OnHelpPage() { openHelpTopic(23, 152); }

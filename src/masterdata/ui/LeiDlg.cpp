/*
 * Shows the category tree one level at a time and adds, renames, deletes or picks categories in
 * it. m_parent and m_parentPath hold the level on show; moving through the tree changes them first
 * and then calls RefreshGrid, which reads that level from the database again. The buttons take the
 * category's id from a hidden grid column and work through CLeiAddDlg or the category service. A
 * click on a row is remembered in m_rowClicked, which lets the add dialog offer to copy that row's
 * children. In pick mode the chosen row's name path ends up in m_strQuan, which choose() returns.
 */
#include "masterdata/ui/LeiDlg.h"

#include "app/Prompt.h"
#include "app/Rights.h"
#include "controls/Twips.h"
#include "controls/ui/BlueLabel.h"
#include "controls/ui/ElidedLabel.h"
#include "controls/ui/FilteredEdits.h"
#include "data/AdoConn.h"
#include "masterdata/Categories.h"
#include "masterdata/MasterTexts.h"
#include "masterdata/ui/ScreenButtons.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

using namespace mastertexts;

CLeiDlg::CLeiDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("类别设置"));
    auto* lay = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("类别设置"), this);
    title->setStyleSheet(QStringLiteral("color: rgb(0,0,255); font: 14pt \"Noto Sans CJK SC\";"));
    lay->addWidget(title);
    // A deep or long path is cut at the dialog's edge instead of widening it.
    m_path = new CElidedLabel(twips::pixels(800 + 800 + 1400), this);
    m_path->setText(QStringLiteral("主类别"));
    paintBlue(m_path);
    lay->addWidget(m_path);
    // The running number, the hidden id, the level and the name; widths of
    // 800, 800 and 1400 twips.
    m_grid = new QTableWidget(this);
    m_grid->setColumnCount(kColumns);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("leiid"), QStringLiteral("级数"),
                                       QStringLiteral("商品类别")});
    m_grid->verticalHeader()->hide();
    m_grid->setColumnHidden(kIdColumn, true);
    m_grid->setColumnWidth(0, twips::pixels(800));
    m_grid->setColumnWidth(kLevelColumn, twips::pixels(800));
    m_grid->setColumnWidth(kNameColumn, twips::pixels(1400));
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setToolTip(QStringLiteral("单击列表类别按新增可复制该类别的所有子类别!"));
    lay->addWidget(m_grid);
    auto* hint = new QLabel(QStringLiteral("***双击进入下级分类,单击选中"), this);
    hint->setStyleSheet(QStringLiteral("color: rgb(0,0,255);"));
    lay->addWidget(hint);
    auto* buttons = new QHBoxLayout;
    auto add = [&](const QString& caption, void (CLeiDlg::*slot)()) {
        auto* b = new QPushButton(caption, this);
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
        // one of them. Only DoModal makes a button the default, and only when picking.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        return b;
    };
    m_btnOK = add(QStringLiteral("选中"), &CLeiDlg::OnOK);
    add(QStringLiteral("新增"), &CLeiDlg::OnAdd);
    add(QStringLiteral("修改"), &CLeiDlg::OnModify);
    add(QStringLiteral("删除"), &CLeiDlg::OnDelete);
    add(QStringLiteral("返回"), &CLeiDlg::OnBack);
    add(QStringLiteral("帮助"), &CLeiDlg::OnHelp);
    lay->addLayout(buttons);
    // OnAdd needs to know that a row was really clicked, which the current row alone does not
    // tell. The first click of a double click sets the flag too, so OnDblClickGrid clears it
    // again.
    connect(m_grid, &QTableWidget::cellClicked, this, [this] { m_rowClicked = true; });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { OnDblClickGrid(row); });
}

QString CLeiDlg::pathLabel() const { return m_path->text(); }

int CLeiDlg::DoModal()
{
    // Picking, "选中" is the dialog's OK: Enter on a row chooses it.
    const bool picking = !m_strMode.isEmpty();
    // A non-empty m_strMode of whatever value counts as picking. Without one the button is hidden
    // and Enter has no default button to press.
    m_btnOK->setVisible(picking);
    m_btnOK->setDefault(picking);
    RefreshGrid();
    return exec();
}

void CLeiDlg::RefreshGrid()
{
    CAdoConn conn;
    const auto list = categories::children(conn, m_parent);
    // An empty level shows one empty row under the titles.
    m_grid->clearContents();
    // The spare row of an empty level has no items at all. currentId, OnDblClickGrid and OnOK
    // recognise it by the null item, so it must not be filled with placeholder cells.
    m_grid->setRowCount(std::max<int>(1, list.size()));
    const auto centred = [](const QString& text) {
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(Qt::AlignCenter);
        return item;
    };
    for (int i = 0; i < list.size(); ++i) {
        m_grid->setItem(i, 0, centred(QString::number(i + 1)));
        m_grid->setItem(i, kIdColumn, new QTableWidgetItem(QString::number(list[i].leiid)));
        m_grid->setItem(i, kLevelColumn, centred(QString::number(list[i].jishu)));
        m_grid->setItem(i, kNameColumn, centred(list[i].lei));
        // The full name path travels with the name cell, so OnOK can return it without another
        // query.
        m_grid->item(i, kNameColumn)->setData(Qt::UserRole, list[i].quan);
    }
    // No row is current after a refresh, so modifying and picking need a fresh selection, and an
    // addition has no source to copy from.
    m_grid->setCurrentCell(-1, -1);
}

// Returns 0 when there is no category to act on. headerMeansFirst decides what a missing current
// row means: OnDelete passes true and gets the first row, while OnAdd and OnModify pass false and
// get 0.
qint64 CLeiDlg::currentId(bool headerMeansFirst) const
{
    int row = m_grid->currentRow();
    if (row < 0 && headerMeansFirst)
        row = 0;
    const QTableWidgetItem* id = row < 0 ? nullptr : m_grid->item(row, kIdColumn);
    return id ? id->text().toLongLong() : 0;  // none on the empty row of an empty level
}

void CLeiDlg::OnDblClickGrid(int row)
{
    if (row < 0 || !m_grid->item(row, kIdColumn))
        return;
    // The name and the id have to be read before RefreshGrid, which deletes the grid's items.
    const QString name = m_grid->item(row, kNameColumn)->text();
    // The test for 0 concerns the level being left, so m_parent may change only after the path is
    // built. Opening A at the top gives "A"; opening B inside it gives "A/B".
    m_parentPath = m_parent == 0 ? name : m_parentPath + QLatin1Char('/') + name;
    m_parent = m_grid->item(row, kIdColumn)->text().toLongLong();
    m_path->setText(m_parentPath);
    m_rowClicked = false;
    RefreshGrid();
}

void CLeiDlg::OnBack()
{
    m_parent = 0;
    m_parentPath.clear();
    m_path->setText(QStringLiteral("主类别"));
    RefreshGrid();
}

void CLeiDlg::OnAdd()
{
    if (!rights::check(kFnCategories, rights::Operate))
        return;
    CLeiAddDlg dlg(this);
    dlg.m_strCaption = QStringLiteral("添加类别");
    dlg.m_strMode = QStringLiteral("add");
    dlg.m_parentId = m_parent;
    dlg.m_strParentName = parentName();
    // 0 when no row is current; the new category then goes under m_parent without an offer to
    // copy.
    dlg.m_sourceId = currentId(false);
    dlg.m_bCopyChildren = m_rowClicked && dlg.m_sourceId != 0;
    // Runs while the add dialog is still open. The dialog keeps its own m_sourceId and
    // m_bCopyChildren, so clearing the selection and the flag here affects only the next "新增",
    // which needs a new click to offer a copy.
    dlg.onAdded = [this] {
        RefreshGrid();
        m_rowClicked = false;
    };
    dlg.DoModal();
}

void CLeiDlg::OnModify()
{
    if (!rights::check(kFnCategories, rights::Operate))
        return;
    const qint64 id = currentId(false);
    if (id == 0)
        return;
    CLeiAddDlg dlg(this);
    dlg.m_strCaption = QStringLiteral("修改类别");
    dlg.m_strMode = QStringLiteral("edit");
    dlg.m_leiid = id;
    dlg.m_strParentName = parentName();
    // An id other than 0 proves that there is a current row with items, so item() cannot be null
    // here.
    dlg.m_strLei = m_grid->item(m_grid->currentRow(), kNameColumn)->text();
    if (dlg.DoModal() == QDialog::Accepted)
        RefreshGrid();
}

std::optional<QString> CLeiDlg::choose(QWidget* parent)
{
    CLeiDlg dlg(parent);
    dlg.m_strMode = QStringLiteral("dlg");
    if (dlg.DoModal() != QDialog::Accepted)
        return std::nullopt;
    return dlg.m_strQuan;
}

QString CLeiDlg::parentName() const
{
    if (m_parent == 0)
        return QStringLiteral("无");
    CAdoConn conn;
    // A parent that is no longer in the database gives an empty name, not an error.
    return categories::byId(conn, m_parent).value_or(categories::Category{}).lei;
}

void CLeiDlg::OnDelete()
{
    if (!rights::check(kFnCategories, rights::Operate))
        return;
    const qint64 id = currentId(true);
    if (id == 0)
        return;
    if (!prompt::yes(kCatAskDelete, kAsk))
        return;
    CAdoConn conn;
    if (categories::remove(conn, id))
        RefreshGrid();
}

void CLeiDlg::OnHelp() { openHelpPage(QStringLiteral("leibie")); }

void CLeiDlg::OnOK()
{
    const int row = m_grid->currentRow();
    // On an empty level the spare row can be current but has no name item, so it gets the same
    // prompt as no selection.
    if (row < 0 || !m_grid->item(row, kNameColumn)) {
        prompt::plain(kCatNotChosen, kHint);
        return;
    }
    m_strQuan = m_grid->item(row, kNameColumn)->data(Qt::UserRole).toString();
    accept();
}

// ------------------------------------------------------------------ add/edit

CLeiAddDlg::CLeiAddDlg(QWidget* parent) : QDialog(parent)
{
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_name = new CLimitEdit60(this);
    limitToColumn(m_name, QStringLiteral("lei"), QStringLiteral("lei"));
    // The parent's name takes no more width than the name box below it.
    m_parentLabel = new CElidedLabel(m_name->sizeHint().width(), this);
    paintBlue(m_parentLabel);
    form->addRow(QStringLiteral("上级类别:"), m_parentLabel);
    form->addRow(QStringLiteral("类    别:"), m_name);
    lay->addLayout(form);
    auto* box = new QDialogButtonBox(this);
    connect(box->addButton(QStringLiteral("保存"), QDialogButtonBox::AcceptRole), &QPushButton::clicked, this,
            &CLeiAddDlg::OnOK);
    connect(box->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole), &QPushButton::clicked, this,
            &QDialog::reject);
    lay->addWidget(box);
}

// The caller's fields reach the widgets only here, so they must be set before this call. For an
// addition m_strLei stays empty and the name box starts blank.
int CLeiAddDlg::DoModal()
{
    setWindowTitle(m_strCaption);
    m_parentLabel->setText(m_strParentName);
    m_name->setText(m_strLei);
    return exec();
}

void CLeiAddDlg::OnOK()
{
    const QString name = m_name->text();
    if (const QString problem = categories::nameProblem(name); !problem.isEmpty()) {
        prompt::warning(problem, kHint);
        m_name->setFocus();
        return;
    }
    CAdoConn conn;
    // A successful rename closes the dialog and a refused one leaves it open. Adding never calls
    // accept(): the user ends it by cancelling, and the caller hears of saves through onAdded.
    if (m_strMode != QLatin1String("add")) {
        if (categories::rename(conn, m_leiid, name))
            accept();
        return;
    }
    // A sibling of that name is refused before the copy is offered; the list
    // is shown again after every save, refused or not.
    if (const QString dup = categories::addProblem(conn, m_parentId, name); !dup.isEmpty()) {
        prompt::warning(dup, kHint);
        if (onAdded)
            onAdded();
        return;
    }
    qint64 copyFrom = 0;
    if (m_bCopyChildren) {
        // Asked before the unit starts; "否" disarms the offer for this dialog.
        const auto source = categories::byId(conn, m_sourceId);
        // copyFrom stays 0, for no copy, unless the source still exists and the user agrees. A
        // source deleted in the meantime ends the offer without a question.
        if (source && prompt::yes(catAskCopy(source->lei), kAsk))
            copyFrom = m_sourceId;
        else
            m_bCopyChildren = false;
    }
    const qint64 id = categories::add(conn, m_parentId, name, copyFrom);
    // Only an id above 0 counts as saved. Otherwise the typed name stays in the box, ready to be
    // corrected.
    if (id > 0)
        m_name->clear();
    if (onAdded)
        onAdded();
}

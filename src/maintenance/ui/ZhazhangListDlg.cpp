/*
 * Shows the account's closings in a table and acts on the one chosen. RefreshList loads m_rows and
 * draws one table row per entry at the same index; chosen() uses that match to turn the current
 * table row back into data, and both commands start from it. Sorting the table on its own would
 * break the match.
 */
#include "maintenance/ui/ZhazhangListDlg.h"
#include "maintenance/ui/ZhazhangDlg.h"
#include "controls/ListSpec.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

CZhazhangListDlg::CZhazhangListDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(closinglist::kTitle);
    auto* lay = new QVBoxLayout(this);
    m_grid = new QTableWidget(0, 7, this);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("序号"), QString(), QStringLiteral("扎帐名"), QStringLiteral("扎帐人"),
                                       QStringLiteral("扎账所在地"), QStringLiteral("扎账时间"), QStringLiteral("是否完成")});
    // Column 1 carries the zzid. It is filled but not shown, and the commands take the id from
    // m_rows instead.
    m_grid->setColumnHidden(1, true);
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One width per column, seven in all; the 0 belongs to the hidden column and is skipped below.
    const int widths[] = {600, 0, 1200, 1200, 1600, 1000, 800};  // twips
    for (int c = 0; c < 7; ++c)
        if (widths[c] > 0)
            m_grid->setColumnWidth(c, twips::pixels(widths[c]));
    lay->addWidget(m_grid);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("***双击选中"), this));
    row->addStretch();
    auto* open = new QPushButton(QStringLiteral("查看扎帐数据"), this);
    open->setDefault(true);
    auto* remove = new QPushButton(QStringLiteral("删除账目"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    row->addWidget(open);
    row->addWidget(remove);
    row->addWidget(cancel);
    lay->addLayout(row);
    connect(open, &QPushButton::clicked, this, &CZhazhangListDlg::OnOK);
    connect(remove, &QPushButton::clicked, this, &CZhazhangListDlg::OnDeleteClosing);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The mouse press has already made the row current, so OnOK finds it through chosen() and the
    // signal's row and column can be dropped.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { OnOK(); });
    resize(700, 340);  // every column whole
    RefreshList();
}

void CZhazhangListDlg::RefreshList()
{
    // A failed query counts as an empty list: the table is emptied, and chosen() then returns
    // null.
    m_rows = closinglist::rows().value_or(QList<closinglist::Row>());
    m_grid->setRowCount(int(m_rows.size()));
    const auto cell = [this](int r, int c, const QString& text, bool centred) {
        // The others as a plain grid puts them: a name such as "202405" at the right.
        auto* item = new QTableWidgetItem(text);
        item->setTextAlignment(centred ? Qt::Alignment(Qt::AlignCenter) : ListColumn::general(text) | Qt::AlignVCenter);
        m_grid->setItem(r, c, item);
    };
    for (int r = 0; r < m_rows.size(); ++r) {
        const closinglist::Row& c = m_rows[r];
        cell(r, 0, QString::number(r + 1), true);
        cell(r, 1, QString::number(c.zzid), false);
        cell(r, 2, c.ming, false);
        cell(r, 3, c.employee, true);
        cell(r, 4, c.store, false);
        // Keeps the first 10 characters: a time written as 2024-05-31 18:20:00 shows as
        // 2024-05-31.
        cell(r, 5, c.shijian.left(10), false);
        cell(r, 6, c.finished ? QStringLiteral("是") : QStringLiteral("否"), true);
    }
}

// The pointer goes into m_rows and is good only until the next RefreshList. With no current row,
// currentRow() is -1 and entry 0 is returned; null means the list is empty.
const closinglist::Row* CZhazhangListDlg::chosen() const
{
    if (m_rows.isEmpty())
        return nullptr;
    const int r = m_grid->currentRow();
    return &m_rows[r >= 0 && r < m_rows.size() ? r : 0];
}

void CZhazhangListDlg::OnOK()
{
    const closinglist::Row* row = chosen();
    if (!row)
        return;
    // A copy, so that the row stays valid while the dialogs below run, whatever happens to m_rows
    // meanwhile.
    const closinglist::Row r = *row;
    // For any answer but RunAgain there is nothing more to do here, and the list stays open.
    if (closinglist::open(r) != closinglist::Open::RunAgain)
        return;
    // The closing dialog tests its own right; the list closes afterwards whatever it did.
    CZhazhangDlg again(this);
    again.setName(r.ming);
    again.DoModal();
    reject();
}

void CZhazhangListDlg::OnDeleteClosing()
{
    const closinglist::Row* row = chosen();
    // The list is reloaded only when remove reports success, and after it has returned, since row
    // points into the list being replaced.
    if (row && closinglist::remove(*row))
        RefreshList();
}

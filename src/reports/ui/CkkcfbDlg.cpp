/*
 * Shows one product's stock per warehouse in a small read-only grid, closed by a total row. The
 * constructor only builds the empty window; load reads the product's name and then its warehouse
 * rows over one connection and fills the grid. DoModal runs load first and opens the dialog only
 * when it succeeds, so a failed read ends as Rejected without a window.
 */
#include "reports/ui/CkkcfbDlg.h"

#include "app/Prompt.h"
#include "controls/Twips.h"
#include "controls/ui/BlueLabel.h"
#include "controls/ui/ElidedLabel.h"
#include "controls/ui/ListTableModel.h"
#include "data/AdoConn.h"
#include "reports/StockStatus.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The item has no owner until setItem hands it to the table, which then deletes it.
QTableWidgetItem* centred(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}
}

CCkkcfbDlg::CCkkcfbDlg(qint64 spid, QWidget* parent) : QDialog(parent), m_spid(spid)
{
    setWindowTitle(stockstatus::kByWarehouseTitle);
    auto* lay = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("商品:"), this));
    // The name takes no more width than the grid's columns below it.
    m_name = new CElidedLabel(twips::pixels(800 + 1800 + 1200), this);
    paintBlue(m_name);
    head->addWidget(m_name, 1);
    lay->addLayout(head);
    m_grid = new QTableWidget(0, 4, this);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("序号"), QString(), QStringLiteral("仓库"), QStringLiteral("库存")});
    m_grid->setColumnHidden(1, true);
    m_grid->setColumnWidth(0, twips::pixels(800));
    m_grid->setColumnWidth(2, twips::pixels(1800));
    m_grid->setColumnWidth(3, twips::pixels(1200));
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    lay->addWidget(m_grid);
    resize(440, 380);
}

QString CCkkcfbDlg::productName() const { return m_name->text(); }

// The name is read first because it also tells whether the product exists. A failed query and an
// unknown product both return false, but only the unknown product needs a message from here.
bool CCkkcfbDlg::load()
{
    CAdoConn conn;
    QString name;
    bool found = false;
    if (!stockstatus::productName(conn, m_spid, &name, &found))
        return false;  // the connection has said why
    if (!found) {
        prompt::warning(stockstatus::kUnknownProduct);
        return false;
    }
    m_name->setText(name);
    QList<stockstatus::WarehouseStock> rows;
    if (!stockstatus::byWarehouse(conn, m_spid, &rows))
        return false;
    m_grid->setRowCount(int(rows.size()) + 1);
    double sum = 0;
    for (int r = 0; r < rows.size(); ++r) {
        m_grid->setItem(r, 0, centred(QString::number(r + 1)));
        m_grid->setItem(r, 2, new QTableWidgetItem(rows[r].cangku));
        m_grid->setItem(r, 3, centred(ListTableModel::formatted(rows[r].shu, ListColumn::Number)));
        sum += rows[r].shu;
    }
    // With three warehouses the rows are 0 to 2 and the total stands in row 3; with none, the
    // total is row 0 and shows the sum 0.
    const int last = int(rows.size());
    m_grid->setItem(last, 0, new QTableWidgetItem(QStringLiteral("  合计:")));
    m_grid->setItem(last, 3, centred(ListTableModel::formatted(sum, ListColumn::Number)));
    // A cell without an item has no background to set, so the empty cells of the total row get a
    // blank item first. The label in column 0 stays unshaded.
    for (int c = 1; c < 4; ++c) {
        if (!m_grid->item(last, c))
            m_grid->setItem(last, c, new QTableWidgetItem);
        m_grid->item(last, c)->setBackground(QColor(250, 240, 230));
    }
    return true;
}

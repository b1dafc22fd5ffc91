/*
 * Collects the conditions for the stock movement list. The constructor lays out the fields, the
 * pick buttons write their choice into them as text, and query() reads every field back. No choice
 * is kept outside the fields, so text typed over a picked name is what counts.
 */
#include "reports/ui/SpmxCxDlg.h"

#include "controls/ui/BlueLabel.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "data/AdoConn.h"
#include "masterdata/ui/LeiDlg.h"
#include "reports/ui/QueryDialogRows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CSpmxCxDlg::CSpmxCxDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("查询条件"));
    auto* form = new QFormLayout(this);
    m_number = new QLineEdit(this);
    form->addRow(QStringLiteral("单据编号:"), m_number);
    m_product = new QLineEdit(this);
    form->addRow(QStringLiteral("名称/编码/货号:"), m_product);
    form->addRow(QString(), blueLabel(QStringLiteral("***支持拼音模糊查询"), this));

    m_category = new QLineEdit(this);
    form->addRow(QStringLiteral("商品类别:"), queryrows::withPick(this, m_category, [this] { OnPickCategory(); }));
    // The connection is used just to read the document kinds, so it ends with the constructor.
    CAdoConn conn;
    m_kind = queryrows::typedChoice(this, stockmoves::documentKinds(conn));
    form->addRow(QStringLiteral("单据类别:"), m_kind);
    m_warehouse = new QLineEdit(this);
    form->addRow(QStringLiteral("仓    库:"), queryrows::withPick(this, m_warehouse, [this] { OnPickWarehouse(); }));
    queryrows::addPeriodAndOk(this, form, &m_from, &m_to);
}

stockmoves::Query CSpmxCxDlg::query() const
{
    stockmoves::Query q;
    q.number = m_number->text().trimmed();
    q.product = m_product->text().trimmed();
    q.category = m_category->text();
    // currentText() covers both a kind chosen from the list and one typed by hand.
    q.kind = m_kind->currentText().trimmed();
    q.warehouse = m_warehouse->text().trimmed();
    q.from = m_from->date();
    q.to = m_to->date();
    return q;
}

void CSpmxCxDlg::OnPickCategory()
{
    // The result is optional: without one the field keeps its text.
    if (const auto quan = CLeiDlg::choose(this))
        m_category->setText(*quan);
}

void CSpmxCxDlg::OnPickWarehouse()
{
    // Only the name stays: the list matches it as text.
    if (const auto w = pickWarehouse(this))
        m_warehouse->setText(w->name);
}

/*
 * Collects the conditions for the sales line list. The caller's starting values fill the text
 * fields, the pick buttons replace a field's text with the name of the chosen row, and query()
 * turns the fields into conditions. Pickers that return an id need a name lookup in between,
 * because the dialog stores no ids. Nothing reaches the caller before it asks for query().
 */
#include "reports/ui/SpxsCxDlg.h"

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

// Six text fields start from `start`: product, category, store, handler, warehouse and customer.
// Its kind, method and dates are not read here, so setting them has no effect on what the dialog
// shows.
CSpxsCxDlg::CSpxsCxDlg(const saleslines::Query& start, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("查询条件"));
    auto* form = new QFormLayout(this);
    CAdoConn conn;
    m_product = queryrows::textField(this, start.product);
    form->addRow(QStringLiteral("品名/编码/货号/规格:"), queryrows::withPick(this, m_product, [this] { OnPickProduct(); }));
    m_category = queryrows::textField(this, start.category);
    form->addRow(QStringLiteral("商品类别:"), queryrows::withPick(this, m_category, [this] { OnPickCategory(); }));
    m_store = queryrows::textField(this, start.store);
    form->addRow(QStringLiteral("出售门店:"), queryrows::withPick(this, m_store, [this] { OnPickStore(); }));
    m_kind = queryrows::typedChoice(this, saleslines::kKinds);
    form->addRow(QStringLiteral("单据类别:"), m_kind);
    // The sale methods are read from the database, whereas the document kinds above are a fixed
    // list.
    m_method = queryrows::typedChoice(this, saleslines::saleMethods(conn));
    form->addRow(QStringLiteral("销售方式:"), m_method);
    m_handler = queryrows::textField(this, start.handler);
    form->addRow(QStringLiteral("经 手 人:"), queryrows::withPick(this, m_handler, [this] { OnPickHandler(); }));
    m_warehouse = queryrows::textField(this, start.warehouse);
    form->addRow(QStringLiteral("出货仓库:"), queryrows::withPick(this, m_warehouse, [this] { OnPickWarehouse(); }));
    m_customer = queryrows::textField(this, start.customer);
    form->addRow(QStringLiteral("客户往来:"), queryrows::withPick(this, m_customer, [this] { OnPickCustomer(); }));

    queryrows::addPeriodAndOk(this, form, &m_from, &m_to);
}

// Builds a new Query from the fields and leaves `start` out of it, so a starting name the user has
// deleted does not come back.
saleslines::Query CSpxsCxDlg::query() const
{
    saleslines::Query q;
    q.product = m_product->text().trimmed();
    q.category = m_category->text();
    q.store = m_store->text().trimmed();
    q.kind = m_kind->currentText().trimmed();
    q.method = m_method->currentText().trimmed();
    q.handler = m_handler->text().trimmed();
    q.warehouse = m_warehouse->text().trimmed();
    q.customer = m_customer->text().trimmed();
    q.from = m_from->date();
    q.to = m_to->date();
    return q;
}

void CSpxsCxDlg::OnPickProduct()
{
    // One product: the list then matches its name as text.
    const qint64 id = queryrows::pickId(this, QStringLiteral("选择商品"), {},
                                        QStringLiteral("findmx"));
    CAdoConn conn;
    // The id is needed just for this lookup; from here on the product is the text in the field,
    // which the user may still shorten or change.
    queryrows::fillWith(m_product, saleslines::productName(conn, id));
}

void CSpxsCxDlg::OnPickCategory()
{
    // The chooser returns the category's text itself, so no lookup follows, and without a result
    // the field stays as it is.
    if (const auto quan = CLeiDlg::choose(this))
        m_category->setText(*quan);
}

void CSpxsCxDlg::OnPickStore()
{
    const qint64 id = queryrows::pickId(this, QStringLiteral("选择门店"), {});
    CAdoConn conn;
    queryrows::fillWith(m_store, saleslines::storeName(conn, id));
}

void CSpxsCxDlg::OnPickHandler()
{
    const qint64 id = queryrows::pickId(this, QStringLiteral("选择经手人"), {});
    // The connection is opened after the picker has closed, so it is not held while the user is
    // choosing.
    CAdoConn conn;
    queryrows::fillWith(m_handler, saleslines::employeeName(conn, id));
}

void CSpxsCxDlg::OnPickWarehouse()
{
    // The picker returns a record and not a bare id, so the name is at hand without a query.
    if (const auto w = pickWarehouse(this))
        m_warehouse->setText(w->name);
}

void CSpxsCxDlg::OnPickCustomer()
{
    // The typed text narrows the picker as it stands: its blanks already
    // mean anything between.
    const qint64 id = queryrows::pickId(this, QStringLiteral("选择客户"),
                                        {QStringLiteral("单位名称"), QStringLiteral("单位地址"), QStringLiteral("联系电话"),
                                         QStringLiteral("传真"), QStringLiteral("邮政编码"), QStringLiteral("电子邮件"),
                                         QStringLiteral("联系人"), QStringLiteral("开户行"), QStringLiteral("税号")},
                                        QString(), m_customer->text());
    CAdoConn conn;
    queryrows::fillWith(m_customer, saleslines::partnerName(conn, id));
}

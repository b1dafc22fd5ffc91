/*
 * Builds form rows for query dialogs and runs the pick lists behind their buttons. The widgets are
 * children of the dialog and are deleted with it. A pick travels as an id, with 0 for nothing
 * chosen, and pickedMember turns such an id into a fresh database read. addPeriodAndOk is meant to
 * be called last, since it appends the button box below the rows already in the form.
 */
#include "reports/ui/QueryDialogRows.h"

#include "controls/ui/picker/XuanzeDlg.h"
#include "data/AdoConn.h"
#include "reports/StockMovements.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace queryrows {

QLineEdit* textField(QDialog* dlg, const QString& text)
{
    auto* e = new QLineEdit(text, dlg);
    e->setMaxLength(60);
    return e;
}

QComboBox* typedChoice(QDialog* dlg, const QStringList& items)
{
    auto* c = new QComboBox(dlg);
    c->setEditable(true);
    c->addItems(items);
    // Adding items to an empty combo box selects the first one, so the selection is undone after
    // addItems; otherwise the dialog would open with a condition already filled in.
    c->setCurrentIndex(-1);
    c->setEditText(QString());
    return c;
}

QHBoxLayout* withPick(QDialog* dlg, QWidget* field, const std::function<void()>& onPick)
{
    // Made without a parent: the caller must add the row to a layout, which then owns it.
    auto* row = new QHBoxLayout;
    row->addWidget(field, 1);
    auto* b = new QPushButton(QStringLiteral("查询"), dlg);
    b->setAutoDefault(false);  // Enter in a field takes the conditions
    QObject::connect(b, &QPushButton::clicked, dlg, onPick);
    row->addWidget(b);
    return row;
}

void addPeriodAndOk(QDialog* dlg, QFormLayout* form, QDateEdit** from, QDateEdit** to)
{
    // The start comes from the server's year, the end from this computer's clock. With the server
    // in 2024 and a local date of 20 May 2024 the fields open as 2024-01-01 and 2024-05-20. `from`
    // and `to` must not be null, as both are written through.
    CAdoConn conn;
    *from = new QDateEdit(stockmoves::serverYearStart(conn), dlg);
    *to = new QDateEdit(QDate::currentDate(), dlg);
    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("从"), dlg));
    dates->addWidget(*from, 1);
    dates->addWidget(new QLabel(QStringLiteral("至"), dlg));
    dates->addWidget(*to, 1);
    for (QDateEdit* d : {*from, *to}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    form->addRow(QStringLiteral("时间段:"), dates);

    auto* buttons = new QDialogButtonBox(dlg);
    QPushButton* ok = buttons->addButton(QStringLiteral("查询"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
    form->addRow(buttons);
}

qint64 pickId(QWidget* parent, const QString& kind, const QStringList& criteria, const QString& mode, const QString& search)
{
    CXuanzeDlg dlg(parent);
    dlg.m_strKind = kind;
    dlg.m_arrCriteria = criteria;  // empty: the kind's
    dlg.m_strMode = mode;
    dlg.m_strSearch = search;
    // An id text that is no number also converts to 0 and so counts as nothing chosen.
    return dlg.DoModal() == QDialog::Accepted ? dlg.m_strId.toLongLong() : 0;
}

qint64 pickMember(QWidget* parent)
{
    return pickId(parent, QStringLiteral("选择会员"), {QStringLiteral("会员编号(卡号)"), QStringLiteral("持卡人")});
}

std::optional<redemption::MemberPoints> pickedMember(const std::function<qint64()>& pick)
{
    // An unset hook, a cancelled pick and a negative id all end here, before the member is looked
    // up.
    const qint64 id = pick ? pick() : 0;
    if (id <= 0)
        return std::nullopt;
    CAdoConn conn;
    return redemption::memberById(conn, id);
}

void fillWith(QLineEdit* field, const QString& name)
{
    if (!name.isEmpty())
        field->setText(name);
}

}

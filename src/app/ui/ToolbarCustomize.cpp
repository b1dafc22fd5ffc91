/*
 * Keeps the list of hidden toolbar buttons in the settings and lets the user edit it as a list of
 * ticks. The dialog reads the stored ids once, when it is built, and writes them back only on OK;
 * Cancel leaves the setting as it was. Since hidden ids are stored and not shown ones, a button
 * the setting does not know starts out ticked.
 */
#include "app/ui/ToolbarCustomize.h"
#include "app/MirlApp.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kKey = QStringLiteral("toolbar/hidden");
}

namespace toolbarbuttons {
QStringList hidden() { return theApp.m_settings.value(kKey).toStringList(); }
void setHidden(const QStringList& ids) { theApp.m_settings.setValue(kKey, ids); }
}

CToolbarCustomizeDlg::CToolbarCustomizeDlg(const QStringList& ids, const QStringList& captions, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(toolbarbuttons::kTitle);
    m_list = new QListWidget(this);
    const QStringList hidden = toolbarbuttons::hidden();
    for (int i = 0; i < ids.size(); ++i) {
        // value(i) gives an empty caption when there are fewer captions than ids, where
        // captions[i] would be out of range. The list owns the item.
        auto* item = new QListWidgetItem(captions.value(i), m_list);
        // The id travels with the row, so hiddenIds() does not depend on the captions.
        item->setData(Qt::UserRole, ids[i]);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(hidden.contains(ids[i]) ? Qt::Unchecked : Qt::Checked);
    }
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* reset = box->addButton(QStringLiteral("重置"), QDialogButtonBox::ResetRole);
    auto* all = new QVBoxLayout(this);
    all->addWidget(new QLabel(QStringLiteral("工具栏按钮:"), this));
    all->addWidget(m_list, 1);
    all->addWidget(box);
    // Stored before accept(), so the new list is already in the settings when exec() returns.
    connect(box, &QDialogButtonBox::accepted, this, [this] {
        toolbarbuttons::setHidden(hiddenIds());
        accept();
    });
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(reset, &QPushButton::clicked, this, &CToolbarCustomizeDlg::OnReset);
}

// The result follows the order of the rows: with A, B and C listed and only B unticked it is just
// B, and with all ticked it is empty.
QStringList CToolbarCustomizeDlg::hiddenIds() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() != Qt::Checked)
            out << m_list->item(i)->data(Qt::UserRole).toString();
    return out;
}

// Changes the ticks only; the setting stays as it is until OK.
void CToolbarCustomizeDlg::OnReset()
{
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(Qt::Checked);
}

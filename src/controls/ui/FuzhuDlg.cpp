/*
 * Shows a group of on/off switches as ticks and writes just the ones that differ when the dialog
 * ends. The constructor reads them into m_loaded and makes one row for each, in the same order;
 * changes() compares the ticks with that copy, and saveChanges() checks the right, writes the
 * differences and brings the copy up to date. Accepting and closing both go through done(), which
 * is where the save happens.
 */
#include "controls/ui/FuzhuDlg.h"

#include "app/Prompt.h"
#include "app/Rights.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CFuzhuDlg::CFuzhuDlg(const QString& kind, const QString& right, QWidget* parent)
    : QDialog(parent), m_strKind(kind), m_strRight(right)
{
    setWindowTitle(QStringLiteral("设置辅助信息"));
    m_list = new QTreeWidget(this);
    m_list->setRootIsDecorated(false);
    m_list->setHeaderLabels({QStringLiteral("选中"), QStringLiteral("辅助类别")});
    m_list->setColumnWidth(0, 50);
    m_list->setColumnWidth(1, 200);
    m_selectAll = new QCheckBox(QStringLiteral("全部选中"), this);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* v = new QVBoxLayout(this);
    v->addWidget(m_list);
    v->addWidget(m_selectAll);
    v->addWidget(buttons);

    QString error;
    if (!displayswitches::load(m_conn, m_strKind, &m_loaded, &error))
        prompt::info(error);
    for (const DisplaySwitch& s : m_loaded) {
        auto* item = new QTreeWidgetItem(m_list, {QString(), s.ming});
        item->setCheckState(0, s.on ? Qt::Checked : Qt::Unchecked);
    }
    // clicked comes from the user alone; ticking the rows here writes nothing yet.
    connect(m_selectAll, &QCheckBox::clicked, this, [this](bool on) {
        for (int i = 0; i < m_list->topLevelItemCount(); ++i)
            m_list->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    });
}

QList<DisplaySwitch> CFuzhuDlg::changes() const
{
    QList<DisplaySwitch> out;
    // Row i stands for m_loaded[i], so the list must keep the order it was filled in; sorting it
    // would pair ticks with the wrong switches.
    for (int i = 0; i < m_list->topLevelItemCount() && i < m_loaded.size(); ++i) {
        const bool on = m_list->topLevelItem(i)->checkState(0) == Qt::Checked;
        if (on != m_loaded[i].on)
            out.append({m_loaded[i].ming, on});
    }
    return out;
}

bool CFuzhuDlg::saveChanges()
{
    const QList<DisplaySwitch> c = changes();
    if (c.isEmpty())
        return true;
    if (!rights::check(m_strRight, rights::Operate)) {
        for (int i = 0; i < m_list->topLevelItemCount() && i < m_loaded.size(); ++i)
            m_list->topLevelItem(i)->setCheckState(0, m_loaded[i].on ? Qt::Checked : Qt::Unchecked);
        // True although nothing was written: the ticks are back to what was read, and the dialog
        // may close.
        return true;
    }
    QString error;
    if (!displayswitches::save(m_conn, m_strKind, c, &error)) {
        prompt::info(error);
        return false;
    }
    // With the copy matching the ticks, a second call finds no changes and writes nothing.
    for (const DisplaySwitch& s : c)
        for (DisplaySwitch& l : m_loaded)
            if (l.ming == s.ming)
                l.on = s.on;
    return true;
}

void CFuzhuDlg::done(int result)
{
    // A failed write keeps the dialog open with the user's ticks.
    if (!saveChanges())
        return;
    QDialog::done(result);
}

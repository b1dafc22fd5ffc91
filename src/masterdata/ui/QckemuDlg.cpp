/*
 * Edits the opening amount of one finance account and saves it itself. The caller fills the public
 * strings, DoModal copies them into the widgets and runs the dialog, and OnOK writes the typed
 * amount through opening::saveAccount. An accepted result therefore means that the amount is
 * already stored.
 */
#include "masterdata/ui/QckemuDlg.h"

#include "controls/ui/BlueLabel.h"
#include "controls/ui/ElidedLabel.h"
#include "controls/ui/FilteredEdits.h"
#include "data/AdoConn.h"
#include "masterdata/OpeningBalances.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CQckemuDlg::CQckemuDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("财务科目"));
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_jine = new CJineEdit(this);
    // The account's texts take no more width than the amount box below them.
    const int place = m_jine->sizeHint().width();
    m_kemu = new CElidedLabel(place, this);
    m_bianhao = new CElidedLabel(place, this);
    m_shuxing = new CElidedLabel(place, this);
    for (QLabel* l : {m_kemu, m_bianhao, m_shuxing})
        paintBlue(l);
    form->addRow(QStringLiteral("科目:"), m_kemu);
    form->addRow(QStringLiteral("编号:"), m_bianhao);
    form->addRow(QStringLiteral("属性:"), m_shuxing);
    form->addRow(QStringLiteral("金额:"), m_jine);
    lay->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* save = new QPushButton(QStringLiteral("保存"), this);
    save->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    lay->addLayout(buttons);
    connect(save, &QPushButton::clicked, this, &CQckemuDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The strings are read here and not in the constructor, because the caller sets them between the
// two.
int CQckemuDlg::DoModal()
{
    m_kemu->setText(m_strKemu);
    m_bianhao->setText(m_strBianhao);
    m_shuxing->setText(m_strShuxing);
    m_jine->setText(m_strJine);
    return exec();
}

// A failed save skips accept(), so the dialog stays open with the typed amount still in its box.
// m_strFunction and m_strKmid go to the core as the caller set them.
void CQckemuDlg::OnOK()
{
    m_strJine = m_jine->text();
    CAdoConn conn;
    if (opening::saveAccount(conn, m_strFunction, m_strKmid.toLongLong(), m_strJine))
        accept();
}

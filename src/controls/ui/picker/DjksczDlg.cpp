/*
 * Shows a one-field dialog whose public members carry the proposed number in and the accepted
 * number out. The members reach the controls on the first showing, and OnOK writes the number
 * back.
 */
#include "controls/ui/picker/DjksczDlg.h"

#include "app/Prompt.h"
#include "controls/ui/picker/ByteLimit.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CDjksczDlg::CDjksczDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("单据快速查询"));
    m_label = new QLabel(this);
    m_edit = new QLineEdit(this);
    // Room for 60 ASCII characters or 30 Chinese ones.
    limitBytes(m_edit, 60);
    auto* ok = new QPushButton(QStringLiteral("查询"), this);
    ok->setDefault(true);
    auto* g = new QGridLayout(this);
    g->addWidget(m_label, 0, 0, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("单据编号:"), this), 1, 0);
    g->addWidget(m_edit, 1, 1, 1, 2);
    g->addWidget(ok, 2, 2);
    connect(ok, &QPushButton::clicked, this, &CDjksczDlg::OnOK);
}

void CDjksczDlg::showEvent(QShowEvent* e)
{
    // Label and number must be set before the first showing; later changes to the members do not
    // reach the controls.
    if (!m_initialised) {
        m_initialised = true;
        m_label->setText(m_strLabel);
        m_edit->setText(m_strNumber);
        m_edit->selectAll();  // typing replaces the proposed number
        m_edit->setFocus();
    }
    QDialog::showEvent(e);
}

void CDjksczDlg::OnOK()
{
    const QString number = m_edit->text();
    // The dialog stays open and m_strNumber keeps its old value.
    if (number.isEmpty()) {
        prompt::warning(kEmptyNumber);
        m_edit->setFocus();
        return;
    }
    m_strNumber = number;  // blanks only are a number and come back as typed
    accept();
}

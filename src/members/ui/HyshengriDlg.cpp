/*
 * Loads the account's reminder rule into a combo box and a day count, and writes both back on OK.
 * The constructor reads the rule through m_conn, choosing a kind adjusts the days field, and OnOK
 * closes the dialog only once saveRule has succeeded.
 */
#include "members/ui/HyshengriDlg.h"

#include "app/Prompt.h"
#include "app/Rights.h"
#include "members/Birthdays.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace birthdays;

CHyshengriDlg::CHyshengriDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("会员生日提醒设置"));
    auto* lay = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_tixing = new QComboBox(this);
    m_tixing->addItems({kBefore, kToday, kAfter});
    // No kind is preselected, so without a stored rule the index stays -1 and OnOK asks for a
    // choice.
    m_tixing->setCurrentIndex(-1);
    m_tian = new QLineEdit(this);
    m_tian->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), m_tian));
    row->addWidget(m_tixing);
    row->addWidget(m_tian);
    row->addWidget(new QLabel(QStringLiteral("天提醒"), this));
    lay->addLayout(row);
    lay->addWidget(new QLabel(QStringLiteral("***如果天数设置为0,则默认为当天提醒"), this));
    m_ok = new QPushButton(QStringLiteral("确定"), this);
    m_ok->setDefault(true);
    lay->addWidget(m_ok, 0, Qt::AlignRight);
    connect(m_ok, &QPushButton::clicked, this, &CHyshengriDlg::OnOK);
    // activated comes only from a choice by the user, so filling in the stored rule below does not
    // run the handler.
    connect(m_tixing, &QComboBox::activated, this, &CHyshengriDlg::OnSelchangeTixing);

    if (const std::optional<Rule> r = rule(m_conn)) {
        m_tixing->setCurrentIndex(m_tixing->findText(r->tixing));
        m_tian->setText(QString::number(r->tian));
    }
}

void CHyshengriDlg::OnSelchangeTixing()
{
    const bool today = m_tixing->currentText() == kToday;
    if (today)
        m_tian->setText(QStringLiteral("0"));
    m_tian->setEnabled(!today);
}

void CHyshengriDlg::OnOK()
{
    if (m_tixing->currentIndex() < 0) {
        prompt::warning(kNoKind);
        m_tixing->setFocus();
        return;
    }
    if (m_tian->text().trimmed().isEmpty()) {
        prompt::warning(kNoDays);
        m_tian->setFocus();
        return;
    }
    QString error;
    // The validator admits at most three digits, so toInt yields 0 to 999 and cannot overflow.
    if (!saveRule(m_conn, {m_tixing->currentText(), m_tian->text().toInt()}, &error)) {
        if (!error.isEmpty())  // else the refusal has been shown
            prompt::error(error, prompt::kError);
        return;
    }
    accept();
}

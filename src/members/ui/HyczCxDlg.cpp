/*
 * Collects the conditions for the top-up history and returns them through query(). The two pickers
 * only fill the text boxes, so picked and typed values are searched in the same way. The picked
 * member's name is kept apart, as a label for the caller.
 */
#include "members/ui/HyczCxDlg.h"

#include "data/AdoConn.h"
#include "members/Redemption.h"
#include "reports/SalesLines.h"
#include "reports/ui/QueryDialogRows.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>

CHyczCxDlg::CHyczCxDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("查询条件"));
    auto* form = new QFormLayout(this);
    m_hybh = queryrows::textField(this);
    form->addRow(QStringLiteral("会员编号:"), queryrows::withPick(this, m_hybh, [this] { OnChooseMember(); }));
    // A hand-typed card number names no member.
    connect(m_hybh, &QLineEdit::textEdited, this, [this] { m_hyMing.clear(); });
    m_lei = queryrows::typedChoice(this, {topuphistory::kTopUp, topuphistory::kCardPayment});
    form->addRow(QStringLiteral("操作类别:"), m_lei);
    m_jingshou = queryrows::textField(this);
    form->addRow(QStringLiteral("经 手 人:"), queryrows::withPick(this, m_jingshou, [this] { OnChooseHandler(); }));
    queryrows::addPeriodAndOk(this, form, &m_from, &m_to);
    m_from->setDate(m_to->date());  // both today

    // The buttons reach these through OnChooseMember() and OnChooseHandler() at click time, so a
    // replacement set after construction takes effect.
    pickMember = [this] { return queryrows::pickMember(this); };
    pickHandler = [this] {
        return queryrows::pickId(this, QStringLiteral("选择经手人"), {});
    };
}

topuphistory::Query CHyczCxDlg::query() const
{
    // The values are matched by position, so their order must follow the fields of
    // topuphistory::Query.
    return {m_hybh->text().trimmed(), m_lei->currentText().trimmed(), m_jingshou->text().trimmed(),
            m_from->date(),           m_to->date(),                   m_hyMing};
}

void CHyczCxDlg::OnChooseMember()
{
    if (const std::optional<redemption::MemberPoints> m = queryrows::pickedMember(pickMember)) {
        // setText() does not emit textEdited, so filling the box does not clear the name set next.
        m_hybh->setText(m->bianhao);
        m_hyMing = m->ming;
    }
}

void CHyczCxDlg::OnChooseHandler()
{
    // The history searches the handler by name, so the picked id is turned into the employee's
    // name before it goes into the box.
    const qint64 id = pickHandler ? pickHandler() : 0;
    CAdoConn conn;
    queryrows::fillWith(m_jingshou, saleslines::employeeName(conn, id));
}

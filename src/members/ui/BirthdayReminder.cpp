/*
 * Runs the birthday check for a member list: it counts the members in the rule's window, prompts,
 * and passes the resulting condition to the list. The callbacks are optional, and where one is not
 * set the real dialog or a plain count takes its place.
 */
#include "members/ui/BirthdayReminder.h"

#include "app/PromptSwitch.h"
#include "members/Birthdays.h"
#include "members/ui/HyshengriDlg.h"
#include "members/ui/SrtxDlg.h"

#include <QWidget>

using namespace birthdays;

BirthdayReminder::BirthdayReminder(QWidget* parent) : QObject(parent), m_parent(parent) {}

void BirthdayReminder::atOpening()
{
    if (!rule(m_conn)) {
        if (editRule) {
            editRule();
        } else {
            CHyshengriDlg dlg(m_parent);
            dlg.exec();
        }
    }
    // A negative value leads to the row being made and the check still running; 0 runs it too, and
    // a positive value skips it.
    const int caozuo = promptswitch::caozuo(m_conn, kPromptKind);
    if (caozuo < 0 && !promptswitch::ensureRow(m_conn, kPromptKind))
        return;
    if (caozuo <= 0)
        check();
}

void BirthdayReminder::check()
{
    const std::optional<Rule> r = rule(m_conn);
    if (!r)
        return;
    const ListFilter cond = birthdays::condition(window(*r, today(m_conn)));
    const qint64 n = countWith ? countWith(cond) : count(m_conn, cond);
    // A failed count (-1) ends here as well, treated like nobody found.
    if (n <= 0) {
        m_condition = ListFilter();
        if (drop)
            drop();
        return;
    }
    const QString text = message(*r, n);
    bool view = false;
    if (showPrompt) {
        view = showPrompt(text);
    } else {
        CSrtxDlg dlg(text, m_parent);
        view = dlg.exec() == QDialog::Accepted;
    }
    // Declining the prompt leaves an empty condition, which apply() still receives, so an earlier
    // narrowing is lifted.
    m_condition = view ? cond : ListFilter();
    m_shown = true;
    if (apply)
        apply(m_condition);
}

void BirthdayReminder::onButton()
{
    check();
    // m_shown is never reset, so after one prompt with members the note stays away for good.
    if (!m_condition.isEmpty() || m_shown)
        return;
    if (showPrompt) {
        showPrompt(kNobodyYet);
    } else {
        CSrtxDlg dlg(kNobodyYet, m_parent);
        dlg.exec();
    }
}

#pragma once
// What the member list does about birthdays: at opening (the rule dialog
// when the account has none, the prompt row, the check unless switched
// off), on its button "生日提醒", and the condition "查看" leaves for it.
//
//     BirthdayReminder r;
//     r.countWith = [&](const ListFilter& f) { ... the list's count under its search and f ... };
//     r.apply = [&](const ListFilter& f) { list.setBirthdayFilter(f); list.RefreshGrid(); };
//     r.atOpening();
#include "controls/ListSpec.h"
#include "data/AdoConn.h"

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

// One per member list (its child): whether a prompt with members was shown
// lives as long as the list.
class BirthdayReminder : public QObject {
    Q_OBJECT
public:
    explicit BirthdayReminder(QWidget* parent = nullptr);

    // The list's count under its own conditions and `f`; -1 on failure.
    std::function<qint64(const ListFilter& f)> countWith;
    // The list takes the birthday condition (empty: none) and refreshes.
    std::function<void(const ListFilter& f)> apply;
    // The list forgets the birthday condition without refreshing now: a
    // check that finds nobody shows nothing, yet the next refresh of the
    // list shows every member again.
    std::function<void()> drop;
    // The prompt; true for "查看". Tests replace it.
    std::function<bool(const QString& text)> showPrompt;
    // The rule dialog run at opening when the account has no rule.
    std::function<void()> editRule;

    void atOpening();
    // CheckBirthdays: counts, prompts, and narrows or refreshes the list.
    void check();
    // The button "生日提醒": the check, and the note when nothing matched
    // and no prompt with members was shown yet.
    void onButton();

    const ListFilter& condition() const { return m_condition; }
    void clear() { m_condition = ListFilter(); }  // the list's "显示全部"
    bool shownWithMembers() const { return m_shown; }

private:
    QWidget* m_parent;
    CAdoConn m_conn;
    ListFilter m_condition;
    bool m_shown = false;
};

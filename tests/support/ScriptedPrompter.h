#pragma once
// Answers the program's questions from a script and records every message,
// so that tests assert the exact texts a user would see. Postings running on
// several threads at once may report through it.
#include "app/Prompt.h"

#include <QList>
#include <QMutex>
#include <QQueue>
#include <QStringList>

class ScriptedPrompter final : public Prompter {
public:
    // Nested prompters stack: the one before comes back at destruction.
    ScriptedPrompter() : m_previous(&prompt::current()) { prompt::install(this); }
    ~ScriptedPrompter() override { prompt::install(m_previous); }

    void answer(Answer a) { m_answers.enqueue(a); }
    void answerYes() { answer(Yes); }
    void answerNo() { answer(No); }

    QStringList messages;   // every text shown, in order
    QStringList captions;   // the caption of each text shown
    QList<Icon> icons;      // the icon of each text shown
    QStringList questions;  // every question asked, in order
    QStringList shown;      // every message and question in order, as "caption|text"
    QStringList waits;      // every wait text begun, in order
    int waiting = 0;        // waits begun and not yet ended
    QStringList askedWhileWaiting;  // questions and messages shown while a wait was open
    // Window tests: the wait boxes are shown by this prompter as well.
    Prompter* showWaitsWith = nullptr;
    QString last() const { return messages.isEmpty() ? QString() : messages.last(); }
    void clear()
    {
        messages.clear(); captions.clear(); icons.clear(); questions.clear(); shown.clear(); m_answers.clear();
        waits.clear(); askedWhileWaiting.clear();
    }

    void message(const QString& text, const QString& caption) override;
    void notify(const QString& text, const QString& caption, Icon icon) override;
    Answer ask(const QString& text, const QString& caption, bool withCancel) override;
    void beginWait(const QString& text) override;
    void endWait() override;

private:
    Prompter* m_previous;
    QQueue<Answer> m_answers;  // unanswered questions get No
    QMutex m_mutex;
};

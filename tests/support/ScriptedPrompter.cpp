/*
 * Records what is shown under a mutex and answers questions from a queue, noting separately
 * whatever comes while a wait is open.
 */
#include "support/ScriptedPrompter.h"

void ScriptedPrompter::message(const QString& text, const QString& caption) { notify(text, caption, Information); }

void ScriptedPrompter::notify(const QString& text, const QString& caption, Icon icon)
{
    QMutexLocker lock(&m_mutex);
    messages << text;
    captions << caption;
    shown << caption + QLatin1Char('|') + text;
    icons << icon;
    if (waiting > 0)
        askedWhileWaiting << text;
}

Prompter::Answer ScriptedPrompter::ask(const QString& text, const QString& caption, bool)
{
    QMutexLocker lock(&m_mutex);
    questions << text;
    shown << caption + QLatin1Char('|') + text;
    if (waiting > 0)
        askedWhileWaiting << text;
    return m_answers.isEmpty() ? No : m_answers.dequeue();
}

void ScriptedPrompter::beginWait(const QString& text)
{
    {
        QMutexLocker lock(&m_mutex);
        waits << text;
        ++waiting;
    }
    // The lock is already released here: the mutex is not recursive, so a call back into this
    // prompter from the forwarded wait would otherwise deadlock.
    if (showWaitsWith)
        showWaitsWith->beginWait(text);
}

void ScriptedPrompter::endWait()
{
    {
        QMutexLocker lock(&m_mutex);
        --waiting;
    }
    if (showWaitsWith)
        showWaitsWith->endWait();
}

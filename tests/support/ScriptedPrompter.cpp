#include "support/ScriptedPrompter.h"

void ScriptedPrompter::message(const QString& text, const QString& caption)
{
    QMutexLocker lock(&m_mutex);
    messages << text;
    captions << caption;
    shown << caption + QLatin1Char('|') + text;
}

Prompter::Answer ScriptedPrompter::ask(const QString& text, const QString& caption, bool)
{
    QMutexLocker lock(&m_mutex);
    questions << text;
    shown << caption + QLatin1Char('|') + text;
    return m_answers.isEmpty() ? No : m_answers.dequeue();
}

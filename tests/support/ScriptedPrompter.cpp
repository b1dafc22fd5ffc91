#include "support/ScriptedPrompter.h"

void ScriptedPrompter::message(const QString& text, const QString& caption)
{
    QMutexLocker lock(&m_mutex);
    messages << text;
    captions << caption;
}

Prompter::Answer ScriptedPrompter::ask(const QString& text, const QString&, bool)
{
    QMutexLocker lock(&m_mutex);
    questions << text;
    return m_answers.isEmpty() ? No : m_answers.dequeue();
}

#include "support/ScriptedPrompter.h"

void ScriptedPrompter::message(const QString& text, const QString& caption) { notify(text, caption, Information); }

void ScriptedPrompter::notify(const QString& text, const QString& caption, Icon icon)
{
    QMutexLocker lock(&m_mutex);
    messages << text;
    captions << caption;
    shown << caption + QLatin1Char('|') + text;
    icons << icon;
}

Prompter::Answer ScriptedPrompter::ask(const QString& text, const QString& caption, bool)
{
    QMutexLocker lock(&m_mutex);
    questions << text;
    shown << caption + QLatin1Char('|') + text;
    return m_answers.isEmpty() ? No : m_answers.dequeue();
}

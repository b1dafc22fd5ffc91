#include "support/ScriptedPrompter.h"

void ScriptedPrompter::message(const QString& text, const QString&) { messages << text; }

Prompter::Answer ScriptedPrompter::ask(const QString& text, const QString&, bool)
{
    questions << text;
    return m_answers.isEmpty() ? No : m_answers.dequeue();
}

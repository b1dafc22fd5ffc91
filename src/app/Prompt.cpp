#include "app/Prompt.h"
#include <cstdio>

namespace {
class HeadlessPrompter final : public Prompter {
public:
    void message(const QString& text, const QString& caption) override
    {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(caption), qPrintable(text));
    }
    Answer ask(const QString& text, const QString& caption, bool) override
    {
        std::fprintf(stderr, "[%s] %s -> 否\n", qPrintable(caption), qPrintable(text));
        return No;
    }
};
HeadlessPrompter g_headless;
Prompter* g_current = &g_headless;
}

namespace prompt {
void install(Prompter* p) { g_current = p ? p : &g_headless; }
Prompter& current() { return *g_current; }
void info(const QString& text, const QString& caption) { g_current->notify(text, caption, Prompter::Information); }
void warning(const QString& text, const QString& caption) { g_current->notify(text, caption, Prompter::Warning); }
void error(const QString& text, const QString& caption) { g_current->notify(text, caption, Prompter::Error); }
void plain(const QString& text, const QString& caption) { g_current->notify(text, caption, Prompter::Plain); }
bool yes(const QString& text, const QString& caption) { return g_current->ask(text, caption, false) == Prompter::Yes; }
Prompter::Answer yesNoCancel(const QString& text, const QString& caption) { return g_current->ask(text, caption, true); }

// The wait ends on the prompter it began on, also when a test swapped it meanwhile.
Waiting::Waiting(const QString& text) : m_prompter(g_current) { m_prompter->beginWait(text); }
Waiting::~Waiting() { m_prompter->endWait(); }
}

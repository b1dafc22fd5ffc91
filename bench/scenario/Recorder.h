#pragma once
// Stands in for the user while a scenario runs: records what the code shows
// and answers the questions listed as "yes" with yes, every other with no
// (so no document is printed).
#include "app/Prompt.h"

#include <QStringList>

namespace scenario {

class Recorder final : public Prompter {
public:
    explicit Recorder(QStringList yes = {}) : m_previous(&prompt::current()), m_yes(std::move(yes)) { prompt::install(this); }
    ~Recorder() override { prompt::install(m_previous); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    QStringList messages;  // shown, in order
    QStringList declined;  // questions answered "no", in order

    void message(const QString& text, const QString&) override { messages << text; }
    Answer ask(const QString& text, const QString&, bool) override
    {
        if (m_yes.contains(text))
            return Yes;
        declined << text;
        return No;
    }
    // Why an action stopped: its first message, else the question answered "no".
    QString refusal() const
    {
        return !messages.isEmpty() ? messages.first() : declined.isEmpty() ? QString() : declined.last();
    }

private:
    Prompter* m_previous;
    QStringList m_yes;
};
}

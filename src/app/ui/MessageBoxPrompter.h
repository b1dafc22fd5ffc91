#pragma once
#include "app/Prompt.h"

// Message boxes for the window build of the program.
class MessageBoxPrompter final : public Prompter {
public:
    void message(const QString& text, const QString& caption) override;
    void notify(const QString& text, const QString& caption, Icon icon) override;
    Answer ask(const QString& text, const QString& caption, bool withCancel) override;
};

#pragma once
#include "app/Prompt.h"

// Message boxes for the window build of the program.
class MessageBoxPrompter final : public Prompter {
public:
    void message(const QString& text, const QString& caption) override;
    Answer ask(const QString& text, const QString& caption, bool withCancel) override;
};

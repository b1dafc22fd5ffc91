#pragma once
#include "app/Prompt.h"

#include <QList>
#include <QPointer>

class QFont;

class CDengdaiDlg;

// Message boxes for the window build of the program, centred on the window
// they belong to, and the wait box of prompt::Waiting. A wait box steps
// aside while a message or question is on the screen, so that it never
// covers one, and comes back when the box is answered.
class MessageBoxPrompter final : public Prompter {
public:
    ~MessageBoxPrompter() override;
    void message(const QString& text, const QString& caption) override;
    void notify(const QString& text, const QString& caption, Icon icon) override;
    Answer ask(const QString& text, const QString& caption, bool withCancel) override;
    void beginWait(const QString& text) override;
    void endWait() override;

    // The least width of a box with this caption, so that a title bar shows it whole.
    static int captionWidth(const QString& caption, const QFont& font);

private:
    QList<QPointer<CDengdaiDlg>> m_waits;
};

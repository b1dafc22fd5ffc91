#pragma once
// The one seam through which the program tells the user something or asks a
// question. The window build installs message boxes; tests install scripted
// answers; headless tools print to stderr and answer "no".
#include <QString>

class Prompter {
public:
    enum Answer { Yes, No, Cancel };
    // The icon of a message: information (a result, a notice), warning (a
    // refusal, something the user must correct), error (a fault).
    enum Icon { Information, Warning, Error };
    virtual ~Prompter() = default;
    virtual void message(const QString& text, const QString& caption) = 0;
    // A message with its icon; a prompter that shows no icons shows the text.
    virtual void notify(const QString& text, const QString& caption, Icon) { message(text, caption); }
    virtual Answer ask(const QString& text, const QString& caption, bool withCancel) = 0;
};

namespace prompt {
inline const QString kInfo = QStringLiteral("提示信息");
inline const QString kAsk = QStringLiteral("询问信息");
inline const QString kDoneInfo = QStringLiteral("完成信息");
inline const QString kError = QStringLiteral("报错信息");

void install(Prompter* p);  // nullptr restores the headless default
Prompter& current();

void info(const QString& text, const QString& caption = kInfo);     // information icon
void warning(const QString& text, const QString& caption = kInfo);  // warning icon
void error(const QString& text, const QString& caption = kInfo);    // error icon
bool yes(const QString& text, const QString& caption = kAsk);
Prompter::Answer yesNoCancel(const QString& text, const QString& caption = kAsk);
}

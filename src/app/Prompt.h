#pragma once
// The one seam through which the program tells the user something or asks a
// question. The window build installs message boxes; tests install scripted
// answers; headless tools print to stderr and answer "no".
#include <QString>

class Prompter {
public:
    enum Answer { Yes, No, Cancel };
    virtual ~Prompter() = default;
    virtual void message(const QString& text, const QString& caption) = 0;
    virtual Answer ask(const QString& text, const QString& caption, bool withCancel) = 0;
};

namespace prompt {
inline const QString kInfo = QStringLiteral("提示信息");
inline const QString kAsk = QStringLiteral("询问信息");
inline const QString kDoneInfo = QStringLiteral("完成信息");
inline const QString kError = QStringLiteral("报错信息");

void install(Prompter* p);  // nullptr restores the headless default
Prompter& current();

void info(const QString& text, const QString& caption = kInfo);
bool yes(const QString& text, const QString& caption = kAsk);
Prompter::Answer yesNoCancel(const QString& text, const QString& caption = kAsk);
}

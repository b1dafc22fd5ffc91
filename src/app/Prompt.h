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
    // Plain: no icon at all (a notice such as "没有上一张!").
    enum Icon { Information, Warning, Error, Plain };
    virtual ~Prompter() = default;
    virtual void message(const QString& text, const QString& caption) = 0;
    // A message with its icon; a prompter that shows no icons shows the text.
    virtual void notify(const QString& text, const QString& caption, Icon) { message(text, caption); }
    virtual Answer ask(const QString& text, const QString& caption, bool withCancel) = 0;
    // A line saying what the program is busy with, shown from beginWait to
    // the matching endWait (they nest). A message or question shown meanwhile
    // is never covered by it.
    virtual void beginWait(const QString& /*text*/) {}
    virtual void endWait() {}
};

namespace prompt {
inline const QString kInfo = QStringLiteral("提示信息");
inline const QString kAsk = QStringLiteral("询问信息");
inline const QString kDoneInfo = QStringLiteral("完成信息");
inline const QString kError = QStringLiteral("报错信息");
// The program's title: the caption of a box that belongs to no screen.
inline const QString kAppTitle = QStringLiteral("Tavrin云店");

void install(Prompter* p);  // nullptr restores the headless default
Prompter& current();

void info(const QString& text, const QString& caption = kInfo);     // information icon
void warning(const QString& text, const QString& caption = kInfo);  // warning icon
void error(const QString& text, const QString& caption = kInfo);    // error icon
void plain(const QString& text, const QString& caption = kInfo);    // no icon
bool yes(const QString& text, const QString& caption = kAsk);
Prompter::Answer yesNoCancel(const QString& text, const QString& caption = kAsk);

// The wait line for the lifetime of the object:
//     { prompt::Waiting wait(prompt::kExporting);  ... job ... }
class Waiting {
public:
    explicit Waiting(const QString& text);
    ~Waiting();
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;

private:
    Prompter* m_prompter;
};

inline const QString kExporting = QStringLiteral("正在导出,请稍候...");
inline const QString kPosting = QStringLiteral("正在处理数据,请稍候...");
}

#pragma once
// Set-up shared by the benchmarks that open screens: offscreen unless a
// platform is asked for, the offscreen platform's word on every window raised
// left out (noise here), stdout by lines, and every message or question of the
// program written to stderr, questions answered "no".
#include "app/Prompt.h"

#include <QtGlobal>
#include <cstdio>

namespace bench {

// Before the QApplication is made.
inline void offscreenUnlessAsked()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

struct QuietScreen : Prompter {
    QuietScreen()
    {
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (!text.startsWith(QLatin1String("This plugin does not support")))
                qt_message_output(type, context, text);
        });
        std::setvbuf(stdout, nullptr, _IOLBF, 0);
        prompt::install(this);
    }
    void message(const QString& text, const QString&) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    Answer ask(const QString& text, const QString&, bool) override
    {
        std::fprintf(stderr, "question: %s\n", qPrintable(text));
        return No;
    }
};

}  // namespace bench

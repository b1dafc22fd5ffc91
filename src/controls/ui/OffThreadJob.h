#pragma once
// A long job of the database (closing, initialisation, import) run on a
// thread of its own while the window thread keeps painting a progress
// window that follows it. The job uses that thread's own connections, which
// are closed when it ends; the call returns when the job has ended. The
// window never ends the program and the user cannot close it meanwhile.
#include <QString>
#include <functional>

class QWidget;

// text: the step under way; done/total: its rows (0/0 for a step without a count).
using JobReport = std::function<void(const QString& text, qint64 done, qint64 total)>;

void runOffThread(QWidget* parent, const QString& firstText, const std::function<void(const JobReport& report)>& job);

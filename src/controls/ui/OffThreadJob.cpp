#include "controls/ui/OffThreadJob.h"
#include "controls/ui/DengdaiDlg.h"
#include "data/Database.h"

#include <QEventLoop>
#include <QPointer>
#include <QThread>

void runOffThread(QWidget* parent, const QString& firstText, const std::function<void(const JobReport& report)>& job)
{
    CJinduDlg progress(parent);
    progress.setText(firstText);
    QPointer<CJinduDlg> shown(&progress);
    const JobReport report = [shown](const QString& text, qint64 done, qint64 total) {
        // Runs on the window thread; a report that arrives after the window went is dropped.
        QMetaObject::invokeMethod(shown.data(), [shown, text, done, total] {
            if (!shown)
                return;
            if (shown->text() != text)
                shown->setText(text);
            // The bar counts in thousandths so that any row count fits its range.
            shown->setSteps(1000);
            shown->setStep(total > 0 ? int(done * 1000 / total) : 0);
        }, Qt::QueuedConnection);
    };
    QThread* worker = QThread::create([&job, &report] {
        job(report);
        Database::closeAll();
    });
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker->wait();
    delete worker;
}

#include "maintenance/ui/ChushihuaDlg.h"
#include "app/ui/DialogPicture.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "app/SessionLog.h"
#include "app/SingleInstance.h"
#include "controls/ui/OffThreadJob.h"
#include "data/Database.h"
#include "data/InitDb.h"
#include "maintenance/Initialisation.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The program's own file started again, with no shell, as this one ends
// with exit code 0; the single-instance lock is freed first for it.
void restartProgram()
{
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
        SingleInstance::releaseHeld();
        QProcess::startDetached(QCoreApplication::applicationFilePath(), initdb::restartArguments(Database::settings()));
    });
    QCoreApplication::exit(0);
}
}

std::function<void()>& CChushihuaDlg::restart()
{
    static std::function<void()> r = restartProgram;
    return r;
}

CChushihuaDlg::CChushihuaDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(initialisation::kTitle);
    auto* lay = new QVBoxLayout(this);
    auto* warning = new QLabel(initialisation::kWarning, this);
    warning->setObjectName(QStringLiteral("warning"));
    warning->setWordWrap(true);
    // About 25 characters a line; the dialog takes the height the wrapped
    // lines need at that width (a height fixed beforehand cut the text).
    warning->setFixedWidth(warning->fontMetrics().horizontalAdvance(QStringLiteral("系")) * 25);
    QPalette pal = warning->palette();
    pal.setColor(QPalette::WindowText, QColor(251, 50, 3));
    warning->setPalette(pal);
    // The caution picture beside the warning: what goes cannot come back.
    QLabel* picture = dialogPicture(this, QStyle::SP_MessageBoxWarning, 48);
    picture->setAlignment(Qt::AlignTop);
    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(warning, 1);
    lay->addLayout(top);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(initialisation::kTitle, this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    lay->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &CChushihuaDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    lay->setSizeConstraint(QLayout::SetFixedSize);
}

void CChushihuaDlg::OnOK()
{
    if (!rights::checkAdministrator())
        return;
    if (!prompt::yes(initialisation::kAsk)) {
        accept();
        return;
    }
    bool ok = false;
    QString error;
    runOffThread(this, initialisation::kWorking, [&](const JobReport&) { ok = initialisation::run(&error); });
    if (!ok) {
        prompt::error(error);
        return;
    }
    {
        prompt::Waiting wait(QStringLiteral("正在保存数据,请稍候..."));
        CRizhi().WriteLogFile();
    }
    prompt::info(initialisation::kDone, prompt::kDoneInfo);
    accept();
    if (restart())
        restart()();
}

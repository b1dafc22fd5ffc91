/*
 * Asks for a server, password and database, then imports from them in two jobs off the window
 * thread. OnOK() tries the connection first, asks for confirmation only once that succeeded, and
 * then runs the import with the same source. A failure leaves the dialog open with its fields
 * filled for another attempt; every way of closing passes through done(), which wipes the
 * password.
 */
#include "maintenance/ui/Daoru60Dlg.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "controls/ui/BlueLabel.h"
#include "app/Rights.h"
#include "controls/ui/OffThreadJob.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>


CDaoru60Dlg::CDaoru60Dlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(olderimport::kTitle);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(blueLabel(QStringLiteral("请注意确认您本地Tavrin6.0及SQL2000能够正常运行"), this));
    auto* grid = new QGridLayout;
    m_editServer = new QLineEdit(QStringLiteral("(local)"), this);
    m_editServer->setObjectName(QStringLiteral("m_editServer"));
    m_editPassword = new QLineEdit(this);
    m_editPassword->setObjectName(QStringLiteral("m_editPassword"));
    m_editPassword->setEchoMode(QLineEdit::Password);
    m_editDatabase = new QLineEdit(this);
    m_editDatabase->setObjectName(QStringLiteral("m_editDatabase"));
    grid->addWidget(new QLabel(QStringLiteral("本地服务器:"), this), 0, 0);
    grid->addWidget(m_editServer, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("服务器密码:"), this), 1, 0);
    grid->addWidget(m_editPassword, 1, 1);
    grid->addWidget(blueLabel(QStringLiteral("是SQL2000数据库密码"), this), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("本地帐套:"), this), 2, 0);
    grid->addWidget(m_editDatabase, 2, 1);
    lay->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setDefault(true);
    buttons->addWidget(ok);
    lay->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &CDaoru60Dlg::OnOK);
}

// The administrator test is repeated on each press, before any field is read.
void CDaoru60Dlg::OnOK()
{
    if (!rights::checkAdministrator())
        return;
    const QString server = m_editServer->text(), database = m_editDatabase->text();
    if (server.isEmpty()) {
        prompt::warning(olderimport::kNoServer);
        m_editServer->setFocus();
        return;
    }
    if (database.isEmpty()) {
        prompt::warning(olderimport::kNoDatabase);
        m_editDatabase->setFocus();
        return;
    }
    // Server, database and login are kept in theApp for later use, even if the connection then
    // fails; the password goes into the source alone.
    theApp.m_bstrServer = server;
    theApp.m_bstrDatabase = database;
    theApp.m_bstrUid = olderimport::login();
    // The fields are read here, on the window thread, because widgets must not be touched from the
    // job. makeSource must hold a function.
    const olderimport::Source source = makeSource(server, database, theApp.m_bstrUid, m_editPassword->text());

    QString error;
    bool ok = false;
    // The job writes to `ok` and `error` by reference, so runOffThread() must not return before it
    // has finished; the result is read on the next line.
    runOffThread(this, olderimport::kConnecting, [&](const JobReport&) { ok = olderimport::connect(source, &error); });
    if (!ok) {
        prompt::error(error);
        return;
    }
    if (!prompt::yes(olderimport::kAsk)) {
        reject();
        return;
    }
    // `ok` is still true from the connection and is replaced by the import's own result.
    runOffThread(this, olderimport::kDeleting, [&](const JobReport& report) {
        ok = olderimport::run(source, [&report](const QString& text, qint64 done, qint64 total) { report(text, done, total); },
                              &error);
    });
    if (!ok) {
        prompt::error(error);
        return;
    }
    prompt::info(olderimport::kDone, prompt::kDoneInfo);
    accept();
}

// accept() and reject() both end here, so this one place covers success, a declined question and
// closing the window. The clearing precedes QDialog::done(), which ends exec().
void CDaoru60Dlg::done(int result)
{
    // The typed password goes with the dialog; the application never kept it.
    m_editPassword->clear();
    theApp.m_bstrPwd.clear();
    QDialog::done(result);
}

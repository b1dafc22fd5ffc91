/*
 * Explains what opening the books means and starts it on confirmation. OnOK hands the work to
 * opening::openBooks and closes the dialog by its result; the cancel button rejects without
 * touching anything.
 */
#include "masterdata/ui/KaizhangDlg.h"

#include "app/Commands.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ui/DengdaiDlg.h"
#include "data/AdoConn.h"
#include "masterdata/OpeningBalances.h"

#include <QGroupBox>
#include <memory>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CKaizhangDlg::CKaizhangDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("开账"));
    auto* lay = new QHBoxLayout(this);
    auto* box = new QGroupBox(QStringLiteral("说明"), this);
    auto* boxLay = new QVBoxLayout(box);
    auto* text = new QLabel(QStringLiteral("您需要开账,才能进行下一步的业务流程.\n\n"
                                           "开账是不可逆转的.当需要对期初信息修\n\n"
                                           "改时,可通过系统初始化完成,但相应的\n\n"
                                           "账目及单据也会随之丢失"),
                            box);
    // No member holds the label, so this name is how findChild can reach it.
    text->setObjectName(QStringLiteral("explanation"));
    boxLay->addWidget(text);
    lay->addWidget(box, 1);
    auto* buttons = new QVBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("开账"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    lay->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &CKaizhangDlg::OnOK);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CKaizhangDlg::OnOK()
{
    CAdoConn conn;
    // Owned outside the lambda so that the wait window lives from the call with true to the call
    // with false. If the second call does not come, the pointer still closes it when OnOK ends.
    std::unique_ptr<CDengdaiDlg> wait;
    const opening::OpenResult result = opening::openBooks(conn, [&](bool running) {
        if (running)
            wait = std::make_unique<CDengdaiDlg>(this, opening::kPreparing);
        else
            wait.reset();
    });
    // The books are not opened in this case, so the dialog ends as rejected.
    if (result == opening::OpenResult::NoProducts) {
        // Products come first: their list opens (with its own right test).
        ScreenRegistry::open(cmd::OnOpenShangpin);
        reject();
        return;
    }
    accept();
}

// Blocks until the dialog is closed and drops its result, so a caller that depends on the outcome
// must ask for the state of the books itself.
void runKaizhangDlg(QWidget* parent)
{
    CKaizhangDlg dlg(parent);
    dlg.DoModal();
}

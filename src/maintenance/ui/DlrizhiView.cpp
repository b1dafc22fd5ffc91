/*
 * Shows the account's sign-ins in a list that can be narrowed by employee and period, and opens
 * the log file of the selected one. The two choices live in m_ygid and m_period; apply() turns
 * them into the list's filter and reloads it. The constructor builds the screen without loading
 * rows, so OnInitialUpdate() has to be called before the list shows anything.
 */
#include "maintenance/ui/DlrizhiView.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "controls/PeriodRange.h"
#include "controls/ui/BlueLabel.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/XzsjdDlg.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "maintenance/SigninLog.h"
#include "masterdata/ui/ScreenButtons.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>


CDlrizhiView::CDlrizhiView(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(signinlog::kTitle);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_frame = new CListFrame(signinlog::spec(100), this);
    lay->addWidget(m_frame);
    m_userLabel = blueLabel(signinlog::kAllUsers, this);
    m_periodLabel = blueLabel(signinlog::kAllPeriods, this);
    // At the left, as every list's captions: the user, then the period.
    m_frame->topBar()->insertWidget(0, m_userLabel);
    m_frame->topBar()->insertWidget(1, m_periodLabel);
    m_frame->setGridHint(QStringLiteral("双击选中..."));
    m_frame->addButton(QStringLiteral("选择用户"), [this] { OnSelectUser(); });
    m_frame->addButton(QStringLiteral("分时间段"), [this] { OnChoosePeriod(); });
    m_frame->addButton(QStringLiteral("查看详细"), [this] { OnViewDetail(); });
    m_frame->addExportButton();
    m_frame->addButton(QStringLiteral("帮助"), [] { openHelpQuery(QStringLiteral("b=23&id=153")); });
    connect(m_frame, &CListFrame::rowActivated, this, [this](int) { OnViewDetail(); });

    // Writes the period and caption only when it returns true. A whole month gets the month
    // caption; other ranges are shown from 00:00:00 of the first day to 23:59:59 of the last.
    choosePeriod = [this](dialect::Period* p, QString* caption) {
        const auto c = askPeriod(this);
        if (!c)
            return false;
        *p = c->period;
        *caption = c->byMonth ? period::monthCaption(c->year, c->month)
                              : QStringLiteral("查询时间段:从%1 00:00:00至%2 23:59:59")
                                    .arg(c->from.toString(dialect::kDateFormat), c->to.toString(dialect::kDateFormat));
        return true;
    };
    // 0 stands for cancelled, and an id that is not a number converts to 0 as well, so
    // OnSelectUser() needs just one test.
    chooseEmployee = [this]() -> qint64 {
        CXuanzeDlg dlg(this);
        dlg.m_strKind = QStringLiteral("选择员工");
        return dlg.DoModal() == QDialog::Accepted ? dlg.m_strId.toLongLong() : 0;
    };
}

// False means no period was chosen and nothing was loaded; the caller is then expected to close
// the screen.
bool CDlrizhiView::OnInitialUpdate()
{
    dialect::Period p;
    QString caption;
    if (!choosePeriod || !choosePeriod(&p, &caption))
        return false;
    m_period = p;
    m_periodLabel->setText(caption);
    apply();
    return true;
}

// Passes both choices each time, so changing the employee keeps the period and the reverse.
void CDlrizhiView::apply()
{
    m_frame->setExtraFilter(signinlog::filter(m_ygid, m_period));
    m_frame->RefreshGrid();
}

void CDlrizhiView::OnSelectUser()
{
    const qint64 ygid = chooseEmployee ? chooseEmployee() : 0;
    if (ygid <= 0)
        return;
    CAdoConn conn;
    // The name is read before any member changes: if the employee is not found in this account,
    // the filter and caption stay as they were.
    const QVariant name = conn.Scalar(Sql("SELECT ming FROM dian.yuangong WHERE ygid=:id AND userid=:userid").bind("id", ygid));
    if (!name.isValid())
        return;
    m_ygid = ygid;
    m_userLabel->setText(QStringLiteral("用户名:") + name.toString());
    apply();
}

void CDlrizhiView::OnChoosePeriod()
{
    // Cancel keeps the period and reads the same page again.
    dialect::Period p;
    // Filled as locals first, so a cancelled dialog cannot leave m_period and its caption out of
    // step.
    QString caption;
    if (!choosePeriod || !choosePeriod(&p, &caption)) {
        m_frame->RefreshPage();
        return;
    }
    m_period = p;
    m_periodLabel->setText(caption);
    apply();
}

void CDlrizhiView::OnViewDetail()
{
    m_frame->ensureCurrentRow();
    // An empty rzid means there is no row to open, as in an empty list, and ends without a
    // message.
    if (m_frame->currentValue(QStringLiteral("rzid")).toString().isEmpty())
        return;
    // One empty result covers both an unacceptable name and an absent file, so both show the same
    // message.
    const QString path = signinlog::logFile(m_frame->currentValue(QStringLiteral("wenjian")).toString());
    if (path.isEmpty()) {
        prompt::warning(signinlog::kNoFile, prompt::kError);
        return;
    }
    // fromLocalFile() is needed because a plain QUrl would take a Windows drive letter for a
    // scheme.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

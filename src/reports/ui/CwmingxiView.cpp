/*
 * Shows the income and expense statement for one period and leads from an account's row to that
 * account's ledger. OnInitialUpdate tests that the books are open, sets the period to the current
 * month and calls RefreshGrid, which reads the rows and has fill draw them. OnSelectPeriod changes
 * the period and refreshes again. Grid row r is always drawn from m_rows[r], and OnViewDetail
 * relies on that to find the account. The ledger gets its key and period through theApp, so both
 * must be set before its screen is opened.
 */
#include "reports/ui/CwmingxiView.h"
#include "controls/ui/ExportRun.h"
#include "app/Commands.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/Twips.h"
#include "controls/XlsxExport.h"
#include "controls/ui/BlueLabel.h"
#include "controls/ui/XzsjdDlg.h"
#include "data/ServerTime.h"
#include "masterdata/Books.h"
#include "masterdata/ui/ScreenButtons.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

using namespace financebooks;

namespace {
constexpr int kKmidColumn = 1;
const QColor kTotalShade(250, 240, 230);
}

CCwmingxiView::CCwmingxiView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CCwmingxiView"));
    setWindowTitle(kStatementTitle);
    auto* title = new QLabel(kStatementTitle, this);
    title->setStyleSheet(QStringLiteral("QLabel{color:blue;font-size:14pt;font-weight:bold}"));
    m_caption = new QLabel(this);
    m_caption->setStyleSheet(QStringLiteral("color: blue"));
    auto* close = new QPushButton(QStringLiteral("×"), this);
    close->setToolTip(QStringLiteral("关闭"));
    m_grid = new QTableWidget(0, 7, this);
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setColumnHidden(kKmidColumn, true);
    // A width of 0 stands for the hidden kmid column, which the loop skips.
    const int widths[] = {800, 0, 1000, 1000, 1600, 1000, 1000};  // twips
    for (int c = 0; c < 7; ++c)
        if (widths[c] > 0)
            m_grid->setColumnWidth(c, twips::pixels(widths[c]));

    auto* top = new QHBoxLayout;
    top->addWidget(title);
    top->addWidget(m_caption, 1);
    top->addWidget(close);
    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](const QString& text, const std::function<void()>& f) {
        auto* b = new QPushButton(text, this);
        connect(b, &QPushButton::clicked, this, f);
        buttons->addWidget(b);
    };
    button(QStringLiteral("查看明细"), [this] { OnViewDetail(); });
    button(QStringLiteral("选择时间段"), [this] { OnSelectPeriod(); });
    button(QStringLiteral("导出EXCEL"), [this] { OnExportExcel(); });
    button(QStringLiteral("帮助"), [this] { OnHelpPage(); });
    buttons->addStretch();
    auto* v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(m_grid, 1);
    v->addWidget(blueLabel(QStringLiteral("双击选中..."), this));
    v->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, [this] { closeScreen(this); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { OnViewDetail(); });

    // The dialog sits behind a replaceable function, so the period can be chosen without a window.
    // Mode 1 is a month, any other mode a range of days. On Cancel *p is left untouched.
    choosePeriod = [this](LedgerPeriod* p) {
        CXzsjdDlg dlg(this);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        *p = dlg.m_nMode == 1 ? LedgerPeriod::ofMonth(dlg.m_strYear.toInt(), dlg.m_strMonth.toInt())
                              : LedgerPeriod::ofDays(dlg.m_dtFrom, dlg.m_dtTo);
        return true;
    };
}

bool CCwmingxiView::OnInitialUpdate()
{
    // areOpen returns false both when the books are not open and when the question could not be
    // put; asked tells the two apart, so a database error is not reported as closed books.
    bool asked = false;
    if (!books::areOpen(m_conn, &asked)) {
        if (asked)
            prompt::warning(kBooksNotOpen);
        else
            prompt::error(m_conn.lastError());
        // Closing is queued, so the screen is not torn down while this method is still running. If
        // the caller deletes the view on the false result, Qt drops the queued call along with it.
        QMetaObject::invokeMethod(this, [this] { closeScreen(this); }, Qt::QueuedConnection);
        return false;
    }
    // The month of the server time, read once: a screen left open past the
    // month's end goes on showing the month it opened in.
    QDate today = servertime::now(m_conn).date();
    // If the server gives no valid time, the month of the local clock is used.
    if (!today.isValid())
        today = QDate::currentDate();
    m_period.state = StatementPeriod::CurrentMonth;
    m_period.period = LedgerPeriod::ofMonth(today.year(), today.month());
    return RefreshGrid();
}

bool CCwmingxiView::RefreshGrid()
{
    QString error;
    QList<StatementRow> rows;
    bool ok;
    {
        // The inner block ends the waiting notice before an error message can appear. The rows are
        // read into a local list, so a failed read leaves m_rows and the grid as they were.
        prompt::Waiting wait(QStringLiteral("正在生成财务报表..."));
        ok = statement(m_conn, m_period.period.range, &rows, &error);
    }
    if (!ok) {
        prompt::error(error);
        return false;
    }
    m_rows = rows;
    fill();
    return true;
}

void CCwmingxiView::fill()
{
    m_strCaption = m_period.caption();
    m_caption->setText(m_strCaption);
    QStringList headers{QStringLiteral("序号"), QString()};
    headers << statementHeaders(m_period);
    // clear() removes the header items as well as the cells, so the captions must be set after it.
    m_grid->clear();
    m_grid->setHorizontalHeaderLabels(headers);
    m_grid->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        const StatementRow& row = m_rows[r];
        const bool total = row.kind != StatementRow::Account;
        const QStringList texts = statementTexts(row);
        // Column 0 is never shaded, even in a total row. The statement's own texts start at column
        // 2, after the number and the hidden kmid: texts[0] goes to column 2, texts[1] to column
        // 3.
        const auto set = [&](int c, const QString& text, Qt::Alignment align) {
            auto* it = new QTableWidgetItem(text);
            it->setTextAlignment(align | Qt::AlignVCenter);
            if (total && c > 0)
                it->setBackground(kTotalShade);
            m_grid->setItem(r, c, it);
        };
        set(0, total ? QString() : QString::number(row.number), Qt::AlignHCenter);
        set(kKmidColumn, total ? QString() : QString::number(row.kmid), Qt::AlignLeft);
        // An account's code, property and name stand right, as its figures;
        // a total's label reads from the left.
        for (int c = 0; c < texts.size(); ++c)
            set(2 + c, texts[c], total && c == 0 ? Qt::AlignLeft : Qt::AlignRight);
    }
}

void CCwmingxiView::OnSelectPeriod()
{
    LedgerPeriod p;
    if (!choosePeriod || !choosePeriod(&p))
        return;
    // A month picked here becomes Month, even if it is the current one, so OnViewDetail then uses
    // it without asking again. Only the period set on opening has the state CurrentMonth.
    m_period.state = p.isMonth() ? StatementPeriod::Month : StatementPeriod::Range;
    m_period.period = p;
    RefreshGrid();
}

void CCwmingxiView::OnViewDetail()
{
    // The header or nothing chosen: the first row, a total that opens nothing.
    const int r = qMax(0, m_grid->currentRow());
    // In an empty grid r is 0 and equals the row count, so the size test must come before
    // m_rows[r] is read.
    if (r >= m_rows.size() || m_rows[r].kind != StatementRow::Account)
        return;
    // The current month asks for the ledger's period first.
    LedgerPeriod p = m_period.period;
    if (m_period.state == StatementPeriod::CurrentMonth && (!choosePeriod || !choosePeriod(&p)))
        return;
    // The ledger view reads the application's period and the account code in its constructor, so
    // both are set before open. The code is cleared afterwards as well, because if no ledger was
    // created it would remain for the next screen that takes an open key.
    p.toApp();
    theApp.m_strOpenBianhao = m_rows[r].code;
    ScreenRegistry::open(cmd::OnOpenCwMingxiList);
    theApp.m_strOpenBianhao.clear();
}

QString CCwmingxiView::OnExportExcel()
{
    // Without the right the returned path is empty. Otherwise the rows already loaded are exported
    // with their period, not read anew.
    if (!rights::check(kStatementTitle, 2))
        return {};
    const QString path = exportFilePath(QStringLiteral("导出财务收支利润表"));
    return runExport(path, [&](QString* error) { return exportStatement(m_rows, m_period, path, error); });
}

void CCwmingxiView::OnHelpPage() { openHelpQuery(QStringLiteral("b=19&id=133")); }

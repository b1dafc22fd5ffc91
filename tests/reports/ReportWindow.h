#pragma once
// The report window tests' main window on the stock fixture's store: report
// screens opened by their commands as the menu opens them.
#include "StockFixture.h"
#include "app/MirlApp.h"
#include "app/ui/MainFrame.h"
#include "app/ui/ScreenCatalog.h"
#include "app/ui/ScreenRegistry.h"
#include "controls/ui/ListFrame.h"
#include "controls/ui/XzsjdDlg.h"
#include "reports/ui/ReportView.h"
#include "support/UiHelpers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QAbstractItemModel>
#include <QMdiArea>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace reportwindow {

// Opens the database, seeds the store, points the exports at the test's
// folder and shows the main window.
inline CMainFrame* start(TestDb& db)
{
    docfixture::openDatabase(db);
    docfixture::seedStore();
    theApp.m_strDataRoot = db.folder() + QLatin1Char('/');
    return showMainFrame();
}

inline void stop(CMainFrame* frame, TestDb& db)
{
    if (frame)
        frame->close();
    db.tearDown();
}

// Closes every screen and puts back the real screens after a stand-in.
inline void closeScreens(CMainFrame* frame)
{
    frame->mdiArea()->closeAllSubWindows();
    QCoreApplication::processEvents();
    registerScreens();
}

// Opens `command`; `prepare` runs on the new view before its opening step.
// Nothing when the screen did not open or closed itself at once.
template <typename View>
View* open(CMainFrame* frame, const char* command, const std::function<void(View*)>& prepare = {})
{
    const auto before = frame->mdiArea()->subWindowList().size();
    if (!ScreenRegistry::open(QString::fromLatin1(command)))
        return nullptr;
    auto* v = qobject_cast<View*>(ScreenRegistry::lastView());
    if (v && prepare)
        prepare(v);
    QCoreApplication::processEvents();
    return frame->mdiArea()->subWindowList().size() == before ? nullptr : v;
}

// The grid of a report screen as shown once its count and totals have
// come, and a column found by its caption (-1: none).
inline QAbstractItemModel* gridOf(CReportView* v)
{
    v->frame()->waitForCount();
    return v->frame()->grid()->model();
}

inline int captionColumn(CReportView* v, const QString& caption)
{
    for (int c = 0; c < gridOf(v)->columnCount(); ++c)
        if (gridOf(v)->headerData(c, Qt::Horizontal).toString() == caption)
            return c;
    return -1;
}

// The text of row `row` under `caption`, without the blanks around it.
inline QString cellText(CReportView* v, int row, const QString& caption)
{
    return gridOf(v)->index(row, captionColumn(v, caption)).data().toString().trimmed();
}

// The texts under `caption` of every row but the last, which holds the totals.
inline QStringList columnShown(CReportView* v, const QString& caption)
{
    QStringList out;
    for (int r = 0; r + 1 < gridOf(v)->rowCount(); ++r)
        out << cellText(v, r, caption);
    return out;
}

using uitest::buttonOf;

// The period dialog's answer "year and month".
inline ChosenPeriod monthChosen(int year, int month)
{
    ChosenPeriod c;
    c.byMonth = true;
    c.year = year;
    c.month = month;
    c.period = dialect::Period::month(year, month);
    return c;
}

using uitest::whenActive;

}

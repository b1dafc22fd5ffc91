/*
 * Drives the program's windows for tests and reads back what they show. A test starts the main
 * window, works on its screens and ends it through closeScreens. The grid functions turn columns
 * into plain strings that compare as lists; titledWidths builds the expected side in the form
 * gridColumnWidths gives. The free functions keep no state between calls.
 */
#include "support/UiHelpers.h"

#include "app/Rights.h"
#include "app/ui/MainFrame.h"
#include "controls/ExcelReader.h"
#include "controls/Twips.h"
#include "controls/ui/DengdaiDlg.h"
#include "controls/ui/ListFrame.h"
#include "documents/ui/DocumentEditor.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QWidget>

namespace uitest {
QPushButton* buttonOf(QWidget* w, const QString& caption)
{
    // The search reaches nested children too, and the caption must match in full, including any
    // "&" that marks a shortcut.
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == caption)
            return b;
    return nullptr;
}

bool showActive(QWidget* w)
{
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
        return false;
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

CMainFrame* startMainWindow()
{
    CMainFrame* frame = showMainFrame();
    return frame && QTest::qWaitForWindowActive(frame) ? frame : nullptr;
}

void closeScreens(CMainFrame* frame)
{
    for (CDocumentEditor* e : frame->findChildren<CDocumentEditor*>())
        e->session().m_bModified = false;
    for (QMdiSubWindow* w : frame->allScreens())
        if (w != frame->navigationFrame())
            w->close();
    // A screen that deletes itself on closing only queues that deletion; delivering the queue here
    // destroys it before the caller goes on.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::qWait(50);
}

void endMainWindow(CMainFrame* frame)
{
    if (!frame)
        return;
    closeScreens(frame);
    ScriptedPrompter yes;
    yes.answerYes();
    frame->close();
}

bool exportByLevel(CListFrame* list, int level, const ScriptedPrompter& prompts, ExcelSheet* sheet, QString* path)
{
    // A copy, since the export can add to the live list; comparing against it shows that exactly
    // one message was added.
    const QStringList before = prompts.messages;
    const QString written = list->OnExportExcel(false);
    if (path)
        *path = written;
    bool read = false;
    // The Qt Test checks leave with a bare return, which a function returning bool cannot contain.
    // Here they end only the lambda, and the answer stays false. Below level 2 it is false even
    // when the checks pass.
    [&] {
        if (level < 2) {
            QVERIFY(written.isEmpty());
            QCOMPARE(prompts.messages, before + QStringList{rights::kRefusal});
            return;
        }
        QVERIFY2(!written.isEmpty(), qPrintable(prompts.last()));
        QString error;
        QVERIFY2(excel::readSheet(written, sheet, &error), qPrintable(error));
        read = true;
    }();
    return read;
}

void addExportLevels(std::initializer_list<int> levels)
{
    QTest::addColumn<int>("level");
    for (const int level : levels)
        QTest::newRow(level < 2 ? "view only" : level == 2 ? "export" : "operate") << level;
}

QStringList gridColumns(const QAbstractItemView* grid)
{
    const auto* table = qobject_cast<const QTableView*>(grid);
    const QAbstractItemModel* m = grid->model();
    QStringList out;
    for (int c = 0; c < m->columnCount(); ++c) {
        if (table && table->isColumnHidden(c))
            continue;
        QString where;
        if (m->rowCount() > 0) {
            // A model without alignment data gives 0, hence "L". Vertical flags do not matter:
            // right plus vertically centred is still "R".
            const auto a = Qt::Alignment(m->index(0, c).data(Qt::TextAlignmentRole).toInt());
            where = a & Qt::AlignHCenter ? QStringLiteral("C") : a & Qt::AlignRight ? QStringLiteral("R") : QStringLiteral("L");
        }
        out << m->headerData(c, Qt::Horizontal).toString() + QLatin1Char(':') + where;
    }
    return out;
}

QStringList gridColumnWidths(const QTableView* grid)
{
    const QAbstractItemModel* m = grid->model();
    QStringList out;
    for (int c = 0; c < m->columnCount(); ++c)
        if (!grid->isColumnHidden(c))
            out << QStringLiteral("%1 %2").arg(m->headerData(c, Qt::Horizontal).toString()).arg(grid->columnWidth(c));
    return out;
}

QStringList titledWidths(const QStringList& look, const QList<int>& twips)
{
    QStringList out;
    int i = 0;
    for (const QString& entry : look) {
        // Only an entry that is a number as a whole is taken for a row count: "12" is skipped,
        // "12:R" is a title. Skipped entries use up no width.
        bool count = false;
        entry.toInt(&count);
        if (count || entry.startsWith(QStringLiteral("合 计:")))
            continue;
        if (i == twips.size())
            break;
        // Cuts at the last colon, so "a:b:C" keeps "a:b"; an entry without a colon stays whole.
        const QString title = entry.left(entry.lastIndexOf(QLatin1Char(':')));
        out << QStringLiteral("%1 %2").arg(title).arg(twips::pixels(twips[i++]));
    }
    return out;
}

bool holdsOnOneLine(QTableView* grid, int column)
{
    const bool wrap = grid->wordWrap();
    grid->setWordWrap(false);  // the width a cell's text needs on one line
    const int needed = static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(column);  // public there
    grid->setWordWrap(wrap);
    return needed > 0 && grid->columnWidth(column) >= needed;
}

QWidget* topLevel(const char* className)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits(className))
            return w;
    return nullptr;
}

void typeText(QWidget* w, const QString& text)
{
    // Gathers neighbouring non-ASCII characters until the next key click or the end, which keeps
    // the order: "a数据b" becomes key a, one commit of "数据", key b.
    QString run;
    auto flush = [&] {
        if (run.isEmpty())
            return;
        QInputMethodEvent e;
        e.setCommitString(run);
        QApplication::sendEvent(w, &e);
        run.clear();
    };
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            flush();
            QTest::keyClick(w, c.toLatin1());
        } else {
            run += c;
        }
    }
    flush();
}

QColor textColour(const QAbstractItemView* view, int row, int column)
{
    // initStyleOption is protected; naming it through Peek yields a member pointer that works on
    // any QStyledItemDelegate, and being virtual it runs the view's own override. The view's
    // delegate must derive from that class.
    struct Peek : QStyledItemDelegate {
        using QStyledItemDelegate::initStyleOption;
    };
    auto* d = qobject_cast<QStyledItemDelegate*>(view->itemDelegate());
    QStyleOptionViewItem o;
    (d->*(&Peek::initStyleOption))(&o, view->model()->index(row, column));
    return o.palette.color(QPalette::Text);
}
FetchBoxWatch::FetchBoxWatch() { qApp->installEventFilter(this); }

FetchBoxWatch::~FetchBoxWatch() { qApp->removeEventFilter(this); }

bool FetchBoxWatch::eventFilter(QObject* o, QEvent* e)
{
    // A box counts only if it already carries the text when shown, and showing it again counts
    // again.
    if (e->type() == QEvent::Show)
        if (auto* box = qobject_cast<CDengdaiDlg*>(o); box && box->text() == CListFrame::kFetching)
            ++shown;
    return false;
}
}

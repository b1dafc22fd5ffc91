/*
 * Plays the user on screens that need not be on a display, and turns what they show into string
 * lists a test can compare. Helpers that answer a dialog go through onNext(), which only starts a
 * timer: call them before the action that opens the dialog, whose own event loop then lets the
 * timer fire. The readers search child widgets by name, tip or type, while the typing helpers send
 * key events to one widget. printedText() leaves the screens aside and goes from print table to
 * PDF to text.
 */
#include "ScreenDriver.h"
#include "controls/ui/picker/DjksczDlg.h"
#include "controls/ui/picker/PickerModel.h"
#include "controls/ui/picker/XuanzeDlg.h"
#include "data/AdoConn.h"
#include "data/InitDb.h"
#include "printing/PrintData.h"
#include "printing/ReceiptData.h"
#include "printing/PrintFixtures.h"
#include "printing/ReportRenderer.h"

#include <QApplication>
#include <QGroupBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <algorithm>
#include <memory>

namespace screendriver {

// Each character travels as the event's text with key code 0, since Chinese characters have no key
// of their own. The events go straight to w, so it needs no focus.
void typeText(QWidget* w, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// Returns before the picker opens, so kind and mode must point to strings that live until it is
// answered. Both are read before the choice is made, and stay untouched when the list is empty, as
// answerPicker() then cancels.
void pickRow(qint64 id, QString* kind, QString* mode)
{
    answerPicker([id, kind, mode](CXuanzeDlg* d) {
        if (kind)
            *kind = d->m_strKind;
        if (mode)
            *mode = d->m_strMode;
        for (int r = 0; r < d->model()->rowCount(); ++r)
            if (d->model()->keyAt(r) == QString::number(id))
                d->OnClickGrid(r);
        d->OnOK();
    });
}

QStringList visibleLabels(QWidget* w)
{
    QStringList out;
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->isVisibleTo(w))
            out << l->text();
    return out;
}

QStringList captions(QWidget* w)
{
    QStringList out;
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->isVisibleTo(w) && l->objectName().isEmpty() && !l->text().isEmpty())
            out << l->text();
    for (QGroupBox* g : w->findChildren<QGroupBox*>())
        if (g->isVisibleTo(w) && !g->title().isEmpty())
            out << g->title();
    for (QCheckBox* c : w->findChildren<QCheckBox*>())
        if (c->isVisibleTo(w))
            out << c->text();
    // Sorted so that the result does not depend on the order in which the widgets were created.
    out.sort();
    return out;
}

// Gathers the bounding box of the ink and judges its shape in proportion to the picture. At 16 by
// 16 the box must be at least 9 wide and at most 5 high, with its middle within 2 pixels of row 8.
// A plus sign fails on height, and an icon without a picture has no ink and gives false.
bool isMinusBar(const QIcon& icon)
{
    const QImage img = icon.pixmap(QSize(16, 16)).toImage();
    QRect ink;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 64)
                ink |= QRect(x, y, 1, 1);
    return !ink.isEmpty() && ink.width() >= img.width() * 3 / 5 && ink.height() <= img.height() / 3
           && qAbs(ink.center().y() - img.height() / 2) <= img.height() / 8;
}

QStringList moneyPanel(QWidget* counter)
{
    static const QStringList figures{"totalQuantity", "receivable", "totalDiscount", "receivedShow", "tendered", "change"};
    QList<QWidget*> found;
    for (QWidget* c : counter->findChildren<QWidget*>())
        if (c->isVisibleTo(counter)
            && (figures.contains(c->objectName())
                || (c->objectName() == QLatin1String("rule") && qobject_cast<QLabel*>(c)
                    && static_cast<QLabel*>(c)->text() == QString(73, QLatin1Char('-')))))
            found << c;
    std::sort(found.begin(), found.end(),
              [counter](QWidget* a, QWidget* b) { return a->mapTo(counter, QPoint()).y() < b->mapTo(counter, QPoint()).y(); });
    QStringList out;
    for (QWidget* c : found)
        out << c->objectName();
    return out;
}

QStringList rowButtons(QWidget* w)
{
    QStringList out;
    for (const char* name : {"addRow", "clearRow", "sumRows"}) {
        auto* b = w->findChild<QPushButton*>(QLatin1String(name));
        if (!b) {
            // A missing button keeps its place in the list, so the test shows which one is gone.
            out << QLatin1String(name) + QStringLiteral(":missing");
            continue;
        }
        const bool small = b->width() <= 24 && b->height() <= 24;
        out << (b->text().isEmpty() && !b->icon().isNull() && small ? b->toolTip() : b->toolTip() + QLatin1Char(':') + b->text());
    }
    return out;
}

QStringList gridLook(QTableWidget* lines, QTableWidget* totals)
{
    // A cell without an item counts as not centred.
    const auto centred = [](const QTableWidgetItem* it) { return it && (it->textAlignment() & Qt::AlignHCenter); };
    QStringList out{QString::number(lines->rowCount())};
    for (int c = 0; c < lines->columnCount(); ++c) {
        const QString title = lines->horizontalHeaderItem(c) ? lines->horizontalHeaderItem(c)->text() : QString();
        // The first row's cell speaks for its whole column.
        if (!title.isEmpty())
            out << title + (centred(lines->item(0, c)) ? QStringLiteral(":C") : QStringLiteral(":L"));
    }
    if (totals && !totals->isHidden()) {
        bool all = true;
        for (int c = 0; c < totals->columnCount(); ++c)
            all = all && centred(totals->item(0, c));
        out << totals->item(0, 0)->text() + (all ? QStringLiteral(":C") : QStringLiteral(":L"));
    }
    return out;
}

QStringList gridWidths(QTableWidget* lines, QTableWidget* totals)
{
    QStringList out;
    for (int c = 0; c < lines->columnCount(); ++c) {
        const QString title = lines->horizontalHeaderItem(c) ? lines->horizontalHeaderItem(c)->text() : QString();
        if (title.isEmpty())
            continue;
        const bool hidden = lines->isColumnHidden(c);
        // Qt gives a hidden column the width 0, so it is shown for the measurement and then put
        // back as it was.
        lines->setColumnHidden(c, false);
        out << QStringLiteral("%1 %2").arg(title).arg(lines->columnWidth(c));
        lines->setColumnHidden(c, hidden);
        if (totals && !hidden && totals->columnWidth(c) != lines->columnWidth(c))
            out << QStringLiteral("under %1 %2").arg(title).arg(totals->columnWidth(c));
    }
    return out;
}

QStringList iconButtons(QWidget* w)
{
    static const QStringList tips{QStringLiteral("点此添加行"), QStringLiteral("点此删除行内容"), QStringLiteral("点此合计"),
                                  QStringLiteral("点此配置"), QStringLiteral("关闭"), QStringLiteral("点此导入盘点数据"),
                                  QStringLiteral("点此筛选显示库存误差的商品")};
    QList<QPushButton*> found;
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (!b->isHidden() && tips.contains(b->toolTip()))
            found << b;
    // Top to bottom by rows, left to right within a row.
    std::sort(found.begin(), found.end(), [w](QPushButton* a, QPushButton* b) {
        const QPoint pa = a->mapTo(w, QPoint()), pb = b->mapTo(w, QPoint());
        // Tops within 10 pixels count as one row: at 40 and 44 the x position decides, at 40 and
        // 60 the upper button comes first.
        return qAbs(pa.y() - pb.y()) > 10 ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    QStringList out;
    for (QPushButton* b : found) {
        const bool icon = b->text().isEmpty() && !b->icon().isNull() && b->width() <= 24 && b->height() <= 24;
        out << (icon ? b->toolTip() : b->toolTip() + QLatin1Char(':') + b->text());
    }
    return out;
}

void answerPicker(std::function<void(CXuanzeDlg*)> choose)
{
    onNext<CXuanzeDlg>([choose](CXuanzeDlg* dlg) {
        if (dlg->model()->keyAt(0).isEmpty())  // an empty list: its one blank row
            dlg->reject();
        else
            choose(dlg);
    });
}

QString pickerOpenedByKeys(QWidget* button)
{
    QString kind;
    onNext<CXuanzeDlg>([&kind](CXuanzeDlg* dlg) {
        kind = dlg->m_strKind;
        dlg->reject();
    });
    // A modal picker runs its loop inside this key click, so the timer answers it there and kind
    // is filled when the click returns.
    QTest::keyClick(button, Qt::Key_Space);
    return kind;
}

void answerNumber(const QString& number, QString* label)
{
    onNext<CDjksczDlg>([number, label](CDjksczDlg* dlg) {
        if (label)
            *label = dlg->m_strLabel;
        typeText(dlg->numberEdit(), number);
        dlg->OnOK();
    });
}

QLineEdit* cellEditor(QTableWidget* g, int row, int column)
{
    g->setCurrentCell(row, column);
    g->editItem(g->item(row, column));
    QCoreApplication::processEvents();
    QLineEdit* editor = nullptr;
    // Open editors are children of the grid's viewport, and a closed one may linger there hidden
    // until Qt deletes it, so only a visible one counts. isVisible() needs the grid itself to be
    // shown, unlike the readers above.
    for (QLineEdit* e : g->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible())
            editor = e;
    return editor;
}

void typeCell(QTableWidget* g, int row, int column, const QString& text)
{
    QLineEdit* editor = cellEditor(g, row, column);
    QVERIFY(editor);
    // With the old text selected, the first key replaces it instead of adding to it.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    // Waits for the cell to take the text over and wants it exactly as typed: a cell that turns
    // 2.50 into 2.5 fails here. A failure leaves only this function, and the caller runs on.
    QTRY_COMPARE(g->item(row, column)->text(), text);
}

void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); }

// Returns the error text in place of the printed text when a step fails, so that a comparison in
// the test shows the reason. *rows is written only on success, so give it a starting value.
QString printedText(const QString& key, const QString& title, int* rows)
{
    CAdoConnPrint print;
    PrintData data;
    report::ReportTemplate t;
    QString error;
    QTemporaryDir out;
    const QString pdf = out.path() + QStringLiteral("/printed.pdf");
    // The steps run in this order and stop at the first failure, whose error is the one returned.
    if (!printdata::load(print, key, &data, &error) || !report::load(printstyle::shareFolder() + "rpt/" + key + ".json", &t, &error)
        || !ReportRenderer(t, data, title).renderPdf(pdf, &error))
        return error;
    *rows = int(data.rows.size());
    // The text is taken out here because the temporary folder and its PDF go when the function
    // returns.
    return fixture::pdfText(pdf);
}

void enterText(QLineEdit* e, const QString& text)
{
    e->setFocus();
    // setText() does not count as typing for Qt (no textEdited signal); the Return key is what
    // enters the value.
    e->setText(text);
    QTest::keyClick(e, Qt::Key_Return);
}

void receiptLayouts()
{
    QString error;
    CAdoConn conn;
    // The defaults are restored only after the start-up step has succeeded, so error tells of the
    // first step that failed.
    QVERIFY2(initdb::atStart(nullptr, &error) && receipt::restoreDefaults(conn, &error), qPrintable(error));
}
}

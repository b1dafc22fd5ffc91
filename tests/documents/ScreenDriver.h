#pragma once
// Driving a document screen offscreen as a person would: typing Chinese
// text, answering the next pick list, typing into a grid cell, clicking;
// and reading what a document printed.
#include <QApplication>
#include <QIcon>
#include <QString>
#include <QTableWidget>
#include <QTimer>
#include <functional>
#include <memory>

class CXuanzeDlg;
class QLineEdit;
class QTableWidget;
class QWidget;

namespace screendriver {
// Chinese text as key events carrying the characters.
void typeText(QWidget* w, const QString& text);
// Runs `act` on the next widget of type T that a modal loop or a menu shows
// (waiting five seconds at most).
template <typename T>
void onNext(std::function<void(T*)> act)
{
    auto* poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, act] {
        QWidget* w = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::activeModalWidget();
        auto* t = qobject_cast<T*>(w);
        if (!t && ++*tries < 500)
            return;
        poll->stop();
        poll->deleteLater();
        if (t)
            act(t);
    });
    poll->start(10);
}
// Answers the next modal picker once its list has rows: `choose` picks (or
// ticks) and confirms; a picker that shows no row is cancelled.
void answerPicker(std::function<void(CXuanzeDlg*)> choose);
// Presses `button` by the keyboard (Space) and cancels the picker it opens:
// that picker's kind, empty when none opened.
QString pickerOpenedByKeys(QWidget* button);
// Chooses the row of key `id` in the next picker and confirms; *kind: the picker's kind.
void pickRow(qint64 id, QString* kind = nullptr, QString* mode = nullptr);
// The texts of the labels the screen shows.
QStringList visibleLabels(QWidget* w);
// The captions the screen shows, sorted: its unnamed labels (a named one
// shows a value), group box titles and check box texts.
QStringList captions(QWidget* w);
// The counter's row buttons (添加行, 清空行, 合计) by their tips; a button that
// is not a small icon button without a caption shows as "tip:caption".
QStringList rowButtons(QWidget* w);
// Whether an icon's picture is a minus bar: its ink a flat band across the middle.
bool isMinusBar(const QIcon& icon);
// A counter's money panel from top to bottom: its figures by name, each rule
// of 73 dashes as "rule".
QStringList moneyPanel(QWidget* counter);
// How a document grid shows on a new form: its row count, then each titled
// column as "title:C" (its cells centred) or "title:L" (read from the left),
// then, unless the totals row is hidden, "合 计::C" when every totals cell is
// centred (":L" otherwise).
QStringList gridLook(QTableWidget* lines, QTableWidget* totals);
// The width of each titled column of a document grid, "title width", a
// column hidden by a display switch as wide as it shows when switched on;
// with the totals row, "under title width" for each shown column whose
// totals cell is not as wide.
QStringList gridWidths(QTableWidget* lines, QTableWidget* totals);
// The document screen's small icon buttons (the stocktaking's import and
// filter among them), left to right, by their tips; a button that is not a
// 22-pixel icon without a caption shows as "tip:caption".
QStringList iconButtons(QWidget* w);
// Types `number` into the next quick number dialog and confirms it; *label:
// the label it showed.
void answerNumber(const QString& number, QString* label = nullptr);
// Opens a grid cell's editor as a double-click does; nullptr when the cell takes no edit.
QLineEdit* cellEditor(QTableWidget* g, int row, int column);
// Types into a grid cell through its editor, as a double-click and the keyboard do.
void typeCell(QTableWidget* g, int row, int column, const QString& text);
void click(QWidget* w);
// Puts `text` into an entry box and presses Enter on it.
void enterText(QLineEdit* e, const QString& text);
// The receipt layouts of the settings template (sale and return).
void receiptLayouts();
// What the screen's grid shows in row `row` of the column of `field` ("" for no item).
template <typename Screen>
QString cell(Screen& screen, int row, const char* field)
{
    const QTableWidgetItem* it = screen.grid()->item(row, screen.columnOf(QLatin1String(field)));
    return it ? it->text() : QString();
}
// The text of the PDF that the shipped template of print key `key` makes of
// the print table `key` as the print view reads it; *rows: its rows.
QString printedText(const QString& key, const QString& title, int* rows);
}

#include "app/ui/MessageBoxPrompter.h"

#include "controls/ui/DengdaiDlg.h"
#include "controls/ui/OwnerWindow.h"

#include <QApplication>
#include <QAbstractButton>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

namespace {
// A job running on a thread of its own asks and tells through the window
// thread, which shows the box and hands the answer back.
template <typename F>
auto onWindowThread(F f)
{
    using R = decltype(f());
    if (!qApp || QThread::currentThread() == qApp->thread())
        return f();
    R result{};
    QMetaObject::invokeMethod(qApp, [&] { result = f(); }, Qt::BlockingQueuedConnection);
    return result;
}

// A box as wide as its caption needs in a window manager's title bar, beside
// the bar's icon and buttons: a short text such as "收款金额不足!" would
// otherwise make the box so narrow that the bar cuts "提示信息" down to
// "提… 息". Qt sizes a box by its text and only roughly by its caption.
void fitCaption(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const int width = MessageBoxPrompter::captionWidth(box.windowTitle(), box.font());
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}
}

int MessageBoxPrompter::captionWidth(const QString& caption, const QFont& font)
{
    // The bar's text is bold and may be larger than the box's; its icon and
    // its three buttons take about as much room as seven lines are high.
    QFont bar(font);
    bar.setBold(true);
    if (bar.pointSizeF() > 0)
        bar.setPointSizeF(bar.pointSizeF() * 1.25);
    else
        bar.setPixelSize(bar.pixelSize() * 5 / 4);
    const QFontMetrics fm(bar);
    return fm.horizontalAdvance(caption) + 7 * fm.height();
}

MessageBoxPrompter::~MessageBoxPrompter() = default;

void MessageBoxPrompter::message(const QString& text, const QString& caption) { notify(text, caption, Information); }

void MessageBoxPrompter::notify(const QString& text, const QString& caption, Icon icon)
{
    if (qApp && QThread::currentThread() != qApp->thread()) {
        onWindowThread([&] {
            notify(text, caption, icon);
            return 0;
        });
        return;
    }
    const QMessageBox::Icon shown = icon == Warning ? QMessageBox::Warning
                                    : icon == Error ? QMessageBox::Critical
                                    : icon == Plain ? QMessageBox::NoIcon
                                                    : QMessageBox::Information;
    const CDengdaiDlg::StepAside aside;
    QMessageBox box(shown, caption, text, QMessageBox::Ok, ownerWindow());
    fitCaption(box);
    box.exec();
}

Prompter::Answer MessageBoxPrompter::ask(const QString& text, const QString& caption, bool withCancel)
{
    if (qApp && QThread::currentThread() != qApp->thread())
        return onWindowThread([&] { return ask(text, caption, withCancel); });
    const CDengdaiDlg::StepAside aside;
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, ownerWindow());
    QAbstractButton* yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
    QAbstractButton* no = box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
    if (withCancel)
        box.setEscapeButton(box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole));
    else
        box.setEscapeButton(no);
    fitCaption(box);
    box.exec();
    if (box.clickedButton() == yes)
        return Yes;
    if (box.clickedButton() == no)
        return No;
    return Cancel;
}

void MessageBoxPrompter::beginWait(const QString& text)
{
    if (!qApp || QThread::currentThread() != qApp->thread())
        return;  // a job of another thread has its own progress window
    m_waits.append(new CDengdaiDlg(ownerWindow(), text));
}

void MessageBoxPrompter::endWait()
{
    if (!qApp || QThread::currentThread() != qApp->thread() || m_waits.isEmpty())
        return;
    delete m_waits.takeLast().data();
}

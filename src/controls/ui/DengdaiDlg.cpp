#include "controls/ui/DengdaiDlg.h"
#include "controls/ui/OwnerWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>

namespace {
// The wait and progress boxes alive now, in the order they came.
QList<QPointer<QProgressDialog>>& liveBoxes()
{
    static QList<QPointer<QProgressDialog>> boxes;
    return boxes;
}

// Common set-up of both boxes: no caption, no button, centred on its owner,
// never closed by the user, shown and painted before the job starts.
void prepare(QProgressDialog* d)
{
    const Qt::WindowFlags flags = Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    if (d->windowFlags() != flags)
        d->setWindowFlags(flags);
    d->setCancelButton(nullptr);
    d->setAutoReset(false);
    d->setAutoClose(false);
    d->setMinimumDuration(0);
    d->setModal(false);
    if (auto* label = d->findChild<QLabel*>())
        label->setAlignment(Qt::AlignCenter);
    d->adjustSize();
    centreOnOwner(d);
    liveBoxes().removeAll(nullptr);
    liveBoxes().append(d);
    d->show();
    d->raise();
}

void paintNow(QWidget* w)
{
    if (!w->isVisible())
        return;
    w->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
}

CDengdaiDlg::CDengdaiDlg(QWidget* parent, const QString& text)
    : QProgressDialog(parent)
{
    // A wait box shows only its line: the bar stays hidden.
    auto* bar = new QProgressBar(this);
    setBar(bar);
    bar->setRange(0, 0);
    bar->hide();
    setLabelText(text);  // empty until the caller says what is happening
    setMinimumWidth(260);
    prepare(this);
    paintNow(this);
}

CDengdaiDlg::~CDengdaiDlg() = default;

CDengdaiDlg::StepAside::StepAside()
{
    for (const QPointer<QProgressDialog>& box : liveBoxes())
        if (box && box->isVisible()) {
            box->hide();
            m_hidden.append(box);
        }
}

CDengdaiDlg::StepAside::~StepAside()
{
    for (const QPointer<QProgressDialog>& box : m_hidden)
        if (box) {
            box->show();
            paintNow(box);
        }
}

void CDengdaiDlg::showAgain(const QString& text)
{
    setLabelText(text);
    prepare(this);
    paintNow(this);
}

void CDengdaiDlg::putAway()
{
    hide();
    destroy();
}

void CDengdaiDlg::setText(const QString& text)
{
    setLabelText(text);
    paintNow(this);
}

void CDengdaiDlg::keyPressEvent(QKeyEvent* e) { e->ignore(); }
void CDengdaiDlg::closeEvent(QCloseEvent* e) { e->ignore(); }

CJinduDlg::CJinduDlg(QWidget* parent)
    : QProgressDialog(parent)
{
    setLabelText(kDefaultText);
    setRange(0, 0);
    setValue(0);
    setMinimumWidth(360);
    prepare(this);
    paintNow(this);
}

CJinduDlg::~CJinduDlg() = default;

void CJinduDlg::setSteps(int steps)
{
    setRange(0, qMax(steps, 0));
    setValue(0);
    paintNow(this);
}

void CJinduDlg::setStep(int position)
{
    setValue(qBound(minimum(), position, maximum()));
    paintNow(this);
}

void CJinduDlg::setText(const QString& text)
{
    setLabelText(text);
    paintNow(this);
}

void CJinduDlg::keyPressEvent(QKeyEvent* e) { e->ignore(); }
void CJinduDlg::closeEvent(QCloseEvent* e) { e->ignore(); }

#include "app/ui/MessageBoxPrompter.h"

#include <QApplication>
#include <QAbstractButton>
#include <QPushButton>
#include <QMessageBox>
#include <QPushButton>

void MessageBoxPrompter::message(const QString& text, const QString& caption)
{
    QMessageBox::information(QApplication::activeWindow(), caption, text);
}

Prompter::Answer MessageBoxPrompter::ask(const QString& text, const QString& caption, bool withCancel)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, QApplication::activeWindow());
    QAbstractButton* yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
    QAbstractButton* no = box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole);
    if (withCancel)
        box.setEscapeButton(box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole));
    else
        box.setEscapeButton(no);
    box.exec();
    if (box.clickedButton() == yes)
        return Yes;
    if (box.clickedButton() == no)
        return No;
    return Cancel;
}

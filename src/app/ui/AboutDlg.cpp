/*
 * Builds a small dialog with the program icon beside the product name and an OK button that closes
 * it.
 */
#include "app/ui/AboutDlg.h"
#include "app/ui/NavArt.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(kCaption);
    auto* icon = new QLabel(this);
    icon->setPixmap(navart::appIcon().pixmap(48, 48));
    auto* name = new QLabel(kProduct, this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // The label is set by hand, so it stays Chinese whatever translation Qt has loaded.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addSpacing(12);
    row->addWidget(name, 1);
    auto* col = new QVBoxLayout(this);
    col->addLayout(row);
    col->addWidget(buttons);
}

/*
 * Shows a QR code of the follow address on a white dialog, under a blue line of invitation. The
 * constructor does all the work: it reads the address, encodes it, draws the picture and lays out
 * the window.
 */
#include "app/ui/SjkhdDlg.h"
#include "data/Database.h"
#include "printing/QrPicture.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

QString CSjkhdDlg::followUrl()
{
    // The address given here is used only when the settings hold none under kFollowKey.
    return Database::settings().value(kFollowKey, QStringLiteral("http://weixin.qq.com/r/tavrin")).toString();
}

CSjkhdDlg::CSjkhdDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(kCaption);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto* text = new QLabel(kInvitation, this);
    QPalette blue = text->palette();
    blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
    text->setPalette(blue);

    // Kept as a member so that picture() returns the very image the label shows.
    m_picture = qrpicture::draw(qrpicture::encodeText(followUrl()), 7);
    auto* code = new QLabel(this);
    code->setAlignment(Qt::AlignCenter);
    code->setPixmap(QPixmap::fromImage(m_picture));

    auto* help = new QPushButton(QStringLiteral("帮助"), this);  // has no action
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(code, 1);
    layout->addWidget(help, 0, Qt::AlignRight);
}

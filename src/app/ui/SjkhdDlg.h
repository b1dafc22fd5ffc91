#pragma once
// "手机客户端": the QR code of the service's WeChat account under a one-line
// invitation to follow it. The code is drawn from the account's follow
// address, a setting.
#include <QDialog>
#include <QImage>

class CSjkhdDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSjkhdDlg(QWidget* parent = nullptr);

    static inline const QString kCaption = QStringLiteral("手机客户端");
    static inline const QString kInvitation = QStringLiteral("微信扫描下面二维码关注,获取掌上Tavrin功能");
    static inline const QString kFollowKey = QStringLiteral("weixin/followUrl");

    static QString followUrl();
    QImage picture() const { return m_picture; }

private:
    QImage m_picture;
};

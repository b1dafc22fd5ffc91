#pragma once
// A till receipt as data, without painting: the account's layout row of a
// receipt kind (table xiaopiao: title, fonts in tenths of a point, the
// captions printed in front of their values, the note at the bottom, the
// logo switch and picture), the receipt options of group 'xiaopiao', and
// the values one receipt prints. The sale receipt (销售) and the return
// receipt (退货) are the two kinds; the receipt settings dialog edits them.
#include "data/AdoConn.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace receipt {

inline const QString kSale = QStringLiteral("销售");
inline const QString kReturn = QStringLiteral("退货");
inline const QString kOptionGroup = QStringLiteral("xiaopiao");
inline const QString kSettingsRight = QStringLiteral("收银小票设置");
// A logo larger than this is refused.
inline constexpr qint64 kMaxPictureBytes = 51200;

inline const QString kTitleSizeMissing = QStringLiteral("标题字体大小不能为空!");
inline const QString kBodySizeMissing = QStringLiteral("正文字体大小不能为空!");
inline const QString kSavedAskPrint = QStringLiteral("设置完成,是否要打印预览?");
inline const QString kRestored = QStringLiteral("已成功还原为默认样式!");
inline const QString kRestoredCaption = QStringLiteral("完成信息");
inline const QString kPictureTooLarge = QStringLiteral("图片大小不能超过50K!");
inline const QString kPictureUnreadable = QStringLiteral("从流中装载图像失败！");
// Ours: a chosen file that is no picture, a restore without template rows.
inline const QString kNotAPicture = QStringLiteral("所选文件不是可以显示的图片,请重新选择!");
inline const QString kNoDefaultRows = QStringLiteral("设置模板中没有小票样式,无法还原!");
inline const QString kLogText = QStringLiteral("小票设置");
// The card lines of a sale paid from the stored value.
inline const QString kCardBefore = QStringLiteral("卡内金额:");
inline const QString kCardPaid = QStringLiteral("刷卡金额:");
inline const QString kCardAfter = QStringLiteral("卡内余额:");
// The return's refund onto a stored-value card: the card, the amount and the balance after it.
inline const QString kRefundCard = QStringLiteral("退回充值卡:");
inline const QString kRefundAmount = QStringLiteral("退卡金额:");
// Before the captions of the cash lines when the card took part of the
// refund: they name the money paid out of the till alone.
inline const QString kRefundCash = QStringLiteral("现金");

// One xiaopiao row.
struct Layout {
    QString kind;  // lei
    QString title, titleFace, bodyFace;
    int titleSize = 0, bodySize = 0;  // tenths of a point
    // Header lines, column captions, totals lines, member lines.
    QString number, cashier, payMethod, time;
    QString nameColumn, quantityColumn, amountColumn;
    QString discount, received, tendered, change;
    QString memberCard, memberName, memberSpent, memberPoints;
    QString note;
    int logo = 0;  // 1 prints the picture
    QByteArray picture;
};

// The switches of group 'xiaopiao' (the return receipt reads 类别 where the sale's reads 货号).
struct Options {
    bool code = false, itemNo = false, aux = false, member = false, category = false;
};

struct Item {
    QString name, quantity, amount;
};

// What one receipt prints besides its layout.
struct Values {
    QString store;  // printed in front of the title
    QString number, cashier, payMethod, time;
    QList<Item> items;
    QString discount, received, tendered, change;
    // A sale paid from a stored-value card prints its three card lines
    // instead of the three cash lines.
    bool card = false;
    QString cardBefore, cardPaid, cardAfter;
    // A return's refund onto a stored-value card (refundCard, the card's
    // number, not empty) prints its three lines after the cash lines, or in
    // their place when the card took the whole refund; beside them the cash
    // lines (received: the money's part) are captioned as the money's.
    QString refundCard, refundAmount, refundAfter;
    bool refundAll = false;
    // The member block, with the options' 显示会员信息; a sale without a
    // member prints each caption followed by "-".
    bool memberBlock = false;
    bool hasMember = false;
    QString memberCard, memberName, memberSpent, memberPoints;
};

// The row of the kind; false when the account has none (or the read failed).
bool loadLayout(CAdoConn& conn, const QString& kind, Layout* out);
Options loadOptions(CAdoConn& conn);
// The goods name with the code, item number and auxiliary category appended
// (no separator) as the options say.
QString itemName(const Options& o, const QString& name, const QString& code, const QString& itemNo, const QString& aux);

// Writes the layout (and the picture when `withPicture`) into the account's
// row of its kind, with the log row "小票设置", as one unit; the error
// otherwise.
bool saveLayout(CAdoConn& conn, const Layout& l, bool withPicture, QString* error);
// 还原默认值: the account's rows replaced by the default rows of the
// settings template (no logo, no picture) and every receipt option off, as
// one unit.
bool restoreDefaults(CAdoConn& conn, QString* error);

// The sample receipt of the settings dialog's test print.
Values sample(const Options& o, const QString& store);
}

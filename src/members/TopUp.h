#pragma once
// A member top-up: cash taken, an amount credited to the card (more than
// the cash when the store grants a bonus). One unit writes the movement
// (hyczmx "充值"), the income booking (mingxi S005), the journal row, the log
// row, and raises the balance by the credited amount, reading the new
// balance back; the serial "HYCZ-<date>-NNN" is taken from the counter
// inside it unless the cashier typed one of his own.
#include "data/AdoConn.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace topup {

inline const QString kKind = QStringLiteral("会员充值");
inline const QString kBooksClosed = QStringLiteral("错误:系统在开账之前不能充值!");
inline const QString kNoMember = QStringLiteral("无法识别相应的会员信息,请确认已正确查询或输入会员卡号!");
inline const QString kCreditedZero = QStringLiteral("充值金额不能为0");
inline const QString kCashZero = QStringLiteral("充值现金不能为0");
inline const QString kSerialTaken = QStringLiteral("充值流水号重复!");
inline const QString kAskReceipt = QStringLiteral("充值完成,是否要打印小票?");
inline const QString kReversedBanner = QStringLiteral("该单据已做红字处理!");
// The option of the SMS notice: shezhi ('chongzhi', '充值发送短信').
inline const QString kSmsGroup = QStringLiteral("chongzhi");
inline const QString kSmsOption = QStringLiteral("充值发送短信");

// The shortest text of an amount: "150", "150.5".
QString amountText(double v);
// The leading number of a typed text; empty or not a number gives 0.
double typedAmount(const QString& text);

// The serial a new top-up proposes: the counter's next serial on the date
// the dialog opened (the counter row is made when the account has none).
QString proposedSerial(CAdoConn& conn, const QDate& opened);

// The member as the dialog shows it.
struct Member {
    qint64 hyid = 0;
    QString bianhao, cardType, ming, dianhua;
    double yfjine = 0;
};
// By card number or by key; void cards too. hyid 0 when there is none.
Member byNumber(CAdoConn& conn, const QString& bianhao);
Member byId(CAdoConn& conn, qint64 hyid);

struct Request {
    qint64 hyid = 0;
    double cash = 0, credited = 0;
    QString serial;    // as it stands in the dialog
    QString proposed;  // the serial proposed when the dialog opened
    QDate opened;      // the server date when the dialog opened
    QString memo;
};

enum class Outcome { Posted, BooksClosed, Refused, Failed };
// The field a refusal leaves the focus on.
enum class Field { None, Member, Credited, Cash, Serial };

struct Result {
    Outcome outcome = Outcome::Failed;
    Field focus = Field::None;
    QString serial;      // the top-up's serial
    double balance = 0;  // the card's balance after it, as read back
};

// Tests the books, the member, the amounts and a typed serial in that
// order, showing the refusal (the books closed: kBooksClosed, and the caller
// offers to open them), then posts. A failure is shown and writes nothing.
Result post(CAdoConn& conn, const Request& r);

// A posted top-up as the dialog shows it again.
struct Posted {
    QString serial, bianhao, ming, cardType, time, memo;
    double cash = 0, credited = 0, after = 0;
    int hong = 0;
    bool found = false;
};
Posted load(CAdoConn& conn, const QString& serial);

// What the receipt prints besides the dialog's texts: the store of this
// computer and the footer of the account's sale receipt layout.
struct ReceiptTexts {
    QString store, footer;
};
ReceiptTexts receiptTexts(CAdoConn& conn);
}

/*
 * Holds the wording shared by the SMS dialogs, the template list and the functions behind them, so
 * that a message reads the same wherever it is raised. As inline constants they are one object
 * each across all sources that include them. Strings with %1 are patterns that the using code
 * completes with arg. Some are more than display text: they select a right, go into a query or are
 * searched for in a message, so changing them changes behaviour.
 */
#pragma once
// Captions, messages and names of the SMS screens and services, in one
// place; tests assert them.
#include "masterdata/MasterTexts.h"

#include <QString>

namespace smstexts {
using mastertexts::kHint;

// Rights functions.
inline const QString kFnSend = QStringLiteral("发送短信");
inline const QString kFnServiceCentre = QStringLiteral("服务中心");

// The send dialog.
inline const QString kSendCaption = QStringLiteral("发送短信");
// The figures repeat kMaxChars and kOneMessageChars of sms/TextLength.h by hand. Change them
// together, or the caption states other limits than the code applies: 57 characters cost two
// messages, 121 are too long.
inline const QString kTextFrame = QStringLiteral("发送内容(字数最多不超过120,超过56以两条计算)");
inline const QString kLawNote = QStringLiteral("请遵守国家法律及相关规定,谢谢合作!");
inline const QString kNumberLabel = QStringLiteral("号码(列表):");
inline const QString kLoadTemplate = QStringLiteral("载入模板");
inline const QString kWildcardNote = QStringLiteral("***\"{}\"里的内容是通配数据,不要随意更改!");
inline const QString kViewWords = QStringLiteral("查看敏感字");
inline const QString kSetHeading = QStringLiteral("设置题头");
inline const QString kSend = QStringLiteral("发送");
// Stands in the disabled number field when the recipients are a group, where no single number
// could be shown.
inline const QString kNumberList = QStringLiteral("号码列表");
inline const QString kCountLine = QStringLiteral("总共字符数：%1 ");
// The send dialog puts this in front of the text and takes it out again by exact match. Its "{客户}"
// has to stay equal to kCustomerPlaceholder, or no name is put in its place.
inline const QString kHeading = QStringLiteral("尊敬的{客户}:");
inline const QString kCustomerPlaceholder = QStringLiteral("{客户}");
inline const QString kTypedNumberName = QStringLiteral("客户");  // "{客户}" of a number typed in

// Refusals of a send, in the order they are tested.
inline const QString kNoNumber = QStringLiteral("请填写发送号码或列表!");
inline const QString kNoText = QStringLiteral("请填写短信内容!");
inline const QString kBadNumber = QStringLiteral("号码不合规范!");
inline const QString kTooLong = QStringLiteral("对不起,发送字数超过限制!");
inline const QString kSwitchedOff = QStringLiteral("对不起,您的短信功能已关闭!");
inline const QString kNoAllowance = QStringLiteral("对不起,您仓库中已没有足够的短信可供发送!");
inline const QString kSensitive = QStringLiteral("对不起,您的短信包含有敏感字,因此不能保存!");
inline const QString kNoRecipients = QStringLiteral("无有效的号码发送对象!");

// Automatic notices.
inline const QString kNoticeBadPhone = QStringLiteral("无法发送,该会员电话号码不是11位手机号或者为空");
inline const QString kNoTemplate = QStringLiteral("找不到短信模板\"%1\",短信未发送!");

// The template editor and the template list.
inline const QString kFnTemplates = QStringLiteral("短信模板");
inline const QString kTemplateCaption = QStringLiteral("短信模板");
inline const QString kTemplateNameLabel = QStringLiteral("模板名:");
inline const QString kSaveTemplate = QStringLiteral("保存");
inline const QString kNoTemplateName = QStringLiteral("请填写短信模板名!");
inline const QString kNoTemplateText = QStringLiteral("请填写短信模板内容!");
inline const QString kTemplateSensitive = QStringLiteral("对不起,您的短信包含有敏感字,因此不能发送!");
inline const QString kTemplateExists = QStringLiteral("该模板已存在!");
inline const QString kTemplateDuplicate = QStringLiteral("该模板与另一个重复!");
inline const QString kTemplateAdded = QStringLiteral("模板添加成功!");
inline const QString kTemplateChanged = QStringLiteral("模板修改成功!");
inline const QString kTemplateMissing = QStringLiteral("该模板不存在!");
inline const QString kAskDeleteTemplate = QStringLiteral("确定要删除模板:%1?");
inline const QString kSystemTemplate = QStringLiteral("系统模板无法删除!");
inline const QString kLogAddTemplate = QStringLiteral("新增短信模板");
inline const QString kLogEditTemplate = QStringLiteral("修改短信模板");
inline const QString kLogDeleteTemplate = QStringLiteral("删除短信模板");
inline const QString kAddTemplate = QStringLiteral("新增模板");
inline const QString kEditTemplate = QStringLiteral("查看与修改");
inline const QString kDeleteTemplate = QStringLiteral("删除模板");
inline const QString kTemplateColumnName = QStringLiteral("模板名");
inline const QString kTemplateColumnText = QStringLiteral("短信内容");
inline const QString kTemplateColumnSystem = QStringLiteral("系统");
inline const QString kTemplateExportText = QStringLiteral("内容");
inline const QString kTemplateExportFolder = QStringLiteral("导出短信模板信息");
// Set between single quotes in the SQL of templateListSpec, so neither this nor kSystemNo may
// contain a quote.
inline const QString kSystemYes = QStringLiteral("是");
inline const QString kSystemNo = QStringLiteral("否");
// 4 bytes in GBK, within the 6 that cutToSignature allows; defaultSignature returns it uncut.
inline const QString kDefaultSignature = QStringLiteral("客服");

// The sensitive-word list.
inline const QString kWordsCaption = QStringLiteral("敏感字查询");
inline const QString kSerial = QStringLiteral("序号");
inline const QString kWord = QStringLiteral("敏感字");

// The SMS platform page.
inline const QString kPlatformCaption = QStringLiteral("短信平台");
inline const QString kNoPlatformAddress =
    QStringLiteral("未设置短信服务平台的网址,无法打开短信平台!\n请在设置文件的 [sms] 中用 platformAddress 填写短信平台的网址。");
// Ours: the messages are in the queue whether or not the platform page opens.
inline const QString kQueuedCount = QStringLiteral("短信已加入发送队列,共%1条。");
}

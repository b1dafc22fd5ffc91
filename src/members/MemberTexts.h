/*
 * Constants that are shown to the user, passed as names to the rights checks or written to the
 * operation log. Some also steer code: save in MemberRecords.cpp recognises a failure by comparing
 * its error text with the constant. Texts that are compared or used as names therefore need more
 * care when reworded than plain messages do.
 */
#pragma once
// The member screens' own texts, shared by the core and the windows.
#include <QString>

namespace membertexts {
// Rights functions.
inline const QString kFnCardTypes = QStringLiteral("会员卡类型");
// save and remove test this name; memberexcel::kFunction spells the same right out again, so the
// two must change together.
inline const QString kFnMembers = QStringLiteral("会员信息");
inline const QString kFnPurchases = QStringLiteral("会员消费明细");
inline const QString kFnTopUp = QStringLiteral("会员充值");
inline const QString kFnTopUpHistory = QStringLiteral("会员充值消费明细");
inline const QString kFnRedeem = QStringLiteral("会员积分处理");
inline const QString kFnRedeemHistory = QStringLiteral("会员积分处理明细");

// Card types.
inline const QString kCardTypeDialog = QStringLiteral("会员卡类型设置");
inline const QString kCardTypeNameEmpty = QStringLiteral("请填写会员类别名称!");
inline const QString kCardTypeAddTaken = QStringLiteral("错误:添加的会员类别已存在!");
inline const QString kCardTypeEditTaken = QStringLiteral("错误:编辑的会员类别已存在!");
// save compares its unit's error with this text and with kMemberMissing to choose the message and
// the focus, so the two must stay different from each other.
inline const QString kCardTypeMissing = QStringLiteral("类别不存在!");
inline const QString kCardTypeEdited = QStringLiteral("会员类别信息编辑成功!");
inline const QString kCardTypeAskDelete = QStringLiteral("确定要删除该会员卡类型?");
inline const QString kCardTypeHeld = QStringLiteral("无法完成删除!至少有一个会员持该会员卡类型!");
inline const QString kLogCardTypeAdded = QStringLiteral("新增会员类别");
inline const QString kLogCardTypeEdited = QStringLiteral("修改会员类别");
inline const QString kOn = QStringLiteral("启用");
inline const QString kOff = QStringLiteral("不启用");

// Members.
inline const QString kMemberDialog = QStringLiteral("会员信息对话框");
inline const QString kMemberList = QStringLiteral("会员信息管理");
inline const QString kCardNumberEmpty = QStringLiteral("会员卡号不能为空!");
inline const QString kCardTypeEmpty = QStringLiteral("请选择会员卡类别!");
inline const QString kHolderEmpty = QStringLiteral("请填写持卡人姓名!");
// Yes goes back to the phone field and No saves it as typed, so a new wording must keep asking in
// that sense.
inline const QString kAskPhone =
    QStringLiteral("手机号码不合规范,请确认半角输入11位号码,如您不需要客户会员卡绑定手机可按否忽略!");
inline const QString kCardNumberTaken = QStringLiteral("错误:会员卡编号不能重复!");
inline const QString kMemberMissing = QStringLiteral("该会员不存在!");
inline const QString kMemberEdited = QStringLiteral("会员信息编辑成功!");
inline const QString kMemberAskDelete = QStringLiteral("确定要删除该会员?");
inline const QString kMemberInUse = QStringLiteral("无法完成删除!至少有一条相关数据包含该会员信息!");
inline const QString kLogMemberAdded = QStringLiteral("新增会员");
inline const QString kLogMemberEdited = QStringLiteral("修改会员");
// Each doubled backslash is a single one on screen.
inline const QString kSearchPrompt = QStringLiteral("会员名\\卡号\\电话\\按回车查询");
inline const QString kFindKind = QStringLiteral("会员信息查询");
}

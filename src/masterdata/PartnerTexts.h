/*
 * Holds the wording of these screens as inline constants, so all sources including the header
 * share one object per text. Some are more than wording: the kinds are compared in code and passed
 * to rights tests, and the lei texts are matched against database values. Changing one of those
 * changes behaviour, not just what the user reads.
 */
#pragma once
// Captions, messages and function names of the partner, customer, employee
// and finance account screens.
#include "masterdata/MasterTexts.h"

#include <QString>

namespace partnertexts {
// The captions every master-data screen shares.
using mastertexts::kError;
using mastertexts::kHint;
using mastertexts::kDoneInfo;
using mastertexts::kRecordMissing;
inline const QString kDone = QStringLiteral("完成");

// Partners and customers: the kind is the caption and the rights function.
inline const QString kKindPartner = QStringLiteral("单位信息");
// partners::leiOfKind() and partnerlist::spec() compare with this text; whatever differs from it
// is handled as a partner.
inline const QString kKindCustomer = QStringLiteral("客户信息");
// Written to danwei.lei and matched there exactly, so rows stored under the old text would no
// longer be found after a change. The same goes for kLeiCustomer.
inline const QString kLeiPartner = QStringLiteral("往来单位");
inline const QString kLeiCustomer = QStringLiteral("客户");
inline const QString kPartnerNameEmpty = QStringLiteral("请填写往来单位名称!");
inline const QString kPartnerAddressEmpty = QStringLiteral("请填写单位联系地址!");
inline const QString kPartnerTelEmpty = QStringLiteral("请填写单位联系电话!");
inline const QString kPartnerContactEmpty = QStringLiteral("请填写单位联系人姓名!");
// Serves customers too: partners::remove() passes it for both kinds.
inline const QString kPartnerInUse = QStringLiteral("无法完成删除!至少有一条数据包含该单位信息!");

// Employees.
inline const QString kFnEmployees = QStringLiteral("员工信息");
inline const QString kLevelAdmin = QStringLiteral("系统管理员");
inline const QString kLevelUser = QStringLiteral("一般用户");
inline const QString kEmpNumberEmpty = QStringLiteral("请填写员工编号(工号)作为登录系统的用户名!");
inline const QString kEmpNameEmpty = QStringLiteral("请填写员工姓名!");
inline const QString kEmpStoreEmpty = QStringLiteral("请选择填写员工所属的门店!");
// Names number and name together; the next two texts each name just one of them.
inline const QString kEmpDuplicate = QStringLiteral("员工编号(工号)或姓名不可以重复!");
inline const QString kEmpNumberTaken = QStringLiteral("员工编号(工号)不能重复!");
inline const QString kEmpNameTaken = QStringLiteral("员工姓名不可以重复!");
inline const QString kEmpLastAdmin = QStringLiteral("系统至少要保留一个系统管理员");
inline const QString kEmpLastAdminDelete = QStringLiteral("不能够删除,系统至少要保留一名系统管理员");
inline const QString kEmpSaved = QStringLiteral("员工信息成功修改!");
inline const QString kEmpInUse = QStringLiteral("无法完成删除!至少有一条相关数据包含该员工信息!");
// Our own: an empty password is never stored.
inline const QString kEmpPasswordEmpty = QStringLiteral("请填写登录密码!");
inline const QString kLogAddEmployee = QStringLiteral("新增员工");
inline const QString kLogEditEmployee = QStringLiteral("修改员工");
inline const QString kLogDeleteEmployee = QStringLiteral("删除员工");

// Finance accounts.
inline const QString kLeiIncome = QStringLiteral("收入");
// Bound to kemu.lei by accountSpec(), like kLeiIncome, so both must equal the stored values.
inline const QString kLeiExpense = QStringLiteral("支出");
// List title and heading of the account name column at once, as is kFnExpense.
inline const QString kFnIncome = QStringLiteral("收入科目");
inline const QString kFnExpense = QStringLiteral("支出科目");
inline const QString kAcctNameEmpty = QStringLiteral("请填写科目名称!");
inline const QString kAcctCodeEmpty = QStringLiteral("请填写科目编号!");
inline const QString kAcctExists = QStringLiteral("该科目已存在!");
inline const QString kAcctCodeTaken = QStringLiteral("科目编号不能重复!");
inline const QString kAcctSameAsOther = QStringLiteral("该科目与另一科目同名!");
inline const QString kAcctIncomeSaved = QStringLiteral("收入科目修改成功!");
inline const QString kAcctExpenseSaved = QStringLiteral("支出科目修改成功!");
inline const QString kAcctDefault = QStringLiteral("系统默认科目不能删除!");
// One text for two grounds: rows that refer to the account, or an amount on it other than 0.
inline const QString kAcctInUse = QStringLiteral("无法完成删除!至少有一条相关数据包含该科目信息或该科目金额不为0!");
// Our own: a code already booked in the ledger keeps its rows attached.
inline const QString kAcctCodeBooked = QStringLiteral("该科目已有账目,不能修改科目编号!");
}

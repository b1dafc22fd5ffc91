#pragma once
// The partner and customer lists as the list frame pages them. The partner
// list shows the payable side, the customer list the receivable side.
#include "controls/ListSpec.h"

namespace partnerlist {
// kind: "单位信息" or "客户信息".
ListSpec spec(const QString& kind, int pageSize);
// The employee list and the income or expense account list ("收入"/"支出"):
// every row on one page.
ListSpec employeeSpec();
ListSpec accountSpec(const QString& lei);
}

#pragma once
// The draft list "单据草稿" (caogao) and the template list "单据模板" (moban)
// as list data, and their deletes. A delete is one unit and touches only the
// rows in the draft ('草') or template ('模') state of that kind: posted,
// reversed or unsettled lines with the same number stay.
#include "controls/ListSpec.h"
#include "controls/find/Filter.h"

namespace drafts {

inline const QString kDraftTitle = QStringLiteral("单据草稿");
inline const QString kTemplateTitle = QStringLiteral("单据模板");
inline const QString kDraftFindKind = QStringLiteral("草稿单据查询");
inline const QString kTemplateFindKind = QStringLiteral("模板单据查询");
inline const QString kConfirmDeleteDraft = QStringLiteral("确定要作废(删除)该草稿单据吗?");
inline const QString kConfirmDeleteTemplate = QStringLiteral("确定要删除该模板单据吗?");
inline const QString kGone = QStringLiteral("单据不存在!");

ListSpec draftSpec(int pageSize = 100);
ListSpec templateSpec(int pageSize = 100);
find::ColumnMap draftFindColumns();
find::ColumnMap templateFindColumns();

// Kinds a draft opens in ("盘点单" drafts open too); a template does not open
// a stocktaking.
bool draftOpens(const QString& kind);
bool templateOpens(const QString& kind);

enum class Deleted { Yes, Denied, Cancelled, Gone, Failed };
// Right (3 on the list's name), existence, the question, then the unit.
Deleted deleteDraft(const QString& number, const QString& kind);
Deleted deleteTemplate(const QString& name);
}

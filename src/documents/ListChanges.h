#pragma once
// The lists of stored documents (drafts, templates, orders, the journal and
// the lists that open posted documents, the counter sales kept unsettled)
// hear here that their rows changed: the core's saves, replaces, deletes,
// postings, completions, settlements and reversals announce it inside their
// unit, and the announcement goes out once the unit has committed. A unit
// that rolls back announces nothing.
//
//     doc::announce(conn, doc::Listed::Drafts);           // inside the unit
//     connect(&doc::ListChanges::instance(), &doc::ListChanges::changed, ...);
#include "data/AdoConn.h"

#include <QObject>
#include <optional>

namespace doc {

struct DocKind;

enum class Listed {
    Drafts,     // caogao: 单据草稿
    Templates,  // moban: 单据模板
    Orders,     // dingdan: 进货订单查询, 销售订单查询
    Journal,    // liushui and what a posting or reversal writes: 单据流水 and the lists that open posted documents
    Unsettled,  // djlinshoujc: 零售单据结存
};

class ListChanges : public QObject {
    Q_OBJECT
public:
    static ListChanges& instance();

Q_SIGNALS:
    void changed(doc::Listed what);
};

// `what` changed in the unit open on `conn` (outside a unit: now).
void announce(const AdoConnBase& conn, Listed what);
// The list a document of `kind` stored in line state `state` shows in.
std::optional<Listed> listedIn(const DocKind& kind, const QString& state);
// The rows of `kind` in `state` changed: announce() of their list, if any.
void announce(const AdoConnBase& conn, const DocKind& kind, const QString& state);
}

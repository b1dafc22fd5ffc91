#pragma once
// What a period-end closing and a system initialisation delete of the
// account's period: one list for both, each table with what it keeps.
//
// "Keeping" (initialisation, and a closing with "保留单据模板和订单" ticked)
// keeps templates, drafts (headers and lines) and orders with the two order
// counters; a closing without the box clears every table of the list.
#include "data/AdoConn.h"

#include <QList>
#include <QString>

namespace clearing {

enum class Keep {
    Nothing,          // every row of the account
    SavedDocuments,   // line tables: templates ('模') and drafts ('草') stay
    Whole,            // the table stays (drafts, templates, orders)
    OrderCounters,    // bianhao: the counters of the two order kinds stay
    ZeroPerformance,  // ygyeji: the rows stay with shu and jine 0
};

struct Table {
    QString name;
    Keep keeping;  // what stays when keeping; without keeping nothing stays
                   // (ygyeji is zeroed either way)
};

// The account's tables in the order they are cleared.
const QList<Table>& tables();

// The statements of the list (account bound through :userid), in order.
QList<Sql> statements(bool keeping);

// Runs them on `conn` inside the caller's unit; false with the error.
bool run(CAdoConn& conn, bool keeping, QString* error);
}

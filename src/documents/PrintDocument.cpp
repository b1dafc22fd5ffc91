// Printing a document: its print rows, read for the state on screen, go to
// the print database through the one print hand-off.
#include "app/Prompt.h"
#include "documents/DocumentSession.h"
#include "documents/Messages.h"
#include "printing/PrintHandOff.h"

#include <QSqlRecord>

namespace doc {
namespace {
const QString kStateColumn = QStringLiteral("guozang");
}

bool DocumentSession::PrintDocument()
{
    if (m_kind.printKey.isEmpty())
        return false;
    PrintJob job;
    job.key = m_kind.printKey;
    job.title = m_kind.name;
    // Read first: nothing in the print database changes when the read fails.
    const bool read = m_conn.ForEach(m_behaviour.printQuery(*this, m_doc.head.number, shownState()), [&job](const QSqlRecord& r) {
        if (job.columns.isEmpty())
            for (int i = 0; i < r.count(); ++i)
                job.columns << r.fieldName(i);
        QStringList row;
        for (int i = 0; i < r.count(); ++i)
            // A missing name prints as an empty text, not as NULL.
            row << (r.value(i).isNull() ? QStringLiteral("") : r.value(i).toString());
        job.rows << row;
        return true;
    });
    // The document's state goes with its rows, so that the printout of a
    // reversed document carries its mark as the screen does.
    if (!job.columns.contains(kStateColumn)) {
        job.columns << kStateColumn;
        for (QStringList& row : job.rows)
            row << shownState();
    }
    QString error;
    if (read && job.rows.isEmpty()) {
        prompt::warning(msg::kNotFound);
        return false;
    }
    if (!read || !printhandoff::handOff(job, &error)) {
        prompt::error(read ? error : m_conn.lastError());
        return false;
    }
    return true;
}
}

/*
 * Asks for a period and returns it with its caption, both built from the same dialog fields so
 * that they agree. On cancel neither output is touched.
 */
#include "documents/ui/PeriodChoice.h"
#include "controls/PeriodRange.h"
#include "controls/ui/XzsjdDlg.h"
#include "documents/JournalList.h"

bool askPeriod(QWidget* parent, std::optional<dialect::Period>* period, QString* caption)
{
    CXzsjdDlg dlg(parent);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // Mode 1 is a whole month; any other mode uses the two dates.
    if (dlg.m_nMode == 1) {
        *period = dialect::Period::month(dlg.m_strYear.toInt(), dlg.m_strMonth.toInt());
        *caption = period::monthCaption(dlg.m_strYear.toInt(), dlg.m_strMonth.toInt());
    } else {
        *period = dialect::Period::days(dlg.m_dtFrom, dlg.m_dtTo);
        *caption = journal::rangeCaption(dlg.m_dtFrom, dlg.m_dtTo);
    }
    return true;
}

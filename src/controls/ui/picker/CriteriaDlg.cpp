/*
 * Fills the shared criterion combo on the first showing, from the list the derived dialog
 * supplies, and then hands over to its OnInitDialog.
 */
#include "controls/ui/picker/CriteriaDlg.h"

#include <QComboBox>

CCriteriaDlg::CCriteriaDlg(QWidget* parent) : QDialog(parent), m_comboCriterion(new QComboBox(this)) {}

void CCriteriaDlg::showEvent(QShowEvent* e)
{
    // Runs once, so hiding and showing the same dialog again keeps the user's entries. The caller
    // must set m_strKind before this.
    if (!m_initialised) {
        m_initialised = true;
        setWindowTitle(m_strKind);
        m_arrCriteria = offeredCriteria();
        m_nCriteria = int(m_arrCriteria.size());
        {
            // Filling is no choice of the user's: nothing reacts to it.
            const QSignalBlocker block(m_comboCriterion);
            m_comboCriterion->clear();
            for (int i = 0; i < m_nCriteria; ++i)
                m_comboCriterion->insertItem(i, m_arrCriteria[i]);
            m_comboCriterion->setCurrentIndex(0);
        }
        // The blocked signals told nobody about the current criterion, so the derived dialog must
        // read it here itself.
        OnInitDialog();
    }
    QDialog::showEvent(e);
}

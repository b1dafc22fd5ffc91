/*
 * Shows the words that sms::sensitiveWords returns in a two-column table, one numbered row for
 * each word. The constructor builds the table first and calls FillList last, because FillList
 * writes straight into m_list. The list is read once per dialog; a word added while the dialog is
 * open appears only when a new one is made.
 */
#include "sms/ui/MinganDlg.h"

#include "sms/SensitiveWords.h"
#include "sms/SmsTexts.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace smstexts;

CMinganDlg::CMinganDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(kWordsCaption);
    auto* lay = new QVBoxLayout(this);
    m_list = new QTableWidget(0, 2, this);
    m_list->setHorizontalHeaderLabels({kSerial, kWord});
    m_list->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_list->setColumnWidth(0, 50);
    m_list->setColumnWidth(1, 80);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(18);
    m_list->setShowGrid(true);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lay->addWidget(m_list);
    resize(280, 340);
    FillList();
}

void CMinganDlg::FillList()
{
    // A failed read has been shown; the words read until then stay listed.
    const QStringList words = sms::sensitiveWords();
    // Painting is held back while the rows go in, and the row count is set first, since an item
    // put outside the table's rows would not be shown.
    m_list->setUpdatesEnabled(false);
    m_list->setRowCount(int(words.size()));
    for (int i = 0; i < words.size(); ++i) {
        m_list->setItem(i, 0, new QTableWidgetItem(QString::number(i + 1)));
        m_list->setItem(i, 1, new QTableWidgetItem(words.at(i)));
    }
    m_list->setUpdatesEnabled(true);
}

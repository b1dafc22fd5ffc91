/*
 * Puts the message templates, their editor and their delete onto the generic record list. The
 * setup supplies the query, captions and key field; the overrides for editing and deleting receive
 * the key of a row. Saving and deleting are done by the sms functions, and the view only passes
 * their results on.
 */
#include "sms/ui/DxmobanView.h"

#include "app/ui/HelpTopic.h"
#include "controls/ui/ListFrame.h"
#include "sms/SmsSignature.h"
#include "sms/SmsTemplates.h"
#include "sms/SmsTexts.h"
#include "sms/ui/DxmobanDlg.h"

using namespace smstexts;

namespace {
CRecordListView::Setup templateListSetup()
{
    CRecordListView::Setup s;
    s.spec = sms::templateListSpec();
    s.function = kFnTemplates;
    s.keyField = QStringLiteral("mbid");
    s.addCaption = kAddTemplate;
    s.editCaption = kEditTemplate;
    s.deleteCaption = kDeleteTemplate;
    s.showAll = false;
    s.gridHint = QStringLiteral("双击选中...");
    return s;
}
}  // namespace

CDxmobanView::CDxmobanView(QWidget* parent) : CRecordListView(templateListSetup(), parent)
{
    // The result is not used: a failure has been shown, and the list opens either way.
    sms::ensureSignature();
    frame()->addExportButton();
    frame()->addButton(QStringLiteral("帮助"), [] { openHelpTopic(21, 144); });
}

QString CDxmobanView::deleteQuestion() const { return kAskDeleteTemplate.arg(frame()->currentValue("ming").toString()); }

// Refreshes the grid itself because it returns nothing; openEdit and removeRecord report by their
// result instead.
void CDxmobanView::openAdd()
{
    CDxmobanDlg dlg(this);
    dlg.m_strMode = QStringLiteral("add");
    if (dlg.DoModal() == QDialog::Accepted)
        frame()->RefreshGrid();
}

bool CDxmobanView::openEdit(qint64 key)
{
    CDxmobanDlg dlg(this);
    dlg.m_strMode = QStringLiteral("edit");
    dlg.m_strMbid = QString::number(key);
    return dlg.DoModal() == QDialog::Accepted;
}

bool CDxmobanView::removeRecord(qint64 key) { return sms::removeTemplate(key); }

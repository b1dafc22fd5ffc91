/*
 * One list screen serves both drafts and templates; a flag fixed at construction picks the title,
 * columns, find settings, key fields and delete routine. The buttons and row activation lead to
 * opening or deleting, and both read the current row through selected(). The list is loaded at the
 * end of construction and its page refreshed after a delete.
 */
#include "documents/ui/DraftListViews.h"
#include "masterdata/ui/ScreenButtons.h"
#include "app/Rights.h"
#include "controls/ui/ListFrame.h"
#include "documents/DocKind.h"
#include "documents/DraftLists.h"
#include "documents/ui/FollowChanges.h"
#include "documents/ui/OpenDocument.h"

#include <QTableView>
#include <QVBoxLayout>

CDraftListBase::CDraftListBase(bool templates, QWidget* parent) : QWidget(parent), m_templates(templates)
{
    setWindowTitle(templates ? drafts::kTemplateTitle : drafts::kDraftTitle);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    m_frame = new CListFrame(templates ? drafts::templateSpec() : drafts::draftSpec(), this);
    lay->addWidget(m_frame);
    m_frame->addButton(QStringLiteral("查看单据"), [this] { OnViewDocument(); });
    m_frame->addButton(QStringLiteral("删  除"), [this] { OnDeleteDocument(); });
    m_frame->addShowAllButton();
    m_frame->addExportButton();
    addHelpQueryButton(m_frame, templates ? QStringLiteral("b=18&id=120") : QStringLiteral("b=18&id=119"));
    m_frame->setGridHint(QStringLiteral("双击选中..."));
    m_frame->setFindKind(templates ? drafts::kTemplateFindKind : drafts::kDraftFindKind,
                         templates ? drafts::templateFindColumns() : drafts::draftFindColumns());
    // The row number is ignored because OnViewDocument() reads the grid's current row itself,
    // exactly as it does for the button.
    connect(m_frame, &CListFrame::rowActivated, this, [this](int) { OnViewDocument(); });
    // A draft posted, saved again or deleted on its screen; a template saved there.
    followChanges(m_frame, {templates ? doc::Listed::Templates : doc::Listed::Drafts});
    m_frame->RefreshGrid();
}

bool CDraftListBase::RefreshGrid() { return m_frame->RefreshGrid(); }

// Fills both outputs only when it returns true; on false they keep what the caller put in.
bool CDraftListBase::selected(QString* name, QString* kind)
{
    QTableView* g = m_frame->grid();
    // With no current cell and at least two rows in the model, the first row is made current, so a
    // command can act without a click.
    if (!g->currentIndex().isValid() && g->model()->rowCount() > 1)
        g->setCurrentIndex(g->model()->index(0, 1));
    // The key only shows whether a record stands in the row; callers work with the name and kind.
    const QVariant key = m_frame->currentValue(m_templates ? QStringLiteral("mbid") : QStringLiteral("cgid"));
    if (!key.isValid() || key.toString().isEmpty())
        return false;
    *name = m_frame->currentValue(m_templates ? QStringLiteral("ming") : QStringLiteral("bianhao")).toString();
    *kind = m_frame->currentValue(QStringLiteral("lei")).toString();
    return true;
}

void CDraftListBase::OnViewDocument()
{
    QString name, kind;
    if (!selected(&name, &kind))
        return;
    // A kind that does not open from this list ends the command without a message.
    if (m_templates ? !drafts::templateOpens(kind) : !drafts::draftOpens(kind))
        return;
    docopen::openDocument(kind, m_templates ? doc::kModeTemplate : doc::kModeDraft, name);
}

void CDraftListBase::OnDeleteDocument()
{
    QString name, kind;
    const bool any = selected(&name, &kind);
    // Without a row only the right is tested; the deletes test it themselves.
    if (!any) {
        rights::check(m_templates ? drafts::kTemplateTitle : drafts::kDraftTitle, rights::Operate);
        return;
    }
    const drafts::Deleted d = m_templates ? drafts::deleteTemplate(name) : drafts::deleteDraft(name, kind);
    // Gone refreshes too, since the row still shown no longer has a record behind it; other
    // results leave the list as it is.
    if (d == drafts::Deleted::Yes || d == drafts::Deleted::Gone)
        m_frame->RefreshPage();
}

/*
 * One editor screen serves both loss and overflow reports: the kind passed by the two small
 * subclasses decides the object name, labels, hint and help page, while the behaviour is shared.
 */
#include "documents/ui/SunyiViews.h"
#include "controls/ui/HelpPage.h"
#include "documents/kinds/LossOverflow.h"

CSunyiView::CSunyiView(const doc::DocKind& kind, QWidget* parent)
    : CDocumentEditor(kind, doc::lossOverflowBehaviour(), parent)
{
    setObjectName(kind.screen);
    // "报损" or "报溢": the warehouse label and the hint name what the lines do.
    const QString noun = kind.name.left(2);
    // For "报损单" the noun is "报损" and the label "报损仓库:". The partner label is passed empty.
    setLabels(QString(), noun + QStringLiteral("仓库:"), lineHint(noun));
}

void CSunyiView::OnHelpPage()
{
    openHelpPage(m_session->kind().name == doc::lossReport().name ? QStringLiteral("baosun") : QStringLiteral("baoyi"));
}

CBaosunDanView::CBaosunDanView(QWidget* parent) : CSunyiView(doc::lossReport(), parent) {}

CDanBaoyiView::CDanBaoyiView(QWidget* parent) : CSunyiView(doc::overflowReport(), parent) {}

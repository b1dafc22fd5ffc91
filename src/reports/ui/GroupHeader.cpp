/*
 * Paints a column header in which one heading can span several neighbouring columns above their
 * own captions. setGroups stores the spans; Qt then calls paintSection for each section, which
 * looks up its group with groupOf and draws through paintCell.
 */
#include "reports/ui/GroupHeader.h"

#include <QPainter>
#include <QStyleOptionHeader>

CGroupHeader::CGroupHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    // A header created by hand is not clickable by default, unlike the one a table view makes for
    // itself.
    setSectionsClickable(true);
    setDefaultAlignment(Qt::AlignCenter);
}

void CGroupHeader::setGroups(const QList<Group>& groups)
{
    m_groups = groups;
    updateGeometry();
    viewport()->update();
}

const CGroupHeader::Group* CGroupHeader::groupOf(int section) const
{
    // Both ends belong to the group. If groups overlap, the first in the list wins.
    for (const Group& g : m_groups)
        if (section >= g.first && section <= g.last)
            return &g;
    return nullptr;
}

QSize CGroupHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    // Two lines of text and 12 pixels of margin: a font height of 16 gives 44.
    s.setHeight(2 * fontMetrics().height() + 12);
    return s;
}

void CGroupHeader::paintCell(QPainter* painter, const QRect& cell, const QRect& clip, const QString& text) const
{
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = cell;
    opt.text = text;
    opt.textAlignment = Qt::AlignCenter;
    opt.position = QStyleOptionHeader::Middle;
    // The clip is set for this cell only; save and restore keep it from cutting off the sections
    // painted next.
    painter->save();
    painter->setClipRect(clip);
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    painter->restore();
}

void CGroupHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const Group* g = groupOf(logicalIndex);
    const QString caption = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    if (!g) {
        paintCell(painter, rect, rect, caption);
        return;
    }
    // The group's cell reaches over all its sections; each section paints its share.
    const int left = sectionViewportPosition(g->first);
    const int right = sectionViewportPosition(g->last) + sectionSize(g->last);
    const int half = rect.height() / 2;
    const QRect top(left, rect.top(), right - left, g->bothRows ? rect.height() : half);
    paintCell(painter, top, rect.intersected(top), g->text);
    if (!g->bothRows) {
        // The lower row takes what the halving left: a height of 45 splits into 22 and 23, with no
        // gap.
        const QRect bottom(rect.left(), rect.top() + half, rect.width(), rect.height() - half);
        paintCell(painter, bottom, bottom, caption);
    }
}

#pragma once
// A grid header of two rows: the model's captions in the lower row, and
// over them headings that span neighbouring columns ("商 品 信 息" over the
// product's columns, "一月" over its 数量 and 金额). A column of no group
// keeps one caption over both rows unless a group of its own names it.
#include <QHeaderView>
#include <QList>

class CGroupHeader : public QHeaderView {
    Q_OBJECT
public:
    struct Group {
        int first = 0, last = 0;  // sections (logical indexes)
        QString text;
        bool bothRows = false;    // the text fills the whole height
    };

    explicit CGroupHeader(QWidget* parent = nullptr);
    void setGroups(const QList<Group>& groups);
    const QList<Group>& groups() const { return m_groups; }
    // The group of a section, or nullptr.
    const Group* groupOf(int section) const;

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    void paintCell(QPainter* painter, const QRect& cell, const QRect& clip, const QString& text) const;

    QList<Group> m_groups;
};

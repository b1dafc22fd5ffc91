#pragma once
// The order lists "进货订单查询" (CDingdanJinView) and "销售订单查询"
// (CDingdanXsView): the orders of one kind in the list frame, with the
// buttons to add, open, delete, list all, export and get help.
#include <QWidget>

class CListFrame;

class COrderListView : public QWidget {
    Q_OBJECT
public:
    COrderListView(const QString& orderKind, QWidget* parent = nullptr);

    CListFrame* frame() const { return m_frame; }
    const QString& orderKind() const { return m_kind; }

    void OnNewDocument();
    void OnEditDocument();
    void OnDeleteDocument();
    void OnHelpPage();
    bool RefreshGrid();

private:
    // The order of the current row; false on the totals row or an empty list.
    bool selected(QString* number) const;

    QString m_kind;
    QString m_title;
    CListFrame* m_frame = nullptr;
};

class CDingdanJinView : public COrderListView {
    Q_OBJECT
public:
    explicit CDingdanJinView(QWidget* parent = nullptr);
};

class CDingdanXsView : public COrderListView {
    Q_OBJECT
public:
    explicit CDingdanXsView(QWidget* parent = nullptr);
};

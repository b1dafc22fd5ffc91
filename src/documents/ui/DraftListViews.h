#pragma once
// The draft list "单据草稿" and the template list "单据模板": open a draft (mode
// "cao") or a template (mode "mo") in its kind's screen, delete one, search,
// list all, export.
#include <QWidget>

class CListFrame;

class CDraftListBase : public QWidget {
    Q_OBJECT
public:
    CListFrame* frame() const { return m_frame; }
    bool RefreshGrid();
    void OnViewDocument();
    void OnDeleteDocument();

protected:
    CDraftListBase(bool templates, QWidget* parent);

private:
    // Selected row (none chosen: the first); false when there is none.
    bool selected(QString* name, QString* kind);
    bool m_templates;
    CListFrame* m_frame = nullptr;
};

class CDanjuCaogaoView : public CDraftListBase {
    Q_OBJECT
public:
    explicit CDanjuCaogaoView(QWidget* parent = nullptr) : CDraftListBase(false, parent) {}
};

class CDanjuMobanView : public CDraftListBase {
    Q_OBJECT
public:
    explicit CDanjuMobanView(QWidget* parent = nullptr) : CDraftListBase(true, parent) {}
};

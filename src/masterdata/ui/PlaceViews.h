#pragma once
// "仓库信息" and "门店信息": the account's warehouses and stores in key order
// on the list frame, with add, edit (button or double click) and delete.
#include "app/ui/ChildFrame.h"

#include <QWidget>
class CListFrame;

class CPlaceView : public QWidget, public CScreenView {
    Q_OBJECT
public:
    enum Kind { Warehouses, Stores };
    explicit CPlaceView(Kind kind, QWidget* parent = nullptr);
    CListFrame* frame() const { return m_frame; }
    void deleteKey() override { OnDeleteRecord(); }
public Q_SLOTS:
    void RefreshGrid();
    void OnAddRecord();
    void OnEditRecord();
    void OnDeleteRecord();
    void EditCurrentRecord();
    void OnHelpPage();

private:
    qint64 currentId() const;
    Kind m_kind;
    CListFrame* m_frame;
};

class CCangkuView : public CPlaceView {
    Q_OBJECT
public:
    explicit CCangkuView(QWidget* parent = nullptr) : CPlaceView(Warehouses, parent) {}
};

class CShangdianView : public CPlaceView {
    Q_OBJECT
public:
    explicit CShangdianView(QWidget* parent = nullptr) : CPlaceView(Stores, parent) {}
};

#pragma once
// "期初收入信息" and "期初支出信息": the opening amount of every income or
// expense account with their total; "修改期初" (or a double click) changes
// one while the books are closed.
#include "masterdata/OpeningLists.h"

#include <QWidget>

class CListFrame;

class CQckemuView : public QWidget {
    Q_OBJECT
public:
    explicit CQckemuView(const openinglists::AccountScreen& screen, QWidget* parent = nullptr);
    CListFrame* frame() const { return m_frame; }
public Q_SLOTS:
    void OnEditOpening();

private:
    openinglists::AccountScreen m_screen;
    CListFrame* m_frame;
};

class CQcshoukemuView : public CQckemuView {
    Q_OBJECT
public:
    explicit CQcshoukemuView(QWidget* parent = nullptr) : CQckemuView(openinglists::incomeScreen(), parent) {}
};

class CQcfukemuView : public CQckemuView {
    Q_OBJECT
public:
    explicit CQcfukemuView(QWidget* parent = nullptr) : CQckemuView(openinglists::expenseScreen(), parent) {}
};

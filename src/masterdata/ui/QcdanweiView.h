#pragma once
// "期初应收应付": every partner's opening receivable and payable; a double
// click edits the pair of the partner's kind while the books are closed.
#include <QWidget>

class CListFrame;

class CQcdanweiView : public QWidget {
    Q_OBJECT
public:
    explicit CQcdanweiView(QWidget* parent = nullptr);
    CListFrame* frame() const { return m_frame; }
public Q_SLOTS:
    void OnEditOpening();

private:
    CListFrame* m_frame;
};

#pragma once
// The frame the member histories share: the member and period captions over
// the list; from the menu it asks for a period (Cancel: every period), from
// the member list it takes the member and period handed over; "查询条件"
// replaces both with the query dialog's conditions (a member handed over
// included); "显示全部" drops them; "查看单据" opens the current row's
// document. A history states its Module; its query type adds the dialog.
#include "controls/ListSpec.h"
#include "data/ConnectionSettings.h"
#include "data/Dialect.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

class CListFrame;
class QLabel;
struct ChosenPeriod;

class CMemberHistoryView : public QWidget {
    Q_OBJECT
public:
    struct Module {
        ListSpec spec;
        QString tag;   // the member list's hand-over
        QString help;  // the help page, also the period dialog's name
        QString key;   // empty on the totals row
        ListFilter (*ofMember)(qint64 hyid, const std::optional<dialect::Period>& period) = nullptr;
        // Opens the current row's document, when its kind has one.
        std::function<void(CListFrame*)> openDocument;
        // Buttons on the current row, after "查看单据".
        QList<std::pair<QString, std::function<void()>>> rowButtons;
    };

    void OnInitialUpdate();
    void OnQueryCondition();
    void OnShowAll();
    void OnViewDocument();

    CListFrame* frame() const { return m_frame; }
    QLabel* memberLabel() const { return m_member; }
    QLabel* periodLabel() const { return m_period; }

    // The period dialog, replaceable by tests.
    std::function<std::optional<ChosenPeriod>()> choosePeriod;

protected:
    CMemberHistoryView(const Module& module, QWidget* parent);

    // The query dialog's answer: its member's name (empty: every member),
    // its dates and the filter; nothing when it was cancelled.
    struct Conditions {
        QString member;
        QDate from, to;
        ListFilter filter;
    };
    virtual std::optional<Conditions> askConditions() = 0;

    // Chooses the first row when none is; false on the totals row or an empty list.
    bool onRow() const;
    Engine engine() const;

private:
    void showFiltered(const ListFilter& f);

    Module m_module;
    CListFrame* m_frame = nullptr;
    QLabel* m_member = nullptr;
    QLabel* m_period = nullptr;
};

// A history whose query dialog answers with its module's Query; the filter
// comes from the ofQuery beside that Query.
template <class Query>
class CMemberHistoryQueryView : public CMemberHistoryView {
public:
    // The query dialog, replaceable by tests.
    std::function<bool(Query*)> askQuery;

protected:
    using CMemberHistoryView::CMemberHistoryView;

    // The module's own query dialog, whose query() is the conditions.
    template <class Dialog>
    void askWith()
    {
        askQuery = [this](Query* q) {
            Dialog dlg(this);
            if (dlg.exec() != QDialog::Accepted)
                return false;
            *q = dlg.query();
            return true;
        };
    }

    std::optional<Conditions> askConditions() override
    {
        Query q;
        if (!askQuery || !askQuery(&q))
            return std::nullopt;
        return Conditions{q.ming, q.from, q.to, ofQuery(engine(), q)};
    }
};

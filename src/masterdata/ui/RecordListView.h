#pragma once
// A master-data list on the list frame with add, edit and delete: the
// partner, customer, employee and account lists. The buttons test the
// operate right of the list's function; a double click opens the record
// dialog directly, which tests the right itself. A delete asks first and
// leaves the use tests and the delete to the core. A screen gives its spec
// and its captions and implements the three record operations.
#include "controls/ListSpec.h"
#include "controls/find/Filter.h"

#include <QStringList>
#include <QWidget>

class CListFrame;

class CRecordListView : public QWidget {
    Q_OBJECT
public:
    struct Setup {
        ListSpec spec;
        QString function;  // rights function of the list
        int level = 3;     // the level its buttons test
        QString keyField;  // key column of the spec
        QString addCaption, editCaption, deleteCaption;
        QString askDelete;
        bool showAll = true;
        QString gridHint;  // the blue line under the grid (empty: none)
        QString gridTip;   // the grid's tooltip (empty: none)
        // Find dialog: its kind and the columns its fields map to (no find
        // button handler when the kind is empty).
        QString findKind;
        find::ColumnMap findColumns;
    };
    explicit CRecordListView(Setup setup, QWidget* parent = nullptr);

    CListFrame* frame() const { return m_frame; }
    // Key of the current row; the first row when none is current yet, 0 when
    // the list is empty or the totals row is current.
    qint64 currentKey() const;

public Q_SLOTS:
    void OnAddRecord();
    void OnEditRecord();
    void OnDeleteRecord();
    void EditSelectedRecord();

protected:
    virtual void openAdd() = 0;
    // True when the dialog saved the record.
    virtual bool openEdit(qint64 key) = 0;
    virtual bool removeRecord(qint64 key) = 0;
    // The question before a delete of the current row (Setup::askDelete unless a screen names the row).
    virtual QString deleteQuestion() const { return m_setup.askDelete; }
    const QString& function() const { return m_setup.function; }

private:
    Setup m_setup;
    CListFrame* m_frame;
};

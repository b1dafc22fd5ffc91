#pragma once
// "会员信息管理": the account's members a page at a time with the page's and
// the whole list's spending and stored value; search, find, add, edit (also
// a double click), delete while nothing names the member, and the member
// commands of the right-click menu and of "▲导出/导入".
#include "masterdata/ui/RecordListView.h"
#include "members/ui/MemberCommands.h"

class QMenu;
class QPushButton;

class CHyxinxiView : public CRecordListView {
    Q_OBJECT
public:
    explicit CHyxinxiView(QWidget* parent = nullptr);

    // The birthday condition of the reminder: it holds for the count, the
    // totals and the pages alike until "显示全部". Without `refresh` it
    // shows at the next refresh.
    void setBirthdayFilter(const ListFilter& filter, bool refresh = true);
    // The member of the current row (hyid 0 when there is none).
    membercommands::Chosen chosen() const;

    QMenu* rowMenu() const { return m_rowMenu; }          // the right-click menu
    QMenu* exportMenu() const { return m_exportMenu; }    // the menu of "▲导出/导入"
    QPushButton* listButton(membercommands::List command) const;

public Q_SLOTS:
    // The right-click menu over the row at `pos` of the grid's viewport.
    void OnMouseDownGrid(const QPoint& pos);
    void OnExportImportMenu();
    void runRowCommand(membercommands::Row command);
    void runListCommand(membercommands::List command);

protected:
    void openAdd() override;
    bool openEdit(qint64 key) override;
    bool removeRecord(qint64 key) override;

private:
    void enableCommands();
    QMenu* m_rowMenu;
    QMenu* m_exportMenu;
    QPushButton* m_exportButton = nullptr;
    QHash<int, QAction*> m_rowActions;
    QHash<int, QAction*> m_listActions;
    QHash<int, QPushButton*> m_listButtons;
};

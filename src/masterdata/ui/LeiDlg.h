#pragma once
// "类别设置": the category tree one level at a time. A double click opens the
// children of a row, "返回" goes back to the top, "新增", "修改" and "删除"
// work on the list on show (through CLeiAddDlg and the category service),
// and in pick mode ("dlg") "选中" returns the chosen category's name path.
#include <QDialog>
#include <functional>
#include <optional>
class QTableWidget;
class QLabel;
class QPushButton;
class QLineEdit;

class CLeiDlg : public QDialog {
    Q_OBJECT
public:
    explicit CLeiDlg(QWidget* parent = nullptr);
    QString m_strMode;  // "dlg": pick mode
    QString m_strQuan;  // result of pick mode
    int DoModal();
    // The category picked in pick mode: its name path; none when cancelled.
    static std::optional<QString> choose(QWidget* parent);
    QTableWidget* grid() const { return m_grid; }
    // Columns of the grid: the running number is column 0.
    static constexpr int kIdColumn = 1, kLevelColumn = 2, kNameColumn = 3, kColumns = 4;
    QString pathLabel() const;
public Q_SLOTS:
    void RefreshGrid();
    void OnAdd();
    void OnModify();
    void OnDelete();
    void OnBack();
    void OnDblClickGrid(int row);
    void OnOK();
    void OnHelp();

private:
    qint64 currentId(bool headerMeansFirst) const;
    // The name the add and edit dialogs show for the list's parent ("无" at the top level).
    QString parentName() const;
    QTableWidget* m_grid;
    QLabel* m_path;
    QPushButton* m_btnOK;
    qint64 m_parent = 0;      // parent of the list on show (0: top level)
    QString m_parentPath;     // names from the top down to the parent, "/"-joined
    bool m_rowClicked = false;
};

// Adds or renames one category. Adding stays open across saves; the copy of
// the clicked category's children is offered once per save until declined.
class CLeiAddDlg : public QDialog {
    Q_OBJECT
public:
    explicit CLeiAddDlg(QWidget* parent = nullptr);
    QString m_strMode = QStringLiteral("add");
    QString m_strCaption;
    QString m_strParentName;
    qint64 m_parentId = 0;     // add: parent of the new category
    qint64 m_leiid = 0;        // edit: the category
    qint64 m_sourceId = 0;     // add: clicked row whose children may be copied
    bool m_bCopyChildren = false;
    QString m_strLei;
    std::function<void()> onAdded;
    int DoModal();
    QLineEdit* nameEdit() const { return m_name; }
public Q_SLOTS:
    void OnOK();

private:
    QLineEdit* m_name;
    QLabel* m_parentLabel;
};

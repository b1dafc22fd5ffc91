#pragma once
// "打印样式": choose, delete or import the styles of one report key (mode
// "style"), or ask the name to save the current layout under (mode "save").
// The caller sets m_strMulu, m_strMode and m_strRight (and in mode "save"
// m_strSaveName), runs exec() and after Accepted reads m_strYangshi or
// m_strSaveName. The styles are the account's print settings: choosing the
// default, saving, deleting and importing need level 3 of m_strRight.
#include "data/AdoConn.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

class CPrintStyleDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPrintStyleDlg(QWidget* parent = nullptr);

    QString m_strMulu;
    QString m_strMode;  // "save" or "style"
    QString m_strYangshi;
    QString m_strSaveName;
    QString m_strRight;  // the function of the printed report (the document kind)

    // Picks the file to import; tests replace the file dialog.
    std::function<QString()> m_chooseFile;

    int exec() override;  // runs OnInitDialog first

    void OnInitDialog();
    void OnOK();
    void OnDeleteStyle();
    void OnImportStyle();

    QComboBox* styleCombo() const { return m_comboStyle; }
    QLineEdit* nameEdit() const { return m_editName; }

private:
    bool saveMode() const { return m_strMode == QLatin1String("save"); }
    void fillList();
    void importStyle(const QString& path);
    bool mayChange() const;

    CAdoConnPrint m_connPrint;
    QLineEdit* m_editName;
    QPushButton* m_btnOK;
    QPushButton* m_btnDelete;
    QPushButton* m_btnImport;
    QComboBox* m_comboStyle;
};

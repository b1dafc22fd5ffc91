#pragma once
// "打印样式": choose, delete or import the styles of one report key (mode
// "style"), or ask the name to save the current layout under (mode "save").
// The caller sets m_strMulu and m_strMode (and in mode "save" m_strSaveName),
// runs exec() and after Accepted reads m_strYangshi or m_strSaveName.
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

    // Picks the file to import; tests replace the file dialog.
    std::function<QString()> m_chooseFile;

    int exec() override;  // runs OnInitDialog first

    void OnInitDialog();
    void OnOK();
    void OnDeleteStyle();
    void OnImportStyle();
    void importStyle(const QString& path);

    QComboBox* styleCombo() const { return m_comboStyle; }
    QLineEdit* nameEdit() const { return m_editName; }

private:
    bool saveMode() const { return m_strMode == QLatin1String("save"); }
    void fillList();

    CAdoConnPrint m_connPrint;
    QLineEdit* m_editName;
    QPushButton* m_btnOK;
    QPushButton* m_btnDelete;
    QPushButton* m_btnImport;
    QComboBox* m_comboStyle;
};

#pragma once
// The import-file picker "导入数据": the path of the workbook (or, for
// stocktaking counts, optionally a text file) and the button that opens the
// blank template of the import's kind.
//
//     CDaoruDlg dlg(QStringLiteral("kehu"), this);
//     if (dlg.exec() == QDialog::Accepted) theApp.m_bstrExcelPath = dlg.m_strPath;
#include <QDialog>

struct ExcelSheet;

inline const QString kTemplateMissing = QStringLiteral("找不到导入模板文件:");
inline const QString kTemplateNotOpened = QStringLiteral("无法打开导入模板文件:");
class QLineEdit;
class QRadioButton;
class QPushButton;

class CDaoruDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDaoruDlg(const QString& kind = QString(), QWidget* parent = nullptr);

    QString m_strKind;
    QString m_strPath;  // after OK
    bool isTxt() const;  // stocktaking with "txt" chosen

    // After OK: remembers the chosen workbook (theApp.m_bstrExcelPath) and
    // reads its "Sheet1"; a file that cannot be read shows why, under `caption`.
    bool readSheet(ExcelSheet* out, const QString& caption) const;

    // The template file of the kind, shipped under the share folder
    // ("templates/", made by scripts/make-import-templates.py): installed
    // with the program, else the source tree's when run from the build tree.
    QString templatePath() const;
    QLineEdit* pathEdit() const { return m_path; }
    QPushButton* templateButton() const { return m_template; }
    QRadioButton* txtRadio() const { return m_txt; }

public Q_SLOTS:
    void OnBrowse();
    void OnOpenTemplate();
    void accept() override;

private:
    QLineEdit* m_path = nullptr;
    QRadioButton* m_excel = nullptr;
    QRadioButton* m_txt = nullptr;
    QPushButton* m_template = nullptr;
};

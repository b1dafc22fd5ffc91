/*
 * Lets the user name an import file, opens the blank template of the kind and, after OK, reads the
 * workbook. The kind decides the template's name and whether the Excel/txt choice shows; isTxt()
 * joins the two for the file filter and the template path. The path stays in the edit box until
 * accept() copies it to m_strPath, which readSheet() uses, so readSheet() belongs after an
 * accepted dialog.
 */
#include "controls/ui/DaoruDlg.h"
#include "controls/ui/StartFolder.h"
#include "app/DataFolder.h"
#include "app/MirlApp.h"
#include "app/Prompt.h"
#include "controls/ExcelReader.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

CDaoruDlg::CDaoruDlg(const QString& kind, QWidget* parent) : QDialog(parent), m_strKind(kind)
{
    setWindowTitle(QStringLiteral("导入数据"));
    m_path = new QLineEdit(this);
    auto* browse = new QPushButton(QStringLiteral("浏览"), this);
    m_excel = new QRadioButton(QStringLiteral("Excel"), this);
    m_txt = new QRadioButton(QStringLiteral("txt"), this);
    m_template = new QPushButton(QStringLiteral("EXCEL模版"), this);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setDefault(true);
    auto* g = new QGridLayout(this);
    g->addWidget(m_path, 0, 0, 1, 2);
    g->addWidget(browse, 0, 2);
    g->addWidget(m_excel, 1, 0);
    g->addWidget(m_txt, 1, 1);
    g->addWidget(m_template, 2, 0);
    g->addWidget(ok, 2, 2);
    const bool pandian = m_strKind == QLatin1String("pandian");
    // Both buttons exist for every kind and are merely hidden, so isTxt() and txtRadio() have an
    // object to work with.
    m_excel->setVisible(pandian);
    m_txt->setVisible(pandian);
    m_excel->setChecked(true);
    // clicked comes from the user's press and not from setChecked(), so the first caption stands
    // until a choice is made.
    connect(m_excel, &QRadioButton::clicked, this, [this] { m_template->setText(QStringLiteral("EXCEL模板")); });
    connect(m_txt, &QRadioButton::clicked, this, [this] { m_template->setText(QStringLiteral("TXT模板")); });
    connect(browse, &QPushButton::clicked, this, &CDaoruDlg::OnBrowse);
    connect(m_template, &QPushButton::clicked, this, &CDaoruDlg::OnOpenTemplate);
    connect(ok, &QPushButton::clicked, this, &CDaoruDlg::accept);
}

bool CDaoruDlg::isTxt() const { return m_strKind == QLatin1String("pandian") && m_txt->isChecked(); }

QString CDaoruDlg::templatePath() const
{
    QString name;
    // An empty kind gives moban.xlsx, "kehu" gives kehu.xlsx, and "pandian" gives daoru.xlsx or
    // daoru.txt by the chosen button.
    if (m_strKind.isEmpty())
        name = QStringLiteral("moban.xlsx");
    else if (m_strKind == QLatin1String("pandian"))
        name = isTxt() ? QStringLiteral("daoru.txt") : QStringLiteral("daoru.xlsx");
    else
        name = m_strKind + QStringLiteral(".xlsx");
    return QDir(CDataPan::shareFolder()).filePath(QStringLiteral("templates/") + name);
}

void CDaoruDlg::OnBrowse()
{
    const QString filter = isTxt() ? QStringLiteral("文本文档(*.txt);;所有文件(*)")
                                   : QStringLiteral("电子EXCEL文档(*.xlsx *.xls);;所有文件(*)");
    const QString path = QFileDialog::getOpenFileName(this, windowTitle(), startFolder(m_path->text()), filter);
    // A cancelled file dialog returns an empty path; the path already in the box is then kept.
    if (!path.isEmpty())
        m_path->setText(QDir::toNativeSeparators(path));
}

void CDaoruDlg::OnOpenTemplate()
{
    // A template that did not ship, or that nothing opens, is said so.
    const QString path = templatePath();
    if (!QFileInfo::exists(path)) {
        prompt::info(kTemplateMissing + QDir::toNativeSeparators(path));
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        prompt::info(kTemplateNotOpened + QDir::toNativeSeparators(path));
}

bool CDaoruDlg::readSheet(ExcelSheet* out, const QString& caption) const
{
    // Stored before the read, so the path is remembered even when the sheet cannot be read.
    theApp.m_bstrExcelPath = m_strPath;
    QString error;
    if (excel::readSheet(m_strPath, out, &error, QStringLiteral("Sheet1")))
        return true;
    prompt::info(error, caption);
    return false;
}

void CDaoruDlg::accept()
{
    // Copied before the base call, which ends exec(); the text is taken as it stands, typed or
    // browsed.
    m_strPath = m_path->text();
    QDialog::accept();
}

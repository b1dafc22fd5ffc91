/*
 * Runs one dialog in two modes that share a grid cell: a list of stored styles, or a name field
 * for saving. exec() fills the widgets from the members the caller has set, and the button
 * handlers write the answer back to those members before accept(). Choosing, deleting and
 * importing go through printstyle and change stored styles; in save mode the dialog only returns
 * the name, and the caller does the saving.
 */
#include "printing/ui/PrintStyleDlg.h"
#include "controls/ui/StartFolder.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "printing/PrintStyles.h"
#include "printing/PrintTexts.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CPrintStyleDlg::CPrintStyleDlg(QWidget* parent)
    : QDialog(parent),
      m_editName(new QLineEdit(this)),
      m_btnOK(new QPushButton(QStringLiteral("确定"), this)),
      m_btnDelete(new QPushButton(QStringLiteral("删除样式"), this)),
      m_btnImport(new QPushButton(QStringLiteral("导入样式"), this)),
      m_comboStyle(new QComboBox(this))
{
    setWindowTitle(QStringLiteral("打印样式"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("打印样式:"), this), 0, 0);
    grid->addWidget(m_comboStyle, 0, 1, 1, 2);
    grid->addWidget(m_editName, 0, 1, 1, 2);  // lies where the list lies; one of them shows
    grid->addWidget(m_btnDelete, 1, 0);
    grid->addWidget(m_btnImport, 1, 1);
    grid->addWidget(m_btnOK, 1, 2);
    m_btnOK->setDefault(true);
    m_comboStyle->setMinimumWidth(220);
    connect(m_btnOK, &QPushButton::clicked, this, &CPrintStyleDlg::OnOK);
    connect(m_btnDelete, &QPushButton::clicked, this, &CPrintStyleDlg::OnDeleteStyle);
    connect(m_btnImport, &QPushButton::clicked, this, &CPrintStyleDlg::OnImportStyle);
}

// The mode and key are set after construction, so the widgets can only be filled here. A caller
// that skips exec() must run OnInitDialog() itself.
int CPrintStyleDlg::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

void CPrintStyleDlg::OnInitDialog()
{
    const bool save = saveMode();
    m_btnOK->setText(save ? QStringLiteral("保存") : QStringLiteral("确定"));
    m_btnImport->setEnabled(!save);
    m_btnDelete->setEnabled(!save);
    m_comboStyle->setVisible(!save);
    m_editName->setVisible(save);
    m_editName->setText(m_strSaveName);
    fillList();
}

void CPrintStyleDlg::fillList()
{
    m_comboStyle->clear();
    // Stays at the first style when none is marked. With rows 1 and 3 marked, row 3 is selected.
    int selected = 0;
    const auto styles = printstyle::list(m_connPrint, m_strMulu);
    for (int i = 0; i < styles.size(); ++i) {
        m_comboStyle->addItem(styles.at(i).yangshi);
        if (styles.at(i).moren)
            selected = i;  // with several marked rows the last one wins
    }
    if (!styles.isEmpty())
        m_comboStyle->setCurrentIndex(selected);
    // With no styles the combo box has no current item, so this becomes empty and OnOK() will not
    // accept it.
    m_strYangshi = m_comboStyle->currentText();
}

// OnOK(), OnDeleteStyle() and OnImportStyle() each ask this first and do nothing further when it
// refuses.
bool CPrintStyleDlg::mayChange() const { return rights::check(m_strRight, rights::Operate); }

void CPrintStyleDlg::OnOK()
{
    // Both modes lead to a write: the print view saves under the name, a choice becomes the default.
    if (!mayChange())
        return;
    if (saveMode()) {
        // A name of blanks only counts as empty; the dialog then stays open with the cursor in the
        // field.
        m_strSaveName = m_editName->text().trimmed();
        if (m_strSaveName.isEmpty()) {
            prompt::warning(printtext::kNameEmpty, printtext::kInfo);
            m_editName->setFocus();
            return;
        }
        accept();
        return;
    }
    m_strYangshi = m_comboStyle->currentText();
    if (m_strYangshi.isEmpty())
        return;
    QString error;
    // The choice is stored before the dialog closes. If that fails, the error is shown and the
    // dialog stays open for another try.
    if (!printstyle::choose(m_connPrint, m_strMulu, m_strYangshi, &error)) {
        prompt::error(error, printtext::kInfo);
        return;
    }
    accept();
}

void CPrintStyleDlg::OnDeleteStyle()
{
    if (!mayChange())
        return;
    m_strYangshi = m_comboStyle->currentText();
    QString error;
    switch (printstyle::remove(m_connPrint, m_strMulu, m_strYangshi, &error)) {
    case printstyle::RemoveResult::LastStyle: prompt::warning(printtext::kKeepOne, printtext::kInfo); break;
    case printstyle::RemoveResult::Failed: prompt::error(error, printtext::kInfo); break;
    case printstyle::RemoveResult::Removed: break;
    }
    // Refilled after a refusal or failure too, so the list shows what is stored and m_strYangshi
    // follows the new selection.
    fillList();
}

void CPrintStyleDlg::OnImportStyle()
{
    if (!mayChange())
        return;
    // An empty path from either picker means that nothing was chosen, and no import is tried.
    const QString path = m_chooseFile
        ? m_chooseFile()
        : QFileDialog::getOpenFileName(this, QStringLiteral("导入样式"), startFolder(),
                                       QStringLiteral("报表样式文件(*.json);;所有文件(*)"));
    if (!path.isEmpty())
        importStyle(path);
}

// Makes no rights check of its own and relies on OnImportStyle() having done it. A failed import
// leaves the list and its selection as they were.
void CPrintStyleDlg::importStyle(const QString& path)
{
    QString error;
    if (!printstyle::importFile(m_connPrint, m_strMulu, path, &error)) {
        prompt::error(error, printtext::kInfo);
        return;
    }
    prompt::info(printtext::kImported, printtext::kDone);
    fillList();
}

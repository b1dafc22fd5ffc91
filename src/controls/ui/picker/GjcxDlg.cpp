/*
 * Collects the criteria of an advanced search and turns them into a find::Filter. The first show
 * fills the auxiliary categories from the database, and the category comes through the hook in
 * PickerRegistry. OnOK gathers the fields with the caller's m_strKind, which must therefore be set
 * beforehand, and m_filter is of use only after Accepted.
 */
#include "controls/ui/picker/GjcxDlg.h"

#include "app/Prompt.h"
#include "controls/ui/picker/ByteLimit.h"
#include "controls/ui/picker/PickerRegistry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CGjcxDlg::CGjcxDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("高级查询"));
    m_editKeyword = new QLineEdit(this);
    m_editCategory = new QLineEdit(this);
    m_editCategory->setReadOnly(true);  // a category is chosen, so that its subtree is meant exactly
    m_comboFguige = new QComboBox(this);
    m_comboFguige->setEditable(true);
    m_editChandi = new QLineEdit(this);
    limitBytes(m_editKeyword, 60);
    limitBytes(m_editChandi, 60);
    auto* choose = new QPushButton(QStringLiteral("查询"), this);
    // With autoDefault on, this button would become the default when focused, and Enter would open
    // the chooser instead of running the search.
    choose->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("查询"), this);
    ok->setDefault(true);

    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("品名/编码/规格/货号:"), this), 0, 0);
    g->addWidget(m_editKeyword, 0, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("商品类别:"), this), 1, 0);
    g->addWidget(m_editCategory, 1, 1);
    g->addWidget(choose, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("辅助类别:"), this), 2, 0);
    g->addWidget(m_comboFguige, 2, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("产    地:"), this), 3, 0);
    g->addWidget(m_editChandi, 3, 1, 1, 2);
    g->addWidget(ok, 4, 2);

    connect(choose, &QPushButton::clicked, this, &CGjcxDlg::OnChooseCategory);
    connect(ok, &QPushButton::clicked, this, &CGjcxDlg::OnOK);
}

void CGjcxDlg::showEvent(QShowEvent* e)
{
    // Show events recur, and a second fill would append the items twice. The flag is set before
    // the read, so a failed read is reported once and not repeated.
    if (!m_initialised) {
        m_initialised = true;
        QString error;
        m_comboFguige->addItems(find::fguigeList(m_conn, &error));
        // Filling an empty combo box selects its first item; undone here, so that no auxiliary
        // category is searched for unless the user gives one.
        m_comboFguige->setCurrentIndex(-1);
        m_comboFguige->setEditText(QString());
        if (!error.isEmpty())
            prompt::info(error);
    }
    QDialog::showEvent(e);
}

void CGjcxDlg::OnChooseCategory()
{
    const picker::CategoryChooser choose = picker::categoryChooser();
    if (!choose)
        return;
    const QString path = choose(this);
    // A cancelled choice returns an empty path and keeps the category chosen before.
    if (!path.isEmpty())
        m_editCategory->setText(path);
}

void CGjcxDlg::OnOK()
{
    find::AdvancedInput in;
    in.kind = m_strKind;
    in.keyword = m_editKeyword->text();
    in.category = m_editCategory->text();
    in.fguige = m_comboFguige->currentText();
    in.chandi = m_editChandi->text();
    m_filter = find::advancedFilter(in);
    accept();
}

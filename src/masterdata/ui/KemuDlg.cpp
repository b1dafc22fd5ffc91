/*
 * Adds or edits one finance account whose class, m_lei, is fixed when the dialog is built; the two
 * subclasses only supply that class. Callers set the public fields before DoModal, which asks for
 * permission and, in edit mode, loads the stored account into the boxes before the dialog appears.
 * OnOK gathers the boxes into a FinanceAccount and leaves it to the finance account service to
 * accept or refuse it. After a save, the shared record dialog helper finishes the work, with
 * clearForm at hand to make room for another entry.
 */
#include "masterdata/ui/KemuDlg.h"

#include "controls/ui/FilteredEdits.h"
#include "masterdata/PartnerTexts.h"
#include "masterdata/ui/RecordDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QVBoxLayout>

using namespace partnertexts;

CKemuDlg::CKemuDlg(const QString& lei, QWidget* parent) : QDialog(parent), m_lei(lei)
{
    const QString fn = financeaccounts::functionOf(lei);
    setWindowTitle(fn);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(recorddialog::title(fn + QStringLiteral("操作"), this));
    auto* form = new QFormLayout;
    m_kemu = new CLimitEdit60(this);
    m_bianhao = new CLimitEdit60(this);
    m_shuxing = new QComboBox(this);
    m_shuxing->addItems(financeaccounts::properties(lei));
    m_beizhu = new CLimitEdit150(this);
    limitToColumn(m_kemu, QStringLiteral("kemu"), QStringLiteral("kemu"));
    limitToColumn(m_bianhao, QStringLiteral("kemu"), QStringLiteral("bianhao"));
    limitToColumn(m_beizhu, QStringLiteral("kemu"), QStringLiteral("beizhu"));
    form->addRow(QStringLiteral("科目:"), m_kemu);
    form->addRow(QStringLiteral("编号:"), m_bianhao);
    form->addRow(QStringLiteral("属性:"), m_shuxing);
    form->addRow(QStringLiteral("备注:"), m_beizhu);
    lay->addLayout(form);
    recorddialog::addSaveCancel(this, lay, [this] { OnOK(); });
}

CKemuShouruDlg::CKemuShouruDlg(QWidget* parent) : CKemuDlg(kLeiIncome, parent) {}

CKemuZhichuDlg::CKemuZhichuDlg(QWidget* parent) : CKemuDlg(kLeiExpense, parent) {}

// A refusal by mayOpen and an account that cannot be loaded both return Rejected without showing
// the dialog, so a caller sees the same result as for a cancel. An addition is checked with key 0.
int CKemuDlg::DoModal()
{
    const bool editing = m_strMode == QLatin1String("edit");
    CAdoConn conn;
    if (!financeaccounts::mayOpen(conn, m_lei, editing ? m_strId.toLongLong() : 0))
        return QDialog::Rejected;
    if (editing) {
        const auto a = financeaccounts::load(conn, m_strId.toLongLong());
        if (!a)
            return QDialog::Rejected;
        m_kemu->setText(a->kemu);
        m_bianhao->setText(a->bianhao);
        m_beizhu->setText(a->beizhu);
        // The entry that begins with the stored property; none when none does.
        m_shuxing->setCurrentIndex(-1);
        // An empty stored property must not enter the loop: startsWith is true for an empty
        // string, so the first entry would be selected.
        for (int i = 0; i < m_shuxing->count() && !a->shuxing.isEmpty(); ++i)
            if (m_shuxing->itemText(i).startsWith(a->shuxing, Qt::CaseInsensitive)) {
                m_shuxing->setCurrentIndex(i);
                break;
            }
        if (financeaccounts::codeLocked(conn, *a)) {
            // Nothing in this class enables these boxes again, so a dialog object that has edited
            // a locked account must not be reused for another one.
            m_bianhao->setEnabled(false);
            m_shuxing->setEnabled(!a->moren);
        }
    }
    return exec();
}

void CKemuDlg::clearForm()
{
    m_kemu->clear();
    m_bianhao->clear();
    m_beizhu->clear();
    m_shuxing->setCurrentIndex(0);
    m_kemu->setFocus();
}

void CKemuDlg::OnOK()
{
    FinanceAccount a;
    const bool adding = m_strMode != QLatin1String("edit");
    a.kmid = adding ? 0 : m_strId.toLongLong();
    a.lei = m_lei;
    a.kemu = m_kemu->text();
    a.bianhao = m_bianhao->text();
    a.shuxing = m_shuxing->currentText();
    a.beizhu = m_beizhu->text();
    CAdoConn conn;
    financeaccounts::Field refusedAt = financeaccounts::Field::None;
    if (!financeaccounts::save(conn, a, &refusedAt)) {
        // The dialog stays open with its text after a refusal. Field::Code moves the focus to the
        // code box, any other named field to the name box, and None leaves it where it was.
        if (refusedAt != financeaccounts::Field::None)
            (refusedAt == financeaccounts::Field::Code ? m_bianhao : m_kemu)->setFocus();
        return;
    }
    // Taken from the record after the save and not from m_strId, because an addition starts with
    // kmid 0. savedKey() passes this value on.
    m_saved = a.kmid;
    m_strId = QString::number(a.kmid);
    recorddialog::finishSave(this, adding, m_strFrom, onSaved, [this] { clearForm(); });
}

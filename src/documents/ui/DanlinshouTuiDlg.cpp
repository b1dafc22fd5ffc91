#include "documents/ui/DanlinshouTuiDlg.h"
#include "controls/ui/picker/DjksczDlg.h"
#include "documents/retail/RetailTexts.h"
#include "documents/ui/EditorParts.h"

#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

CDanlinshouTuiDlg::CDanlinshouTuiDlg(QWidget* parent) : CDanlinshouDlg(*doc::kindByName(retail::msg::kReturnTitle), parent)
{
    m_searchMode = new QComboBox(this);
    m_searchMode->setObjectName(QStringLiteral("searchMode"));
    m_searchMode->addItems({retail::msg::kSearchByName, retail::msg::kSearchByCode});
    docedit::setLook(m_searchMode, docedit::kSong, 14, QColor(158, 48, 1));
    m_btnLoadSale = new QPushButton(retail::msg::kTitle, this);
    m_btnLoadSale->setObjectName(QStringLiteral("loadSale"));
    m_btnDiscard = new QPushButton(QStringLiteral("废弃"), this);
    m_btnDiscard->setObjectName(QStringLiteral("discard"));
    for (QPushButton* b : {m_btnLoadSale, m_btnDiscard}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // The search mode stands before the product entry, on its row. A return
    // has no card payment and no help page: their places hold the take-over
    // and 废弃.
    m_top->removeWidget(entryEdit());
    m_top->addWidget(m_searchMode, 0, 1);
    m_top->addWidget(entryEdit(), 0, 2, 1, 2);
    m_top->setColumnStretch(1, 1);  // the mode narrower than the entry
    m_top->setColumnStretch(2, 2);
    m_top->removeWidget(m_cardHint);
    layout()->replaceWidget(m_btnCard, m_btnLoadSale);
    layout()->replaceWidget(m_btnHelp, m_btnDiscard);
    for (QWidget* w : {static_cast<QWidget*>(m_cardHint), static_cast<QWidget*>(m_btnCard), static_cast<QWidget*>(m_btnHelp)})
        w->hide();
    connect(m_btnLoadSale, &QPushButton::clicked, this, &CDanlinshouTuiDlg::OnLoadSale);
    connect(m_btnDiscard, &QPushButton::clicked, this, &QDialog::reject);
}

bool CDanlinshouTuiDlg::OnInitDialog()
{
    if (!CDanlinshouDlg::OnInitDialog())
        return false;
    // The cashier starts by choosing the sale that comes back.
    if (m_counter.checkoutWaits())
        OnLoadSale();
    return true;
}

const PickerSpec& CDanlinshouTuiDlg::productPicker() const
{
    // The return's pick list has no 货号 criterion.
    return docedit::kProductPickerWithoutItemNumber;
}

retail::Counter::SearchBy CDanlinshouTuiDlg::searchBy() const
{
    return m_searchMode->currentIndex() == 1 ? retail::Counter::SearchBy::Code : retail::Counter::SearchBy::Name;
}

void CDanlinshouTuiDlg::OnLoadSale()
{
    if (m_counter.mode() != doc::kModeNew)
        return;
    readForm();
    CDjksczDlg dlg(this);
    dlg.m_strLabel = retail::msg::kTitle;
    if (dlg.DoModal() == QDialog::Accepted && m_counter.takeOverSale(dlg.m_strNumber))
        writeForm();
    UpdateButtonsForMode();
}

bool CDanlinshouTuiDlg::OnConfirm()
{
    // Under 凭收银小票予以退货 nothing happens before a sale is taken over.
    if (m_counter.checkoutWaits())
        return false;
    const bool done = CDanlinshouDlg::OnConfirm();
    if (done && m_counter.checkoutWaits())
        OnLoadSale();
    return done;
}

void CDanlinshouTuiDlg::UpdateButtonsForMode()
{
    CDanlinshouDlg::UpdateButtonsForMode();
    const bool fresh = m_counter.mode() == doc::kModeNew;
    m_btnLoadSale->setEnabled(fresh);
    m_btnCheckout->setEnabled(!m_counter.checkoutWaits());
}

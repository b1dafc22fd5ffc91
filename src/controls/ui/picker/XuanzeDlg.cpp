/*
 * Runs the picker dialog from a kind's definition. OnInitDialog looks up the kind and shows its
 * first list; that list, searches and the list after an add all pass through showList, which loads
 * the model and then lays out the columns. A row is chosen by OK, a double click or Enter, and the
 * ids are stored before accept() so that the caller finds them when the dialog returns. m_kind
 * stays null for an unknown kind, so the handlers test it first.
 */
#include "controls/ui/picker/XuanzeDlg.h"

#include "app/Prompt.h"
#include "app/Rights.h"
#include "controls/Twips.h"
#include "controls/find/FindKinds.h"
#include "controls/ui/picker/PickerModel.h"
#include "controls/ui/picker/PickerRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString kPartnerKindCriterion = QStringLiteral("单位类别");
}

CXuanzeDlg::CXuanzeDlg(QWidget* parent) : CCriteriaDlg(parent)
{
    m_editSearch = new QLineEdit(this);
    m_comboPartnerKind = new QComboBox(this);
    m_comboPartnerKind->setEditable(true);
    m_btnQuery = new QPushButton(QStringLiteral("查询"), this);
    m_grid = new QTableView(this);
    m_chkSelectAll = new QCheckBox(QStringLiteral("全部选中"), this);
    m_btnOk = new QPushButton(QStringLiteral("确定"), this);
    m_btnAdd = new QPushButton(QStringLiteral("新增"), this);
    m_btnCancel = new QPushButton(QStringLiteral("取消"), this);
    // Enter belongs to the search box; no button takes it.
    for (QPushButton* b : {m_btnQuery, m_btnOk, m_btnAdd, m_btnCancel})
        b->setAutoDefault(false);

    m_model = new PickerModel(this);
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(m_comboCriterion, 2);
    top->addWidget(m_editSearch, 3);
    top->addWidget(m_comboPartnerKind, 3);
    top->addWidget(m_btnQuery);
    top->addStretch(2);
    auto* bottom = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(m_chkSelectAll);
    left->addWidget(new QLabel(QStringLiteral("***支持拼音模糊查询"), this));
    bottom->addLayout(left);
    bottom->addStretch();
    bottom->addWidget(m_btnOk);
    bottom->addWidget(m_btnAdd);
    bottom->addWidget(m_btnCancel);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addWidget(m_grid, 1);
    all->addLayout(bottom);
    // Its form at the grid's scale (a dialog unit of 22.5 twips): the
    // columns of the kinds in their proportions to the dialog.
    resize(1015, 495);

    connect(m_btnQuery, &QPushButton::clicked, this, &CXuanzeDlg::OnQuery);
    connect(m_editSearch, &QLineEdit::returnPressed, this, [this] {
        OnQuery();
        m_editSearch->selectAll();
    });
    connect(m_btnOk, &QPushButton::clicked, this, &CXuanzeDlg::OnOK);
    connect(m_btnAdd, &QPushButton::clicked, this, &CXuanzeDlg::OnAdd);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // clicked comes from the user alone, so a setChecked from code ticks no rows.
    connect(m_chkSelectAll, &QCheckBox::clicked, this, &CXuanzeDlg::OnSelectAll);
    connect(m_comboCriterion, &QComboBox::currentIndexChanged, this, &CXuanzeDlg::OnPartnerKind);
    connect(m_grid, &QTableView::clicked, this, [this](const QModelIndex& i) { OnClickGrid(i.row()); });
    connect(m_grid, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { OnDblClickGrid(i.row(), i.column()); });
}

CXuanzeDlg::~CXuanzeDlg() = default;

// Taken anew for each list, so a changed m_strSearch counts only if it is stored before this call.
picker::Options CXuanzeDlg::options() const
{
    picker::Options o;
    o.mode = m_strMode;
    o.ckid = m_strCkid;
    o.search = m_strSearch;
    return o;
}

QStringList CXuanzeDlg::offeredCriteria() const
{
    QStringList out;
    if (m_arrCriteria.isEmpty()) {
        if (const picker::KindDef* k = picker::kind(m_strKind))
            for (const picker::Search& s : k->searches)
                out << s.caption;
    } else {
        // A count of 0 means the caller's whole list. With criteria A, B, C and a count of 2, A
        // and B are offered.
        out = m_nCriteria > 0 ? m_arrCriteria.mid(0, m_nCriteria) : m_arrCriteria;
    }
    // value(0) is an empty string for an empty list, so an unknown kind still gets the prompt
    // entry, and a caller who put it first does not get it twice.
    if (out.value(0) != find::kNoCriterion)
        out.prepend(find::kNoCriterion);
    return out;
}

void CXuanzeDlg::OnInitDialog()
{
    m_kind = picker::kind(m_strKind);
    m_chkSelectAll->hide();
    m_comboPartnerKind->hide();
    m_editSearch->setText(m_strSearch);  // shown as the caller typed it
    // Adding needs both a record type in the kind and a handler registered for it; an empty
    // handler counts as false.
    m_btnAdd->setEnabled(m_kind && m_kind->add != picker::Record::None && picker::addHandler(m_kind->add));
    if (!m_kind) {
        m_model->clear();  // an unknown kind lists nothing
        return;
    }
    if (m_kind->ticks && m_strMode.isEmpty())
        m_chkSelectAll->show();
    // Read before showList, because FillGrid decides from these switches which columns to show.
    if (m_kind->ticks)
        m_arrColumnSwitches = picker::productColumnSwitches(m_conn);
    showList(picker::firstList(*m_kind, options()));
    // The keyboard starts on the criterion, the first control of the row.
    m_comboCriterion->setFocus();
}

void CXuanzeDlg::showList(const PagedQuery& q)
{
    m_query = q;
    // A failed load leaves an empty list that still has its kind's columns, so the layout goes on
    // after the message.
    if (!m_model->load(m_conn, m_kind, q))
        prompt::error(m_model->lastError());
    FillGrid();
}

// Must follow the load: the model has no columns until it has a kind. The clicked row is forgotten
// as well, since its number belonged to the rows just replaced.
void CXuanzeDlg::FillGrid()
{
    m_bRowClicked = false;
    m_clickedRow = -1;
    if (!m_kind)
        return;
    m_grid->setColumnWidth(0, twips::pixels(800));
    // The model's column 1 is the key, which the code reads through keyAt and the user does not
    // see.
    m_grid->hideColumn(1);
    for (int i = 0; i < m_kind->grid.size(); ++i) {
        const picker::Column& c = m_kind->grid[i];
        // Later rules override earlier ones: a width above 0 shows the column, a switch replaces
        // that answer, and the tick column depends on the mode alone. A switch index past the end
        // of the list reads as empty and hides its column.
        bool visible = c.twips > 0;
        if (c.switchIndex >= 0)
            visible = m_arrColumnSwitches.value(c.switchIndex) == QLatin1String("1");
        if (m_kind->ticks && i == 0)
            visible = m_strMode.isEmpty();
        m_grid->setColumnHidden(i + 2, !visible);
        if (visible)
            m_grid->setColumnWidth(i + 2, twips::pixels(c.twips));
    }
}

void CXuanzeDlg::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter on a row of the list chooses it, as a double click does; in
        // the search box it searches; elsewhere it does not close the picker.
        if (m_grid->hasFocus() && m_grid->currentIndex().isValid())
            chooseRow(m_grid->currentIndex().row());
        return;
    }
    QDialog::keyPressEvent(e);
}

void CXuanzeDlg::OnPartnerKind()
{
    // Only kinds keyed by dwid swap the search box for the combo box, and any criterion other than
    // 单位类别 swaps them back.
    if (!m_kind || m_kind->key != QLatin1String("dwid"))
        return;
    if (m_comboCriterion->currentText() == kPartnerKindCriterion) {
        m_editSearch->hide();
        m_comboPartnerKind->clear();
        m_comboPartnerKind->insertItem(0, QStringLiteral("往来单位"));
        m_comboPartnerKind->insertItem(1, QStringLiteral("客户"));
        m_comboPartnerKind->setCurrentIndex(0);
        m_comboPartnerKind->show();
    } else {
        m_comboPartnerKind->hide();
        m_editSearch->show();
    }
}

void CXuanzeDlg::OnQuery()
{
    if (!m_kind)
        return;
    // Stored first, because options() hands this text to the search.
    m_strSearch = m_editSearch->text();
    bool known = false;
    PagedQuery q = picker::search(*m_kind, options(), m_comboCriterion->currentText(), m_strSearch,
                                  m_comboPartnerKind->currentText(), &known);
    // The prompt or a caption the kind does not know: a typed text is looked
    // for in the kind's default fields (the hint promises pinyin initials);
    // without one the list is read again as it was.
    if (!known && !m_strSearch.isEmpty())
        q = picker::defaultSearch(*m_kind, options(), m_strSearch);
    // An empty search under an unknown caption passes m_query itself, so showList assigns it to
    // itself and reads the same list again from its first page.
    showList(known || !m_strSearch.isEmpty() ? q : m_query);
}

void CXuanzeDlg::OnClickGrid(int row)
{
    m_bRowClicked = true;
    m_clickedRow = row;
    // A click anywhere in the row flips its tick. The blank row passes this test, since rowCount
    // counts it, but setTicked ignores it.
    if (m_kind && m_kind->ticks && row >= 0 && row < m_model->rowCount())
        m_model->setTicked(row, !m_model->isTicked(row));
}

void CXuanzeDlg::OnDblClickGrid(int row, int column)
{
    if (!m_kind || row < 0 || row >= m_model->rowCount())
        return;
    // An empty cell chooses nothing, be it in the blank row or an unticked tick cell.
    if (m_model->index(row, column).data().toString().isEmpty())
        return;
    chooseRow(row);
}

void CXuanzeDlg::chooseRow(int row)
{
    if (!m_kind || row < 0 || row >= m_model->rowCount() || m_model->keyAt(row).isEmpty())
        return;
    m_strId = m_model->keyAt(row);
    // The one row replaces whatever is ticked, so a caller reading m_arrIds gets just this id.
    if (m_kind->multi) {
        m_arrIds = {m_strId};
        m_nSelected = 1;
    }
    accept();
}

void CXuanzeDlg::OnSelectAll()
{
    if (m_kind && m_kind->ticks)
        m_model->setAllTicked(m_chkSelectAll->isChecked());
}

void CXuanzeDlg::OnOK()
{
    if (!m_kind)
        return;
    m_nSelected = 0;
    // Without a click since the list was loaded, OK takes the first row.
    const int row = m_bRowClicked ? m_clickedRow : 0;
    if (!m_kind->multi) {
        m_strId = m_model->keyAt(row);  // empty for an empty list: the caller ignores it
        accept();
        return;
    }
    // In one-row mode ticks are not consulted, and an empty list keeps the dialog open.
    if (!m_strMode.isEmpty()) {
        m_nSelected = 1;
        m_strId = m_model->keyAt(row);
        if (!m_strId.isEmpty())
            accept();
        return;
    }
    const QStringList ticked = m_model->tickedKeys();
    // With nothing ticked the dialog stays open; a mere click on a row counts only through the
    // tick it sets.
    if (ticked.isEmpty())
        return;
    m_arrIds = ticked;
    m_nSelected = int(ticked.size());
    // With keys 7 and 9 ticked in that order, m_arrIds holds both, m_nSelected is 2 and m_strId is
    // "9".
    m_strId = ticked.last();
    accept();
}

void CXuanzeDlg::OnAdd()
{
    if (!m_kind)
        return;
    const picker::AddHandler add = picker::addHandler(m_kind->add);
    // Tested here too although the button is disabled without a handler, as OnAdd is public and
    // can be called directly.
    if (!add)
        return;
    if (!m_kind->addRight.isEmpty() && !rights::check(m_kind->addRight, 1))
        return;
    const qint64 key = add(this);
    if (key <= 0)
        return;  // cancelled or refused: the list stays as it was
    // The record just saved, by the key its dialog returned, alone or in its kind's whole list.
    showList(picker::afterAdd(*m_kind, options(), key));
}

std::optional<PickedWarehouse> pickWarehouse(QWidget* parent)
{
    CXuanzeDlg dlg(parent);
    dlg.m_strKind = QStringLiteral("选择仓库");
    // OK on an empty list is accepted with an empty id, so Accepted alone does not prove a choice.
    if (dlg.DoModal() != QDialog::Accepted || dlg.m_strId.isEmpty())
        return std::nullopt;
    CAdoConn conn;
    // Only :id is bound here; CAdoConn supplies :userid itself and refuses a statement without it.
    // No matching row gives an invalid QVariant, hence the test below.
    const QVariant name = conn.Scalar(
        Sql("SELECT cangku FROM dian.cangku WHERE ckid=:id AND userid=:userid").bind("id", dlg.m_strId.toLongLong()));
    if (!name.isValid())
        return std::nullopt;
    return PickedWarehouse{dlg.m_strId.toLongLong(), name.toString()};
}


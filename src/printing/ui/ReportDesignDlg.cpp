/*
 * Lets the user edit a copy of a report template and see the outcome in a print preview beside the
 * form. The editors write straight into m_tmpl and then call changed(), which updates the page
 * layout and starts a short timer; when it fires, the preview asks paintPreview to draw the report
 * again. Adding, removing or moving an entry changes the list in m_tmpl first and then rebuilds
 * the table from it, so the template is the one source and the tables merely show it. The caller
 * reads the edited copy through result().
 */
#include "printing/ui/ReportDesignDlg.h"
#include "printing/ReportRenderer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace report;

namespace {
// The position in this list is cast to Align and back, so the order must match the enum's values.
const QStringList kAlignCaptions{QStringLiteral("左"), QStringLiteral("中"), QStringLiteral("右")};
// Indexed by Format in the same way: the combo box index is the enum value, in the column table
// and in both field tables.
const QStringList kFormatCaptions{QStringLiteral("文本"), QStringLiteral("整数"), QStringLiteral("数值"),
                                  QStringLiteral("金额"), QStringLiteral("日期"), QStringLiteral("日期时间")};
}

ReportDesignDlg::ReportDesignDlg(ReportTemplate tmpl, PrintData data, QString title, QWidget* parent)
    : QDialog(parent), m_tmpl(std::move(tmpl)), m_data(std::move(data)), m_title(std::move(title))
{
    setWindowTitle(QStringLiteral("报表设计"));
    // The choices are the data's columns plus the fields the template uses that the data lacks.
    // Without the second group a template made for other data could not show its own field names
    // in the combo boxes.
    m_fieldNames = m_data.columns;
    for (const QString& f : m_tmpl.fieldsUsed())
        if (m_data.columnIndex(f) < 0)
            m_fieldNames << f;

    auto* form = new QFormLayout;
    m_editTitle = new QLineEdit(m_tmpl.title, this);
    m_editTitle->setToolTip(QStringLiteral("{title} 代表单据名称"));
    m_comboPaper = new QComboBox(this);
    m_comboPaper->addItems({QStringLiteral("A4"), QStringLiteral("A5"), QStringLiteral("B5"), QStringLiteral("80mm"),
                            QStringLiteral("58mm")});
    m_comboPaper->setCurrentText(m_tmpl.paper);
    m_comboOrientation = new QComboBox(this);
    m_comboOrientation->addItems({QStringLiteral("纵向"), QStringLiteral("横向")});
    m_comboOrientation->setCurrentIndex(m_tmpl.landscape ? 1 : 0);
    m_spinFont = new QDoubleSpinBox(this);
    m_spinFont->setRange(5, 24);
    m_spinFont->setSingleStep(0.5);
    m_spinFont->setValue(m_tmpl.bodyFont.size);
    form->addRow(QStringLiteral("标题:"), m_editTitle);
    form->addRow(QStringLiteral("纸张:"), m_comboPaper);
    form->addRow(QStringLiteral("方向:"), m_comboOrientation);
    form->addRow(QStringLiteral("字号:"), m_spinFont);
    // These connections come after the initial values are set: changed() starts m_refresh, which
    // is created near the end of the constructor, so an earlier signal would reach a null timer.
    connect(m_editTitle, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_tmpl.title = t;
        changed();
    });
    connect(m_comboPaper, &QComboBox::currentTextChanged, this, [this](const QString& t) {
        m_tmpl.paper = t;
        changed();
    });
    connect(m_comboOrientation, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_tmpl.landscape = i == 1;
        changed();
    });
    connect(m_spinFont, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        m_tmpl.bodyFont.size = v;
        // The small font follows one point below the body font but stops at 5: a body of 9 gives
        // 8, a body of 5.5 gives 5 and not 4.5.
        m_tmpl.smallFont.size = qMax(5.0, v - 1);
        changed();
    });

    auto* tabs = new QTabWidget(this);
    // The tabs create empty tables here; the rows come from fillColumns and fillFields further
    // down, once m_fieldNames and the tables exist.
    tabs->addTab(buildColumnsTab(), QStringLiteral("表格列"));
    tabs->addTab(buildFieldsTab(Part::Header), QStringLiteral("表头"));
    tabs->addTab(buildFieldsTab(Part::Footer), QStringLiteral("表尾"));

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addLayout(form);
    leftLayout->addWidget(tabs, 1);

    // QPrinter is no QObject and has no parent to delete it, and the preview widget does not own
    // it either, so the destructor has to.
    m_printer = new QPrinter(QPrinter::HighResolution);
    m_printer->setOutputFormat(QPrinter::PdfFormat);  // preview only: never touches a real printer
    m_preview = new QPrintPreviewWidget(m_printer, this);
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, &ReportDesignDlg::paintPreview);

    auto* split = new QSplitter(this);
    split->addWidget(left);
    split->addWidget(m_preview);
    // Index 1 is the preview: it takes the extra width when the dialog grows.
    split->setStretchFactor(1, 1);

    // Both buttons just close the dialog with a result code. Edits are already in m_tmpl by then
    // and are not rolled back, so a caller has to look at that code before using result().
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addWidget(buttons);
    resize(1200, 760);

    m_refresh = new QTimer(this);
    // Starting a running timer restarts it, so a burst of edits less than 150 ms apart ends in one
    // repaint instead of one for each keystroke.
    m_refresh->setSingleShot(true);
    m_refresh->setInterval(150);
    connect(m_refresh, &QTimer::timeout, m_preview, &QPrintPreviewWidget::updatePreview);

    fillColumns();
    fillFields(Part::Header);
    fillFields(Part::Footer);
    // The page layout is needed before the first repaint. It is asked of a renderer with empty
    // data, which spares a copy of the rows; changed() does the same.
    m_printer->setPageLayout(ReportRenderer(m_tmpl, PrintData(), m_title).pageLayout());
    m_preview->updatePreview();
}

// Deleting the preview by hand also takes it out of the dialog's children, so the base class
// destructor does not delete it a second time.
ReportDesignDlg::~ReportDesignDlg()
{
    delete m_preview;  // before the printer it paints on
    m_preview = nullptr;
    delete m_printer;
}

// Builds the table and its buttons without rows. The buttons go through the public editing
// methods, which leave the range checks to one place.
QWidget* ReportDesignDlg::buildColumnsTab()
{
    auto* page = new QWidget(this);
    m_tableColumns = new QTableWidget(0, 6, page);
    m_tableColumns->setHorizontalHeaderLabels({QStringLiteral("字段"), QStringLiteral("标题"), QStringLiteral("宽度"),
                                               QStringLiteral("对齐"), QStringLiteral("格式"), QStringLiteral("合计")});
    m_tableColumns->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tableColumns->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableColumns->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* add = new QPushButton(QStringLiteral("添加"), page);
    auto* del = new QPushButton(QStringLiteral("删除"), page);
    auto* up = new QPushButton(QStringLiteral("上移"), page);
    auto* down = new QPushButton(QStringLiteral("下移"), page);
    // value(0) gives an empty name when there are no fields, where at(0) would fail.
    connect(add, &QPushButton::clicked, this, [this] { addColumn(m_fieldNames.value(0)); });
    // currentRow() is -1 while nothing is selected; removeColumn and moveColumn turn that down
    // themselves.
    connect(del, &QPushButton::clicked, this, [this] { removeColumn(m_tableColumns->currentRow()); });
    connect(up, &QPushButton::clicked, this, [this] { moveColumn(m_tableColumns->currentRow(), -1); });
    connect(down, &QPushButton::clicked, this, [this] { moveColumn(m_tableColumns->currentRow(), 1); });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {add, del, up, down})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_tableColumns, 1);
    layout->addLayout(buttons);
    return page;
}

// Makes a combo box of the known fields with the given one selected. A name not in the list is
// appended first, because setCurrentText on a non-editable box ignores text it cannot find. The
// box has no parent yet; setCellWidget hands it to the table.
QComboBox* ReportDesignDlg::fieldCombo(const QString& current)
{
    auto* combo = new QComboBox;
    combo->addItems(m_fieldNames);
    if (combo->findText(current) < 0)
        combo->addItem(current);
    combo->setCurrentText(current);
    return combo;
}

// Rebuilds the whole table from m_tmpl.columns. The editors' handlers keep their row number, so
// after a removal or a swap they would write into the wrong column: with row 0 of three removed,
// the editor made for row 2 would still address index 2, now past the end. Whoever changes the
// order or the number of columns must call this afterwards.
void ReportDesignDlg::fillColumns()
{
    QTableWidget* t = m_tableColumns;
    // Silences the table alone. The cell editors are separate objects, kept quiet by being
    // connected after their values are set.
    const QSignalBlocker block(t);
    // Going through zero rows drops the old cell editors along with the row numbers they hold.
    t->setRowCount(0);
    t->setRowCount(m_tmpl.columns.size());
    for (int r = 0; r < m_tmpl.columns.size(); ++r) {
        const report::Column& c = m_tmpl.columns.at(r);
        QComboBox* field = fieldCombo(c.field);
        // Looks the column up by index at the time of the edit; a captured reference to c could
        // dangle once the list changes.
        connect(field, &QComboBox::currentTextChanged, this, [this, r](const QString& v) {
            m_tmpl.columns[r].field = v;
            changed();
        });
        t->setCellWidget(r, 0, field);

        auto* caption = new QLineEdit(c.caption);
        connect(caption, &QLineEdit::textChanged, this, [this, r](const QString& v) {
            m_tmpl.columns[r].caption = v;
            changed();
        });
        t->setCellWidget(r, 1, caption);

        auto* width = new QDoubleSpinBox;
        width->setRange(1, 500);
        width->setValue(c.width);
        connect(width, &QDoubleSpinBox::valueChanged, this, [this, r](double v) {
            m_tmpl.columns[r].width = v;
            changed();
        });
        t->setCellWidget(r, 2, width);

        auto* align = new QComboBox;
        align->addItems(kAlignCaptions);
        align->setCurrentIndex(int(c.align));
        connect(align, &QComboBox::currentIndexChanged, this, [this, r](int i) {
            m_tmpl.columns[r].align = Align(i);
            changed();
        });
        t->setCellWidget(r, 3, align);

        auto* format = new QComboBox;
        format->addItems(kFormatCaptions);
        format->setCurrentIndex(int(c.format));
        connect(format, &QComboBox::currentIndexChanged, this, [this, r](int i) {
            m_tmpl.columns[r].format = Format(i);
            changed();
        });
        t->setCellWidget(r, 4, format);

        auto* sum = new QCheckBox;
        sum->setChecked(c.sum);
        connect(sum, &QCheckBox::toggled, this, [this, r](bool on) {
            m_tmpl.columns[r].sum = on;
            changed();
        });
        t->setCellWidget(r, 5, sum);
    }
}

// Serves the header and the footer alike: the part decides which member receives the table, and
// the button handlers capture it to reach the matching list in m_tmpl.
QWidget* ReportDesignDlg::buildFieldsTab(Part part)
{
    auto* page = new QWidget(this);
    auto* t = new QTableWidget(0, 3, page);
    t->setHorizontalHeaderLabels({QStringLiteral("标题"), QStringLiteral("字段"), QStringLiteral("格式")});
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    (part == Part::Header ? m_tableHeader : m_tableFooter) = t;

    auto* add = new QPushButton(QStringLiteral("添加"), page);
    auto* del = new QPushButton(QStringLiteral("删除"), page);
    auto* up = new QPushButton(QStringLiteral("上移"), page);
    auto* down = new QPushButton(QStringLiteral("下移"), page);
    connect(add, &QPushButton::clicked, this, [this, part] {
        // A new entry starts without a caption, on the first known field, as plain text. The list
        // is changed before fillFields, which reads it.
        fields(part).append({QString(), m_fieldNames.value(0), Format::Text});
        fillFields(part);
        changed();
    });
    connect(del, &QPushButton::clicked, this, [this, part, t] {
        const int r = t->currentRow();
        // Covers the -1 of an empty selection as well as an index past the end.
        if (r >= 0 && r < fields(part).size()) {
            fields(part).removeAt(r);
            fillFields(part);
            changed();
        }
    });
    // Swaps the selected entry with its neighbour. r needs no upper check because the table has as
    // many rows as the list. With three entries, moving row 2 down gives to = 3 and is refused.
    // The buttons capture this lambda by copy, since the local one is gone when the tab has been
    // built.
    auto move = [this, part, t](int delta) {
        const int r = t->currentRow();
        const int to = r + delta;
        if (r < 0 || to < 0 || to >= fields(part).size())
            return;
        fields(part).swapItemsAt(r, to);
        fillFields(part);
        // Rebuilding the rows loses the selection; setting it again lets repeated clicks carry the
        // same entry further.
        t->selectRow(to);
        changed();
    };
    connect(up, &QPushButton::clicked, this, [move] { move(-1); });
    connect(down, &QPushButton::clicked, this, [move] { move(1); });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {add, del, up, down})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(t, 1);
    layout->addLayout(buttons);
    return page;
}

// Anything but Header yields the footer list, Part::Columns included, so this is for the two field
// parts.
QList<report::Field>& ReportDesignDlg::fields(Part part) { return part == Part::Header ? m_tmpl.header : m_tmpl.footer; }

QTableWidget* ReportDesignDlg::table(Part part) const
{
    return part == Part::Header ? m_tableHeader : part == Part::Footer ? m_tableFooter : m_tableColumns;
}

// The counterpart of fillColumns for header or footer entries, with the same rule: rebuild after a
// change of order or number, because the handlers hold row numbers.
void ReportDesignDlg::fillFields(Part part)
{
    QTableWidget* t = table(part);
    const QList<report::Field>& list = fields(part);
    t->setRowCount(0);
    t->setRowCount(list.size());
    for (int r = 0; r < list.size(); ++r) {
        auto* caption = new QLineEdit(list.at(r).caption);
        connect(caption, &QLineEdit::textChanged, this, [this, part, r](const QString& v) {
            fields(part)[r].caption = v;
            changed();
        });
        t->setCellWidget(r, 0, caption);
        QComboBox* field = fieldCombo(list.at(r).field);
        field->insertItem(0, QString());  // a caption alone (a line to sign on)
        if (list.at(r).field.isEmpty())
            field->setCurrentIndex(0);
        // Connected after the blank entry is inserted and selected, so that preparing the box does
        // not write to the template.
        connect(field, &QComboBox::currentTextChanged, this, [this, part, r](const QString& v) {
            fields(part)[r].field = v;
            changed();
        });
        t->setCellWidget(r, 1, field);
        auto* format = new QComboBox;
        format->addItems(kFormatCaptions);
        format->setCurrentIndex(int(list.at(r).format));
        connect(format, &QComboBox::currentIndexChanged, this, [this, part, r](int i) {
            fields(part)[r].format = Format(i);
            changed();
        });
        t->setCellWidget(r, 2, format);
    }
}

// Appends a column whose caption starts as the field name; its other properties keep the defaults
// of report::Column. The new row can be selected only after fillColumns has created it.
void ReportDesignDlg::addColumn(const QString& field)
{
    report::Column c;
    c.field = field;
    c.caption = field;
    m_tmpl.columns.append(c);
    fillColumns();
    m_tableColumns->selectRow(m_tmpl.columns.size() - 1);
    changed();
}

void ReportDesignDlg::removeColumn(int row)
{
    if (row < 0 || row >= m_tmpl.columns.size())
        return;
    m_tmpl.columns.removeAt(row);
    fillColumns();
    changed();
}

// Both ends are checked before the swap: row 0 moved by -1 gives -1, and the last of three moved
// by 1 gives 3; neither changes anything. A row of -1 is refused even with a delta of 1, where the
// target would be a valid 0.
void ReportDesignDlg::moveColumn(int row, int delta)
{
    const int to = row + delta;
    if (row < 0 || to < 0 || row >= m_tmpl.columns.size() || to >= m_tmpl.columns.size())
        return;
    m_tmpl.columns.swapItemsAt(row, to);
    fillColumns();
    m_tableColumns->selectRow(to);
    changed();
}

// Called after an edit of the template. The page layout is set at once, so paper and orientation
// are in place when the delayed repaint begins; the drawing itself waits for the timer.
void ReportDesignDlg::changed()
{
    if (m_printer)
        m_printer->setPageLayout(ReportRenderer(m_tmpl, PrintData(), m_title).pageLayout());
    m_refresh->start();
}

// Holds the count of the last finished repaint: 0 before the first one, and behind an edit until
// the timer has fired.
int ReportDesignDlg::previewPageCount() const { return m_pages; }

// Draws the full report whenever the preview widget asks for it. The renderer is made anew, so it
// sees the template as it stands now.
void ReportDesignDlg::paintPreview(QPrinter* printer)
{
    QPainter p(printer);
    ReportRenderer r(m_tmpl, m_data, m_title);
    r.paintAll(printer, p);
    // Read after paintAll, so that the count belongs to the pages just drawn.
    m_pages = r.pageCount();
}

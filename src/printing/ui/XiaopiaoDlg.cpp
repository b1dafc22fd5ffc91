/*
 * Two dialogs for setting up the printed receipt: CLogoDlg picks and checks a picture file,
 * CXiaopiaoDlg edits the captions, fonts, note and logo beside a live preview. The constructor
 * builds the widgets; OnInitDialog must follow to load the layout into m_layout and the form.
 * Edits go to the preview through refreshPreview and reach m_layout when OnOK calls readForm,
 * while a new picture and the logo switch go there directly. The column names in the tables below
 * tie it together: they are the keys under which edits and preview labels are found.
 */
#include "printing/ui/XiaopiaoDlg.h"
#include "app/Prompt.h"
#include "app/Rights.h"
#include "controls/ui/FilteredEdits.h"
#include "controls/ui/FontNameCombo.h"
#include "controls/ui/FuzhuDlg.h"
#include "printing/ReportTemplate.h"
#include "printing/ui/ReceiptOutput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The caption columns with their labels, in the order of the form.
struct CaptionEdit {
    // The key in m_edits and m_previews and the edit's object name, so it has to be the same
    // string in OnInitDialog and readForm.
    const char* column;
    const char* label;
    const char* sample;  // what the preview puts after the caption
};
const CaptionEdit kHeader[] = {{"bianhao", "上   栏1:", "XX-XXXX-XX-XX-XXX"},
                               {"shouyin", "上   栏2:", "XXX"},
                               {"fangshi", "上   栏3:", "XXXX"},
                               {"shijian", "上   栏4:", "XXXX-XX-XX  XX:XX:XX"}};
// No samples here: the goods line below supplies them. The position in this array is also the grid
// column in the preview.
const CaptionEdit kColumns[] = {{"ming", "标   题1:", ""}, {"shu", "标   题2:", ""}, {"jine", "标   题3:", ""}};
const CaptionEdit kTotals[] = {{"zherang", "尾   栏1:", "XXX"}, {"ssjine", "尾   栏2:", "XXX"},
                               {"skjine", "尾   栏3:", "XXX"}, {"zhaoling", "尾   栏4:", "XXX"}};
const CaptionEdit kMember[] = {{"hy_bianhao", "会员栏1:", "XXX"}, {"hy_ming", "会员栏2:", "XXX"},
                               {"hy_xiaofei", "会员栏3:", "XXX"}, {"hy_jifen", "会员栏4:", "XXX"}};
// Sizes are in tenths of a point: "96" is 9.6 pt and "120" is 12 pt.
const QStringList kTitleSizes{"96", "120", "160", "200", "220"};
const QStringList kBodySizes{"96", "110", "120", "130", "140"};

// Turns a face name and a size in tenths into a font. The preview is also drawn while no size is
// selected, which arrives as 0 and gives 9 pt, since Qt does not accept a point size of zero.
QFont pointFont(const QString& face, int tenths)
{
    QFont f(report::resolveFamily(face));
    f.setPointSizeF(tenths > 0 ? tenths / 10.0 : 9.0);
    return f;
}

// The first size of the list that begins with the stored size; none is no selection.
void selectSize(QComboBox* box, int stored)
{
    // Cleared first, so that a size without a match leaves the box empty instead of on its
    // previous entry. A stored 12 selects "120", because the comparison looks at the beginning of
    // the text.
    box->setCurrentIndex(-1);
    const QString text = QString::number(stored);
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i).startsWith(text)) {
            box->setCurrentIndex(i);
            return;
        }
}

// 0 stands for no selection; OnOK refuses to save with it.
int sizeOf(const QComboBox* box) { return box->currentIndex() < 0 ? 0 : box->currentText().toInt(); }
}

// ------------------------------------------------------------------ CLogoDlg

CLogoDlg::CLogoDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("上传LOGO图片"));
    m_edit = new QLineEdit(this);
    auto* browse = new QPushButton(QStringLiteral("浏览"), this);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* row = new QHBoxLayout;
    row->addWidget(m_edit, 1);
    row->addWidget(browse);
    auto* v = new QVBoxLayout(this);
    v->addLayout(row);
    v->addWidget(ok, 0, Qt::AlignRight);
    connect(browse, &QPushButton::clicked, this, &CLogoDlg::OnBrowse);
    // Goes through OnOK rather than straight to accept(), so an accepted dialog means that the
    // file passed the checks there.
    connect(ok, &QPushButton::clicked, this, &CLogoDlg::OnOK);
}

void CLogoDlg::OnBrowse()
{
    const QString file = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                      QStringLiteral("JPG Files (*.jpg);;BMP Files (*.bmp);;PNG Files (*.png);;All Files (*)"));
    // Leaving the file dialog without a choice returns an empty name, and the path already entered
    // stays.
    if (!file.isEmpty())
        m_edit->setText(file);
}

// Checks the path and closes the dialog if it can be used. m_strFile is set before the checks, so
// it holds a usable file only after the dialog was accepted.
void CLogoDlg::OnOK()
{
    m_strFile = m_edit->text();
    const QFileInfo f(m_strFile);
    // A missing file has size 0, so it passes this test and is caught by isFile() below.
    if (f.size() > receipt::kMaxPictureBytes) {
        prompt::warning(receipt::kPictureTooLarge);
        return;
    }
    // Only a picture goes into the layout.
    if (!f.isFile() || !QImageReader(m_strFile).canRead()) {
        prompt::warning(receipt::kNotAPicture);
        return;
    }
    accept();
}

// ------------------------------------------------------------------ CXiaopiaoDlg

CXiaopiaoDlg::CXiaopiaoDlg(const QString& kind, const QString& store, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_store(store)
{
    setWindowTitle(QStringLiteral("小票设置"));
    buildLayout();
}

// Creates the form, the preview and the connections, without data. The order of the group calls
// matters twice: it gives the order of the boxes in the settings and that of the lines in the
// preview.
void CXiaopiaoDlg::buildLayout()
{
    // The settings stand in two columns, so that the dialog fits a screen of
    // 900 pixels; the buttons go below both.
    auto* settings = new QVBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    // The group lambda captures this pointer by reference; setting it to the right column later
    // sends the following groups there.
    QVBoxLayout* column = left;
    auto* preview = new QVBoxLayout;
    // The preview of one caption, in the body font.
    auto newPreview = [&](const QString& column) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("preview_") + column);
        // Registered twice: by name, to set its text, and in the list of labels that take the body
        // font.
        m_previews.insert(column, l);
        m_bodyPreviews << l;
        return l;
    };
    // The column captions stand on one row of the preview, as on the
    // receipt, above the sample goods line's name, quantity and amount.
    auto* goodsTable = new QGridLayout;
    goodsTable->setColumnStretch(0, 1);
    goodsTable->setHorizontalSpacing(12);
    // Adds one box of caption edits and, for each caption, its preview label. With columns set the
    // labels go side by side into row 0 of the goods grid instead of one below the other.
    auto group = [&](const QString& title, const CaptionEdit* begin, const CaptionEdit* end, bool columns = false) {
        auto* box = new QGroupBox(title, this);
        auto* form = new QFormLayout(box);
        for (const CaptionEdit* c = begin; c != end; ++c) {
            auto* e = new CLimitEdit60(this);
            e->setObjectName(QLatin1String(c->column));
            m_edits.insert(QLatin1String(c->column), e);
            form->addRow(QString::fromUtf8(c->label), e);
            QLabel* l = newPreview(QLatin1String(c->column));
            // The distance from begin is the grid column: the second caption, "shu", lands in
            // column 1.
            if (columns)
                goodsTable->addWidget(l, 0, int(c - begin), Qt::AlignLeft | Qt::AlignTop);
            else
                preview->addWidget(l);
        }
        column->addWidget(box);
    };

    // Not part of m_bodyPreviews, because it is drawn in the title font.
    m_titlePreview = new QLabel(this);
    m_titlePreview->setObjectName(QStringLiteral("titlePreview"));
    m_titlePreview->setAlignment(Qt::AlignCenter);
    m_titlePreview->setWordWrap(true);
    preview->addWidget(m_titlePreview);

    auto* titleEdit = new CLimitEdit60(this);
    titleEdit->setObjectName(QStringLiteral("title"));
    // The title is in no caption table, so it is registered by hand; the signal loop below and
    // readForm find it like the others.
    m_edits.insert(QStringLiteral("title"), titleEdit);
    m_titleFace = new CFontNameCombo(this);
    m_bodyFace = new CFontNameCombo(this);
    m_titleSize = new QComboBox(this);
    m_titleSize->addItems(kTitleSizes);
    m_bodySize = new QComboBox(this);
    m_bodySize->addItems(kBodySizes);
    auto* titleForm = new QFormLayout;
    titleForm->addRow(QStringLiteral("单据标题:"), titleEdit);
    left->addLayout(titleForm);
    // "字体设置" holds the title's and the body's font groups.
    auto* fonts = new QGroupBox(QStringLiteral("字体设置"), this);
    auto* fontRow = new QVBoxLayout(fonts);
    const auto fontGroup = [&](const QString& caption, QWidget* face, QWidget* size) {
        auto* box = new QGroupBox(caption, fonts);
        auto* form = new QFormLayout(box);
        form->addRow(QStringLiteral("字体:"), face);
        form->addRow(QStringLiteral("大小:"), size);
        fontRow->addWidget(box);
    };
    fontGroup(QStringLiteral("标题字体设置"), m_titleFace, m_titleSize);
    fontGroup(QStringLiteral("正文字体设置"), m_bodyFace, m_bodySize);
    left->addWidget(fonts);

    group(QStringLiteral("上栏列表"), std::begin(kHeader), std::end(kHeader));
    group(QStringLiteral("中栏列表"), std::begin(kColumns), std::end(kColumns), true);
    // The name wraps in its column: the figures stay under their captions.
    m_goodsPreview = new QLabel(this);
    m_goodsPreview->setObjectName(QStringLiteral("goodsPreview"));
    m_goodsPreview->setWordWrap(true);
    goodsTable->addWidget(m_goodsPreview, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    // Starts at 1 because column 0 holds the goods name: "X" goes under "shu" and "XXX" under
    // "jine".
    int at = 1;
    for (const char* figure : {"X", "XXX"}) {
        auto* l = new QLabel(QLatin1String(figure), this);
        l->setObjectName(QStringLiteral("goodsPreview_") + QLatin1String(kColumns[at].column));
        goodsTable->addWidget(l, 1, at++, Qt::AlignLeft | Qt::AlignTop);
        m_bodyPreviews << l;
    }
    m_bodyPreviews << m_goodsPreview;
    // Added between the header and the totals, which puts the goods lines where they stand on the
    // receipt.
    preview->addLayout(goodsTable);
    column = right;
    group(QStringLiteral("尾栏"), std::begin(kTotals), std::end(kTotals));
    group(QStringLiteral("会员栏"), std::begin(kMember), std::end(kMember));
    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(QStringLiteral("beizhu"));
    m_note->setMaximumHeight(60);
    limitToColumn(m_note, QStringLiteral("xiaopiao"), QStringLiteral("beizhu"));
    auto* noteBox = new QGroupBox(QStringLiteral("备注说明"), this);
    (new QVBoxLayout(noteBox))->addWidget(m_note);
    right->addWidget(noteBox);
    m_notePreview = new QLabel(this);
    m_notePreview->setObjectName(QStringLiteral("notePreview"));
    m_notePreview->setWordWrap(true);
    // The wrapped texts take the preview's width, not the other way round:
    // a long note wraps there instead of widening the preview over the settings.
    for (QLabel* wrapped : {m_titlePreview, m_goodsPreview, m_notePreview})
        wrapped->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_bodyPreviews << m_notePreview;
    preview->addWidget(m_notePreview);
    preview->addStretch();

    // The logo: the switch, and below it the picture, its upload and the hints.
    m_logo = new QCheckBox(QStringLiteral("设置小票logo图片"), this);
    m_logoArea = new QWidget(this);
    m_picture = new QLabel(m_logoArea);
    m_picture->setObjectName(QStringLiteral("picture"));
    m_picture->setFixedSize(160, 80);
    m_picture->setFrameShape(QFrame::Box);
    auto* upload = new QPushButton(QStringLiteral("上传图片"), m_logoArea);
    auto* hints = new QGroupBox(QStringLiteral("图片提示"), m_logoArea);
    (new QVBoxLayout(hints))->addWidget(new QLabel(QStringLiteral("****上传logo图片支持格式为bmp、jpg、png\n\n****图片大小不能超过50K\n\n"
                                                                  "****图片尽量清晰,规则\n\n****热敏打印机打印图片品质会受影响\n\n"
                                                                  "****小票logo图片支持联网，客户端无须设置"),
                                                   hints));
    auto* logoLayout = new QHBoxLayout(m_logoArea);
    auto* pictureColumn = new QVBoxLayout;
    pictureColumn->addWidget(m_picture);
    pictureColumn->addWidget(upload);
    logoLayout->addLayout(pictureColumn);
    logoLayout->addWidget(hints);
    right->addWidget(m_logo);
    right->addWidget(m_logoArea);
    left->addStretch();
    right->addStretch();
    auto* columnsRow = new QHBoxLayout;
    columnsRow->addLayout(left);
    columnsRow->addLayout(right);
    settings->addLayout(columnsRow);

    auto* columns = new QPushButton(QStringLiteral("栏目设置"), this);
    auto* restore = new QPushButton(QStringLiteral("还原默认值"), this);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(columns);
    buttons->addWidget(restore);
    buttons->addWidget(ok);
    settings->addLayout(buttons);

    auto* all = new QHBoxLayout(this);
    auto* previewBox = new QGroupBox(this);
    // Moves the labels, created as children of the dialog, into this box.
    previewBox->setLayout(preview);
    // The wrapped labels ignore their own width hint, so without a minimum a long text would not
    // keep the preview wide enough to read.
    previewBox->setMinimumWidth(240);
    all->addWidget(previewBox);
    all->addLayout(settings, 1);

    // Connected after the widgets exist, because one change makes refreshPreview read the whole
    // form.
    for (QLineEdit* e : std::as_const(m_edits))
        connect(e, &QLineEdit::textChanged, this, &CXiaopiaoDlg::refreshPreview);
    connect(m_note, &QPlainTextEdit::textChanged, this, &CXiaopiaoDlg::refreshPreview);
    // The casts give the braced list a single element type. One choice may raise both signals;
    // refreshPreview just sets labels from the form, so a second run changes nothing.
    for (QComboBox* c : {static_cast<QComboBox*>(m_titleFace), m_titleSize, static_cast<QComboBox*>(m_bodyFace), m_bodySize}) {
        connect(c, &QComboBox::currentIndexChanged, this, &CXiaopiaoDlg::refreshPreview);
        connect(c, &QComboBox::currentTextChanged, this, &CXiaopiaoDlg::refreshPreview);
    }
    // clicked is raised by the user and not by setChecked, so loading the layout does not run
    // OnLogoCheck; OnInitDialog shows or hides the area itself.
    connect(m_logo, &QCheckBox::clicked, this, &CXiaopiaoDlg::OnLogoCheck);
    connect(upload, &QPushButton::clicked, this, &CXiaopiaoDlg::OnUploadLogo);
    connect(columns, &QPushButton::clicked, this, &CXiaopiaoDlg::OnColumnSettings);
    connect(restore, &QPushButton::clicked, this, &CXiaopiaoDlg::OnRestoreDefaults);
    connect(ok, &QPushButton::clicked, this, &CXiaopiaoDlg::OnOK);
}

// Loads the stored layout and fills the form from it. On false the reason has been shown and the
// form is still empty, so the dialog should not be run.
bool CXiaopiaoDlg::OnInitDialog()
{
    if (!receipt::loadLayout(m_conn, m_kind, &m_layout)) {
        // Without a database error the cause is that there are no rows to load, which has its own
        // message.
        prompt::error(m_conn.lastError().isEmpty() ? receipt::kNoDefaultRows : m_conn.lastError());
        return false;
    }
    const receipt::Layout& l = m_layout;
    // Each key must have been registered by buildLayout: value() returns a null pointer for an
    // unknown one, and it is used unchecked below.
    const QList<QPair<const char*, QString>> texts{
        {"title", l.title},       {"bianhao", l.number},        {"shouyin", l.cashier},      {"fangshi", l.payMethod},
        {"shijian", l.time},      {"ming", l.nameColumn},       {"shu", l.quantityColumn},   {"jine", l.amountColumn},
        {"zherang", l.discount},  {"ssjine", l.received},       {"skjine", l.tendered},      {"zhaoling", l.change},
        {"hy_bianhao", l.memberCard}, {"hy_ming", l.memberName}, {"hy_xiaofei", l.memberSpent}, {"hy_jifen", l.memberPoints}};
    for (const auto& [column, text] : texts)
        m_edits.value(QLatin1String(column))->setText(text);
    m_note->setPlainText(l.note);
    m_titleFace->FillFontList(4);
    m_bodyFace->FillFontList(4);
    // Set after the lists are filled, since a non-editable combo box can only select an entry it
    // already has.
    m_titleFace->setCurrentText(l.titleFace);
    m_bodyFace->setCurrentText(l.bodyFace);
    // A stored size that matches no entry leaves the box empty, and OnOK then asks for one.
    selectSize(m_titleSize, l.titleSize);
    selectSize(m_bodySize, l.bodySize);
    // Only a value of 1 means that the logo is on.
    m_logo->setChecked(l.logo == 1);
    m_logoArea->setVisible(l.logo == 1);
    loadOptions();
    showPicture(true);
    refreshPreview();
    return true;
}

// Copies the form into m_layout, the reverse of OnInitDialog. The picture is left out, because
// takePictureFile has already put it there. A caption added to the form needs a line in both
// methods.
void CXiaopiaoDlg::readForm()
{
    receipt::Layout& l = m_layout;
    const auto t = [this](const char* column) { return m_edits.value(QLatin1String(column))->text(); };
    l.title = t("title");
    l.number = t("bianhao");
    l.cashier = t("shouyin");
    l.payMethod = t("fangshi");
    l.time = t("shijian");
    l.nameColumn = t("ming");
    l.quantityColumn = t("shu");
    l.amountColumn = t("jine");
    l.discount = t("zherang");
    l.received = t("ssjine");
    l.tendered = t("skjine");
    l.change = t("zhaoling");
    l.memberCard = t("hy_bianhao");
    l.memberName = t("hy_ming");
    l.memberSpent = t("hy_xiaofei");
    l.memberPoints = t("hy_jifen");
    l.note = m_note->toPlainText();
    l.titleFace = m_titleFace->currentText();
    l.bodyFace = m_bodyFace->currentText();
    l.titleSize = sizeOf(m_titleSize);
    l.bodySize = sizeOf(m_bodySize);
    l.logo = m_logo->isChecked() ? 1 : 0;
}

// Reads the column options again and applies them to the form. They also decide how the sample
// goods name is put together, hence the refresh at the end.
void CXiaopiaoDlg::loadOptions()
{
    m_options = receipt::loadOptions(m_conn);
    // The member captions are edited only while the member lines are printed.
    for (const CaptionEdit& c : kMember)
        m_edits.value(QLatin1String(c.column))->setEnabled(m_options.member);
    refreshPreview();
}

// Redraws the texts and fonts of the preview from the form, not from m_layout, so edits show
// before they are saved.
void CXiaopiaoDlg::refreshPreview()
{
    const QFont title = pointFont(m_titleFace->currentText(), sizeOf(m_titleSize));
    const QFont body = pointFont(m_bodyFace->currentText(), sizeOf(m_bodySize));
    m_titlePreview->setFont(title);
    // The store name is put directly in front of the title, with no space between them.
    m_titlePreview->setText(m_store + m_edits.value(QStringLiteral("title"))->text());
    for (QLabel* l : std::as_const(m_bodyPreviews))
        l->setFont(body);
    // Joins caption and sample: with a caption of "No:", the "shouyin" line shows "No:XXX".
    const auto show = [this](const CaptionEdit* begin, const CaptionEdit* end) {
        for (const CaptionEdit* c = begin; c != end; ++c)
            m_previews.value(QLatin1String(c->column))
                ->setText(m_edits.value(QLatin1String(c->column))->text() + QString::fromUtf8(c->sample));
    };
    show(std::begin(kHeader), std::end(kHeader));
    show(std::begin(kColumns), std::end(kColumns));
    show(std::begin(kTotals), std::end(kTotals));
    show(std::begin(kMember), std::end(kMember));
    // The sample name and its additions go through receipt::itemName with the loaded options, so
    // the preview follows the column settings.
    m_goodsPreview->setText(receipt::itemName(m_options, QStringLiteral("XXXX"), QStringLiteral("/编码"), QStringLiteral("/货号"),
                                              QStringLiteral("/辅助类别")));
    m_notePreview->setText(m_note->toPlainText());
}

// Shows the picture of m_layout. An empty picture is a normal state and gives no warning, whatever
// warn says.
void CXiaopiaoDlg::showPicture(bool warn)
{
    // Decoded once, not on every repaint; a picture that does not decode says so once.
    m_image = QImage::fromData(m_layout.picture);
    if (m_image.isNull()) {
        m_picture->clear();
        if (warn && !m_layout.picture.isEmpty())
            prompt::warning(receipt::kPictureUnreadable);
        return;
    }
    // Fitted into the label with its proportions kept: a picture of 400 by 100 becomes 160 by 40
    // in the 160 by 80 field.
    m_picture->setPixmap(QPixmap::fromImage(m_image.scaled(m_picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// Switching the logo off hides the area but leaves the picture in m_layout, so switching it on
// again brings it back.
void CXiaopiaoDlg::OnLogoCheck()
{
    m_layout.logo = m_logo->isChecked() ? 1 : 0;
    m_logoArea->setVisible(m_logo->isChecked());
    // Lets the dialog shrink or grow with the area just hidden or shown.
    adjustSize();
}

// Reads a file into the layout as its new picture. The bytes are checked before anything is
// assigned, so on false the previous picture is still there. Nothing is stored in the database
// until OnOK.
bool CXiaopiaoDlg::takePictureFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        prompt::error(f.errorString());
        return false;
    }
    // CLogoDlg looked at the file on disk; the limits are applied again to the bytes actually
    // read, and here the picture is decoded in full.
    const QByteArray bytes = f.readAll();
    // Only a file read whole is stored.
    if (bytes.size() != f.size() || bytes.size() > receipt::kMaxPictureBytes || QImage::fromData(bytes).isNull()) {
        // The size is the more exact reason and goes first; a short read or a failed decode is
        // reported as not being a picture.
        prompt::warning(bytes.size() > receipt::kMaxPictureBytes ? receipt::kPictureTooLarge : receipt::kNotAPicture);
        return false;
    }
    m_layout.picture = bytes;
    m_newPicture = true;
    // No warning needed: these bytes have just been decoded above.
    showPicture(false);
    return true;
}

void CXiaopiaoDlg::OnUploadLogo()
{
    CLogoDlg dlg(this);
    if (dlg.exec() == QDialog::Accepted)
        takePictureFile(dlg.m_strFile);
}

void CXiaopiaoDlg::OnColumnSettings()
{
    CFuzhuDlg dlg(receipt::kOptionGroup, receipt::kSettingsRight, this);
    dlg.exec();
    // Reloaded whatever the dialog returned, so its result does not have to be known here.
    loadOptions();
}

// Saves the layout and offers a test print. The checks run from the form to the rights to the
// database, and a failure at one of them leaves the dialog open with the entries intact.
void CXiaopiaoDlg::OnOK()
{
    // Comes first, because the size checks below read m_layout and not the boxes.
    readForm();
    if (m_layout.titleSize == 0) {
        prompt::warning(receipt::kTitleSizeMissing);
        m_titleSize->setFocus();
        return;
    }
    if (m_layout.bodySize == 0) {
        prompt::warning(receipt::kBodySizeMissing);
        m_bodySize->setFocus();
        return;
    }
    if (!rights::check(receipt::kSettingsRight, rights::Operate))
        return;
    QString error;
    if (!receipt::saveLayout(m_conn, m_layout, m_newPicture, &error)) {
        prompt::error(error);
        return;
    }
    // The dialog can stay open after a successful save, when the test print fails. Cleared here,
    // the flag does not announce the same picture again at the next save.
    m_newPicture = false;
    if (prompt::yes(receipt::kSavedAskPrint)) {
        // The sample of the layout as saved; without a printer the dialog stays.
        receipt::Layout saved;
        // Read back from the database, so the sample shows what a real receipt will use. Returning
        // here does not undo the save.
        if (!receipt::loadLayout(m_conn, m_kind, &saved)
            || !receiptoutput::print(saved, receipt::sample(receipt::loadOptions(m_conn), m_store), receipt::kSampleColumns))
            return;
    }
    accept();
}

// Restores the stored defaults and closes the dialog. The form is not reloaded: unsaved entries in
// it are dropped, and the defaults appear the next time the layout is loaded.
void CXiaopiaoDlg::OnRestoreDefaults()
{
    if (!rights::check(receipt::kSettingsRight, rights::Operate))
        return;
    QString error;
    if (!receipt::restoreDefaults(m_conn, &error)) {
        prompt::error(error);
        return;
    }
    prompt::info(receipt::kRestored, receipt::kRestoredCaption);
    accept();
}

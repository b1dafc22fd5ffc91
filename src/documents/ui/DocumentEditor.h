#pragma once
// The one document editor: header fields, the kind's lines grid (two where
// the kind has a second list) with their totals rows, and the buttons of
// every document screen, over a DocumentSession. The grids' columns and
// the optional header fields (store, second warehouse) come from the kind;
// a kind's screen derives from it, names its labels and amounts and adds
// its own fields and buttons.
#include "app/ui/ChildFrame.h"
#include "documents/DocumentSession.h"

#include <QWidget>
#include <QHash>
#include <QPointer>
#include <functional>
#include <memory>

class CDocumentGrid;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QHBoxLayout;
class QTableWidget;

// A pick list of the entity picker: its kind and, where the screen offers
// fewer than the kind's criteria, those it offers ("选择类别查找" first).
struct PickerSpec {
    QString kind;
    QStringList criteria;  // empty: every criterion of the kind
    QString mode{};  // the picker's mode for a header field ("shouzhi": partners of every kind)
};

class CDocumentEditor : public QWidget, public CScreenView {
    Q_OBJECT
public:
    CDocumentEditor(const doc::DocKind& kind, doc::KindBehaviour& behaviour, QWidget* parent = nullptr);
    ~CDocumentEditor() override;

    doc::DocumentSession& session() { return *m_session; }
    QString m_strMode() const { return m_session->m_strMode; }

    // Opening: takes theApp's open request, shows the banner, loads, sets the buttons.
    void OnInitialUpdate();
    virtual void UpdateButtonsForMode();

    // Roles behind the buttons (public so that tests and the shell can drive them).
    void OnConfirm();
    // 添加行 and 清空行 act on the grid used last; with two grids each grid
    // has its own pair, which acts on that grid.
    void OnAddRow();
    virtual void OnClearRow();
    void OnSumRows();
    // The product entry of list `list` (the second grid has its own).
    virtual void SearchProduct(int list = 0);
    // 查询: the pick list of the active field (a header name or the product entry).
    virtual void OnQuery();
    void PickProduct(int list = 0);
    // A double-click on a product column of list `list` chooses that line's product.
    virtual void OnDblClickGrid(int row, int column, int list = 0);
    // 配置: the display settings of the kind's group, for those who may operate the kind.
    void OnConfigColumns();
    virtual void OnHelpPage();
    // 清空 beside the payment method: every method but the cash payment goes.
    void OnClearPayMethods();
    // 废弃 and the close button: closes the frame (which asks first).
    void OnCloseFrame();
    void OnSaveAsDraft();
    void OnSaveAsTemplate();
    void OnPrevDocument();
    void OnNextDocument();
    void OnQuickLocate();
    void SaveAsDraft();
    // The order button: an open order of the kind's order kind, chosen in
    // its pick list, taken over by the form.
    void OnImportOrder();
    QPushButton* orderButton() const { return m_btnOrder; }
    // The unsaved-document prompt, acting on this window; false keeps it open.
    bool canClose() override;
    void deleteKey() override { OnClearRow(); }

    // The field 查询 serves: the header field the user last went into by keys or a click.
    enum class Active { Partner, Handler, Warehouse, Warehouse2, Store, Search, Search2 };
    Active activeField() const { return m_active; }
    void setActiveField(Active a);

    // Header fields and controls.
    QLineEdit* partnerEdit() const { return m_partner; }
    QLineEdit* handlerEdit() const { return m_handler; }
    QLineEdit* warehouseEdit() const { return m_warehouse; }
    QLineEdit* warehouse2Edit() const { return m_warehouse2; }
    QLineEdit* storeEdit() const { return m_store; }
    QLineEdit* memberEdit() const { return m_member; }
    QComboBox* payMethodBox() const { return m_payMethod; }
    QLineEdit* numberEdit() const { return m_number; }
    QLineEdit* searchEdit(int list = 0) const { return list == 0 ? m_search : m_search2; }
    QLabel* searchLabel(int list = 0) const { return list == 0 ? m_searchLabel : m_search2Label; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* hintLabel() const { return m_hint; }
    QLineEdit* paidEdit() const { return m_paid; }
    QLineEdit* payableEdit() const { return m_payable; }
    // The lines grid and the totals row of list `list` (nullptr when the kind has no such list).
    QTableWidget* grid(int list = 0) const;
    QTableWidget* totals(int list = 0) const;
    // The grid column that shows `field` in list `list`; -1 when none.
    int columnOf(const QString& field, int list = 0) const;
    QPushButton* confirmButton() const { return m_btnOk; }
    QPushButton* saveAsButton() const { return m_btnSaveAs; }
    QPushButton* prevButton() const { return m_btnPrev; }
    QPushButton* nextButton() const { return m_btnNext; }
    QPushButton* queryButton() const { return m_btnQuery; }
    QPushButton* configButton() const { return m_btnConfig; }
    QPushButton* clearPayMethodsButton() const { return m_btnClearMethods; }
    QPushButton* closeButton() const { return m_btnClose; }
    // The row buttons of list `list` (the second pair only where the kind has two grids).
    QPushButton* addRowButton(int list = 0) const { return list == 0 ? m_btnAdd : m_btnAdd2; }
    QPushButton* clearRowButton(int list = 0) const { return list == 0 ? m_btnClear : m_btnClear2; }
    // The quantity and amount totals of list `list` where a kind with two
    // grids shows them as captions (nullptr otherwise).
    QLabel* quantityTotal(int list) const { return m_quantityTotal.value(list); }
    QLabel* amountTotal(int list) const { return m_amountTotal.value(list); }

protected:
    // Runs the picker; the chosen ids (several for a new document's products), empty when cancelled.
    QStringList pick(const PickerSpec& spec, const QString& search, const QString& mode, const QString& ckid);
    // The product pick list for the typed text; empty when cancelled.
    QList<qint64> pickProducts(const QString& search, int list = 0, const PickerSpec* spec = nullptr);
    // The warehouse whose stock the product pick list of list `list` shows (0: all warehouses).
    virtual qint64 pickerWarehouse(int list);
    // Whether products may be entered now; a kind that needs a header field
    // first says so (and points at it) and answers false.
    virtual bool readyForLines() { return true; }
    // A header field's pick list: the chosen row's name into the field and its id into *id.
    void pickInto(QLineEdit* field, const PickerSpec& spec, const QString& search,
                  const std::function<QString(qint64)>& nameOf, qint64* id);
    // Puts products on the first free rows of list `list`.
    void placeProducts(const QList<qint64>& spids, int list = 0);
    void closeEvent(QCloseEvent* e) override;
    void readForm();
    void writeForm();
    void showNewDocument();
    void refreshGrid();
    void focus(doc::Field f);
    void setLabels(const QString& partnerLabel, const QString& warehouseLabel, const QString& hint);
    void setWarehouse2Label(const QString& label);
    // The captions of the product entries of a kind with two grids.
    void setSearchLabels(const QString& first, const QString& second);
    // The caption of the date field ("录单日期:" unless the kind names it otherwise).
    void setDateLabel(const QString& label);
    // The hint above the grid of a kind whose lines are `noun` (进货, 调拨 ...).
    static QString lineHint(const QString& noun);
    // Shows the booked and settled amounts under these captions ("应付金额:", "已付金额:" ...);
    // a kind that does not call it shows none, an empty settled caption only the booked one.
    void setAmountCaptions(const QString& booked, const QString& settled);
    // Shows the member or payment method field under `label`.
    void showMemberField(const QString& label);
    void showPayMethodField(const QString& label);
    // Fills the payment-method box from the account's methods, keeping the document's.
    void fillPayMethods();
    // A button of the kind's own, placed after 确定; `whileEditable`: enabled
    // only while the document may be changed (new, draft, template).
    void addButton(QPushButton* button, bool whileEditable = false);
    // The order button ("进货订单", "销售订单") and the pick list it opens.
    void addOrderButton(const QString& caption, const QString& pickerKind);
    // A small button of the kind's own right after the row buttons over the grid.
    void placeBesideRowButtons(QPushButton* button);

    // The partner pick list of the kind (suppliers, customers ...).
    PickerSpec m_partnerPicker;

    std::unique_ptr<doc::DocumentSession> m_session;
    QLabel* m_title;
    QLabel* m_partnerLabel;
    QLabel* m_warehouseLabel;
    QLabel* m_warehouse2Label;
    QLabel* m_storeLabel;
    QLabel* m_memberLabel;
    QLabel* m_payMethodLabel;
    QLabel* m_payableLabel;
    QLabel* m_paidLabel;
    QLabel* m_hint;
    QLabel* m_searchLabel;
    QLabel* m_search2Label;
    QLabel* m_dateLabel;
    QLabel* m_stamp;
    QLineEdit *m_partner, *m_handler, *m_warehouse, *m_warehouse2, *m_store, *m_member, *m_clerk, *m_number, *m_search, *m_search2,
        *m_payable, *m_paid;
    QComboBox* m_payMethod;
    QDateEdit* m_date;
    QPlainTextEdit* m_memo;
    QList<CDocumentGrid*> m_grids;  // one per list of the kind
    QPushButton *m_btnAdd, *m_btnClear, *m_btnSum, *m_btnConfig, *m_btnQuery, *m_btnPrev, *m_btnNext, *m_btnLocate,
        *m_btnSaveAs, *m_btnOk, *m_btnDiscard, *m_btnHelp, *m_btnClearMethods;
    QPushButton* m_btnOrder = nullptr;
    QPushButton* m_btnClose;
    QPushButton* m_btnAdd2 = nullptr;
    QPushButton* m_btnClear2 = nullptr;
    PickerSpec m_orderPicker;
    // The product pick list of 查询 and of a double-click on a product
    // column, and the one a search with several hits opens.
    PickerSpec m_productPicker;
    PickerSpec m_searchPicker;

private:
    // Puts the focus on a field of this screen; while another screen is in
    // front (the print view a posting opened), the field gets it when this
    // screen comes back, instead of pulling this screen to the front.
    void takeFocus(QWidget* w);
    void onCellChanged(int list, int row, int column);
    void applyColumnSettings();
    QLineEdit* fieldOf(Active a) const;
    // A header field the user went into serves 查询 from now on (only while
    // the document may be changed).
    void activateField(QObject* field);
    Active firstField() const;
    QHBoxLayout* fieldBox(QLineEdit* field);
    Active m_active = Active::Partner;
    int m_list = 0;  // the list the row buttons act on: the grid used last
    QHash<QLineEdit*, QHBoxLayout*> m_fieldBoxes;
    QHBoxLayout* m_buttonRow = nullptr;
    QHBoxLayout* m_rowButtons = nullptr;  // the small buttons over the grid
    QList<QPushButton*> m_editButtons;  // the kind's buttons that change the document
    QList<QLabel*> m_quantityTotal, m_amountTotal;  // a kind with two grids: its totals as captions
    // The captions 合计数量:/合计金额: with the totals of list `list`, in the totals' colour.
    QHBoxLayout* totalsCaptions(int list);
    QPointer<QWidget> m_pendingFocus;
    bool m_watchingFrame = false;
};

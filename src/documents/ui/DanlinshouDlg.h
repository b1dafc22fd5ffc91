#pragma once
// The counter screen "零售单": a modal dialog that fills the screen, over a
// retail::Counter. The cashier scans or types products into the entry box,
// enters the member (F2), the amount received (F8) and the money tendered
// (F12); the panel on the right shows the totals and the change. A posted,
// reversed or unsettled sale opens read-only in the same dialog.
//
// Keys: F1 the online help as in the main window, F2 member with 查询 beside it, F3 checkout, F5 cash drawer, F6 card,
// F8 实收金额, F12 收款金额, Delete clears the current line, Enter searches
// (entry box) or applies the amount received (its box) and never closes the
// dialog, Esc closes it without asking.
//
// The counter's return (CDanlinshouTuiDlg) is this dialog over a return:
// the captions and the receipt follow the kind, and the return adds what
// only it has.
#include "documents/retail/RetailCounter.h"

#include <QDialog>
#include <QHash>

class CDocumentGrid;
struct PickerSpec;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class CDanlinshouDlg : public QDialog {
    Q_OBJECT
public:
    explicit CDanlinshouDlg(QWidget* parent = nullptr);
    ~CDanlinshouDlg() override;

    // The open request, taken from theApp when the dialog is made.
    QString m_strMode;
    QString m_strBianhao;

    // Loads or starts the sale; false when the sale asked for is not there
    // (the dialog is then not shown).
    virtual bool OnInitDialog();
    // Runs the dialog modally (after OnInitDialog).
    int DoModal();

    retail::Counter& counter() { return m_counter; }

    // Roles behind the keys and buttons.
    void SearchProduct();
    void ApplyReceivedAmount();
    void OnQuery();
    void OnClearRow();
    void OnAddRow();
    void OnSumRows();
    void OnRoundOff();
    void OnConfigColumns();
    void OnClearPayMethods();
    // 交易方式 picked or typed: another method than the card's takes a card payment off.
    void OnPayMethodChosen();
    void OnHelpPage();
    // F3: checkout of a new sale, or the receipt again of a stored one.
    virtual bool OnConfirm();
    // F5: the cash drawer.
    void OnOpenCashDrawer();
    // F6: pay from the member's stored-value card, or back to cash.
    void OnCard();
    // 上一张, 下一张, 快速定位 (mode "view").
    void OnPrevDocument();
    void OnNextDocument();
    void OnQuickLocate();
    // 小票设置: the sale receipt's layout, for those who hold 收银小票设置 at level 3.
    void OnReceiptSettings();
    // The receipt of the sale on the form (stored under its number), with the
    // money the panel shows; false when nothing was printed (the reason shown).
    bool PrintReceipt();
    void OnDblClickGrid(int row, int column);
    virtual void UpdateButtonsForMode();

    // The header field 查询 serves: in a new sale the one the user last
    // clicked or went into by Tab or Shift+Tab; F2 makes it the member in
    // every mode.
    enum class Query { Store, Handler, Warehouse, Member };
    Query queryField() const { return m_query; }
    void setQueryField(Query q);

    // Controls (tests drive them as a person would).
    QLineEdit* entryEdit() const { return m_entry; }
    QLineEdit* receivedEdit() const { return m_received; }
    QLineEdit* tenderedEdit() const { return m_tendered; }
    QLineEdit* storeEdit() const { return m_store; }
    QLineEdit* handlerEdit() const { return m_handler; }
    QLineEdit* warehouseEdit() const { return m_warehouse; }
    QLineEdit* memberEdit() const { return m_member; }
    QLineEdit* numberEdit() const { return m_number; }
    QLineEdit* clerkEdit() const { return m_clerk; }
    QPlainTextEdit* noteEdit() const { return m_note; }
    QComboBox* payMethodBox() const { return m_payMethod; }
    QCheckBox* roundOffBox() const { return m_roundOff; }
    QLabel* totalQuantityLabel() const { return m_totalQty; }
    QLabel* receivableLabel() const { return m_receivable; }
    QLabel* totalDiscountLabel() const { return m_totalDiscount; }
    QLabel* receivedLabel() const { return m_receivedShow; }
    QLabel* changeLabel() const { return m_change; }
    QLabel* cardRefundLabel() const { return m_cardRefund; }
    QLabel* stamp() const { return m_stamp; }
    QTableWidget* grid() const;
    int columnOf(const QString& field) const;
    QPushButton* checkoutButton() const { return m_btnCheckout; }
    QPushButton* cardButton() const { return m_btnCard; }
    QPushButton* drawerButton() const { return m_btnDrawer; }
    QPushButton* receiptButton() const { return m_btnReceipt; }
    QPushButton* queryButton() const { return m_btnQuery; }
    QPushButton* prevButton() const { return m_btnPrev; }
    QPushButton* nextButton() const { return m_btnNext; }
    QPushButton* locateButton() const { return m_btnLocate; }

protected:
    // A counter dialog of `kind` (the return's).
    CDanlinshouDlg(const doc::DocKind& kind, QWidget* parent);
    // How the product entry searches (the return chooses by name or by code).
    virtual retail::Counter::SearchBy searchBy() const { return retail::Counter::SearchBy::Any; }
    // The product pick list with its criteria (the return offers fewer).
    virtual const PickerSpec& productPicker() const;
    // The columns the account's display switches hide (the return's are fixed).
    virtual void applyColumnSettings();
    void writeForm();
    void readForm();
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void buildLayout();
    void fillPayMethods();
    void refreshLines();
    void refreshPanel();
    void focusField(doc::Field f);
    bool handleKey(QObject* o, int key);
    QLineEdit* fieldOf(Query q) const;
    void activateField(QObject* field);
    void placeProducts(const QList<qint64>& spids);
    // The first click or key in the product entry of a new sale: the hint
    // goes and typed text shows in 黑体.
    void activateEntry();

protected:
    retail::Counter m_counter;
    QGridLayout* m_top;  // title, product entry, amount, browsing; the hint row under them
    QLabel* m_cardHint;
    QPushButton *m_btnCard, *m_btnHelp, *m_btnCheckout;

private:
    QHash<QLineEdit*, QHBoxLayout*> m_boxes;  // each header field's row, where 查询 goes
    Query m_query = Query::Member;
    bool m_filterInstalled = false;
    bool m_entryActive = false;

    QLabel *m_title, *m_stamp;
    QLabel *m_totalQty, *m_receivable, *m_totalDiscount, *m_receivedShow, *m_change, *m_cardRefund;
    QLineEdit *m_entry, *m_received, *m_tendered, *m_store, *m_handler, *m_warehouse, *m_member, *m_clerk, *m_number;
    QPlainTextEdit* m_note;
    QDateEdit* m_date;
    QComboBox* m_payMethod;
    QCheckBox* m_roundOff;
    CDocumentGrid* m_grid;
    QPushButton *m_btnDrawer, *m_btnClearMethods, *m_btnReceipt, *m_btnConfig, *m_btnQuery, *m_btnPrev, *m_btnNext, *m_btnLocate, *m_btnAdd, *m_btnClear, *m_btnSum;
};

#pragma once
// The one document editor: header fields, the lines grid with its totals
// row, and the buttons of every document screen, over a DocumentSession.
// A kind's screen derives from it, names its labels and adds its own fields.
#include "app/ui/ChildFrame.h"
#include "documents/DocumentSession.h"

#include <QWidget>
#include <QHash>
#include <functional>
#include <memory>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QHBoxLayout;
class QTableWidget;

namespace docui {
// Grid columns of a product-line document.
enum Column { ColNo, ColSpid, ColName, ColCode, ColItem, ColCategory, ColAuxCategory, ColSpec, ColOrigin, ColUnit,
              ColQty, ColPrice, ColAmount, ColNote, ColumnCount };
}

// A pick list of the entity picker: its kind and its criteria ("选择类别查找" first).
struct PickerSpec {
    QString kind;
    QStringList criteria;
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
    void UpdateButtonsForMode();

    // Roles behind the buttons (public so that tests and the shell can drive them).
    void OnConfirm();
    void OnAddRow();
    void OnClearRow();
    void OnSumRows();
    void SearchProduct();
    // 查询: the pick list of the active field (partner, handler, warehouse or product entry).
    void OnQuery();
    void PickProduct();
    void OnDblClickGrid(int row, int column);
    void OnConfigColumns();
    void OnHelpPage();
    // 废弃 and the close button: closes the frame (which asks first).
    void OnCloseFrame();
    void OnSaveAsDraft();
    void OnSaveAsTemplate();
    void OnPrevDocument();
    void OnNextDocument();
    void OnQuickLocate();
    void SaveAsDraft();
    // The unsaved-document prompt, acting on this window; false keeps it open.
    bool canClose() override;
    void deleteKey() override { OnClearRow(); }

    // The field 查询 serves; a click into a field makes it the active one.
    enum class Active { Partner, Handler, Warehouse, Search };
    Active activeField() const { return m_active; }
    void setActiveField(Active a);

    // Header fields and controls.
    QLineEdit* partnerEdit() const { return m_partner; }
    QLineEdit* handlerEdit() const { return m_handler; }
    QLineEdit* warehouseEdit() const { return m_warehouse; }
    QLineEdit* numberEdit() const { return m_number; }
    QLineEdit* searchEdit() const { return m_search; }
    QLineEdit* paidEdit() const { return m_paid; }
    QLineEdit* payableEdit() const { return m_payable; }
    QTableWidget* grid() const { return m_grid; }
    QTableWidget* totals() const { return m_totals; }
    QPushButton* confirmButton() const { return m_btnOk; }
    QPushButton* saveAsButton() const { return m_btnSaveAs; }
    QPushButton* prevButton() const { return m_btnPrev; }
    QPushButton* importOrderButton() const { return m_btnOrder; }
    QPushButton* queryButton() const { return m_btnQuery; }

protected:
    // Runs the picker; the chosen ids (several for a new document's products), empty when cancelled.
    QStringList pick(const PickerSpec& spec, const QString& search, const QString& mode, const QString& ckid);
    // The product pick list for the typed text; empty when cancelled.
    QList<qint64> pickProducts(const QString& search);
    // A header field's pick list: the chosen row's name into the field and its id into *id.
    void pickInto(QLineEdit* field, const PickerSpec& spec, const QString& search,
                  const std::function<QString(qint64)>& nameOf, qint64* id);
    // Puts products on the first free rows.
    void placeProducts(const QList<qint64>& spids);
    void closeEvent(QCloseEvent* e) override;
    void readForm();
    void writeForm();
    void showNewDocument();
    void refreshGrid();
    void focus(doc::Field f);
    void setLabels(const QString& partnerLabel, const QString& warehouseLabel, const QString& hint);

    // The partner pick list of the kind (suppliers, customers ...).
    PickerSpec m_partnerPicker;

    std::unique_ptr<doc::DocumentSession> m_session;
    QLabel* m_title;
    QLabel* m_partnerLabel;
    QLabel* m_warehouseLabel;
    QLabel* m_hint;
    QLabel* m_stamp;
    QLineEdit *m_partner, *m_handler, *m_warehouse, *m_clerk, *m_number, *m_search, *m_payable, *m_paid;
    QDateEdit* m_date;
    QPlainTextEdit* m_memo;
    QTableWidget *m_grid, *m_totals;
    QPushButton *m_btnAdd, *m_btnClear, *m_btnSum, *m_btnConfig, *m_btnQuery, *m_btnPrev, *m_btnNext, *m_btnLocate,
        *m_btnSaveAs, *m_btnOk, *m_btnDiscard, *m_btnHelp, *m_btnOrder;

private:
    void onCellChanged(int row, int column);
    void applyColumnSettings();
    QHBoxLayout* fieldBox(QLineEdit* field);
    bool m_refreshing = false;
    Active m_active = Active::Partner;
    QHash<QLineEdit*, QHBoxLayout*> m_fieldBoxes;
};

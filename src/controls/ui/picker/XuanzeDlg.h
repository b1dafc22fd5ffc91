#pragma once
// The entity picker: every screen chooses a warehouse, partner, customer,
// employee, product(s), account(s), member, store, open order or SMS template
// here. The caller sets the kind, calls DoModal and, after Accepted, reads
// m_strId (or m_arrIds / m_nSelected for ticked products). The picker offers
// every search of its kind (picker::kinds()); a screen that offers fewer
// names them in m_arrCriteria and m_nCriteria.
//
//   CXuanzeDlg dlg;
//   dlg.m_strKind = "选择仓库";
//   if (dlg.DoModal() == QDialog::Accepted && !dlg.m_strId.isEmpty()) load(dlg.m_strId);
#include "controls/picker/PickerKinds.h"
#include "controls/ui/picker/CriteriaDlg.h"
#include "data/AdoConn.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class PickerModel;

class CXuanzeDlg : public CCriteriaDlg {
    Q_OBJECT
public:
    explicit CXuanzeDlg(QWidget* parent = nullptr);
    ~CXuanzeDlg() override;

    // Set by the caller, besides the kind (and, to offer fewer criteria than
    // the kind's, the first m_nCriteria of m_arrCriteria).
    QString m_strMode;          // products and accounts: non-empty = one row, no ticks
    QString m_strCkid = QStringLiteral("0");
    QString m_strSearch;        // text the user typed in the calling field
    QString m_strSearchField;   // kept for the caller; no list depends on it

    // Read by the caller after Accepted.
    QString m_strId;
    QStringList m_arrIds;
    int m_nSelected = 0;

    // The handlers of the controls (public so that screens' tests can drive them).
    void OnQuery();
    void OnOK();
    void OnSelectAll();
    void OnAdd();
    void OnPartnerKind();
    void OnClickGrid(int row);
    void OnDblClickGrid(int row, int column);
    // A row chosen by a double click or Enter: its id, and the dialog closes.
    void chooseRow(int row);

    QTableView* grid() const { return m_grid; }
    QLineEdit* searchEdit() const { return m_editSearch; }
    QComboBox* partnerKindCombo() const { return m_comboPartnerKind; }
    QCheckBox* selectAllBox() const { return m_chkSelectAll; }
    QPushButton* addButton() const { return m_btnAdd; }
    PickerModel* model() const { return m_model; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QStringList offeredCriteria() const override;
    void OnInitDialog() override;
    void showList(const PagedQuery& q);
    void FillGrid();
    picker::Options options() const;

    CAdoConn m_conn;
    const picker::KindDef* m_kind = nullptr;
    PagedQuery m_query;
    bool m_bRowClicked = false;
    int m_clickedRow = -1;
    QStringList m_arrColumnSwitches;

    QLineEdit* m_editSearch;
    QComboBox* m_comboPartnerKind;
    QPushButton* m_btnQuery;
    QTableView* m_grid;
    QCheckBox* m_chkSelectAll;
    QPushButton* m_btnOk;
    QPushButton* m_btnAdd;
    QPushButton* m_btnCancel;
    PickerModel* m_model;
};

// The warehouse picker "选择仓库": the chosen
// warehouse's id and name, or nothing when cancelled or not the account's.
struct PickedWarehouse {
    qint64 ckid = 0;
    QString name;
};
std::optional<PickedWarehouse> pickWarehouse(QWidget* parent);


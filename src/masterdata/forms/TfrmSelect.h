#pragma once

#include "framework/forms/DialogBase.h"
#include "masterdata/Lookup.h"

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace jxc {

class DataSet;
class DBGrid;

// What distinguishes one selection dialog from another.
struct SelectMember {
    LookupKind kind;
    QString className;   // "TfrmSelectGoods" ...
    QStringList titles;  // of the code, the name and the extra column
    QString detailClass; // the detail dialog "新增" opens; empty: the button is hidden
    QString viewId;      // the master list's view
    QString extraField;  // a third column: goods their stock, cards their balance
};
const SelectMember& selectMember(LookupKind kind);

// The modal search-and-pick list of codes and names the look-ups open when a typed value matches
// nothing: filter by code or name, pick with OK, double-click or Enter, add a new row in the member's
// detail dialog.
class TfrmSelect : public TfrmDialogBase {
    Q_OBJECT
public:
    // Opens the detail dialog of "新增" (detail form class, view of the master list); true when it ran.
    // Installed by the detail forms' side; without one the button opens a registered form of that class.
    using AddNewHandler = std::function<bool(QWidget* parent, Connection& conn, const QString& detailClass,
                                             const QString& viewId)>;
    static void setAddNewHandler(AddNewHandler handler);

    explicit TfrmSelect(const SelectionRequest& request, QWidget* parent = nullptr);
    ~TfrmSelect() override;

    const SelectionRequest& request() const { return m_request; }
    const SelectMember& member() const { return selectMember(m_request.kind); }

    // The first list from the request's filters; false after the message on a database error.
    bool openInitial();
    // "查找": the combo's column containing the text.
    bool search();
    // Re-runs the query in force (after "新增").
    bool requery();
    // OK, double-click, Enter: the current row's code and close; nothing with no rows.
    bool pickCurrent();
    void closeWithoutPick();
    // "新增": the member's detail dialog, then the list again.
    bool addNew();
    bool canAddNew() const;

    bool picked() const { return m_picked; }
    QString pickedCode() const { return m_pickedCode; }

    QComboBox* cmbFilterField() const { return m_filterField; }
    QLineEdit* edtFieldValue() const { return m_fieldValue; }
    DBGrid* grdSelect() const { return m_grid; }
    QLabel* lblHint() const { return m_hint; }
    QPushButton* spAddNew() const { return m_addNew; }
    DataSet& dtsTmp() const { return *m_rows; }

protected:
    void InitForm() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool openQuery(const SelectionQuery& query);

    SelectionRequest m_request;
    std::unique_ptr<DataSet> m_rows;
    SelectionQuery m_query;
    bool m_picked = false;
    QString m_pickedCode;
    QString m_searched; // the filter of the list shown, so leaving the field unchanged does not re-query
    QComboBox* m_filterField;
    QLineEdit* m_fieldValue;
    DBGrid* m_grid;
    QLabel* m_hint;
    QPushButton* m_addNew;
};

} // namespace jxc

#pragma once

#include "bills/engine/BillDocument.h"
#include "framework/forms/StyleBase.h"
#include "printing/DefaultTemplates.h"

#include <QList>
#include <QPair>

#include <memory>

class QDateEdit;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

namespace jxc {

class BillGrid;
class FieldLink;

// The head-and-lines form every bill is shown in: the tool bar of the bill actions, the head panel with
// the title, the bill date and number and the bill's own editors, the line grid with its footer, the
// popup menus, the bill states with the operator's per-action grants, previous and next, and printing.
// The bill itself (data sets, rules, state) is a BillDocument of the kind, made when the form is shown
// with its connection.
class TfrmBillBase : public TfrmStyleBase {
    Q_OBJECT
public:
    explicit TfrmBillBase(const BillKind& kind, QWidget* parent = nullptr);
    ~TfrmBillBase() override;

    // The bill's attributes: the kind's unless a bill sets them otherwise.
    QString DetailViewID;
    QString NumberKind;
    QString MasterKeyField;
    QString DetailKeyField;
    // The bill to show; set before showing to open a stored bill, kept up to date while browsing.
    QString CurrentKey;

    const BillKind& billKind() const { return *m_kind; }
    // The bill; nullptr until the form was initialised on a connection.
    BillDocument* document() const { return m_doc.get(); }
    DataSet* dtsMaster() const { return m_doc ? &m_doc->head() : nullptr; }
    DataSet* dtsDetail() const { return m_doc ? &m_doc->lines() : nullptr; }
    BillState billState() const { return m_doc ? m_doc->state() : BillState::Browse; }
    bool IsNewBill() const { return m_doc && m_doc->isNewBill(); }

    QLabel* Label3() const { return m_title; }
    QFrame* pnlHead() const { return m_head; }
    QGridLayout* headLayout() const { return m_headGrid; }
    QDateEdit* dbeBillDate() const { return m_billDate; }
    QLineEdit* dbeBillNo() const { return m_billNo; }
    BillGrid* gdDetail() const { return m_grid; }
    QMenu* ppmBill() const { return m_ppmBill; }
    QMenu* ppmFunction() const { return m_ppmFunction; }
    QToolButton* tbAA() const { return m_tbAA; }
    QToolButton* tbBB() const { return m_tbBB; }
    QToolButton* tbCC() const { return m_tbCC; }
    // A spare button of the tool bar shown with a caption (or hidden again).
    void setSpareButton(QToolButton* button, const QString& caption, bool visible = true);
    static bool spareVisible(const QToolButton* button);

    // Places a captioned editor of the head at (row, column) of the head's grid (two cells: caption and
    // editor, spanning span editor cells) and binds it to the head's column when the bill is made.
    // Such editors are read-only unless the bill is edited.
    QLabel* addHeadEditor(const QString& caption, QWidget* editor, const QString& column, int row, int col,
                          int span = 1);
    // The order Tab and Enter walk the head in: date, number, these editors, then the lines.
    void setHeadTabOrder(const QList<QWidget*>& editors);
    // The caption placed with an editor; nullptr for none.
    QLabel* headLabel(QWidget* editor) const;

    void InitForm() override;
    // The line grid's columns from the dictionary, scrolling as one (no frozen columns under the editors).
    void LoadGridColumns(QAbstractItemView* grid, const QString& viewId) override;
    // Footer of the line grid: "合计" under the goods code, sums under quantity, amount and profit.
    virtual void SetupFooter();
    // Enables the actions of the state, then withdraws the ones the operator holds no grant for; head
    // editors and grid follow the state.
    virtual void SetBillState(BillState state);
    // Shows the stored bill (an empty or unknown number: none), in browse state.
    bool showBill(const QString& key);
    // Printing: the bill read again by CurrentKey; without one "没有可打印的数据！ ", otherwise printed
    // without its blank lines.
    void PrintMenuClick(QAction* menuItem) override;

    virtual void acNewExecute();
    virtual void acEditExecute();
    virtual void acSaveExecute() {}
    virtual void acCancelExecute();
    virtual void acDelLineExecute();
    virtual void acDelExecute() {}
    virtual void acMakeRedExecute() {}
    virtual void acPreviousExecute();
    virtual void acNextExecute();
    virtual void acSearchExecute() {}
    void acSetColumnExecute();
    void acSaveColumnSetExecute();

protected:
    // Runs after the bill's head and lines were read (or emptied by New): blank lines, footer; derived
    // bills add their pictures and hooks.
    virtual void dtsMasterAfterOpen();
    // The head editors follow the state (their links make them editable whenever the data allow).
    void applyHeadReadOnly();
    // What the bill's printed standard template shows (by default the head editors and the grid's columns).
    virtual printing::BillTemplateSpec billTemplateSpec() const;
    // The focus goes to this editor after New (the first head editor when none).
    QWidget* firstHeadEditor() const;
    // A form serving two kinds of one table takes the one its module asks for; only before InitForm.
    void setBillKind(const BillKind& kind) {
        if (!m_doc) m_kind = &kind;
    }

private:
    void buildToolBar();
    void buildMenus();
    void navigate(bool next);
    void formatLineNumbers();

    const BillKind* m_kind;
    std::unique_ptr<BillDocument> m_doc;
    QList<QPair<QWidget*, QString>> m_headEditors;
    QList<QPair<QWidget*, QLabel*>> m_headLabels;
    QList<FieldLink*> m_links;
    QStringList m_fixedColumns; // kept fixed in the dictionary, shown scrolling
    int m_headObserver = 0;
    QLabel* m_title;
    QFrame* m_head;
    QGridLayout* m_headGrid;
    QDateEdit* m_billDate;
    QLineEdit* m_billNo;
    BillGrid* m_grid;
    QMenu* m_ppmBill;
    QMenu* m_ppmFunction;
    QToolButton* m_tbAA;
    QToolButton* m_tbBB;
    QToolButton* m_tbCC;
};

} // namespace jxc

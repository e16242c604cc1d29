#pragma once

#include <QHash>
#include <QString>

#include <functional>

namespace jxc {

class BillDocument;
class DataSet;
class Field;
class SelectionUi;

// The editing rules of an assembly or disassembly bill over its document: the finished goods chosen by
// name with the components of its assembly model, the components rescaled to a changed finished
// quantity, the quantity adjusted without rescaling, and the head's cost (the components' total and
// the unit cost over the finished quantity) following the lines. The head's Name and Quantity and the
// lines' posts drive it, so a form, a tool and a test that set fields behave the same.
class AssemblyBill {
public:
    // Picks one of several models (the data set's rows, current row first); answers the row to use.
    using ModelChooser = std::function<int(DataSet& models)>;

    explicit AssemblyBill(BillDocument& doc);
    ~AssemblyBill();
    AssemblyBill(const AssemblyBill&) = delete;
    AssemblyBill& operator=(const AssemblyBill&) = delete;

    void setModelChooser(ModelChooser chooser) { m_chooser = std::move(chooser); }
    void setSelectionUi(SelectionUi* ui) { m_ui = ui; }
    // Called after a refused quantity so the form can put the focus on it.
    void setQuantityRefused(std::function<void()> fn) { m_refused = std::move(fn); }
    // Called after the finished goods changed (the lines and the lock may have changed with them).
    void setGoodsChanged(std::function<void()> fn) { m_goodsChanged = std::move(fn); }

    // The head was opened, emptied by New or saved: its handlers are bound again, the remembered
    // finished quantity is the head's, and the components are free.
    void headOpened();

    // The goods choice of the head's Name: the goods item of that name (else the selection dialog);
    // with models, the chosen model fills the head and the components. False when nothing was found.
    bool chooseGoods(const QString& name);
    // The finished goods without a model: quantity 1 at the goods' cost; the components stay.
    bool useGoods(int goodsId);
    // The stored model: its finished goods and quantity, its components at their cost.
    bool useModel(const QString& modelBillNo);

    // "调整成品数量": the finished quantity without rescaling the components. False (nothing changed)
    // for 0 or the quantity already there.
    bool adjustQuantity(double quantity);
    // The head's Amount and Price from the lines (nothing while the finished quantity is 0).
    void recomputeTotals();

    bool isAssembly() const;
    // A fixed model's components cannot be edited.
    bool componentsLocked() const { return m_locked; }
    double lastQuantity() const { return m_lastQty; }

private:
    void nameChanged(Field& field);
    void quantityChanged(Field& field);
    // The components rescaled to the finished quantity; false, with the lines as they were, when a
    // line's check refused its new quantity or the line could not be written.
    bool rescale(double quantity);
    // A refused finished quantity goes back to the one the components make.
    void refuseQuantity(Field& field);
    bool fillFromModel(DataSet& model);
    void clearGoods();
    bool goodsChanged(bool result);
    void setHead(const QString& column, const QVariant& value);
    void bindHead();
    void unbindHead();

    BillDocument& m_doc;
    ModelChooser m_chooser;
    SelectionUi* m_ui = nullptr;
    std::function<void()> m_refused;
    std::function<void()> m_goodsChanged;
    QHash<Field*, int> m_bound;
    int m_afterDelete = 0;
    int m_mute = 0;       // own writes of the head's Name and Quantity
    int m_totalsMute = 0; // bulk changes of the lines
    double m_lastQty = 0;
    bool m_locked = false;
};

} // namespace jxc

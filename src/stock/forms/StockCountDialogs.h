#pragma once

#include "framework/forms/DialogBase.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace jxc {

class Connection;
class DataSet;
class DBGrid;

// "选择盘点仓库和商品": the store to count and, optionally, one goods type.
class TfrmSelectCheck : public TfrmDialogBase {
    Q_OBJECT
public:
    TfrmSelectCheck(Connection& conn, QWidget* parent = nullptr);

    QComboBox* lkcmbStore() const { return m_store; }
    QLineEdit* edtGoodsTypeName() const { return m_typeName; }
    QPushButton* btnOK() const { return m_ok; }

    // The goods type picker behind the name's ellipsis button.
    void pickGoodsType();
    // A chosen type without the picker (what the picker would hand back).
    void setGoodsType(const QString& code, const QString& name);
    void btnOKClick();

    bool picked() const { return m_picked; }
    int storeId() const;
    QString storeName() const;
    // Empty when no type was chosen: the whole store is counted.
    QString typeCode() const;

private:
    Connection& m_conn;
    QComboBox* m_store;
    QLineEdit* m_typeName;
    QPushButton* m_ok;
    QString m_typeCode;
    bool m_picked = false;
};

// A choice among radio buttons in a group ("选择操作方式"): choice() is the chosen index after OK, -1 after
// Cancel. OK with nothing ticked asks for a choice and keeps the dialog open.
class TfrmOptionsChk : public TfrmDialogBase {
    Q_OBJECT
public:
    TfrmOptionsChk(const QString& text, const QString& groupTitle, const QStringList& options,
                   QWidget* parent = nullptr);

    QButtonGroup* rgrpCheckOptions() const { return m_group; }
    void choose(int index);
    int choice() const { return m_result; }
    void btnOKClick();

private:
    QButtonGroup* m_group;
    int m_result = -1;
};

// "该货品已有盘点记录": 0 adds to the earlier count, 1 replaces it.
class TfrmOptionsA_Chk : public TfrmOptionsChk {
    Q_OBJECT
public:
    explicit TfrmOptionsA_Chk(QWidget* parent = nullptr);
};

// How a count finishes: 0 partial (goods not counted keep their stock), 1 full (their stock becomes 0).
class TfrmOptionsB_Chk : public TfrmOptionsChk {
    Q_OBJECT
public:
    explicit TfrmOptionsB_Chk(QWidget* parent = nullptr);
};

// The goods of a count shown read-only (with differences, or not yet counted).
class TfrmStockList : public TfrmDialogBase {
    Q_OBJECT
public:
    TfrmStockList(const QString& caption, DataSet& rows, QWidget* parent = nullptr);

    DBGrid* grid() const { return m_grid; }

private:
    DBGrid* m_grid;
};

} // namespace jxc

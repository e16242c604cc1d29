#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace jxc {

class DataSet;

// One column definition of a data-dictionary view (a row of S_ViewDlt); its position in the list is
// its ItemNo - 1.
struct ViewColumn {
    QString fieldName;     // FieldName: the data-set field shown
    QString title;         // CFieldName: the column title
    int width = 0;         // FWidth: pixels; 0 or less means the grid's default
    bool readOnly = false; // IsReadOnly
    bool visible = true;   // IsVisible
    bool fixed = false;    // IsFix: keeps its stored visibility, never offered in the column dialog
    bool key = false;      // IsKey: the view's key field

    bool operator==(const ViewColumn&) const = default;
};
using ViewColumns = QList<ViewColumn>;

// The bytes of S_VTable.Fields (the JSON form described in ViewFields.md).
QByteArray viewColumnsToBytes(const ViewColumns& columns);
// Empty bytes are an empty list. False, with the reason in errorText, for bytes that are not the form.
bool viewColumnsFromBytes(const QByteArray& bytes, ViewColumns& columns, QString* errorText = nullptr);

// The definitions as rows of S_ViewDlt's structure in an in-memory data set (ViewID, ItemNo,
// FieldName, CFieldName, FWidth, IsReadOnly, IsVisible, IsFix, IsKey), replacing its rows.
bool viewColumnsToDataSet(const QString& viewId, const ViewColumns& columns, DataSet& ds);
// Back from such a data set, in its current order.
ViewColumns viewColumnsFromDataSet(DataSet& ds);

} // namespace jxc

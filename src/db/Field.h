#pragma once

#include "DataSetEvent.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

class QIODevice;

namespace jxc {

class DataSet;

enum class FieldType { Unknown, String, Integer, Float, Boolean, Date, DateTime, Blob };
// Data fields hold a column (or a program-added value); calculated fields are filled by OnCalcFields.
enum class FieldKind { Data, Calculated };

QString fieldTypeName(FieldType type);
FieldType fieldTypeFromName(const QString& name);
bool isNumericType(FieldType type);

// A value as the field type presents it: text dates from SQLite become QDate/QDateTime, stored 0/1 of a
// boolean field becomes bool. Everything else is returned as stored.
QVariant normalizedValue(FieldType type, const QVariant& stored);

// One column of a DataSet. Reads and writes go to the data set's current row (or the row being
// calculated or filtered while OnCalcFields or a filter runs). Owned by its data set.
class Field {
public:
    Field(DataSet* ds, const QString& name, FieldType type, FieldKind kind, int size);
    Field(const Field&) = delete;
    Field& operator=(const Field&) = delete;

    DataSet* dataSet() const { return m_ds; }
    int Index() const { return m_index; }
    QString FieldName() const { return m_name; }
    FieldType DataType() const { return m_type; }
    FieldKind Kind() const { return m_kind; }
    bool isCalculated() const { return m_kind == FieldKind::Calculated; }
    int Size() const { return m_size; }

    // Read access on the current row.
    QVariant Value() const;
    QVariant AsVariant() const { return Value(); }
    QVariant OldValue() const;
    bool IsNull() const;
    QString AsString() const;
    qint64 AsInteger() const;
    double AsFloat() const;
    QDateTime AsDateTime() const;
    QDate asDate() const;
    bool AsBoolean() const;
    QByteArray asBytes() const;
    // The text a grid or label shows: numbers through DisplayFormat, dates as "YYYY-MM-DD".
    QString DisplayText() const;

    // Writes need the edit or insert state (calculated fields: the OnCalcFields handler). A value that
    // does not convert to the field's type, or that an OnValidate handler refuses, is not stored: the
    // call returns false and the data set's errorText() says why.
    bool setValue(const QVariant& value);
    bool setAsVariant(const QVariant& value) { return setValue(value); }
    bool setAsString(const QString& value);
    bool setAsInteger(qint64 value) { return setValue(value); }
    bool setAsFloat(double value) { return setValue(value); }
    bool setAsDateTime(const QDateTime& value) { return setValue(value); }
    bool setAsDate(const QDate& value) { return setValue(value); }
    bool setAsBoolean(bool value) { return setValue(value); }
    bool setAsBytes(const QByteArray& value) { return setValue(value); }
    bool Clear() { return setValue(QVariant()); }

    // Blob contents as bytes, to and from a stream or a file.
    bool SaveToStream(QIODevice& out) const;
    bool LoadFromStream(QIODevice& in);
    bool SaveToFile(const QString& path) const;
    bool LoadFromFile(const QString& path);

    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    QString DisplayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString& format);
    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    void setDisplayLabel(const QString& label);
    // Writable now: not read-only, a data field of an active, writable data set.
    bool CanModify() const;

    // Inside an OnValidate handler: refuse the new value with a message; the old value stays.
    void refuse(const QString& message);

    // Called after a value has been stored, and before it is stored with the new value in place.
    DataSetEvent<Field&> OnChange;
    DataSetEvent<Field&> OnValidate;

    // Converts a value to what this field stores; false when it does not convert.
    bool convert(const QVariant& in, QVariant& out, QString& error) const;

private:
    friend class DataSet;
    void notifyLayout();

    DataSet* m_ds;
    int m_index = -1;
    QString m_name;
    FieldType m_type;
    FieldKind m_kind;
    int m_size;
    bool m_readOnly = false;
    bool m_visible = true;
    bool m_fromQuery = false; // made for a result column (not by the program)
    QString m_displayFormat;
    QString m_displayLabel;
};

} // namespace jxc

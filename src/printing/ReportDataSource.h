#pragma once

#include <QStringList>
#include <QVariant>

namespace jxc::printing {

// A read-only cursor over rows, the engine's only view of data. Field names are matched without
// regard to case (PostgreSQL returns unquoted names in lower case).
class ReportDataSource {
public:
    virtual ~ReportDataSource() = default;
    virtual QStringList fieldNames() const = 0;
    virtual int rowCount() const = 0;
    // -1 when there is no such field.
    virtual int fieldIndex(const QString& name) const = 0;
    virtual QVariant value(int row, int field) const = 0;

    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    QVariant value(int row, const QString& name) const {
        const int f = fieldIndex(name);
        return f < 0 ? QVariant() : value(row, f);
    }
};

} // namespace jxc::printing

/*
 * Wires opening-balance handling into a record's save: beforePost settles the opening value and
 * works out its change, and afterWrite adds that change to the running balance in the database.
 * The two callbacks share the change through a shared_ptr, so beforePost must run before
 * afterWrite in each save.
 */
#include "OpeningBalance.h"

#include "AddEditRecord.h"
#include "db/BasicQueries.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/WorkingState.h"

#include <memory>

namespace jxc {

bool OpeningBalanceEditable(AddEditRecord& record) {
    return IsSystemManager(record.connection(), workingState().operatorCode);
}

void attachOpeningBalance(AddEditRecord& record, const QString& openingField, const QString& runningField,
                          bool managerOnly) {
    auto delta = std::make_shared<double>(0.0);
    AddEditRecord* rec = &record;
    record.beforePost = [rec, delta, openingField, runningField, managerOnly] {
        Field& opening = rec->row().FieldByName(openingField);
        const bool isNew = rec->editMode() == EditMode::emNew;
        // A non-manager's edit is undone: a new row goes back to null, and an existing row goes
        // back to its value as read.
        if (managerOnly && !OpeningBalanceEditable(*rec)) {
            const QVariant asRead = isNew ? QVariant() : opening.OldValue();
            if (opening.Value() != asRead) opening.setValue(asRead);
        }
        *delta = 0.0;
        if (isNew)
            rec->row().FieldByName(runningField).setValue(opening.AsFloat());
        else
            *delta = opening.AsFloat() - opening.OldValue().toDouble();
    };
    record.afterWrite = [rec, delta, runningField] {
        if (*delta == 0.0) return true;
        const DetailMember& m = rec->member();
        return rec->connection().exec(
            QStringLiteral("update %1 set %2=COALESCE(%2,0)+:Delta where %3=:KeyValue")
                .arg(m.table, runningField, m.keyField),
            {{QStringLiteral("Delta"), *delta}, {QStringLiteral("KeyValue"), rec->keyValue()}});
    };
}

} // namespace jxc

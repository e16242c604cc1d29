#pragma once

#include <QString>

namespace jxc {

// The members of the add/edit dialog family.
// The POS and VIP members bring their own member and layout (src/pos).
enum class MasterKind {
    Goods,
    Client,
    Supplier,
    Store,
    Employ,
    Bank,
    PayType,
    Department,
    SIOType,
    PosMachine,
    PosClassNo,
    PosOperator,
    VIPCard,
    AutoDiscount
};

// What one member's save needs: its table, key, default code width and its own messages.
struct DetailMember {
    MasterKind kind;
    QString moduleCode; // rights, caption and log; empty for the department dialog
    QString caption;    // the dialog's caption, also the log's module name when there is no module code
    QString table;
    QString keyField;
    int codeWidth;
    QString emptyNameMessage;
    QString successMessage;
    QString failureMessage;
    bool backToEditOnFailure; // else the row stays pending in the batch without editing
};

const DetailMember& detailMember(MasterKind kind);

} // namespace jxc

#pragma once

#include "masterdata/DetailMember.h"
#include "masterdata/TypeTree.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace jxc {

// How an editor of a detail dialog shows and writes its column.
enum class EditorKind {
    Text,
    Number,
    Memo,
    Date,
    DateTime,
    Check,      // ticked = 1
    Suspended,  // "暂停使用" on IsUsed: ticked = 0
    Choices,    // fixed texts (sex, education)
    PriceLevel, // B_PriceLevel: LID stored, Name shown
    Department, // B_Department: DptId stored, Name shown
    InOut,      // "入库类" 1, "出库类" 0
    Display,    // read-only display column of the list query (TypeName, AreaName)
    Opening,    // an opening balance: read-only when the member's rule says so
    TypePick,   // a type's name (display column), picked from its tree into the code column
    FlagText    // a check box over a text column: ticked = choices[0], unticked = choices[1]
};

// One editor: its control name, the column, the label and the page (-1: above the pages).
struct DetailEditor {
    DetailEditor(QString name, QString field, QString label, EditorKind kind = EditorKind::Text,
                 int page = -1, QStringList choices = {})
        : name(std::move(name)), field(std::move(field)), label(std::move(label)), kind(kind), page(page),
          choices(std::move(choices)) {}

    QString name;
    QString field;
    QString label;
    EditorKind kind = EditorKind::Text;
    int page = -1;
    QStringList choices;
    // TypePick: the column that receives the picked code, and the tree it comes from.
    QString codeField;
    TypeTreeKind tree = TypeTreeKind::Goods;
};

// A type field: shows the display column, its "…" button (or the key C) picks from the tree.
DetailEditor typePickEditor(const QString& name, const QString& displayField, const QString& codeField,
                            const QString& label, TypeTreeKind tree, int page = -1);

// A member's dialog: the page titles and the editors in their order.
struct DetailLayout {
    MasterKind kind;
    QStringList pages;
    QList<DetailEditor> editors;
};

// The layout of the member's dialog (the goods dialog adds its lists to its pages).
const DetailLayout& detailLayout(MasterKind kind);

} // namespace jxc

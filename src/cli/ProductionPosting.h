#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>

namespace jxc {
class AssemblyBill;
class BillDocument;
class Connection;
struct BillKind;
} // namespace jxc

namespace jxc::cli {

// What the production bills' heads take beyond the columns and master members of every bill: the
// finished goods (Goods, by code) of an assembly or a model, the model (Model, by number) whose
// components an assembly takes, and the department a draw's employee brings. Lives while its bill is
// entered, after the bill was made new or opened for editing.
class ProductionHead {
public:
    explicit ProductionHead(BillDocument& doc);
    ~ProductionHead();

    // The head members a kind takes through this class.
    static bool handles(const BillKind& kind, const QString& member);
    // The kind a "Combine" bill is entered as: by the head's IsCombine for a new bill, by the stored
    // one for a stored bill (billNo not empty). Other kinds stay as they are.
    static const BillKind& combineKind(Connection& conn, const BillKind& kind, const QJsonObject& head,
                                       const QString& billNo = {});

    // Before the other head members: the finished goods and the model (the components of a model
    // given without lines). False with the refusal in `error`.
    bool apply(const QJsonObject& head, bool hasLines, bool modifying, QString& error);
    // After them: a draw's department from its employee when no department was given.
    void finish(const QJsonObject& head);

private:
    BillDocument& m_doc;
    std::unique_ptr<AssemblyBill> m_assembly;
};

} // namespace jxc::cli

#pragma once

#include "framework/ConditionArgs.h"

#include <QStringList>

namespace jxc {
class Connection;
}

namespace jxc::cli {

// jxc-admin scale-export DBNAME MODEL FILE [--cond FIELD OP VALUE]...
struct ScaleExportRequest {
    QString dbName;
    QString model; // as the dialog lists it
    QString file;
    QList<ConditionArg> conditions; // the goods list's query fields
};

// jxc-admin labels DBNAME FILE.pdf SPEC.json [--template NAME]
struct LabelsRequest {
    QString dbName;
    QString pdf;
    QString spec;
    QString templateName; // empty: "标准样式"
};

// The command's words after its name. False with the reason in *error.
bool parseScaleExportArgs(const QStringList& args, ScaleExportRequest& request, QString* error);
bool parseLabelsArgs(const QStringList& args, LabelsRequest& request, QString* error);

// The goods the goods list finds with the conditions (five-character codes), written as the scale
// file of the model. The outcome's message in *message; false when nothing or not all was exported.
bool runScaleExport(Connection& conn, const ScaleExportRequest& request, QString* message, QString* error);
// The labels of the spec ([{"Goods": code, "Num": n}], the sheet's rows in order) printed through the
// label template into a PDF, as the working state's operator. *labels receives the number of labels.
bool runLabels(Connection& conn, const LabelsRequest& request, int* labels, QString* error);

} // namespace jxc::cli

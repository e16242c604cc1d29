#pragma once

#include "DialogBase.h"
#include "printing/ReportInput.h"

#include <functional>

class QListWidget;

namespace jxc::printing {
class ReportDesigner;
}

namespace jxc {

// The template manager ("报表编辑") of the calling form's module: the module's templates in grdList and
// new (from a copy of the current one or empty), edit, delete, import, export and rename. Runs under the
// caller's module code, so its rights, caption and log entries are that module's. The designer saves
// straight into the template's row.
class TfrmReportEdit : public TfrmDialogBase {
    Q_OBJECT
public:
    // The dialogs the manager opens, replaceable so tests never block on one.
    struct Prompts {
        std::function<QString(QWidget* parent, const QString& preset)> askName; // TfrmInputRptName
        std::function<QString(QWidget* parent)> openFile;                       // empty: cancelled
        std::function<QString(QWidget* parent, const QString& suggested)> saveFile;
        std::function<void(printing::ReportDesigner& designer)> runDesigner; // shows it modally
    };

    explicit TfrmReportEdit(QWidget* parent = nullptr);

    // The caller's data: the designer's field list and preview.
    void setReportInput(printing::ReportInput input) { m_input = std::move(input); }
    void setPrompts(Prompts prompts) { m_prompts = std::move(prompts); }

    QListWidget* grdList() const { return m_list; }
    // The RptId of the current row, 0 when the list is empty.
    int currentRptId() const;
    QString currentRptName() const;
    bool selectRptId(int rptId);

    void InitForm() override;
    // Importing adds a template and renaming changes one: they need the rights of 新增 and 修改.
    void ApplyRights() override;
    // Reads the module's templates again, keeping the current one when it is still there.
    void refresh(int selectId = 0);

    void acNewExecute();
    void acEditExecute();
    void acDelExecute();
    void acImportExecute();
    void acExportExecute();
    void acRenameExecute();

private:
    // Opens the designer on bytes; its saves go to rptId, or add a row named name on the first save.
    void design(int rptId, const QString& name, const QByteArray& bytes);

    QListWidget* m_list;
    printing::ReportInput m_input;
    Prompts m_prompts;
};

} // namespace jxc

/*
 * Builds the report-template manager for one module: a list of the module's templates, one tool
 * button per command action, and a handler for each command that works through ReportTemplates on
 * the form's connection. Each list item shows a template name and keeps its RptId in Qt::UserRole,
 * and every command starts from the current item. A failed step shows the connection's last error,
 * and a change ends in refresh, which reads the list again and reselects a row. New and edit both
 * end in design, which runs the designer and saves into the template's row. The name and file
 * prompts and the designer run only through m_prompts.
 */
#include "frmReportEdit.h"

#include "db/Connection.h"
#include "db/Messages.h"
#include "framework/ReportTemplates.h"
#include "frmInputRptName.h"
#include "printing/forms/ReportDesigner.h"

#include <QAction>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace jxc {

namespace {

// The real dialogs, used unless setPrompts replaces them; runDesigner blocks in exec until the
// designer closes.
TfrmReportEdit::Prompts defaultPrompts() {
    TfrmReportEdit::Prompts p;
    p.askName = [](QWidget* parent, const QString& preset) { return TfrmInputRptName::ask(parent, preset); };
    p.openFile = [](QWidget* parent) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("导入报表"), {},
                                            QStringLiteral("所有文件 (*)"));
    };
    p.saveFile = [](QWidget* parent, const QString& suggested) {
        return QFileDialog::getSaveFileName(parent, QStringLiteral("导出报表"), suggested,
                                            QStringLiteral("所有文件 (*)"));
    };
    p.runDesigner = [](printing::ReportDesigner& designer) { designer.exec(); };
    return p;
}

// Shows something only when the connection has an error set, so callers can call it after any
// failed step without checking first; a null connection shows nothing.
void showDbError(Connection* conn) {
    if (conn && conn->lastError().isError()) ShowMsg(conn->lastError().description, MsgKind::Error);
}

} // namespace

TfrmReportEdit::TfrmReportEdit(QWidget* parent)
    : TfrmDialogBase(parent), m_list(new QListWidget(this)), m_prompts(defaultPrompts()) {
    setWindowTitle(QStringLiteral("报表编辑"));
    m_list->setObjectName(QStringLiteral("grdList"));
    m_list->setMinimumSize(260, 300);

    action(QStringLiteral("acDel"))->setText(QStringLiteral("删除"));
    auto* buttons = new QVBoxLayout;
    // Each command is a base-form action fetched by name; acClose gets a button but no handler is
    // connected to it here.
    const QList<QPair<QString, void (TfrmReportEdit::*)()>> commands = {
        {QStringLiteral("acNew"), &TfrmReportEdit::acNewExecute},
        {QStringLiteral("acEdit"), &TfrmReportEdit::acEditExecute},
        {QStringLiteral("acDel"), &TfrmReportEdit::acDelExecute},
        {QStringLiteral("acImport"), &TfrmReportEdit::acImportExecute},
        {QStringLiteral("acExport"), &TfrmReportEdit::acExportExecute},
        {QStringLiteral("acRename"), &TfrmReportEdit::acRenameExecute},
        {QStringLiteral("acClose"), nullptr},
    };
    for (const auto& [name, handler] : commands) {
        QAction* a = action(name);
        if (handler) connect(a, &QAction::triggered, this, handler);
        auto* button = new QToolButton(this);
        // The button name is the action name without its "ac" prefix: "acNew" gives "tbNew".
        button->setObjectName(QStringLiteral("tb") + name.mid(2));
        button->setDefaultAction(a);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setMinimumWidth(80);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    // A double-click edits only while acEdit is enabled, so rights that disable the action also
    // close this route.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] {
        if (action(QStringLiteral("acEdit"))->isEnabled()) acEditExecute();
    });
}

void TfrmReportEdit::InitForm() {
    TfrmDialogBase::InitForm();
    // Without the right the list is never filled and stays empty.
    if (!noRight()) refresh();
}

void TfrmReportEdit::ApplyRights() {
    TfrmDialogBase::ApplyRights();
    // Import and rename are enabled only when the tag of acNew or acEdit is exactly 1; any other
    // tag disables them.
    action(QStringLiteral("acImport"))->setEnabled(FormCore::tag(action(QStringLiteral("acNew"))) == 1);
    action(QStringLiteral("acRename"))->setEnabled(FormCore::tag(action(QStringLiteral("acEdit"))) == 1);
}

int TfrmReportEdit::currentRptId() const {
    const QListWidgetItem* item = m_list->currentItem();
    // 0 when there is no current item, which every command treats as nothing selected.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

QString TfrmReportEdit::currentRptName() const {
    const QListWidgetItem* item = m_list->currentItem();
    return item ? item->text() : QString();
}

bool TfrmReportEdit::selectRptId(int rptId) {
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->data(Qt::UserRole).toInt() == rptId) {
            m_list->setCurrentRow(i);
            return true;
        }
    return false;
}

void TfrmReportEdit::refresh(int selectId) {
    // An explicit selectId wins over the current template: refresh(7) after saving id 7 selects
    // it, while refresh() keeps the current one; the row index is read before clear() discards it.
    const int keep = selectId ? selectId : currentRptId();
    const int row = m_list->currentRow();
    m_list->clear();
    if (!connection()) return;
    const auto rows = ReportTemplates(*connection(), moduleCode()).list();
    // A failed read leaves the list empty and shows the error.
    if (!rows) return showDbError(connection());
    for (const ReportTemplateRow& r : *rows) {
        auto* item = new QListWidgetItem(r.rptName, m_list);
        item->setData(Qt::UserRole, r.rptId);
    }
    // When the kept id is gone, for example after a delete, the same row index is clamped to the
    // new count: deleting row 4 of 5 leaves 4 items and selects row 3.
    if (!selectRptId(keep) && m_list->count() > 0) m_list->setCurrentRow(qBound(0, row, m_list->count() - 1));
}

void TfrmReportEdit::design(int rptId, const QString& name, const QByteArray& bytes) {
    printing::ReportDesigner designer(m_input, this);
    // Empty bytes mean a new template with nothing copied: the designer starts on an empty
    // template that carries only the name.
    if (bytes.isEmpty()) {
        printing::ReportTemplate empty;
        empty.name = name;
        designer.setTemplate(empty);
    } else {
        QStringList errors;
        // A template that fails to load shows its errors joined by "；" and the designer never
        // opens.
        if (!designer.load(bytes, &errors)) {
            ShowMsg(QStringLiteral("报表[%1]不能装入：%2").arg(name, errors.join(u'；')), MsgKind::Error);
            return;
        }
    }
    // savedId is captured by reference, so the first save of a new template records the id that
    // add returns and later saves in the same session overwrite that row instead of adding another
    // one.
    int savedId = rptId;
    designer.setSaveHandler([this, &savedId, name](const QByteArray& designed) {
        ReportTemplates store(*connection(), moduleCode());
        const bool ok =
            savedId ? store.saveBytes(savedId, designed) : (savedId = store.add(name, designed)) != 0;
        if (!ok) showDbError(connection());
        return ok;
    });
    m_prompts.runDesigner(designer);
    // If nothing was ever saved, savedId is still 0 and refresh keeps the current template.
    refresh(savedId);
}

void TfrmReportEdit::acNewExecute() {
    if (!connection()) return;
    const QString name = m_prompts.askName(this, {}).trimmed();
    if (name.isEmpty()) return;
    ReportTemplates store(*connection(), moduleCode());
    // A name already in use is rejected before anything is copied or designed.
    if (store.findByName(name) != 0) {
        ShowMsg(QStringLiteral("报表名称[%1]已经存在，请换一个名称！ ").arg(name), MsgKind::Info);
        return;
    }
    QByteArray bytes;
    const QString current = currentRptName();
    // The current template can serve as the starting copy; declining, or having no current one,
    // starts an empty design.
    if (!current.isEmpty() && Ask(QStringLiteral("您要用 [%1] 作为模板吗？").arg(current))) {
        const auto copied = store.loadBytes(currentRptId());
        // When the copy cannot be read, the designer is not opened.
        if (!copied) return showDbError(connection());
        bytes = *copied;
    }
    design(0, name, bytes);
}

void TfrmReportEdit::acEditExecute() {
    const int id = currentRptId();
    // An item with an empty name also counts as nothing selected.
    if (!connection() || id == 0 || currentRptName().isEmpty()) return;
    const auto bytes = ReportTemplates(*connection(), moduleCode()).loadBytes(id);
    if (!bytes) return showDbError(connection());
    design(id, currentRptName(), *bytes);
}

void TfrmReportEdit::acDelExecute() {
    const int id = currentRptId();
    if (!connection() || id == 0) return;
    // remove asks for confirmation through the callback; a false result covers both a declined
    // delete and a failed one, and showDbError stays silent when no error is set.
    if (ReportTemplates(*connection(), moduleCode()).remove(id, [] {
            return Ask(QStringLiteral("您真的要删除该报表吗？ "));
        }))
        refresh();
    else
        showDbError(connection());
}

void TfrmReportEdit::acImportExecute() {
    if (!connection()) return;
    const QString path = m_prompts.openFile(this);
    if (path.isEmpty()) return;
    // importFile gives the new id or 0; refresh(0) after a failure keeps the current selection.
    const int id = ReportTemplates(*connection(), moduleCode()).importFile(path);
    if (id == 0) showDbError(connection());
    refresh(id);
}

void TfrmReportEdit::acExportExecute() {
    const int id = currentRptId();
    if (!connection() || id == 0) return;
    // The template name is the suggested file name.
    const QString path = m_prompts.saveFile(this, currentRptName());
    if (path.isEmpty()) return;
    if (!ReportTemplates(*connection(), moduleCode()).exportFile(id, path)) showDbError(connection());
}

void TfrmReportEdit::acRenameExecute() {
    const int id = currentRptId();
    if (!connection() || id == 0) return;
    // The prompt starts with the current name; an empty or blank answer cancels the rename.
    const QString name = m_prompts.askName(this, currentRptName()).trimmed();
    if (name.isEmpty()) return;
    if (ReportTemplates(*connection(), moduleCode()).rename(id, name))
        refresh(id);
    else
        showDbError(connection());
}

} // namespace jxc

/*
 * Holds the fixed table of form actions as function-local statics, built on first use and returned
 * by reference, so pointers from findFormAction stay valid. Lookup is a linear scan by exact,
 * case-sensitive name.
 */
#include "ActionCatalogue.h"

#include <QStringList>

namespace jxc {

const QList<ActionSpec>& formActionCatalogue() {
    // Each entry lists name, caption, hint and shortcut in that order; an empty hint or shortcut
    // means none.
    static const QList<ActionSpec> actions = {
        {"acNew", "新增", "新增(F2)", "F2"},
        {"acEdit", "修改", "修改(F3)", "F3"},
        {"acSave", "保存", "保存(F4)", "F4"},
        {"acMakeRed", "冲红单", "", "Alt+R"},
        {"acDel", "删除单", "删除(F5)", "F5"},
        {"acSearch", "查找", "查找(Ctrl+F)", "Ctrl+F"},
        {"acPrint", "打印", "打印(Ctrl+P)", "Ctrl+P"},
        {"acClose", "退出", "关闭", "Esc"},
        {"acCopy", "复制", "", ""},
        {"acDelLine", "删除行", "", "Alt+L"},
        {"acPrevious", "上一", "", "Alt+M"},
        {"acNext", "下一", "", "Alt+N"},
        {"acCancel", "撤消", "", "Alt+D"},
        {"acSetColumn", "设置显示列", "设置显示列", "Alt+C"},
        {"acSaveColumnSet", "保存界面", "保 存 界面", "Alt+S"},
        {"acExport", "导出", "导出", "Alt+E"},
        {"acImport", "导入", "", "Alt+I"},
        {"acRename", "改名", "", "Ctrl+E"},
    };
    return actions;
}

const ActionSpec* findFormAction(const QString& name) {
    for (const ActionSpec& spec : formActionCatalogue())
        if (spec.name == name) return &spec;
    return nullptr;
}

const QStringList& rightGuardedActions() {
    // Each name here is also a catalogue name.
    static const QStringList names = {"acNew", "acEdit", "acDel", "acMakeRed", "acPrint"};
    return names;
}

} // namespace jxc

/*
 * Serves look-up selections by running a modal TfrmSelect over the stored connection. It yields
 * the picked code, or nothing when the dialog closes without a pick.
 */
#include "DialogSelectionUi.h"

#include "TfrmSelect.h"

namespace jxc {

DialogSelectionUi::DialogSelectionUi(Connection& conn, QWidget* parent) : m_conn(conn), m_parent(parent) {}

std::optional<QString> DialogSelectionUi::select(const SelectionRequest& request) {
    TfrmSelect dialog(request, m_parent);
    dialog.AssignConnection(&m_conn);
    dialog.exec();
    if (!dialog.picked()) return std::nullopt;
    return dialog.pickedCode();
}

} // namespace jxc

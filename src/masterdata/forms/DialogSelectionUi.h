#pragma once

#include "masterdata/Lookup.h"

#include <functional>

class QWidget;

namespace jxc {

class TfrmSelect;

// The look-ups' selection dialog as a real modal TfrmSelect over the given connection.
class DialogSelectionUi : public SelectionUi {
public:
    explicit DialogSelectionUi(Connection& conn, QWidget* parent = nullptr);

    std::optional<QString> select(const SelectionRequest& request) override;

private:
    Connection& m_conn;
    QWidget* m_parent;
};

} // namespace jxc

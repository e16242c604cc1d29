#pragma once

#include <QLineEdit>

namespace jxc {

// A head editor with an edit button ("…" at its right end) for a look-up: its Tag (the dynamic property
// "Tag") tells the bill form which look-up it runs.
class LookupEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit LookupEdit(int tag, QWidget* parent = nullptr);

    int tag() const;
    QAction* editButton() const { return m_button; }

Q_SIGNALS:
    void editButtonClicked();

private:
    QAction* m_button;
};

} // namespace jxc

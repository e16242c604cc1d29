#pragma once

#include "AccountSetTest.h"
#include "ScriptedMessages.h"

#include "bills/engine/BillDocument.h"
#include "db/WorkingState.h"
#include "masterdata/Lookup.h"
#include "printing/DefaultTemplates.h"

#include <QApplication>
#include <QKeySequence>

#include <memory>
#include <vector>

namespace jxc::test {

// The selection dialog as the look-ups see it: answers from a script (nothing when it is empty) and
// records what was asked.
class ScriptedSelection : public SelectionUi {
public:
    std::optional<QString> select(const SelectionRequest& request) override {
        requests.append(request);
        if (answers.isEmpty()) return std::nullopt;
        return answers.takeFirst();
    }
    QList<std::optional<QString>> answers;
    QList<SelectionRequest> requests;
};

// A purchase line as a test stores it.
struct StoredLine {
    QString code;
    double quantity;
    double price;
};

// A fresh set with two stores, two suppliers, three goods items and a salesman; the system manager
// logged in on a fixed working date; a scripted selection dialog and scripted messages.
class BillFormTest : public AccountSetTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A form of the class on the test's connection, shown (and so initialised) with the bill key.
    template <class Form> std::unique_ptr<Form> open(const QString& key = {}) {
        auto form = std::make_unique<Form>();
        form->AssignConnection(m_conn.get());
        form->CurrentKey = key;
        form->show();
        QApplication::setActiveWindow(form.get()); // the form's keys act on the active window
        settle();
        return form;
    }
    // Stores a purchase of supplier 1 into store 1 through the engine; its number.
    QString storePurchase(const std::vector<StoredLine>& lines);
    double num(const QString& sql, const Params& params = {});
    static void settle();
    // Keys as the user types them: press and release at the widget, through the application's filters.
    static void key(QWidget* w, int key, const QString& text = {});
    static void typeText(QWidget* w, const QString& text);
    // Types into the grid's current cell as a user does (the first key opens its editor) and presses Enter.
    static void typeCell(QWidget* grid, const QString& text);
    // The key of an action of the form: the one enabled, visible action with that shortcut runs.
    static void shortcut(QWidget* form, const QKeySequence& keys);
    // The standard templates the set holds are those the bills' specs make, by module. With
    // JXC_TEMPLATES_OUT set the system-data file shipping them is written there, after its comment.
    void expectShippedTemplates(const QString& comment,
                                const QList<QPair<QString, printing::BillTemplateSpec>>& specs);

    ScriptedMessages m_msgs;
    ScriptedSelection m_selection;
    WorkingStateGuard m_state;
};

} // namespace jxc::test

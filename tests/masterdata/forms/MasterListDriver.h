#pragma once

#include "../MasterDataTest.h"

#include "masterdata/forms/frmAddEditBase.h"
#include "masterdata/forms/frmBaseDataBase.h"

#include <QLineEdit>

#include <functional>
#include <memory>

namespace jxc::test {

// Drives master lists and their detail dialogs directly: the list opened on the test's set, typing as
// the user would, and a list operation run with a dialog step in place of the modal loop.
class MasterListDriver : public MasterDataTest {
protected:
    void TearDown() override {
        TfrmAddEditBase::setRunner({});
        MasterDataTest::TearDown();
    }
    // A list made by a factory (nullptr for an unknown class), opened on the set.
    std::unique_ptr<TfrmBaseDataBase> opened(TfrmBaseDataBase* made, const QString& className) {
        std::unique_ptr<TfrmBaseDataBase> form(made);
        EXPECT_TRUE(form) << className.toStdString();
        if (!form) return form;
        form->AssignConnection(m_conn.get());
        form->InitForm();
        return form;
    }
    // Types into a line edit as the user would (the edit's own change signal).
    static void type(QWidget* editor, const QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(editor);
        ASSERT_TRUE(edit);
        edit->selectAll();
        edit->insert(text);
    }
    // Runs the list's operation with a dialog step in place of the modal loop.
    void withDialog(const std::function<void(TfrmAddEditBase&)>& step, const std::function<void()>& op) {
        int runs = 0;
        TfrmAddEditBase::setRunner([&](TfrmAddEditBase& dlg) {
            ++runs;
            dlg.InitForm();
            step(dlg);
        });
        op();
        TfrmAddEditBase::setRunner({});
        EXPECT_EQ(runs, 1);
    }
};

} // namespace jxc::test

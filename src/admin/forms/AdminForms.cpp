/*
 * Registers the four admin forms with the form registry, each under its own class name.
 */
#include "AdminForms.h"

#include "TfrmAbout.h"
#include "TfrmChangePass.h"
#include "TfrmOperator.h"
#include "TfrmSystemLog.h"

#include "framework/forms/FormRegistry.h"

namespace jxc {

// The registered string is the same as the class name of each form.
void registerAdminForms() {
    registerFormClass<TfrmOperator>(QStringLiteral("TfrmOperator"));
    registerFormClass<TfrmChangePass>(QStringLiteral("TfrmChangePass"));
    registerFormClass<TfrmSystemLog>(QStringLiteral("TfrmSystemLog"));
    registerFormClass<TfrmAbout>(QStringLiteral("TfrmAbout"));
}

} // namespace jxc

#pragma once

namespace jxc {

// Registers every form of the program under its class name, so the main window's items find them;
// the program's start and the tests that walk every window share the one list.
void registerAllForms();

} // namespace jxc

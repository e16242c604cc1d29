#pragma once

namespace jxc {

// Called once by the program and the admin tool before any set is opened: registers the named
// statements of the sets and teaches restore to build a backup's tables from the program's own schema
// for the backup's version, refusing backups newer than the program.
bool initAccountSupport();

} // namespace jxc

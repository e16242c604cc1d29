#pragma once

#include "db/DataSet.h"

namespace jxc {

// Runs fn on every row the data set shows (its filter applies), from the first, and puts the current
// row back afterwards. Stops at the first false.
template <typename Fn> bool forEachLine(DataSet& ds, Fn&& fn) {
    if (!ds.Active() || ds.IsEmpty()) return true;
    const Bookmark here = ds.GetBookmark();
    bool ok = true;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        if (!fn(ds)) {
            ok = false;
            break;
        }
    }
    if (!here.isNull()) ds.GotoBookmark(here);
    return ok;
}

} // namespace jxc

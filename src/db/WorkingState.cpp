/*
 * Holds the single process-wide WorkingState, created on the first call to workingState().
 */
#include "WorkingState.h"

namespace jxc {

WorkingState& workingState() {
    static WorkingState state;
    return state;
}

} // namespace jxc

#pragma once

namespace jxc {

// Shows the system's messages and questions as message boxes.
void installWidgetMessageHandler();

} // namespace jxc

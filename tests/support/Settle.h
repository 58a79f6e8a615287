#pragma once

namespace testsupport {

// Runs the event loop until the work the last change left for it is done: the views' delayed
// layouts (zero-time timers started before this call) and the paint events.
void settle();

}  // namespace testsupport

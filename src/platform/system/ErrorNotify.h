#pragma once

namespace platform {

// Stands in for posting a window message to the application: background code reports a numbered
// failure through a handler that the main window installs. The handler must only queue the
// report (post an event), never wait; without a handler a report is dropped.
using ErrorNotifyHandler = void (*)(int errorNumber);

void SetErrorNotifyHandler(ErrorNotifyHandler handler);
void PostErrorNotify(int errorNumber);

// The page file could not be written.
inline constexpr int kErrorPageFileWrite = 9;

}  // namespace platform

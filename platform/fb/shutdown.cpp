// The client library's own handling of SIGINT and SIGTERM, and its one shutdown per process.
#include "platform/fb/fb_p.h"

#include <atomic>
#include <mutex>

namespace fb {

namespace {

// With its first call the client library hangs a handler of its own on SIGINT and SIGTERM (next
// to whatever handler the program had). On such a signal a thread of the library shuts the
// library down: every attachment is dropped under the feet of the thread that uses it, the
// program goes on against dead connections, and a later exit() meets that half-done shutdown.
// The library asks the callbacks registered for confirmation first and gives up when one of them
// refuses: a signal is the program's to handle, and the program ends its work and shuts the
// library down itself (shutdownClient).
int refuseSignalShutdown(const int reason, const int, void*) {
    return reason == fb_shutrsn_signal ? 1 : 0;
}

std::atomic<bool> shutDown{false};

}  // namespace

void refuseClientSignalShutdown() {
    static std::once_flag once;
    std::call_once(once, [] {
        ISC_STATUS_ARRAY status{};
        fb_shutdown_callback(status, refuseSignalShutdown, fb_shut_confirmation, nullptr);
    });
}

bool clientShutDown() { return shutDown.load(); }

bool shutdownClient(unsigned timeoutMs) noexcept {
    if (shutDown.exchange(true)) return true;
    return fb_shutdown(timeoutMs, fb_shutrsn_app_stopped) == 0;
}

}  // namespace fb

/*
 * Keeps the one installed platform::Host in a static owner; install swaps it and passes ownership
 * of the old one to the caller.
 */
#include "platform/Host.h"

namespace platform {
namespace {
std::unique_ptr<Host>& installed() {
    static std::unique_ptr<Host> host;
    return host;
}
}  // namespace

Host* Host::get() {
    return installed().get();
}

std::unique_ptr<Host> Host::install(std::unique_ptr<Host> host) {
    std::unique_ptr<Host> previous = std::move(installed());
    installed() = std::move(host);
    return previous;
}

}  // namespace platform

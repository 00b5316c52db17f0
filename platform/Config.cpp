#include "platform/Config.h"

namespace platform {
namespace {
Config& current() {
    static Config config;
    return config;
}
}  // namespace

const Config& Config::get() {
    return current();
}
void Config::set(const Config& config) {
    current() = config;
}

}  // namespace platform

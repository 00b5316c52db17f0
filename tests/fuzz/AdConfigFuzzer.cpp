// Ad-configuration replies, as the client handles a finished request: the input is the
// body of a successful HTTP 200 reply. A body that is not a JSON object must give the
// "unparsable" status, the stored configuration must be readable whatever the body
// held, and handling the same reply twice must store the same thing. Nothing may crash,
// hang or leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/net/HttpRequest.h"
#include "platform/Pravon.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogSink([](engine::LogLevel, const std::string&, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::HttpResponse response;
    response.succeeded = true;
    response.statusCode = 200;
    response.body.assign(reinterpret_cast<const char*>(data), size);

    Pravon::clearStoredConfiguration();
    const int status = Pravon::handleResponse(response);
    const nlohmann::json json = nlohmann::json::parse(response.body, nullptr, false);
    if (json.is_discarded() || !json.is_object())
        FUZZ_CHECK(status == Pravon::kStatusBadReply);

    const engine::ValueMap stored = Pravon::getAdSetting();
    for (const char* type : {"1", "2", "3", "4", "5", "6", "7", ""}) {
        for (int slot = -1; slot < 4; ++slot)
            Pravon::getFrequency(type, slot);
    }
    Pravon::isIosRelease();

    FUZZ_CHECK(Pravon::handleResponse(response) == status);
    FUZZ_CHECK(Pravon::getAdSetting() == stored);
    return 0;
}

#include "PageHost.h"

#include <emscripten.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>
#include <vector>

namespace {

// The answer as a new C string (freed by the caller), or null when the host lacks the method.
// Booleans come back as "true" / "false", nothing as "". The body is JavaScript, left unformatted.
// clang-format off
EM_JS(char*, askPageHost, (const char* method, const char* arguments), {
    const host = Module.pomerleHost;
    const name = UTF8ToString(method);
    if (!host || typeof host[name] !== "function") return 0;
    let answer;
    try {
        answer = host[name].apply(host, JSON.parse(UTF8ToString(arguments)));
    } catch (error) {
        console.error("pomerle: the page host's " + name + " failed: " + error);
        answer = undefined;
    }
    const text = answer === undefined || answer === null ? "" : String(answer);
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
// clang-format on

std::string jsonArray(const std::vector<std::string>& texts) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartArray();
    for (const std::string& text : texts)
        writer.String(text.c_str(), static_cast<rapidjson::SizeType>(text.size()));
    writer.EndArray();
    return buffer.GetString();
}

}  // namespace

bool PageHost::answer(const eng::HostCall& call, std::string& result) {
    char* answer = askPageHost(call.method.c_str(), jsonArray(call.arguments).c_str());
    if (answer == nullptr)
        return false;
    result = answer;
    std::free(answer);
    return true;
}

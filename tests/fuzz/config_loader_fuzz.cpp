// libFuzzer entry for the configuration loader and record builders:
// built and run as tests/fuzz/CMakeLists.txt shows.
#include <string>

#include "../support/TempFolder.h"
#include "ConfigLoaderFuzz.h"
#include "core/FileUtils.h"
#include "core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The role unlock rule reads the settings store: keep it out of the user's folder, in one of
    // the run's own that goes when the fuzzer exits.
    static const testsupport::TempFolder folder("fuzz");
    if (!folder.path().empty())
        eng::FileUtils::getInstance()->setWritablePath(folder.withSlash());
    // Broken input logs on every run; the fuzzer's output is what matters.
    eng::setLogLevel(static_cast<eng::LogLevel>(static_cast<int>(eng::LogLevel::Error) + 1));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzConfigLoader(data, size);
    return 0;
}

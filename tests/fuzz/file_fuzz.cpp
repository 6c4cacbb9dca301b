// libFuzzer entry for one kind of game file, chosen at build time by FUZZ_ENTRY (a function of
// FileFuzzEntries.h). Built and run by `make fuzz` (scripts/fuzz.sh).
#include <cstdlib>
#include <string>

#include "../support/TempFolder.h"
#include "FileFuzzEntries.h"
#include "core/FileUtils.h"
#include "core/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Kept for the whole run; removed when the fuzzer exits.
    static const testsupport::TempFolder folder("fuzz");
    if (!folder.path().empty())
        eng::FileUtils::getInstance()->setWritablePath(folder.withSlash());
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Broken input logs on every run; the fuzzer's output is what matters.
    eng::setLogLevel(static_cast<eng::LogLevel>(static_cast<int>(eng::LogLevel::Error) + 1));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FUZZ_ENTRY(data, size);
    return 0;
}

// The desktop host: `pomerle --help` lists what it does.
#include <cstdio>

#include "HostOptions.h"
#include "Launcher.h"

// The system's D-Bus library, which SDL reaches while it looks for a display, keeps its connection
// data until the process ends; that is not a leak of ours, and a sanitized run must not fail on it.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

int main(int argc, char** argv) {
    HostOptions options;
    std::string error;
    if (!parseHostOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "pomerle: %s\n\n%s", error.c_str(), hostUsage());
        return EXIT_USAGE;
    }
    if (options.help) {
        std::fputs(hostUsage(), stdout);
        return EXIT_OK;
    }
    Launcher launcher(options);
    return launcher.run();
}

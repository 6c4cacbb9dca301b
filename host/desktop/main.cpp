// The desktop host: `pomerle --help` lists what it does.
#include <cstdio>

#include "HostOptions.h"
#include "Launcher.h"

// Bad options send the error and the usage to stderr and return EXIT_USAGE before a Launcher
// exists; requested help goes to stdout and counts as success.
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

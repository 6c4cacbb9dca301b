// Options the sanitizer runtime reads when the program is built with AddressSanitizer (make
// asan); an ordinary build never calls them.
//
// At exit LeakSanitizer walks the dynamic TLS it saw handed out through __tls_get_addr. The GL
// driver's libraries, opened at run time, leave entries there that no longer hold, and after a
// long enough run the walk faults ("Tracer caught signal 11") instead of reporting. Without the
// interception dynamic TLS is not scanned; every other root still is. What then looks
// unreferenced is a buffer of the D-Bus library, which SDL's display probe loads and which only
// that TLS holds: not ours, so it is not reported.
extern "C" {

const char* __lsan_default_options() {
    return "intercept_tls_get_addr=0";
}

const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
}

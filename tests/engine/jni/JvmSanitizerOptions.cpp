// Lets a Java VM live in a sanitized test binary. The VM handles SIGSEGV itself
// (implicit null checks, stack banging), so AddressSanitizer must leave that
// signal to it. LeakSanitizer faults reading the VM threads' TLS at exit, so TLS
// is not scanned. The suppressed allocations are not ours: the VM's own, kept
// until the process ends (with the native memory its heap objects hold and the
// loader's bookkeeping for the libraries it opens), and per-thread caches that
// only TLS points to, and what the dynamic loader keeps of a library that was opened and closed
// again (the sound mixer's decoders), and the glyph caches of the VM's font rasteriser (the
// grown-ups' gate draws its text through it).
// Compiled into every test binary that starts a VM.

extern "C" {

const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1";
}

const char* __lsan_default_options() {
    return "use_tls=0";
}

const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\n"
           "leak:libjava.so\n"
           "leak:libzip.so\n"
           "leak:<unknown module>\n"
           "leak:add_to_global_resize\n"
           "leak:_dl_map_object_deps\n"
           "leak:add_name_to_object\n"
           "leak:libfontmanager.so\n"
           "leak:libglib-2.0.so\n";
}
}

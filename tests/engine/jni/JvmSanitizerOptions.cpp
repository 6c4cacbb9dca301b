// Lets a Java VM live in a sanitized test binary. The VM handles SIGSEGV itself
// (implicit null checks, stack banging), so AddressSanitizer must leave that
// signal to it; LeakSanitizer cannot read the VM threads' TLS at exit, and the VM
// keeps its own allocations (and the native memory its heap objects hold, and the
// loader's bookkeeping for the libraries it opens) until the process ends; none of
// that is ours.
// Compiled into every test binary that starts a VM.

extern "C" {

const char* __asan_default_options() { return "handle_segv=0:allow_user_segv_handler=1"; }

const char* __lsan_default_options() { return "use_tls=0"; }

const char* __lsan_default_suppressions() { return "leak:libjvm.so\nleak:libjava.so\nleak:libzip.so\nleak:<unknown module>\nleak:add_to_global_resize\n"; }

}

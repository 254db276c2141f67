// AddressSanitizer defaults for the game test runner.
//
// LeakSanitizer, as shipped with GCC 12 on this glibc, records the dynamic
// thread-local blocks it sees through __tls_get_addr, and the blocks that
// Mesa's JIT uses on the main thread come out with bogus bounds: the check at
// process end then crashes in its tracer ("Tracer caught signal 11") after
// every test has passed. Not intercepting __tls_get_addr avoids that; leaks
// are still found.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

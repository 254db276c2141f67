// AddressSanitizer defaults for the test runners (ASAN_OPTIONS still overrides them).
//
// intercept_tls_get_addr=0: this toolchain's leak checker (GCC 12 with
// glibc 2.36) can misread a dynamic-TLS entry of the GL driver at exit and
// crash ("Tracer caught signal 11"), depending only on the binary's memory
// layout. Without the interception, leaks are still found the same way.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
  return "intercept_tls_get_addr=0";
}

// SDL's video start asks D-Bus about the desktop, which keeps a buffer it
// never frees (tests/lsan.supp says the same where LSAN_OPTIONS names it).
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libdbus-1.so\n";
}

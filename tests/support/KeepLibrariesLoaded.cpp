// Sanitizer builds only. Libraries that the system's drivers load and unload at run time (Mesa's
// DRI driver and what it pulls in, libdbus) keep caches in their globals that point into the
// heap. Once such a library is unloaded, LeakSanitizer sees those blocks as leaked and cannot
// even name the library they came from. Keeping every library loaded until the process ends
// keeps those blocks reachable; what a system library really leaks is then reported under its
// own name, which is all cmake/lsan.supp matches. Our own leaks are untouched by this.
#if defined(__SANITIZE_ADDRESS__)
#define CRASHLINE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CRASHLINE_ASAN 1
#endif
#endif

#ifdef CRASHLINE_ASAN
extern "C" int dlclose(void*) {
    return 0;
}
#endif

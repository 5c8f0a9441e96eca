#pragma once
// Shared by the render benchmarks: the CPU time of every thread of the process (the software
// rasteriser spreads its work over many), and the baseline they compare a drawn frame with,
// the same frame on the null backend doing the CPU work a drawn frame does before its first
// GL call (RenderService::WalkOnNull).
#include <sys/resource.h>

namespace benchrender {

/// CPU seconds of every thread of the process so far.
inline double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

}  // namespace benchrender

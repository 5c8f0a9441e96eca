#pragma once
// New GUIDs for the identifiers the anti-addiction service tells apart (the player id, the
// play-period and device ids of a report). They come from the system's random source, never
// from the App's seeded generator, whose runs repeat by design: two installs must not share one.
#include <string>

namespace Crashline {

class Guid {
  public:
    /// A random (version 4) GUID as 32 lower-case hexadecimal digits, no separators.
    static std::string NewHex();
};

}  // namespace Crashline

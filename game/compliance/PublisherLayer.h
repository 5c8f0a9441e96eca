#pragma once
// The publisher layer in developer starts. A plain start goes through the privacy scene, which
// makes the service manager and starts its services once consent is known. The shortcuts
// (--level, --scene) skip that scene: with consent stored they make the manager from the
// template "Protos/SDK/SDKManager" and start its services the same way; without it the layer
// stays off, so nothing is recorded or sent (logged once).
namespace Crashline {

class PublisherLayer {
  public:
    static constexpr const char* kManagerTemplate = "Protos/SDK/SDKManager";

    /// True when the layer runs (it did already, or consent is stored and it started now).
    static bool StartIfConsented();
};

}  // namespace Crashline

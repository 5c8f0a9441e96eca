/*
 * Forwards construction, calls and field access on a bridge object to the current AndroidBackend.
 * Instance access is addressed by object_, static access by className_, and each JavaResult passes
 * through Track on its way back. The *Result methods log nothing; the header's templates convert
 * their results and report exceptions.
 */
#include "engine/android/AndroidJavaObject.h"

#include "engine/core/Log.h"

namespace engine {
namespace {

thread_local std::optional<JavaException> lastException;

// A success stores an empty optional, so even a field read wipes the exception of an earlier call.
JavaResult Track(JavaResult r) {
    lastException = r.exception;
    return r;
}

}  // namespace

namespace detail {

JavaValue ToJava(const AndroidJavaObject& v) {
    return JavaValue(v.Raw());
}

// An empty function becomes a Java null, not a Runnable with nothing to run.
JavaValue ToJava(std::function<void()> run) {
    if (!run) return {};
    return JavaValue(std::make_shared<AndroidJavaRunnable>(std::move(run)));
}

void Report(const JavaResult& r, std::string_view what) {
    if (r.exception) Log::Error("android", "{} failed: {}", what, r.exception->ToString());
}

void ReportType(const JavaValue& v, std::string_view expected, std::string_view what) {
    Log::Error("android", "{} gave {} where {} was expected", what, v.TypeName(), expected);
}

}  // namespace detail

// Taking the name from the object lets static calls work through an instance.
AndroidJavaObject::AndroidJavaObject(JavaObjectPtr object) : object_(std::move(object)) {
    if (object_) className_ = object_->className;
}

// The name is set first, so a failed construction still has ClassName() although IsNull() is true.
void AndroidJavaObject::Construct(std::string_view className, const JavaArgs& args) {
    className_ = std::string(className);
    JavaResult r = Track(AndroidBackend::Current().NewObject(className, args));
    detail::Report(r, "new " + className_);
    object_ = r.value.AsObject();
}

JavaResult AndroidJavaObject::CallResult(std::string_view method, const JavaArgs& args) const {
    return Track(AndroidBackend::Current().Call(object_, method, args));
}

JavaResult AndroidJavaObject::CallStaticResult(std::string_view method, const JavaArgs& args) const {
    return Track(AndroidBackend::Current().CallStatic(className_, method, args));
}

JavaResult AndroidJavaObject::GetResult(std::string_view field) const {
    return Track(AndroidBackend::Current().Get(object_, field));
}

JavaResult AndroidJavaObject::GetStaticResult(std::string_view field) const {
    return Track(AndroidBackend::Current().GetStatic(className_, field));
}

JavaResult AndroidJavaObject::SetResult(std::string_view field, JavaValue value) const {
    return Track(AndroidBackend::Current().Set(object_, field, std::move(value)));
}

JavaResult AndroidJavaObject::SetStaticResult(std::string_view field, JavaValue value) const {
    return Track(AndroidBackend::Current().SetStatic(className_, field, std::move(value)));
}

// The reference is to this thread's live slot; copy it to keep it past the next call.
const std::optional<JavaException>& AndroidJavaObject::LastException() {
    return lastException;
}

// No object is made, so IsNull() stays true even for a class that exists.
AndroidJavaClass::AndroidJavaClass(std::string_view className) {
    className_ = std::string(className);
    exists_ = AndroidBackend::Current().HasClass(className);
    if (!exists_) Log::Error("android", "class {} not found", className_);
}

}  // namespace engine

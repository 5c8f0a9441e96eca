#pragma once
// Read contexts shared by the serial module's readers (not for game code).
//
// FieldScope names the field being read, so an error deep inside a nested record reaches
// the file's context as one line: "LevelUnit.cupInfos.score: expected an integer".
// LenientContext marks a read of outside data (web answers, stored copies): records read
// under it skip unknown members and keep the defaults of members that do not read.
#include <string>
#include <vector>

#include "engine/serial/Reflect.h"

namespace engine::detail {

class FieldScope final : public LoadContext {
  public:
    FieldScope(LoadContext& parent, std::string name) : parent_(parent), name_(std::move(name)) {}
    Object* ResolveId(int64_t id) override { return parent_.ResolveId(id); }
    GameObject* ResolveTemplate(const std::string& path) override { return parent_.ResolveTemplate(path); }
    void Error(const std::string& message) override { Report(name_, message); }
    bool Failed() const override { return parent_.Failed(); }
    LoadContext& Parent() const { return parent_; }

  private:
    void Report(const std::string& path, const std::string& message) {
        if (auto* outer = dynamic_cast<FieldScope*>(&parent_))
            outer->Report(outer->name_ + "." + path, message);
        else
            parent_.Error(path + ": " + message);
    }
    LoadContext& parent_;
    std::string name_;
};

/// Reads outside data: no ids, no templates; errors are collected, not fatal.
class LenientContext final : public LoadContext {
  public:
    Object* ResolveId(int64_t) override { return nullptr; }
    GameObject* ResolveTemplate(const std::string&) override { return nullptr; }
    void Error(const std::string& message) override {
        failed_ = true;
        if (message_.empty()) message_ = message;
    }
    bool Failed() const override { return failed_; }
    const std::string& Message() const { return message_; }
    /// Member problems that were skipped (the member kept its default).
    std::vector<std::string>& Skipped() { return skipped_; }

  private:
    bool failed_ = false;
    std::string message_;
    std::vector<std::string> skipped_;
};

/// Ids for nothing: references write as templates or null (plain records, web copies).
class PlainSaveContext final : public SaveContext {
  public:
    int64_t IdOf(const Object*) override { return -1; }
};

/// Shortest text that reads back as the same float, as a JSON number ("0.1", not 0.100000001).
Json FloatJson(float v);

}  // namespace engine::detail

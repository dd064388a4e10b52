// Named engine settings with defaults and validators, optionally overridden by
// "Engine/config.ini" in the current directory.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "engine/base/String.hpp"
#include "engine/core/IniReader.hpp"

namespace varnel {

// Accepts or refuses a text; may store what it parsed (the owner's copy of the value).
using ConfigValidator = std::function<bool(const String& text)>;

class IVarnelConfig {
 public:
  virtual ~IVarnelConfig() = default;
  virtual void load() = 0;
  virtual String get(const String& key) const = 0;
  virtual bool setInt(const String& key, int value) = 0;
  virtual bool setDouble(const String& key, double value) = 0;
  virtual bool setBool(const String& key, bool value) = 0;
  virtual bool set(const String& key, const String& text) = 0;
  virtual void registerKey(const String& key, const String& defaultText, ConfigValidator validator) = 0;
  virtual const IniReader& ini() const = 0;
};

class CConfig final : public IVarnelConfig {
 public:
  static constexpr const char* kFileName = "Engine/config.ini";

  void load() override;
  String get(const String& key) const override;
  bool setInt(const String& key, int value) override;
  bool setDouble(const String& key, double value) override;
  bool setBool(const String& key, bool value) override;
  bool set(const String& key, const String& text) override;
  void registerKey(const String& key, const String& defaultText, ConfigValidator validator) override;
  const IniReader& ini() const override { return ini_; }

 private:
  struct Entry {
    String value;
    ConfigValidator validator;
  };
  std::unordered_map<String, Entry> entries_;
  IniReader ini_;
};

// Validators shared by the engine's settings: integers with base detection inside [lo, hi],
// and booleans ("true"/"false" after trimming and lower-casing). Each stores what it accepted.
ConfigValidator IntRangeValidator(int lo, int hi, int* store);
ConfigValidator BoolValidator(bool* store);
std::optional<bool> ParseConfigBool(const String& text);

namespace Config {
String Get(const String& key);
bool Set(const String& key, const String& text);
bool SetInt(const String& key, int value);
bool SetBool(const String& key, bool value);
}  // namespace Config

}  // namespace varnel

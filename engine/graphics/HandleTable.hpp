// The id table of a media service: id -> record, ids issued by counting up. Id 0 is the
// service's null object and is never released. After the counter has run past the largest
// 32-bit value, free ids are searched for by counting on from the last one issued.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>

#include "engine/base/String.hpp"
#include "engine/core/Log.hpp"

namespace varnel {

template <typename Data>
class HandleTable {
 public:
  static constexpr int kLimitMessage = 80;
  static constexpr int kInvalidIdMessage = 81;

  explicit HandleTable(String name) : name_(std::move(name)) {}

  const String& name() const { return name_; }
  std::size_t size() const { return records_.size(); }

  void setNullData(std::shared_ptr<Data> data) { records_[0] = std::move(data); }
  bool hasNull() const { return records_.contains(0); }

  // The new record's id; 0 (and a logged message) when every id is taken.
  uint32_t add(std::shared_ptr<Data> data) {
    if (!wrapped_) {
      if (counter_ < std::numeric_limits<uint32_t>::max()) {
        records_[++counter_] = std::move(data);
        return counter_;
      }
      wrapped_ = true;
    }
    if (records_.size() > std::numeric_limits<uint32_t>::max()) {
      Log::Message(LogLevel::Fail, kLimitMessage, name_);
      return 0;
    }
    do {
      ++counter_;
    } while (counter_ == 0 || records_.contains(counter_));
    records_[counter_] = std::move(data);
    return counter_;
  }

  // Releasing id 0 does nothing.
  bool erase(uint32_t id) {
    if (id == 0) return false;
    if (records_.erase(id) == 0) {
      Log::Message(LogLevel::Fail, kInvalidIdMessage, name_, id);
      return false;
    }
    return true;
  }

  // The record, or nullptr.
  Data* find(uint32_t id) const {
    auto it = records_.find(id);
    return it == records_.end() ? nullptr : it->second.get();
  }
  // The record, or the null record for unknown ids.
  Data* findOrNull(uint32_t id) const {
    if (Data* d = find(id)) return d;
    return find(0);
  }

  template <typename F>
  void forEach(F&& f) const {
    for (const auto& [id, data] : records_) f(id, *data);
  }
  void clear() { records_.clear(); }

  // Tests move the counter to the end of the range.
  void setCounterForTest(uint32_t counter) { counter_ = counter; }

 private:
  String name_;
  std::unordered_map<uint32_t, std::shared_ptr<Data>> records_;
  uint32_t counter_ = 0;
  bool wrapped_ = false;
};

}  // namespace varnel

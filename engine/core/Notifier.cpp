/*
 * Hands one request and its answer between two threads; pending_ is stored last, so its change
 * publishes the other fields.
 */
#include "engine/core/Notifier.hpp"

namespace varnel {

void CNotifier::post(int32_t kind) {
  kind_ = kind;
  result_ = 0;
  pending_ = 1;
}

int32_t CNotifier::poll() const { return pending_.load() == 1 ? kind_.load() : 0; }

void CNotifier::complete(int32_t result) {
  kind_ = 0;
  result_ = result;
  pending_ = 0;
}

int32_t CNotifier::take() const { return result_.load(); }

}  // namespace varnel

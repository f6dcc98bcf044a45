/*
 * Reads the local time either from a replaceable function or from the system clock; the function
 * pointer is atomic so that a test can swap it while other threads read.
 */
#include "platform/text/LocalTime.h"

#include <atomic>
#include <ctime>

namespace platform {
namespace {

std::atomic<TLocalTimeSource> gSource{nullptr};

TLocalTime SystemLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  ::localtime_r(&now, &t);
  // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

}  // namespace

TLocalTime LocalTime() {
  const TLocalTimeSource source = gSource.load(std::memory_order_acquire);
  return source != nullptr ? source() : SystemLocalTime();
}

void SetLocalTimeSource(TLocalTimeSource source) {
  gSource.store(source, std::memory_order_release);
}

}  // namespace platform

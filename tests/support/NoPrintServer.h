#pragma once

#include <cups/cups.h>

namespace test_support {

// While it lives this process finds no printer, as on a machine without one, even when print
// queues are installed here for other tests: libcups, shared with the print support, is pointed
// at a socket nobody listens on (its own server setting, so that it holds whenever the library
// read its environment first).
class NoPrintServer {
 public:
  NoPrintServer() {
    cupsSetServer("/nonexistent-print-server/cups.sock");
  }
  ~NoPrintServer() { cupsSetServer(nullptr); }
  NoPrintServer(const NoPrintServer&) = delete;
  NoPrintServer& operator=(const NoPrintServer&) = delete;
};

}  // namespace test_support

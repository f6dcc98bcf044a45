#pragma once

#include <QPrinterInfo>

#include <dlfcn.h>

namespace test_support {

// While it lives this process finds no printer, as on a machine without one, even when print
// queues are installed here for other tests: libcups, which the print support has loaded, is
// pointed at a socket nobody listens on (its own server setting, so that it holds whenever
// the library read its environment first).
class NoPrintServer {
 public:
  NoPrintServer() {
    (void)QPrinterInfo::availablePrinters();
    FCups = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_NOLOAD);
    if (FCups != nullptr)
      FSetServer = reinterpret_cast<SetServer>(::dlsym(FCups, "cupsSetServer"));
    if (FSetServer != nullptr)
      FSetServer("/nonexistent-print-server/cups.sock");
  }
  ~NoPrintServer() {
    if (FSetServer != nullptr)
      FSetServer(nullptr);
    if (FCups != nullptr)
      ::dlclose(FCups);
  }
  NoPrintServer(const NoPrintServer&) = delete;
  NoPrintServer& operator=(const NoPrintServer&) = delete;

 private:
  using SetServer = void (*)(const char*);
  void* FCups = nullptr;
  SetServer FSetServer = nullptr;
};

}  // namespace test_support

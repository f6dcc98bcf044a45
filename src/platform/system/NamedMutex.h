#pragma once

#include <memory>
#include <string>

namespace platform {

// A system-wide name that marks, by being held, that some process runs. It is an exclusive
// flock on a file named after it in $XDG_RUNTIME_DIR (else /tmp): testing and claiming the name
// is one atomic step, and the kernel lets go of it when the process ends, even by a crash.
class NamedMutex {
 public:
  // The held name, or nullptr when another holder has it. Raises FileError when the name cannot
  // be tested (the lock file cannot be opened).
  [[nodiscard]] static std::unique_ptr<NamedMutex> TryCreate(const std::string& name);

  ~NamedMutex();
  NamedMutex(const NamedMutex&) = delete;
  NamedMutex& operator=(const NamedMutex&) = delete;

 private:
  explicit NamedMutex(int handle) : FHandle(handle) {}

  int FHandle;
};

}  // namespace platform

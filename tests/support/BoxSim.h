#pragma once

// Runs the simulated box (tools/boxsim) as a separate process on a temporary device-interface
// root, for the tests and the benchmarks. Header-only, so the benchmarks can use it too.

#include "TempFolder.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace boxsim {

inline constexpr const char* kFolder = "{ba6367a9-7260-46ee-9624-e68e2692cb9b}";

#ifdef MONITOR_BINARY_DIR
// The boxsim of the build the tests belong to.
inline std::string BuiltExecutable() {
  return MONITOR_BINARY_DIR "/tools/boxsim/boxsim";
}
#endif

// The shared temporary folder, with its path as a string as the box's entries are named.
class TempFolder {
 public:
  [[nodiscard]] const std::string& Path() const { return FPath; }
  [[nodiscard]] std::string File(const std::string& name) const { return FFolder.File(name); }

 private:
  testsupport::TempFolder FFolder;
  std::string FPath = FFolder.Path().string();
};

// A temporary folder that the device layer uses as its root ($DEVICE_INTERFACE_ROOT) while the
// object lives. Create it before any thread that opens the box runs.
class TempDeviceRoot : public TempFolder {
 public:
  TempDeviceRoot() {
    if (const char* old = std::getenv("DEVICE_INTERFACE_ROOT"))
      FOld = old;
    ::setenv("DEVICE_INTERFACE_ROOT", Path().c_str(), 1);
  }
  ~TempDeviceRoot() {
    if (FOld.empty())
      ::unsetenv("DEVICE_INTERFACE_ROOT");
    else
      ::setenv("DEVICE_INTERFACE_ROOT", FOld.c_str(), 1);
  }

  [[nodiscard]] std::string Folder() const { return Path() + "/" + kFolder; }
  [[nodiscard]] std::string Entry(int index) const {
    return Folder() + "/box" + std::to_string(index);
  }

 private:
  std::string FOld;
};

// One boxsim process serving ROOT/{guid}/box<index>; ended with SIGTERM when destroyed.
class Process {
 public:
  Process(const std::string& executable, const std::string& root, int index,
          const std::vector<std::string>& extra)
      : FEntry(root + "/" + kFolder + "/box" + std::to_string(index)) {
    std::vector<std::string> args{executable, "--root", root, "--index", std::to_string(index)};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    if (::posix_spawn(&FPid, executable.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
      throw std::runtime_error("cannot start " + executable);
    // The entry appears only once the box listens.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(FEntry)) {
      if (Exited() || std::chrono::steady_clock::now() > deadline) {
        // No destructor runs for a constructor that throws: the box must not outlive the test.
        Stop(SIGKILL);
        throw std::runtime_error("boxsim did not come up on " + FEntry);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  ~Process() { Stop(); }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  // The signal (SIGTERM unless told), then the exit status (-1 when it did not exit normally).
  int Stop(int signal = SIGTERM) {
    if (FPid > 0 && !FDone) {
      ::kill(FPid, signal);
      Wait(std::chrono::seconds(20));
    }
    return FStatus;
  }

  // Waits for the process to end by itself; false when it is still running at the deadline.
  bool Wait(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!Exited()) {
      if (std::chrono::steady_clock::now() > deadline)
        return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  [[nodiscard]] bool Exited() {
    if (FDone)
      return true;
    int status = 0;
    if (::waitpid(FPid, &status, WNOHANG) == FPid) {
      FDone = true;
      FStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return FDone;
  }

  [[nodiscard]] const std::string& Entry() const { return FEntry; }

 private:
  std::string FEntry;
  pid_t FPid = -1;
  bool FDone = false;
  int FStatus = -1;
};

// Runs boxsim with the arguments to its end, its output in outputFile; the exit status, or -1
// (also when it has not ended within 20 s).
inline int RunToEnd(const std::string& executable, const std::vector<std::string>& extra,
                    const std::string& outputFile) {
  std::vector<std::string> args{executable};
  args.insert(args.end(), extra.begin(), extra.end());
  std::vector<char*> argv;
  for (std::string& a : args)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, executable.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0)
    return -1;
  // Bounded: a box that keeps serving is ended and reported as -1.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int status = 0;
  while (::waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Waits until the file holds the text; false at the deadline.
inline bool WaitForText(const std::string& path, const std::string& text,
                        std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (ReadFile(path).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The lines of a trace file that concern connection n ("open n", "recv n ...", "close n ...").
inline std::vector<std::string> TraceOf(const std::string& path, int n) {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(path));
  const std::string tag = " " + std::to_string(n);
  for (std::string line; std::getline(in, line);) {
    const std::size_t space = line.find(' ');
    if (space != std::string::npos && line.compare(space, tag.size(), tag) == 0 &&
        (line.size() == space + tag.size() || line[space + tag.size()] == ' '))
      lines.push_back(line);
  }
  return lines;
}

}  // namespace boxsim

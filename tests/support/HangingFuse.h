#pragma once

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <linux/fuse.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testsupport {

// A file system that answers its start and then nothing, as a network disk whose server has
// gone: every later call on it (stat, statvfs, opening a folder) waits for ever, until this is
// destroyed. Written against the kernel's /dev/fuse protocol directly. Mount it only in a
// private mount namespace (PrivateMounts.h), so that nothing else on the machine sees it.
class HangingFuse {
 public:
  explicit HangingFuse(std::string folder) : FFolder(std::move(folder)) {
    FFd = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (FFd < 0) {
      FError = std::string("cannot open /dev/fuse: ") + std::strerror(errno);
      return;
    }
    const std::string options =
        "fd=" + std::to_string(FFd) + ",rootmode=40000,user_id=0,group_id=0";
    if (::mount("hanging", FFolder.c_str(), "fuse.hanging", MS_NOSUID | MS_NODEV,
                options.c_str()) != 0) {
      FError = "cannot mount a FUSE file system on " + FFolder + ": " + std::strerror(errno);
      Release();
      return;
    }
    FMounted = true;
    if (!AnswerInit())
      Release();
  }
  ~HangingFuse() { Release(); }
  HangingFuse(const HangingFuse&) = delete;
  HangingFuse& operator=(const HangingFuse&) = delete;

  [[nodiscard]] bool Mounted() const { return FError.empty() && FMounted; }
  [[nodiscard]] const std::string& Error() const { return FError; }

  // Closing the device aborts the connection: every call still waiting on the disk fails at
  // once, and none waits afterwards. The mount then goes lazily.
  void Release() {
    if (FFd >= 0)
      ::close(FFd);
    FFd = -1;
    if (FMounted)
      (void)::umount2(FFolder.c_str(), MNT_DETACH);
    FMounted = false;
  }

 private:
  // The kernel asks INIT as soon as the disk is mounted; the answer makes it usable, and the
  // calls after it are never read.
  bool AnswerInit() {
    std::vector<char> request(1 << 20);
    const ssize_t got = ::read(FFd, request.data(), request.size());
    fuse_in_header in{};
    if (got < static_cast<ssize_t>(sizeof in)) {
      FError = std::string("no INIT from the kernel: ") + std::strerror(errno);
      return false;
    }
    std::memcpy(&in, request.data(), sizeof in);
    if (in.opcode != FUSE_INIT) {
      FError = "the first request is not INIT";
      return false;
    }
    // The answer of protocol 7.22, the oldest layout every kernel takes.
    struct {
      fuse_out_header Header;
      std::uint32_t Major, Minor, MaxReadahead, Flags;
      std::uint16_t MaxBackground, CongestionThreshold;
      std::uint32_t MaxWrite;
    } reply{};
    reply.Header.len = sizeof reply;
    reply.Header.unique = in.unique;
    reply.Major = 7;
    reply.Minor = 22;
    reply.MaxReadahead = 65536;
    reply.MaxBackground = 16;
    reply.CongestionThreshold = 12;
    reply.MaxWrite = 65536;
    if (::write(FFd, &reply, sizeof reply) != static_cast<ssize_t>(sizeof reply)) {
      FError = std::string("INIT not taken: ") + std::strerror(errno);
      return false;
    }
    return true;
  }

  std::string FFolder;
  std::string FError;
  int FFd = -1;
  bool FMounted = false;
};

}  // namespace testsupport

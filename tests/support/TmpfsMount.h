#pragma once

#include <cerrno>
#include <cstring>
#include <string>

#include <sys/mount.h>

namespace testsupport {

// A tmpfs of a given size mounted on an existing folder while this lives, where the test may
// mount (as root); Error() then tells why not. The mount is taken off lazily, so a file still
// open on it does not keep it.
class TmpfsMount {
 public:
  TmpfsMount(std::string folder, const std::string& size) : FFolder(std::move(folder)) {
    if (::mount("tmpfs", FFolder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0)
      FError = "cannot mount a tmpfs on " + FFolder + ": " + std::strerror(errno);
  }
  ~TmpfsMount() { Unmount(); }
  TmpfsMount(const TmpfsMount&) = delete;
  TmpfsMount& operator=(const TmpfsMount&) = delete;

  [[nodiscard]] bool Mounted() const { return FError.empty() && !FGone; }
  [[nodiscard]] const std::string& Error() const { return FError; }
  // Takes the disk away under whatever is open on it, as a lazy unmount does.
  void Unmount() {
    if (FError.empty() && !FGone)
      FGone = ::umount2(FFolder.c_str(), MNT_DETACH) == 0;
  }

 private:
  std::string FFolder;
  std::string FError;
  bool FGone = false;
};

}  // namespace testsupport

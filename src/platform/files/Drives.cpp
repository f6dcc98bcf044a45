#include "platform/files/Drives.h"

#include "platform/files/DiskQuestions.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace platform {
namespace {

TLogDrivesSource gDrivesSource = nullptr;
TDiskFreeSpaceSource gFreeSpaceSource = nullptr;

// File systems that show the kernel's state rather than hold files.
constexpr std::array<std::string_view, 22> kPseudoTypes{
    "proc",     "sysfs",      "devtmpfs", "devpts",    "cgroup",      "cgroup2",
    "cpuset",   "securityfs", "debugfs",  "tracefs",   "bpf",         "pstore",
    "configfs", "fusectl",    "mqueue",   "hugetlbfs", "binfmt_misc", "autofs",
    "efivarfs", "rpc_pipefs", "nsfs",     "selinuxfs",
};

bool IsPathIn(std::string_view path, std::string_view folder) {
  if (folder == "/")
    return !path.empty() && path.front() == '/';
  return path.substr(0, folder.size()) == folder &&
         (path.size() == folder.size() || path[folder.size()] == '/');
}

bool IsPseudo(std::string_view type, std::string_view dir) {
  if (std::find(kPseudoTypes.begin(), kPseudoTypes.end(), type) != kPseudoTypes.end())
    return true;
  return IsPathIn(dir, "/proc") || IsPathIn(dir, "/sys") || IsPathIn(dir, "/dev");
}

// What a disk tells of itself: whether it is a folder the user can enter whose file system
// answers, and the bytes it has for the caller (-1 where they cannot be read).
struct DiskState {
  bool Ready = false;
  std::int64_t Free = -1;
};

DiskState AskDisk(const std::string& dir) {
  struct stat st {};
  struct statvfs vfs {};
  const bool folder = ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                      ::access(dir.c_str(), R_OK | X_OK) == 0;
  if (::statvfs(dir.c_str(), &vfs) != 0)
    return {};
  return {folder,
          static_cast<std::int64_t>(vfs.f_bavail) * static_cast<std::int64_t>(vfs.f_frsize)};
}

DiskQuestions<DiskState>& Disks() {
  static auto* disks = new DiskQuestions<DiskState>(&AskDisk);
  return *disks;
}

// A mount point as the mount table writes it: blank, tab, newline and backslash as octal
// escapes.
std::string Unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto octal = [&](std::size_t k) { return text[k] >= '0' && text[k] <= '7'; };
    if (text[i] == '\\' && i + 3 < text.size() && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
      out += static_cast<char>((text[i + 1] - '0') * 64 + (text[i + 2] - '0') * 8 +
                               (text[i + 3] - '0'));
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The whole file; a table of any size and lines of any length.
std::string ReadWhole(const std::string& path) {
  std::string text;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return text;
  std::array<char, 65536> chunk{};
  for (;;) {
    const ssize_t got = ::read(fd, chunk.data(), chunk.size());
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      break;
    text.append(chunk.data(), static_cast<std::size_t>(got));
  }
  ::close(fd);
  return text;
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t begin = 0;
  while (begin < line.size()) {
    const std::size_t end = std::min(line.find(' ', begin), line.size());
    if (end > begin)
      fields.push_back(line.substr(begin, end - begin));
    begin = end + 1;
  }
  return fields;
}

bool HasOption(std::string_view options, std::string_view option) {
  std::size_t begin = 0;
  while (begin <= options.size()) {
    const std::size_t end = std::min(options.find(',', begin), options.size());
    if (options.substr(begin, end - begin) == option)
      return true;
    begin = end + 1;
  }
  return false;
}

}  // namespace

std::vector<MountEntry> ReadMountTable(const std::string& path) {
  std::vector<MountEntry> table;
  const std::string text = ReadWhole(path);
  std::size_t begin = 0;
  while (begin < text.size()) {
    const std::size_t end = std::min(text.find('\n', begin), text.size());
    const std::string_view line = std::string_view(text).substr(begin, end - begin);
    begin = end + 1;
    // Mount id, parent id, major:minor, root, mount point, mount options, optional fields up to
    // "-", then the type, the source and the file system's own options.
    const std::vector<std::string_view> fields = Fields(line);
    const auto dash = std::find(fields.begin(), fields.end(), std::string_view("-"));
    if (fields.size() < 6 || dash - fields.begin() < 6 || fields.end() - dash < 4)
      continue;
    table.push_back({Unescaped(fields[4]), Unescaped(*(dash + 1)),
                     HasOption(fields[5], "ro") || HasOption(*(dash + 3), "ro"),
                     std::string(line)});
  }
  return table;
}

std::vector<std::string> LogDrivesFrom(const std::string& mountTable) {
  std::vector<std::string> candidates;
  for (const MountEntry& entry : ReadMountTable(mountTable)) {
    if (!IsPseudo(entry.Type, entry.Point) && !entry.ReadOnly)
      candidates.push_back(entry.Point);
  }
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  // All asked at once: a disk that does not answer costs one short wait, not one each.
  const std::vector<std::optional<DiskState>> states = Disks().Ask(candidates);
  std::vector<std::string> drives;
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    if (states[i] && states[i]->Ready)
      drives.push_back(candidates[i]);
  }
  return drives;
}

std::vector<std::string> LogDrives() {
  return gDrivesSource != nullptr ? gDrivesSource() : LogDrivesFrom("/proc/self/mountinfo");
}

std::string DriveOf(const std::string& folder, const std::vector<std::string>& drives) {
  std::string best;
  for (const std::string& drive : drives) {
    if (IsPathIn(folder, drive) && drive.size() > best.size())
      best = drive;
  }
  return best;
}

// The kernel marks the mount table file for poll when its table changes.
MountWatch::MountWatch() : FFd(::open("/proc/self/mounts", O_RDONLY | O_CLOEXEC)) {}

MountWatch::~MountWatch() {
  if (FFd >= 0)
    ::close(FFd);
}

bool MountWatch::Changed() {
  if (FFd < 0)
    return true;
  pollfd watched{FFd, POLLPRI, 0};
  return ::poll(&watched, 1, 0) != 0;
}

std::string MountOf(const std::string& drive) {
  // A later line over the same mount point is mounted on top of the earlier ones.
  std::string found;
  for (MountEntry& entry : ReadMountTable("/proc/self/mountinfo")) {
    if (entry.Point == drive)
      found = std::move(entry.Line);
  }
  return found;
}

std::int64_t DiskFreeSpace(const std::string& path) {
  if (gFreeSpaceSource != nullptr)
    return gFreeSpaceSource(path);
  if (path.empty())
    return -1;
  const std::optional<DiskState> state = Disks().Ask(path);
  return state ? state->Free : -1;
}

void SetLogDrivesSource(TLogDrivesSource source) {
  gDrivesSource = source;
}

void SetDiskFreeSpaceSource(TDiskFreeSpaceSource source) {
  gFreeSpaceSource = source;
}

}  // namespace platform

// Helper of store_vs_cp.sh: makes a capture file and times the store's loading and saving of it,
// with the memory the process and the page buffers take meanwhile.
//   bench_store_file_tool make FILE WORDS
//   bench_store_file_tool load FILE PAGEFILE     (load, then read every word with GetWord)
//   bench_store_file_tool save FILE PAGEFILE OUT (load untimed, then save)
#include "capture/uVMPage.h"
#include "capture/uVMemory.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace {

CaptureWord Pattern(std::int64_t i) {
  return static_cast<CaptureWord>(i) * 2654435761u + 1u;
}

// A field of /proc/self/status or /proc/self/io, in its own unit.
std::int64_t ProcField(const char* file, const std::string& key) {
  std::ifstream in(file);
  std::string name;
  std::int64_t value = 0;
  while (in >> name) {
    if (name == key && in >> value)
      return value;
  }
  return -1;
}

double CpuSeconds() {
  struct rusage u {};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Every contender starts the same way: nothing left to write back, and the file system's
// background work (the journal, discards of freed blocks: the page file was just emptied, the
// last round's files deleted) done. Without the pause that work lands on whoever runs next.
void Settle() {
  ::sync();
  ::sleep(1);
}

std::int32_t PagesInMemory(const CVMemory& store) {
  std::int32_t n = 0;
  for (std::int32_t p = 0; p < store.PageCount(); ++p)
    n += store.Page(p).FLoaded ? 1 : 0;
  return n;
}

int Make(const std::string& file, std::int64_t words) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  std::vector<CaptureWord> block(1 << 18);
  for (std::int64_t i = 0; i < words;) {
    const std::int64_t n =
        std::min<std::int64_t>(static_cast<std::int64_t>(block.size()), words - i);
    for (std::int64_t k = 0; k < n; ++k)
      block[static_cast<std::size_t>(k)] = Pattern(i + k);
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(n * 4));
    i += n;
  }
  return out ? 0 : 1;
}

int Load(const std::string& file, const std::string& pageFile) {
  const std::int64_t rssBefore = ProcField("/proc/self/status", "VmRSS:");
  CVMemory store(pageFile);
  Settle();
  const double cpu = CpuSeconds();
  auto start = std::chrono::steady_clock::now();
  const bool complete = store.LoadFromFile(file);
  const double loadSeconds = Seconds(start);
  std::printf("load_cpu_seconds %.4f\n", CpuSeconds() - cpu);
  const std::int32_t count = store.Count();
  std::int32_t maxPages = PagesInMemory(store);

  const std::int64_t readBefore = ProcField("/proc/self/io", "rchar:");
  start = std::chrono::steady_clock::now();
  std::int64_t wrong = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    wrong += store.GetWord(i) != Pattern(i);
    if (i % CVMPage::kWords == 0 && i / CVMPage::kWords % 64 == 0)
      maxPages = std::max(maxPages, PagesInMemory(store));
  }
  const double readSeconds = Seconds(start);
  const std::int64_t pagesRead =
      (ProcField("/proc/self/io", "rchar:") - readBefore) / CVMPage::kBytes;
  maxPages = std::max(maxPages, PagesInMemory(store));
  const std::int64_t hwm = ProcField("/proc/self/status", "VmHWM:");

  std::printf("load_seconds %.4f\nwords %d\ncomplete %d\nread_seconds %.4f\n", loadSeconds, count,
              complete ? 1 : 0, readSeconds);
  std::printf("read_words_per_second %.1f\nwrong_words %lld\n", count / readSeconds,
              static_cast<long long>(wrong));
  std::printf("pages %d\npages_read_back %lld\n", store.PageCount(),
              static_cast<long long>(pagesRead));
  std::printf("max_page_buffers %d\nmax_page_buffer_kib %d\n", maxPages,
              maxPages * CVMPage::kBytes / 1024);
  std::printf("rss_before_kib %lld\nhwm_after_kib %lld\ngrowth_kib %lld\n",
              static_cast<long long>(rssBefore), static_cast<long long>(hwm),
              static_cast<long long>(hwm - rssBefore));
  return wrong == 0 ? 0 : 1;
}

int Save(const std::string& file, const std::string& pageFile, const std::string& out) {
  CVMemory store(pageFile);
  store.LoadFromFile(file);
  Settle();
  const double cpu = CpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  const bool complete = store.SaveToFile(out);
  std::printf("save_seconds %.4f\nsave_cpu_seconds %.4f\ncomplete %d\n", Seconds(start),
              CpuSeconds() - cpu, complete ? 1 : 0);
  return complete ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "make" && argc == 4)
    return Make(argv[2], std::atoll(argv[3]));
  if (command == "load" && argc == 4)
    return Load(argv[2], argv[3]);
  if (command == "save" && argc == 5)
    return Save(argv[2], argv[3], argv[4]);
  std::fprintf(stderr, "usage: %s make FILE WORDS | load FILE PAGEFILE | save FILE PAGEFILE OUT\n",
               argv[0]);
  return 2;
}

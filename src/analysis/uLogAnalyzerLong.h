#pragma once

#include "analysis/uLogAnalyzerSuper.h"
#include "capture/uPeliData.h"
#include "platform/files/FileStream.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The long-time sink: writes every word into a series of log files in a chosen folder, each a
// native capture file named after the local time at which it was opened, a new one every
// kFileWords words; of the files that received words since the program started only the newest
// FMaxFiles are kept, the oldest being deleted when a new one receives its first word. A file
// that received no word is deleted at its close and counts for nothing, nor does one that could
// not be created. Buffered words are written once they have waited kMaxWait, so a slow line
// keeps little in memory. Each word it takes is also shown in the ring view when there is one.
// A file that no longer stands under its name (its folder removed, the file replaced, its disk
// unmounted) takes every write as if it were on disk; it is looked for every kCheckEvery and,
// once found gone, counts as a failed write, and its name leaves the list of files kept.
//
// Threads: AddData and AfterRead (with the buffer's writes, the rotation and the deletion of the
// oldest file) run on the capture thread; Start, Stop, SetFolder and the timer's reads run on the
// main thread.
// - FLock guards the open file, the buffer and the folder. AddData holds it for each word, so
//   a Stop never writes or closes a file in the middle of a word, and once Stop has returned no
//   word is inside the ring view any more, which may then be freed. The main thread holds it
//   only to hand a file over, to take it back or to set the folder, never while it writes,
//   creates or deletes a file, so the capture thread never waits for the main thread's disk.
// - FNameLock guards the file name and the list of names, for the timer's reads; it is held
//   only to copy a name or to change the list, and never around anything else.
// - The flags and the word count are atomics, read by the timer without a lock.
// Locking order: FLock first; FNameLock and the ring view's lock are taken inside it, and FLock
// is never taken while either is held.
class CLogAnalyzerLong : public CLogAnalyzerSuper {
 public:
  static constexpr std::int32_t kBufferWords = 4096;
  static constexpr std::int32_t kFileWords = 2097152;
  static constexpr std::int64_t kFileBytes = std::int64_t{kFileWords} * 4;
  // What a crash may lose on a slow line: no buffered word waits longer (give or take a read).
  static constexpr std::chrono::milliseconds kMaxWait{1000};
  // How often the capture thread looks whether the open file is still under its name.
  static constexpr std::chrono::milliseconds kCheckEvery{500};

  CLogAnalyzerLong();
  // Writes what is still buffered and closes an open file (logging is normally stopped before).
  ~CLogAnalyzerLong() override;
  CLogAnalyzerLong(const CLogAnalyzerLong&) = delete;
  CLogAnalyzerLong& operator=(const CLogAnalyzerLong&) = delete;

  // The words given to the current (or last) file, the buffered ones included.
  [[nodiscard]] std::int32_t GetCount() override;
  // Ignores the word while no file is open (before Start, after Stop, after a failure).
  void AddData(CaptureWord w) override;
  // Writes the buffered words once they have waited kMaxWait, counted from the first read after
  // them: at full speed the buffer fills long before, and it is written whole. Every kCheckEvery
  // it also looks whether the open file is still under its name.
  void AfterRead(std::chrono::steady_clock::time_point now) override;

  // The folder of the next files, ending with a path separator.
  void SetFolder(const std::string& folder);
  // Clears FError and opens the first file; a file that cannot be created sets FError and
  // leaves logging failed (FActive set, no file open) until Stop.
  void Start();
  // Writes the buffered words, closes the file (deleting it when it received no word) and
  // clears FActive. FError keeps its value until the next Start.
  void Stop();

  // The log files kept: those of this run that received words, the current one from its first
  // word on.
  [[nodiscard]] std::int32_t FileCount() const;
  // The full name of the current (last opened) file; empty before the first Start.
  [[nodiscard]] std::string FileName() const;
  // The names of the files kept, oldest first.
  [[nodiscard]] std::vector<std::string> Files() const;

  // Creating or writing a log file failed since the last start.
  std::atomic<bool> FError{false};
  // Logging runs, from Start to Stop.
  std::atomic<bool> FActive{false};
  // The number of files to keep; written by the main thread before Start.
  std::atomic<std::int32_t> FMaxFiles{10};

 private:
  // Creates the next file in folder, named after the time now. Sets FError and returns a closed
  // stream when the file cannot be created. Needs no lock of the caller.
  [[nodiscard]] platform::FileStream NewFile(const std::string& folder);
  // Under FLock, at the first word of the current file: its name joins the list, and when the
  // list is then over FMaxFiles, the file of the oldest name is deleted.
  void KeepFile();
  // Under FLock: makes stream the current file, with an empty buffer.
  void UseFile(platform::FileStream stream);
  // The buffer's words to the file; on failure FError is set and the file closed. Under FLock.
  void Flush();
  // The name of a file that is no longer under it leaves the list: nothing of ours stands there
  // to count or to delete, and whatever does is not ours.
  void ForgetFile(const std::string& name);
  // Under FLock: the open file is no longer under its name. Like a failed write, with nothing
  // counted for the file, which holds nothing under its name.
  void LoseFile();
  // Under FLock: closes the file, deleting it when it received no word.
  void CloseFile();
  // Takes the open file and its buffered words from under FLock and finishes it outside.
  void FinishFile();

  // The state of the capture thread's path and what the timer reads lie on separate cache
  // lines, so that reading the fields does not slow down every word.
  static constexpr std::size_t kCacheLine = 64;

  alignas(kCacheLine) std::mutex FLock;
  // Guarded by FLock.
  std::int32_t FBufCount = 0;
  std::unique_ptr<CaptureWord[]> FBuffer;
  platform::FileStream FHandle;
  std::int64_t FWritten = 0;  // bytes in the current file
  // Stop swaps it with FBuffer, so that it can write the taken words outside the lock.
  std::unique_ptr<CaptureWord[]> FSpare;
  // Since the first read that found the buffered words; none while the buffer is empty.
  std::optional<std::chrono::steady_clock::time_point> FWaitingSince;
  // When the capture thread last looked whether the open file is still under its name.
  std::chrono::steady_clock::time_point FCheckedAt{};
  std::string FFolder;
  // The name of the last file opened without its number, and its number (1 for none): a file
  // opened in the same second and folder takes a higher one. Written by NewFile, on the main
  // thread only while no file is open.
  std::string FLastStem;
  int FLastAttempt = 0;

  // Written under FLock, read by the timer without it.
  alignas(kCacheLine) std::atomic<std::int32_t> FFileWords{0};

  alignas(kCacheLine) mutable std::mutex FNameLock;
  // Guarded by FNameLock.
  std::string FFileName;
  std::deque<std::string> FFiles;
};

extern CLogAnalyzerLong* gLogAnalyzerLong;

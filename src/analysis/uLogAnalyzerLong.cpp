#include "analysis/uLogAnalyzerLong.h"

#include "analysis/uRingView.h"
#include "platform/text/LocalTime.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <utility>

CLogAnalyzerLong* gLogAnalyzerLong = nullptr;

namespace {

// Two files opened within one second would get the same name; the later one then takes the
// first free name of "_002", "_003", ... after the time, so no file is ever overwritten. It
// never takes a number below that of the file opened before it in the same second, even when
// that name has become free again, and "_" sorts after "." and the numbers have three digits:
// a listing by name keeps the files in the order they were opened.
constexpr int kMaxNameTries = 999;

std::string TimeName(const platform::TLocalTime& t, int attempt) {
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d-%02d%02d%02d", t.Year, t.Month, t.Day, t.Hour,
                t.Minute, t.Second);
  std::string name = text;
  if (attempt > 1) {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "_%03d", attempt);
    name += suffix;
  }
  return name + ".pbin";
}

// The words as the capture file holds them, least significant byte first. The buffer is
// written only once, so on a big-endian machine its words are turned in place.
bool WriteWords(platform::FileStream& file, std::int64_t offset, CaptureWord* words,
                std::int32_t count) {
  if constexpr (std::endian::native != std::endian::little) {
    for (std::int32_t i = 0; i < count; ++i) {
      const CaptureWord w = words[i];
      words[i] = w >> 24 | (w >> 8 & 0xFF00) | (w << 8 & 0xFF0000) | w << 24;
    }
  }
  return file.WriteAt(offset, words, static_cast<std::size_t>(count) * sizeof(CaptureWord));
}

// A file that received no word is not kept.
void CloseLogFile(platform::FileStream& file, bool empty) {
  const std::string name = file.FileName();
  file.Close();
  if (empty)
    (void)platform::DeleteFile(name);
}

}  // namespace

CLogAnalyzerLong::CLogAnalyzerLong()
    : FBuffer(std::make_unique<CaptureWord[]>(kBufferWords)),
      FSpare(std::make_unique<CaptureWord[]>(kBufferWords)) {}

CLogAnalyzerLong::~CLogAnalyzerLong() {
  FinishFile();
}

std::int32_t CLogAnalyzerLong::GetCount() {
  return FFileWords.load(std::memory_order_relaxed);
}

void CLogAnalyzerLong::AddData(CaptureWord w) {
  const std::lock_guard lock(FLock);
  if (!FHandle.IsOpen())
    return;
  if (CRingView* view = gRingView)
    view->AddWord(w);
  FBuffer[static_cast<std::size_t>(FBufCount)] = w;
  if (++FBufCount == kBufferWords)
    Flush();
  const std::int32_t words = FFileWords.load(std::memory_order_relaxed) + 1;
  if (words == kFileWords)
    Flush();
  // The full file is closed and the next one opened before the count is shown, so the timer
  // goes from a file one word short of full straight to the new file. After a failed write no
  // file is open, and the failure holds until the stop: no new file then.
  if (words == kFileWords && FHandle.IsOpen()) {
    // A full file that left its name since the last look is lost like any other, not closed as
    // one kept: its name would later delete whatever stands there.
    if (!FHandle.IsAtItsName()) {
      LoseFile();
      return;
    }
    CloseFile();
    UseFile(NewFile(FFolder));
  } else {
    // Counted before the name joins the list, so a reader that sees the name sees the word.
    FFileWords.store(words, std::memory_order_relaxed);
    if (words == 1)
      KeepFile();
  }
}

void CLogAnalyzerLong::AfterRead(std::chrono::steady_clock::time_point now) {
  const std::lock_guard lock(FLock);
  if (FHandle.IsOpen() && now - FCheckedAt >= kCheckEvery) {
    FCheckedAt = now;
    if (!FHandle.IsAtItsName()) {
      LoseFile();
      return;
    }
  }
  if (FBufCount == 0)
    return;
  if (!FWaitingSince)
    FWaitingSince = now;
  else if (now - *FWaitingSince >= kMaxWait)
    Flush();
}

void CLogAnalyzerLong::SetFolder(const std::string& folder) {
  const std::lock_guard lock(FLock);
  FFolder = folder;
}

void CLogAnalyzerLong::Start() {
  // A file left open by a start without a stop keeps its words.
  FinishFile();
  FError.store(false);
  // Only the main thread writes the folder, so it reads it here without the lock.
  platform::FileStream stream = NewFile(FFolder);
  {
    const std::lock_guard lock(FLock);
    UseFile(std::move(stream));
  }
  FActive.store(true);
}

void CLogAnalyzerLong::Stop() {
  FinishFile();
  FActive.store(false);
}

std::int32_t CLogAnalyzerLong::FileCount() const {
  const std::lock_guard lock(FNameLock);
  return static_cast<std::int32_t>(FFiles.size());
}

std::string CLogAnalyzerLong::FileName() const {
  const std::lock_guard lock(FNameLock);
  return FFileName;
}

std::vector<std::string> CLogAnalyzerLong::Files() const {
  const std::lock_guard lock(FNameLock);
  return {FFiles.begin(), FFiles.end()};
}

platform::FileStream CLogAnalyzerLong::NewFile(const std::string& folder) {
  FFileWords.store(0, std::memory_order_relaxed);
  const platform::TLocalTime now = platform::LocalTime();
  const std::string stem = folder + TimeName(now, 1);
  const int first = stem == FLastStem ? FLastAttempt + 1 : 1;
  std::string name = folder + TimeName(now, first);
  platform::FileStream stream;
  int attempt = first;
  for (; attempt <= kMaxNameTries; ++attempt) {
    name = folder + TimeName(now, attempt);
    {
      // A name still in the list can be free on disk (its file removed by hand); taking it again
      // would let the deletion of the older entry remove the newer file.
      const std::lock_guard lock(FNameLock);
      if (std::find(FFiles.begin(), FFiles.end(), name) != FFiles.end())
        continue;
    }
    try {
      stream = platform::FileStream::CreateNew(name);
      break;
    } catch (const platform::FileExistsError&) {
      continue;  // a file of an earlier run, or of another program: never touched
    } catch (const platform::FileError&) {
      break;
    }
  }
  if (!stream.IsOpen())
    FError.store(true);
  FLastStem = stem;
  FLastAttempt = std::min(attempt, kMaxNameTries);
  {
    const std::lock_guard lock(FNameLock);
    FFileName = name;
  }
  return stream;
}

void CLogAnalyzerLong::KeepFile() {
  std::string oldest;
  {
    const std::lock_guard lock(FNameLock);
    FFiles.push_back(FFileName);
    // One name at most leaves per new file, and never the one just added.
    const std::size_t keep = static_cast<std::size_t>(std::max(FMaxFiles.load(), 1));
    if (FFiles.size() > keep) {
      oldest = std::move(FFiles.front());
      FFiles.pop_front();
    }
  }
  if (!oldest.empty())
    (void)platform::DeleteFile(oldest);  // a file already gone or in use: the name goes anyway
}

void CLogAnalyzerLong::UseFile(platform::FileStream stream) {
  FHandle = std::move(stream);
  FBufCount = 0;
  FWaitingSince.reset();
  FWritten = 0;
}

void CLogAnalyzerLong::Flush() {
  if (!FHandle.IsOpen() || FBufCount == 0)
    return;
  if (WriteWords(FHandle, FWritten, FBuffer.get(), FBufCount)) {
    FWritten += std::int64_t{FBufCount} * 4;
  } else {
    // The file keeps what was written before; the buffered words are lost, and no further word
    // is taken until the stop.
    FError.store(true);
    FHandle.Close();
  }
  FBufCount = 0;
  FWaitingSince.reset();
}

void CLogAnalyzerLong::ForgetFile(const std::string& name) {
  const std::lock_guard lock(FNameLock);
  // Only the current file can be lost, and it is the newest name when it has one.
  if (!FFiles.empty() && FFiles.back() == name)
    FFiles.pop_back();
}

void CLogAnalyzerLong::LoseFile() {
  ForgetFile(FHandle.FileName());
  FHandle.Close();
  FBufCount = 0;
  FWaitingSince.reset();
  // Nothing counted any more once the failure shows.
  FFileWords.store(0, std::memory_order_relaxed);
  FError.store(true);
}

void CLogAnalyzerLong::CloseFile() {
  if (FHandle.IsOpen())
    CloseLogFile(FHandle, FFileWords.load(std::memory_order_relaxed) == 0);
}

void CLogAnalyzerLong::FinishFile() {
  platform::FileStream file;
  std::int32_t count = 0;
  std::int64_t offset = 0;
  {
    const std::lock_guard lock(FLock);
    if (!FHandle.IsOpen())
      return;
    file = std::move(FHandle);
    count = std::exchange(FBufCount, 0);
    FWaitingSince.reset();
    offset = FWritten;
    // The capture thread finds no file from here on and leaves both buffers alone.
    std::swap(FBuffer, FSpare);
  }
  if (count > 0 && !WriteWords(file, offset, FSpare.get(), count))
    FError.store(true);
  if (!file.IsAtItsName()) {
    // Whatever now stands under the name is not this file, and must not be deleted for it, now
    // or when its name would leave the list.
    ForgetFile(file.FileName());
    FError.store(true);
    FFileWords.store(0, std::memory_order_relaxed);
    file.Close();
    return;
  }
  CloseLogFile(file, FFileWords.load(std::memory_order_relaxed) == 0);
}

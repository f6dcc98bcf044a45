#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// Splits a separated text token by token; every user sets FSeparator to " " before the text.
class TCommaStr {
 public:
  TCommaStr() = default;

  void SetText(const std::string& s);
  [[nodiscard]] std::string GetNext();
  [[nodiscard]] std::int32_t Remaining() const { return static_cast<std::int32_t>(FRest.size()); }
  [[nodiscard]] std::int32_t Count() const { return FCount; }
  [[nodiscard]] const std::string& Text() const { return FText; }

  std::string FRest;
  std::int32_t FCount = 0;
  std::string FSeparator = ",";
  std::string FText;
};

// A first-in first-out queue of references to objects it does not own.
template <typename T>
class CFifo {
 public:
  void Clear() { FList.clear(); }
  void Push(T* item) { FList.push_back(item); }
  // The head, or nullptr when the queue is empty.
  [[nodiscard]] T* Pop() {
    if (FList.empty())
      return nullptr;
    T* head = FList.front();
    FList.pop_front();
    return head;
  }
  [[nodiscard]] int Count() const { return static_cast<int>(FList.size()); }
  // The queued references, head first.
  [[nodiscard]] std::vector<const T*> Items() const { return {FList.begin(), FList.end()}; }

 private:
  std::deque<T*> FList;
};

namespace uStrLib {

// S before the first occurrence of Sep; S itself when Sep is empty or absent.
[[nodiscard]] std::string BeforeSeparator(std::string_view sep, std::string_view s);
// S from the character after the first character of Sep's first occurrence; empty when absent.
[[nodiscard]] std::string AfterSeparator(std::string_view sep, std::string_view s);
// The directory of the executable with its trailing "/".
[[nodiscard]] std::string GetAppPath();
// The folder part of a file name with its trailing "/"; empty for a bare name.
[[nodiscard]] std::string ExtractFilePath(std::string_view fileName);
// The name with its extension (from the last dot after the last "/") replaced by Ext, which
// begins with its dot; a name without one gets Ext appended.
[[nodiscard]] std::string ChangeFileExt(std::string_view fileName, std::string_view ext);

}  // namespace uStrLib

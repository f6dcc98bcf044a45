#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What every fuzz target shares: the offscreen application, a folder of the process's own for
// the files beside the executable and the files a target writes, and dialogs that never wait
// for a user.
namespace fuzz {

// Creates the application once, offscreen, makes the folder and lets the program take it for
// the folder of its executable; every modal box or dialog is answered as soon as it shows.
void Initialize();

// The process's own folder, with its trailing "/".
[[nodiscard]] const std::string& Dir();

void WriteFile(const std::string& fileName, std::string_view bytes);

// A form made once for the whole run, kept to the end as the program keeps its forms, and set
// in the program's pointer to it; Prepare sees it first.
template <typename TForm, typename Prepare>
TForm& Form(TForm*& global, Prepare prepare) {
  static TForm* const form = [&] {
    auto* f = new TForm;
    prepare(*f);
    global = f;
    return f;
  }();
  return *form;
}

template <typename TForm>
TForm& Form(TForm*& global) {
  return Form(global, [](TForm&) {});
}

[[nodiscard]] inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Takes an input apart: single bytes for choices, then texts up to a separator byte.
class Input {
 public:
  explicit Input(std::string_view bytes) : FRest(bytes) {}
  [[nodiscard]] std::uint8_t Byte() {
    if (FRest.empty())
      return 0;
    const auto b = static_cast<std::uint8_t>(FRest.front());
    FRest.remove_prefix(1);
    return b;
  }
  // Up to the next zero byte, which is taken too; the rest when there is none.
  [[nodiscard]] std::string_view Text() {
    const std::size_t end = FRest.find('\0');
    const std::string_view text = FRest.substr(0, end);
    FRest.remove_prefix(end == std::string_view::npos ? FRest.size() : end + 1);
    return text;
  }
  [[nodiscard]] std::string_view Rest() const { return FRest; }

 private:
  std::string_view FRest;
};

}  // namespace fuzz

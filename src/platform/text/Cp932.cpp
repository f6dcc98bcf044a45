#include "platform/text/Cp932.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace platform {
namespace {

constexpr char16_t kReplacement = 0x30FB;
// Private use, outside the page's own user-defined rows (U+E000 to U+E757).
constexpr char16_t kKeptByte = 0xF700;

// One converter per direction and thread: iconv descriptors keep state and are not shared.
class Converter {
 public:
  Converter(const char* to, const char* from) : FHandle(iconv_open(to, from)) {
    if (FHandle == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error(std::string("no iconv converter from ") + from + " to " + to);
  }
  ~Converter() { iconv_close(FHandle); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts as much as possible; in and out advance. Returns 0 or the errno that stopped it.
  int Convert(const char*& in, std::size_t& inLeft, char*& out, std::size_t& outLeft) {
    iconv(FHandle, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in);
    const std::size_t result = iconv(FHandle, &src, &inLeft, &out, &outLeft);
    in = src;
    return result == static_cast<std::size_t>(-1) ? errno : 0;
  }

 private:
  iconv_t FHandle;
};

Converter& Decoder() {
  thread_local Converter decoder("UTF-16LE", "CP932");
  return decoder;
}

Converter& Encoder() {
  thread_local Converter encoder("CP932", "UTF-16LE");
  return encoder;
}

bool IsLeadByte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

bool IsTrailByte(unsigned char b) {
  return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// The one UTF-16 unit that a character's bytes decode to, or nothing.
std::optional<char16_t> DecodeOne(std::string_view unit) {
  char out[4];
  const char* in = unit.data();
  std::size_t inLeft = unit.size();
  char* to = out;
  std::size_t outLeft = sizeof out;
  if (Decoder().Convert(in, inLeft, to, outLeft) != 0 || outLeft != 2)
    return std::nullopt;
  return static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                               static_cast<unsigned char>(out[1]) << 8);
}

// The character of the bytes when it converts back to them and is not a control character.
std::optional<char16_t> KeptCharacter(std::string_view unit) {
  const std::optional<char16_t> c = DecodeOne(unit);
  if (!c || *c < 0x20 || (*c >= 0x7F && *c < 0xA0))
    return std::nullopt;
  const std::optional<std::string> back = QStringToCp932(QString(QChar(*c)));
  if (!back || *back != unit)
    return std::nullopt;
  return c;
}

}  // namespace

QString Cp932ToQString(std::string_view bytes) {
  // The page equals ASCII below 0x80, and most texts drawn are digits and names.
  bool ascii = true;
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  }
  if (ascii)
    return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));

  // Every byte or pair gives at most one UTF-16 unit: the page has no character beyond the BMP.
  std::vector<char> buffer(2 * bytes.size());
  const char* in = bytes.data();
  std::size_t inLeft = bytes.size();
  char* out = buffer.data();
  std::size_t outLeft = buffer.size();
  Converter& decoder = Decoder();
  while (inLeft > 0) {
    if (decoder.Convert(in, inLeft, out, outLeft) == 0)
      break;
    const auto b = static_cast<unsigned char>(*in);
    const std::size_t skip =
        IsLeadByte(b) && inLeft >= 2 && IsTrailByte(static_cast<unsigned char>(in[1])) ? 2 : 1;
    *out++ = static_cast<char>(kReplacement & 0xFF);
    *out++ = static_cast<char>(kReplacement >> 8);
    outLeft -= 2;
    in += skip;
    inLeft -= skip;
  }
  const std::size_t produced = (buffer.size() - outLeft) / 2;
  QString text(static_cast<qsizetype>(produced), Qt::Uninitialized);
  for (std::size_t i = 0; i < produced; ++i) {
    const auto lo = static_cast<unsigned char>(buffer[2 * i]);
    const auto hi = static_cast<unsigned char>(buffer[2 * i + 1]);
    text[static_cast<qsizetype>(i)] = QChar(static_cast<char16_t>(lo | (hi << 8)));
  }
  return text;
}

std::optional<std::string> QStringToCp932(const QString& text) {
  std::vector<char> source(2 * static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i].unicode();
    source[2 * static_cast<std::size_t>(i)] = static_cast<char>(unit & 0xFF);
    source[2 * static_cast<std::size_t>(i) + 1] = static_cast<char>(unit >> 8);
  }
  // At most two bytes per UTF-16 unit.
  std::string result(source.size(), '\0');
  const char* in = source.data();
  std::size_t inLeft = source.size();
  char* out = result.data();
  std::size_t outLeft = result.size();
  if (Encoder().Convert(in, inLeft, out, outLeft) != 0)
    return std::nullopt;
  result.resize(result.size() - outLeft);
  return result;
}

QString Cp932ToKeptText(std::string_view bytes) {
  QString text;
  std::size_t i = 0;
  while (i < bytes.size()) {
    // A lead byte takes the next byte as its trail, whatever its value.
    const std::size_t length =
        IsLeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
    const std::string_view unit = bytes.substr(i, length);
    if (const std::optional<char16_t> c = KeptCharacter(unit)) {
      text += QChar(*c);
    } else {
      for (const char b : unit)
        text += QChar(static_cast<char16_t>(kKeptByte + static_cast<unsigned char>(b)));
    }
    i += length;
  }
  return text;
}

std::optional<std::string> KeptTextToCp932(const QString& text) {
  std::string bytes;
  qsizetype run = 0;  // start of the characters not yet converted
  const auto flush = [&](qsizetype end) {
    if (end == run)
      return true;
    const std::optional<std::string> part = QStringToCp932(text.mid(run, end - run));
    if (!part)
      return false;
    bytes += *part;
    return true;
  };
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i].unicode();
    if (unit < kKeptByte || unit > kKeptByte + 0xFF)
      continue;
    if (!flush(i))
      return std::nullopt;
    bytes += static_cast<char>(unit - kKeptByte);
    run = i + 1;
  }
  if (!flush(text.size()))
    return std::nullopt;
  return bytes;
}

std::string Utf8ToCp932Text(std::string_view utf8) {
  const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  if (std::optional<std::string> whole = QStringToCp932(text))
    return *whole;
  // Character by character only when the whole text does not convert.
  static const std::string kReplacementBytes = *QStringToCp932(QString(QChar(kReplacement)));
  std::string result;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const std::optional<std::string> one = QStringToCp932(text.mid(i, length));
    result += one ? *one : kReplacementBytes;
    i += length;
  }
  return result;
}

}  // namespace platform

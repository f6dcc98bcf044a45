#pragma once

// A box whose every move a test makes itself, on a real Unix socket entry: it accepts the
// capture thread's handle, sends exactly the bytes the test gives, and reports what it was sent.
// Each send reaches the thread as one read when the test waits for the words of the send
// before it sends again.

#include "capture/uPeliData.h"
#include "link/uBoxWords.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class ScriptedBox {
 public:
  explicit ScriptedBox(const std::string& entry) : FEntry(entry) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, entry.c_str(), sizeof address.sun_path - 1);
    FListen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (FListen < 0 ||
        ::bind(FListen, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(FListen, 4) != 0)
      throw std::runtime_error("cannot serve " + entry + ": " + std::strerror(errno));
  }
  ~ScriptedBox() {
    if (FConnection >= 0)
      ::close(FConnection);
    ::close(FListen);
    ::unlink(FEntry.c_str());
  }
  ScriptedBox(const ScriptedBox&) = delete;
  ScriptedBox& operator=(const ScriptedBox&) = delete;

  bool Accept(int timeoutMs = 20000) {
    pollfd p{FListen, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) != 1)
      return false;
    FConnection = ::accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC);
    return FConnection >= 0;
  }

  void SendBytes(const std::vector<unsigned char>& bytes) {
    if (::send(FConnection, bytes.data(), bytes.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(bytes.size()))
      throw std::runtime_error("send failed");
  }

  void SendWords(const std::vector<CaptureWord>& words) {
    std::vector<unsigned char> bytes(words.size() * 4);
    for (std::size_t i = 0; i < words.size(); ++i)
      uBoxWords::PutWord(bytes.data() + 4 * i, words[i]);
    SendBytes(bytes);
  }

  // The next word the thread wrote, or nothing once it closed its handle or at the timeout.
  std::optional<CaptureWord> ReceiveWord(int timeoutMs = 20000) {
    unsigned char bytes[4];
    std::size_t got = 0;
    while (got < 4) {
      pollfd p{FConnection, POLLIN, 0};
      if (::poll(&p, 1, timeoutMs) != 1)
        return std::nullopt;
      const ssize_t n = ::recv(FConnection, bytes + got, 4 - got, 0);
      if (n <= 0)
        return std::nullopt;
      got += static_cast<std::size_t>(n);
    }
    return uBoxWords::GetWord(bytes);
  }

 private:
  std::string FEntry;
  int FListen = -1;
  int FConnection = -1;
};

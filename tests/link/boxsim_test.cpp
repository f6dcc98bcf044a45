// The simulated box's own command line and the life of its entry.
#include "support/BoxSim.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh temporary device root, and the tool's output goes to a file inside it, so
// Output reads back what the last Run printed.
class BoxSimToolTest : public ::testing::Test {
 protected:
  // Runs the built tool with these arguments until it exits and returns its exit status.
  int Run(const std::vector<std::string>& args) {
    return boxsim::RunToEnd(boxsim::BuiltExecutable(), args, FOutput);
  }
  [[nodiscard]] std::string Output() const { return boxsim::ReadFile(FOutput); }

  boxsim::TempDeviceRoot FRoot;
  std::string FOutput = FRoot.File("output");
};

TEST_F(BoxSimToolTest, HelpSaysHowToUseIt) {
  EXPECT_EQ(Run({"--help"}), 0);
  for (const char* text : {"Usage: boxsim", "--root", "--index", "--traffic", "--fast", "--file",
                           "--fault", "no-cmdform-reply", "fail-write:", "vanish:", "SIGTERM"})
    EXPECT_NE(Output().find(text), std::string::npos) << text;
}

// Exit status 2 marks a command line refused while parsing, with a "boxsim: " message. A replay
// file that cannot be read is parsed fine and fails later with status 1.
TEST_F(BoxSimToolTest, ABadCommandLineIsRefusedAndCreatesNothing) {
  const std::vector<std::vector<std::string>> cases{
      {"--traffic", "noise"},   {"--index", "x"},        {"--fault", "fail-write:up"},
      {"--fault", "vanish:-1"}, {"--traffic", "replay"}, {"--root"},
      {"--cmd-form", "256"},    {"--bogus", "1"},
  };
  for (std::vector<std::string> args : cases) {
    // "--root" and the path go in front, so args[2] is the case's first argument and labels any
    // failure.
    args.insert(args.begin(), {"--root", FRoot.Path()});
    EXPECT_EQ(Run(args), 2) << args[2];
    EXPECT_NE(Output().find("boxsim: "), std::string::npos) << args[2];
  }
  EXPECT_EQ(Run({"--root", FRoot.Path(), "--traffic", "replay", "--file", FRoot.File("none")}), 1);
  EXPECT_NE(Output().find("cannot read the capture file"), std::string::npos);
  // Neither kind of failure may leave an entry for index 0.
  EXPECT_FALSE(fs::exists(FRoot.Entry(0)));
}

// The test expects entry 1 to be a socket as soon as the process object exists. Stop with either
// signal must give status 0 and leave no entry.
TEST_F(BoxSimToolTest, TheEntryIsRemovedOnSigtermAndSigint) {
  for (int signal : {SIGTERM, SIGINT}) {
    boxsim::Process box(boxsim::BuiltExecutable(), FRoot.Path(), 1, {});
    EXPECT_TRUE(fs::is_socket(FRoot.Entry(1)));
    EXPECT_EQ(box.Stop(signal), 0);
    EXPECT_FALSE(fs::exists(FRoot.Entry(1)));
  }
}

// A socket bound and then closed leaves a file that nobody listens on. The first box takes that
// file over, and a second box at the same index must exit with status 1 while the first keeps
// running.
TEST_F(BoxSimToolTest, AStaleEntryIsTakenOverAndALiveOneIsLeftAlone) {
  fs::create_directories(FRoot.Folder());
  {
    // A socket left behind by a box that was killed.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string entry = FRoot.Entry(0);
    entry.copy(address.sun_path, sizeof address.sun_path - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }
  boxsim::Process box(boxsim::BuiltExecutable(), FRoot.Path(), 0, {});
  EXPECT_EQ(Run({"--root", FRoot.Path(), "--index", "0"}), 1);
  EXPECT_NE(Output().find("another box already serves"), std::string::npos);
  EXPECT_TRUE(fs::is_socket(FRoot.Entry(0)));  // the second one did not remove it
  EXPECT_FALSE(box.Exited());
}

}  // namespace

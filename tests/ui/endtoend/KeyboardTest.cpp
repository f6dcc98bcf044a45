// The line view's keys in the built program, in a real window on an X server of its own
// (xvfb-run): Home, End, Page Up, Page Down, Up and Down scroll the view from the first showing
// on and after a click into the line view; under a window manager also after menus, dialogs and
// message boxes opened and closed from the keyboard; and Tab in the find dialog goes the
// dialog's order. The capture's lines tell their numbers in the
// pixels: word j of line k is received data exactly when bit j of k is set, so the cells of the
// top row, read off a screenshot, give the top line. Argument 1 is the built program, argument 2
// the folder for the screenshots.
#include "EndToEnd.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using endtoend::gArtefacts;
using endtoend::Tool;
using endtoend::WaitFor;
using endtoend::WriteWords;

constexpr int kLines = 300;

// Lines of 16 words; word j of line k is received (bit 23) when bit j of k is set.
std::vector<std::uint32_t> NumberedLines(int lines) {
  std::vector<std::uint32_t> words;
  for (int k = 0; k < lines; ++k) {
    for (int j = 0; j < 16; ++j)
      words.push_back(((k >> j) & 1) != 0 ? 0x00800041u : 0x41u);
  }
  return words;
}

// The cells' colours (0x00BBGGRR C0FFC0 for sent data, C0FFFF for received).
bool IsSent(QRgb p) {
  return (p & 0xFFFFFF) == (qRgb(0xC0, 0xFF, 0xC0) & 0xFFFFFF);
}
bool IsReceived(QRgb p) {
  return (p & 0xFFFFFF) == (qRgb(0xFF, 0xFF, 0xC0) & 0xFFFFFF);
}

// The number of the line in the top row, read from its cells, or nothing while no full line
// shows there. Every line below 2^15 has sent cells, the first of which marks the row.
std::optional<int> TopLineOf(const QImage& shot) {
  const QImage image = shot.convertToFormat(QImage::Format_RGB32);
  int top = -1;
  for (int y = 0; y < image.height() && top < 0; ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (IsSent(image.pixel(x, y))) {
        top = y;
        break;
      }
    }
  }
  if (top < 0)
    return std::nullopt;
  // The sent and the received band of the row; the next row starts a line height lower.
  const int bottom = std::min(image.height(), top + 34);
  std::vector<char> kind(static_cast<std::size_t>(image.width()), ' ');
  for (int x = 0; x < image.width(); ++x) {
    for (int y = top; y < bottom; ++y) {
      const QRgb p = image.pixel(x, y);
      if (IsSent(p))
        kind[static_cast<std::size_t>(x)] = 'S';
      else if (IsReceived(p))
        kind[static_cast<std::size_t>(x)] = 'R';
    }
  }
  // Each run of columns of one kind is a cell; borders and glyph-free gaps part them.
  std::vector<char> cells;
  for (std::size_t x = 0; x < kind.size();) {
    std::size_t end = x;
    while (end < kind.size() && kind[end] == kind[x])
      ++end;
    if (kind[x] != ' ' && end - x >= 10)
      cells.push_back(kind[x]);
    x = end;
  }
  if (cells.size() != 16)
    return std::nullopt;
  int line = 0;
  for (std::size_t j = 0; j < cells.size(); ++j)
    line |= cells[j] == 'R' ? 1 << j : 0;
  return line;
}

// The line view of the program on a capture of numbered lines; Base is the kind of program test
// (without or with a window manager).
template <class Base>
class LineViewTest : public Base {
 protected:
  using Base::Exit;
  using Base::FindWindow;
  using Base::Launch;
  using Base::Path;

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(Base::SetUp());
    FCapture = Path("lines.pbin");
    WriteWords(FCapture, NumberedLines(kLines));
  }

  // Starts the program on the capture and waits for its window to show the lines.
  void Start() {
    ASSERT_NO_FATAL_FAILURE(Launch({QString::fromStdString(FCapture)}));
    FWindow = FindWindow("lines\\.pbin");
    ASSERT_FALSE(FWindow.empty()) << "no window names the capture file";
    // Auto-scroll shows the end at first.
    ASSERT_TRUE(WaitFor([&] { return TopLine().has_value(); })) << Keep("first");
    Tool("xdotool", {"windowfocus", "--sync", QString::fromStdString(FWindow)});
  }

  [[nodiscard]] QImage Shot() const {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen == nullptr ? QImage() : screen->grabWindow(std::stoul(FWindow)).toImage();
  }
  [[nodiscard]] std::optional<int> TopLine() const { return TopLineOf(Shot()); }

  // Keeps a screenshot for the failure message.
  [[nodiscard]] std::string Keep(const std::string& name) const {
    QDir().mkpath(QString::fromStdString(gArtefacts));
    const std::string file = gArtefacts + "/pelidrom-keys-" + name + ".png";
    Shot().save(QString::fromStdString(file));
    return "see " + file;
  }

  // Presses and releases the key as the keyboard does, then waits for the top line.
  bool Key(const char* key, int expected) {
    Tool("xdotool", {"key", "--clearmodifiers", key});
    std::optional<int> top;
    const bool reached = WaitFor(
        [&] {
          top = TopLine();
          return top == expected;
        },
        5000);
    EXPECT_TRUE(reached) << key << ": top line " << (top ? std::to_string(*top) : "unreadable")
                         << ", expected " << expected << "; " << Keep(key);
    return reached;
  }

  // Home, Page Down, Down, Up, Page Up and End, each moving the view as it should.
  void ExpectTheKeysScroll() {
    ASSERT_TRUE(Key("Home", 0));
    Tool("xdotool", {"key", "--clearmodifiers", "Next"});
    std::optional<int> page;
    ASSERT_TRUE(WaitFor(
        [&] {
          page = TopLine();
          return page.has_value() && *page > 0;
        },
        5000))
        << "Page Down did not move the view; " << Keep("Next");
    const int lpp = *page;
    Key("Next", 2 * lpp);
    Key("Down", 2 * lpp + 1);
    Key("Up", 2 * lpp);
    Key("Prior", lpp);
    // The last page: the line being filled, empty, is the last one at the bottom.
    Key("End", kLines + 1 - lpp);
    Key("Home", 0);
  }

  std::string FCapture;
  std::string FWindow;
};

using KeyboardTest = LineViewTest<endtoend::ProgramTest>;

TEST_F(KeyboardTest, TheNavigationKeysScrollTheLineViewFromTheFirstShowing) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ExpectTheKeysScroll();
  Exit(FWindow);
}

TEST_F(KeyboardTest, TheNavigationKeysScrollTheLineViewAfterAClickIntoIt) {
  ASSERT_NO_FATAL_FAILURE(Start());
  // Into the middle of the window, where the line view lies.
  Tool("xdotool", {"mousemove", "--window", QString::fromStdString(FWindow), "400", "250"});
  Tool("xdotool", {"click", "1"});
  ExpectTheKeysScroll();
  Exit(FWindow);
}

// What a user presses between the showing of the end and the keys that move the view: menus,
// dialogs and message boxes opened and closed from the keyboard. A step is a key for xdotool,
// "type:" and a text to type, or a wait for the program's windows: "+" until a window besides
// the main one shows (a menu, a dialog), "box" until the message box shows, "=" until the main
// window is alone and active again.
struct KeySequence {
  const char* Name;
  std::vector<std::string> Steps;
};

// Names the case in gtest's messages instead of dumping its bytes.
void PrintTo(const KeySequence& c, std::ostream* out) {
  *out << c.Name;
}

const KeySequence kSequences[] = {
    {"TheGoToLineDialog", {"F6", "+", "Escape", "="}},
    // The menu bar keeps the keyboard after the first Escape, the second gives it back.
    {"AMenuClosedWithEscapeTwice", {"alt+v", "+", "Escape", "=", "Escape"}},
    {"AMenuThenTheGoToLineDialog",
     {"alt+v", "+", "Escape", "=", "F6", "+", "Escape", "=", "Escape"}},
    {"AMenuThenTheFindDialog", {"alt+f", "+", "Escape", "=", "F5", "+", "Escape", "=", "Escape"}},
    {"AMenuThenTheAboutBox", {"alt+h", "+", "Escape", "=", "F7", "+", "Escape", "="}},
    {"AMenuThenTheCloseQuestionCancelled",
     {"alt+v", "+", "Escape", "=", "alt+F4", "box", "Escape", "="}},
    {"AMenuThenFileNotFound",
     {"alt+f", "+", "Escape", "=", "F2", "+", "ctrl+a", "type:/nonexistent/missing.pbin", "Return",
      "box", "Return", "="}},
};

// The line view under a window manager, driven by the steps of a sequence.
class DesktopLineViewTest : public LineViewTest<endtoend::DesktopTest> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(LineViewTest<endtoend::DesktopTest>::SetUp());
    std::ofstream(Path("key.ini"))
        << "[ShortCutKeys]\r\nExit=Ctrl+Q\r\nFind=F5\r\nJump=F6\r\nAbout=F7\r\nOpen=F2\r\n";
  }

  // Starts the program and makes its window the active one, as a desktop does.
  void StartOnTheDesktop() {
    ASSERT_NO_FATAL_FAILURE(Start());
    Tool("xdotool", {"windowactivate", "--sync", QString::fromStdString(FWindow)});
  }

  [[nodiscard]] bool MainAloneAndActive() const {
    return VisibleWindows() == std::vector<std::string>{FWindow} &&
           Tool("xdotool", {"getactivewindow"}) == FWindow;
  }

  // A message box shows and has the keyboard: a key sent before the window manager has given it
  // the keyboard goes to the window below, as a user's would.
  [[nodiscard]] bool BoxHasTheKeyboard() const {
    const std::string boxes =
        Tool("xdotool", {"search", "--onlyvisible", "--pid", QString::number(FProcess.processId()),
                         "--name", "^Pelidrom$"});
    const std::string active = Tool("xdotool", {"getactivewindow"});
    return !boxes.empty() && !active.empty() &&
           QString::fromStdString(boxes).split('\n').contains(QString::fromStdString(active));
  }

  void Run(const std::string& step, const std::string& shot) {
    if (step == "+") {
      ASSERT_TRUE(WaitFor([&] { return VisibleWindows().size() > 1; }))
          << "nothing showed; " << Keep(shot);
    } else if (step == "box") {
      ASSERT_TRUE(WaitFor([&] { return BoxHasTheKeyboard(); }))
          << "no message box with the keyboard; " << Keep(shot);
    } else if (step == "=") {
      ASSERT_TRUE(WaitFor([&] { return MainAloneAndActive(); }))
          << "left besides the main window: " << Describe(VisibleWindows()) << "; " << Keep(shot);
    } else if (step.rfind("type:", 0) == 0) {
      Tool("xdotool", {"type", QString::fromStdString(step.substr(5))});
    } else {
      Tool("xdotool", {"key", "--clearmodifiers", QString::fromStdString(step)});
    }
  }
};

class DesktopKeyboardTest : public DesktopLineViewTest,
                            public ::testing::WithParamInterface<KeySequence> {};

TEST_P(DesktopKeyboardTest, HomeAndEndMoveTheLineViewAtOnceAfterwards) {
  ASSERT_NO_FATAL_FAILURE(StartOnTheDesktop());
  const std::optional<int> end = TopLine();
  ASSERT_TRUE(end.has_value() && *end > 0) << Keep("end");
  for (const std::string& step : GetParam().Steps)
    ASSERT_NO_FATAL_FAILURE(Run(step, std::string(GetParam().Name) + "-" + step));
  ASSERT_TRUE(Key("Home", 0));
  Key("End", *end);
  Exit(FWindow);
}

INSTANTIATE_TEST_SUITE_P(Sequences, DesktopKeyboardTest, ::testing::ValuesIn(kSequences),
                         [](const ::testing::TestParamInfo<KeySequence>& info) {
                           return std::string(info.param.Name);
                         });

// The find dialog opens with the focus in the search text; so many Tabs later Space presses
// what has the focus then. Tab goes on to the base mode, Find Down, Find Up, Cancel, the start
// position and the page tabs, and then comes back to the search text.
struct TabCase {
  const char* Name;
  int Tabs;
  // Space finds the one line that holds the searched byte, or closes the dialog unsearched.
  bool Finds;
};

void PrintTo(const TabCase& c, std::ostream* out) {
  *out << c.Name;
}

const TabCase kTabCases[] = {
    {"TwoTabsReachFindDown", 2, true},
    {"FourTabsReachCancel", 4, false},
    {"NineTabsGoRoundToFindDownAgain", 9, true},
};

// The one line whose first word is the byte 42.
constexpr int kMarkedLine = 150;

class FindTabOrderTest : public DesktopLineViewTest, public ::testing::WithParamInterface<TabCase> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DesktopLineViewTest::SetUp());
    std::vector<std::uint32_t> words = NumberedLines(kLines);
    words[static_cast<std::size_t>(kMarkedLine) * 16] = 0x42;
    WriteWords(FCapture, words);
  }
};

TEST_P(FindTabOrderTest, SpaceAfterTabsPressesTheControlOfTheDialogsTabOrder) {
  const TabCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartOnTheDesktop());
  const std::optional<int> end = TopLine();
  ASSERT_TRUE(end.has_value() && *end > kMarkedLine) << Keep("end");
  std::vector<std::string> steps{"F5", "+", "type:42"};
  for (int i = 0; i < c.Tabs; ++i)
    steps.emplace_back("Tab");
  steps.emplace_back("space");
  steps.emplace_back("=");
  for (const std::string& step : steps)
    ASSERT_NO_FATAL_FAILURE(Run(step, std::string(c.Name) + "-" + step));
  const int expected = c.Finds ? kMarkedLine : *end;
  std::optional<int> top;
  EXPECT_TRUE(WaitFor(
      [&] {
        top = TopLine();
        return top == expected;
      },
      5000))
      << "top line " << (top ? std::to_string(*top) : "unreadable") << ", expected " << expected
      << "; " << Keep(c.Name);
  Exit(FWindow);
}

INSTANTIATE_TEST_SUITE_P(Tabs, FindTabOrderTest, ::testing::ValuesIn(kTabCases),
                         [](const ::testing::TestParamInfo<TabCase>& info) {
                           return std::string(info.param.Name);
                         });

}  // namespace

int main(int argc, char** argv) {
  return endtoend::RunTests(argc, argv);
}

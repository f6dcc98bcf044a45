/*
 * Tests CHistory, the recent-file list that keeps at most five names, newest first, and drives up
 * to five menu actions. Add puts a name at index 0, drops the oldest past five and moves a
 * repeated name to the top, comparing names case-sensitively. Load reads keys 0 to 4 of the
 * settings file's history section and skips empty ones; Save writes all five keys back into that
 * section. UpdateMenu copies the names into the actions registered with AddMenuItem, and
 * SetVisible shows or hides only the actions that hold a name.
 */
#include "ui/uHistory.h"

#include "support/TempFolder.h"
#include "ui/UiTestSupport.h"

#include <QAction>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace {

// Walks indexes 0 to Count()-1, so the first element is the newest name.
std::vector<std::string> Items(const CHistory& history) {
  std::vector<std::string> items;
  for (int i = 0; i < history.Count(); ++i)
    items.push_back(history.GetItem(i));
  return items;
}

TEST(HistoryTest, AddKeepsTheFiveNewestAndMovesARepeatedNameToTheTop) {
  CHistory history;
  for (const char* name :
       {"/l/1.pbin", "/l/2.pbin", "/l/3.pbin", "/l/4.pbin", "/l/5.pbin", "/l/6.pbin"})
    history.Add(name);
  // Six names went in, so "/l/1.pbin", the oldest, is the one dropped.
  EXPECT_EQ(Items(history), (std::vector<std::string>{"/l/6.pbin", "/l/5.pbin", "/l/4.pbin",
                                                      "/l/3.pbin", "/l/2.pbin"}));
  // A name used again goes to the top; nothing else is lost.
  history.Add("/l/3.pbin");
  EXPECT_EQ(Items(history), (std::vector<std::string>{"/l/3.pbin", "/l/6.pbin", "/l/5.pbin",
                                                      "/l/4.pbin", "/l/2.pbin"}));
  // A name already at the top stays there once: the count is still 5, with no duplicate.
  history.Add("/l/3.pbin");
  EXPECT_EQ(history.Count(), 5);
  EXPECT_EQ(history.GetItem(0), "/l/3.pbin");
  // Names that differ only by case are different files here.
  history.Add("/L/3.PBIN");
  EXPECT_EQ(Items(history), (std::vector<std::string>{"/L/3.PBIN", "/l/3.pbin", "/l/6.pbin",
                                                      "/l/5.pbin", "/l/4.pbin"}));
  // An index past the last item, or a negative one, gives an empty string instead of failing.
  EXPECT_EQ(history.GetItem(5), "");
  EXPECT_EQ(history.GetItem(-1), "");
}

TEST(HistoryTest, LoadSkipsEmptyKeysAndSaveWritesAllFive) {
  testsupport::TempFolder folder;
  const std::string ini = folder.File("pelidrom.ini");
  testsupport::WriteFileBytes(
      ini, "[Main]\nPathLog=/x/\n[filehistory]\n1=/l/b.pbin\n3=/l/d.pbin\n5=/l/f.pbin\n");
  CHistory history;
  history.Load(ini);
  // Only the keys 0 to 4 count; no name is tested against the disk.
  EXPECT_EQ(Items(history), (std::vector<std::string>{"/l/b.pbin", "/l/d.pbin"}));

  // Items move to keys 0 and 1, the rest become empty: keys already in the section are rewritten
  // in place (1 and 3), missing ones (0, 2, 4) are appended at its end, and key 5 and the "[Main]"
  // section stay untouched.
  history.Save(ini);
  EXPECT_EQ(testsupport::ReadFileBytes(ini),
            "[Main]\nPathLog=/x/\n[filehistory]\n1=/l/d.pbin\n3=\n5=/l/f.pbin\n0=/l/b.pbin\n2=\n"
            "4=\n");
  // Loading what was saved gives the same list back.
  CHistory again;
  again.Load(ini);
  EXPECT_EQ(Items(again), Items(history));

  // Without the file every key is empty.
  CHistory none;
  none.Load(folder.File("missing.ini"));
  EXPECT_EQ(none.Count(), 0);
  // A new file gets a fresh "[FileHistory]" section with all five keys, each empty.
  none.Save(folder.File("new.ini"));
  EXPECT_EQ(testsupport::ReadFileBytes(folder.File("new.ini")),
            "[FileHistory]\n0=\n1=\n2=\n3=\n4=\n");
}

// Each test starts with five hidden actions, all labelled "form", registered with FHistory in
// order.
class HistoryMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The application object must exist before any QAction is created.
    uitest::Application();
    for (std::unique_ptr<QAction>& item : FItems) {
      item = std::make_unique<QAction>(QStringLiteral("form"));
      item->setVisible(false);
      FHistory.AddMenuItem(item.get());
    }
  }

  // The visibility of each action, in registration order.
  std::vector<bool> Shown() const {
    std::vector<bool> shown;
    for (const std::unique_ptr<QAction>& item : FItems)
      shown.push_back(item->isVisible());
    return shown;
  }

  std::array<std::unique_ptr<QAction>, 5> FItems;
  // Declared after FItems, so it is destroyed first, while the actions it points at still exist.
  CHistory FHistory;
};

TEST_F(HistoryMenuTest, EachFileShowsAndNamesItsEntry) {
  EXPECT_EQ(FHistory.GetMenuItem(0), FItems[0].get());
  EXPECT_EQ(FHistory.GetMenuItem(4), FItems[4].get());
  // Only five actions were registered; asking past them gives nullptr.
  EXPECT_EQ(FHistory.GetMenuItem(5), nullptr);
  FHistory.UpdateMenu();
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false, false}));

  FHistory.Add("/log/a.pbin");
  FHistory.Add("/log/R&D/b.pbin");
  FHistory.UpdateMenu();
  // Only as many actions are shown as there are names.
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false, false, false}));
  // The digit is the accelerator; an "&" of the name is shown as it stands.
  EXPECT_EQ(FItems[0]->text(), QStringLiteral("&0 /log/R&&D/b.pbin"));
  EXPECT_EQ(FItems[1]->text(), QStringLiteral("&1 /log/a.pbin"));
  // An entry with no name keeps whatever text it had.
  EXPECT_EQ(FItems[2]->text(), QStringLiteral("form"));

  // Hidden while the print preview is shown; entries without a file stay as they are.
  FHistory.SetVisible(false);
  EXPECT_FALSE(FHistory.Visible());
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false, false}));
  FHistory.Add("/log/c.pbin");
  FHistory.UpdateMenu();
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false, false}));
  // UpdateMenu still sets the texts while hidden, but leaves every action hidden.
  EXPECT_EQ(FItems[2]->text(), QStringLiteral("&2 /log/a.pbin"));
  FHistory.SetVisible(true);
  // Showing again makes visible exactly the three entries that now hold a name.
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, true, false, false}));
}

// A second history with only two actions: of three names, the two newest are shown, and the third
// action, which belongs only to FHistory, stays hidden.
TEST_F(HistoryMenuTest, FewerEntriesThanFilesShowTheNewestOnly) {
  CHistory history;
  history.AddMenuItem(FItems[0].get());
  history.AddMenuItem(FItems[1].get());
  for (const char* name : {"/a", "/b", "/c"})
    history.Add(name);
  history.UpdateMenu();
  EXPECT_EQ(FItems[0]->text(), QStringLiteral("&0 /c"));
  EXPECT_EQ(FItems[1]->text(), QStringLiteral("&1 /b"));
  EXPECT_FALSE(FItems[2]->isVisible());
}

}  // namespace

/*
 * Tests that ElideFolder shortens a path by cutting its folder from the start behind an ellipsis,
 * while the file's own name after the last slash always stays whole, and that FileNameLabel shows
 * that shortened text for its current width and font with the whole name as its tooltip. The first
 * test checks ElideFolder alone against widths measured from sample texts. The second resizes a
 * shown label and changes its font, and compares its text with ElideFolder at the same width.
 */
#include "platform/widgets/FileNameLabel.h"

#include "platform/draw/Fonts.h"
#include "support/GuiApp.h"

#include <QFontMetrics>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::ElideFolder;
using platform::FileNameLabel;

// Four folders and a file name; the cases below cut this path at different points of its folder.
const QString kFull = QStringLiteral("/aaaa/bbbb/長時間ログ/dddd/2026-01-02-030405.pbin");

TEST(ElideFolder, CutsTheFolderAtItsStartAndKeepsTheFilesOwnNameWhole) {
  test_support::EnsureGuiApp();
  const QFontMetrics metrics(platform::FormFont());
  struct Case {
    const char* Name;
    QString Text;
    QString Room;  // the width given, as the width of this text (plus a pixel)
    QString Shown;
  };
  for (const Case& c : std::vector<Case>{
           {"room to spare", kFull, kFull + "xxxx", kFull},
           {"room for all", kFull, kFull, kFull},
           {"the end of the folder", kFull, QStringLiteral("…ログ/dddd/2026-01-02-030405.pbin"),
            QStringLiteral("…ログ/dddd/2026-01-02-030405.pbin")},
           {"the last folder", kFull, QStringLiteral("…/dddd/2026-01-02-030405.pbin"),
            QStringLiteral("…/dddd/2026-01-02-030405.pbin")},
           {"none of the folder", kFull, QStringLiteral("…2026-01-02-030405.pbin"),
            QStringLiteral("…2026-01-02-030405.pbin")},
           // Too narrow even for the own name: it is shown whole all the same.
           {"not even the own name", kFull, QStringLiteral("2026"),
            QStringLiteral("…2026-01-02-030405.pbin")},
           {"no folder", QStringLiteral("2026-01-02-030405.pbin"), QStringLiteral("2026"),
            QStringLiteral("2026-01-02-030405.pbin")},
           {"the form's dash", QStringLiteral("-"), QString(), QStringLiteral("-")},
           {"nothing", QString(), QString(), QString()},
       }) {
    SCOPED_TRACE(c.Name);
    // One pixel beyond the Room text's advance, so a Shown equal to Room just fits; an empty Room
    // gives a width of 1, which still leaves "-" and an empty text as they are.
    const int width = metrics.horizontalAdvance(c.Room) + 1;
    EXPECT_EQ(ElideFolder(c.Text, metrics, width).toStdString(), c.Shown.toStdString());
  }
}

// The label follows its width and its font, and its tooltip is the whole name.
TEST(FileNameLabel, ShowsAsMuchAsFitsAtEveryWidthAndFont) {
  test_support::EnsureGuiApp();
  FileNameLabel label(QStringLiteral("-"));
  label.setFont(platform::FormFont());
  label.show();
  EXPECT_EQ(label.text(), QStringLiteral("-"));
  EXPECT_EQ(label.toolTip(), QString());
  label.SetFileName(kFull);
  EXPECT_EQ(label.FileName(), kFull);
  EXPECT_EQ(label.toolTip(), kFull);
  const auto resized = [&label](int width) {
    label.resize(width, label.height());
    // A shown widget's new width may arrive only after events are processed; qWaitFor processes
    // them until the width is there or 10 seconds pass, and false then fails the ASSERT.
    return QTest::qWaitFor([&] { return label.width() == width; }, 10000);
  };
  const auto fits = [&label] {
    return label.fontMetrics().horizontalAdvance(label.text()) <= label.contentsRect().width();
  };
  const QFontMetrics metrics(label.font());
  const int whole = metrics.horizontalAdvance(kFull);
  // The width at which ElideFolder keeps the last folder and no more, as in the first test's "the
  // last folder" case.
  const int part = metrics.horizontalAdvance(QStringLiteral("…/dddd/2026-01-02-030405.pbin")) + 1;
  // Widths go up, down and up again, so the text is checked after both growing and shrinking.
  for (int width : {whole + 50, part, whole, part + 20}) {
    SCOPED_TRACE(width);
    ASSERT_TRUE(resized(width));
    EXPECT_EQ(label.text(), ElideFolder(kFull, label.fontMetrics(), width));
    EXPECT_TRUE(fits());
    EXPECT_TRUE(label.text().endsWith(QStringLiteral("/dddd/2026-01-02-030405.pbin")));
    // Only a width of at least the whole text's advance shows the name uncut.
    EXPECT_EQ(label.text() == kFull, width >= whole);
    EXPECT_EQ(label.toolTip(), kFull);
  }
  // A larger font at the same width shows less of the folder.
  ASSERT_TRUE(resized(whole));
  const QString before = label.text();
  QFont big = platform::FormFont();
  // 18 pixels is taken to be larger than the form font, so at the same width fewer characters fit
  // and more of the folder is cut.
  big.setPixelSize(18);
  label.setFont(big);
  EXPECT_LT(label.text().size(), before.size());
  EXPECT_TRUE(fits());
  EXPECT_TRUE(label.text().endsWith(QStringLiteral("2026-01-02-030405.pbin")));
}

}  // namespace

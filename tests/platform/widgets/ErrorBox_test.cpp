/*
 * Checks that RunGuarded runs a command, shows anything it throws in a critical box with a single
 * Ok button, titled with the application title, and then returns so later commands still run.
 */
#include "platform/widgets/ErrorBox.h"

#include "platform/text/ConvertError.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(RunGuarded, ShowsWhatACommandRaisesInACriticalBoxAndGoesOn) {
  uitest::Application();
  platform::SetApplicationTitle("ペリドロム No.2");
  uitest::ModalBoxes boxes;
  bool after = false;
  platform::RunGuarded([] { (void)platform::StrToInt("x1"); });
  // The text of a std::runtime_error appears in the box exactly as what() returns it.
  platform::RunGuarded([] { throw std::runtime_error("E001:USB Open Faild"); });
  platform::RunGuarded([&] { after = true; });
  EXPECT_TRUE(after);
  ASSERT_EQ(boxes.Boxes.size(), 2u);
  EXPECT_EQ(boxes.Boxes[0].Title, QString::fromUtf8("ペリドロム No.2"));
  EXPECT_EQ(boxes.Boxes[0].Text, QString::fromUtf8("'x1' は整数ではありません"));
  EXPECT_EQ(boxes.Boxes[0].Icon, QMessageBox::Critical);
  EXPECT_EQ(boxes.Boxes[0].Buttons, QMessageBox::Ok);
  EXPECT_EQ(boxes.Boxes[1].Text, QStringLiteral("E001:USB Open Faild"));
  // Clears the title so later tests do not inherit it.
  platform::SetApplicationTitle("");
}

}  // namespace

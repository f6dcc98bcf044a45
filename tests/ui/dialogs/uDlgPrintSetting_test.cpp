/*
 * Checks that Tab in the print-setting dialog moves from the font-size spin box to its two buttons
 * and then to the orientation group, which counts as one stop.
 */
#include "ui/dialogs/uDlgPrintSetting.h"

#include "ui/UiTestSupport.h"

#include <QSpinBox>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(PrintSettingDialog, TabGoesFromTheFontSizeToTheButtonsAndTheOrientation) {
  uitest::Application();
  TdlgPrintSetting dialog;
  // The orientation is one stop, at its chosen button.
  EXPECT_EQ(uitest::TabStops(dialog, dialog.UpDownFontSize),
            (std::vector<std::string>{"UpDownFontSize", "Button1", "Button2",
                                      "RadioGroupOrientation_0"}));
}

}  // namespace

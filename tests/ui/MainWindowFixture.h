#pragma once

#include "link/uDeviceIndex.h"
#include "platform/files/Drives.h"
#include "platform/system/Process.h"
#include "platform/widgets/ErrorBox.h"
#include "settings/uAppConst.h"
#include "ui/UiTestSupport.h"
#include "ui/dialogs/uDlgAbout.h"
#include "ui/dialogs/uDlgCommSetting.h"
#include "ui/uMain.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace uitest {

// A main window whose files beside the executable lie in a temporary folder of its own, with
// the language and the instance index chosen by the test.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application();
    ASSERT_TRUE(FDir.isValid());
    platform::OverrideExecutablePath(Dir() + "pelidrom");
    platform::SetCommandLine(0, nullptr);
    platform::SetApplicationTitle("");
    for (const uAppConst::TAppText& t : uAppConst::Texts())
      *t.Variable = "";
    gDeviceIndex = 0;
    SetJapanese(false);
  }

  void TearDown() override {
    Destroy();
    dlgAbout = nullptr;
    FAbout.reset();
    dlgCommSetting = nullptr;
    FCommSetting.reset();
    platform::OverrideExecutablePath("");
    platform::SetCommandLine(0, nullptr);
    platform::SetLogDrivesSource(nullptr);
    gDeviceIndex = 0;
  }

  void SetJapanese(bool japanese) {
    FAll.reset();
    FAll = std::make_unique<ScopedEnv>("LC_ALL", japanese ? "ja_JP.UTF-8" : "en_US.UTF-8");
  }

  // The folder of the executable, with its trailing "/".
  [[nodiscard]] std::string Dir() const { return FDir.path().toStdString() + "/"; }

  void WriteFile(const std::string& name, const std::string& text) const {
    std::ofstream(Dir() + name, std::ios::binary) << text;
  }

  [[nodiscard]] std::string ReadFile(const std::string& name) const {
    std::ifstream in(Dir() + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  [[nodiscard]] bool Exists(const std::string& name) const {
    return std::ifstream(Dir() + name).good();
  }

  TfrmMain& Create() {
    FForm = std::make_unique<TfrmMain>();
    frmMain = FForm.get();
    return *FForm;
  }

  // The main window with the about box and the line-parameter dialog, shown as the program
  // shows it.
  TfrmMain& CreateShown() {
    FAbout = std::make_unique<TdlgAbout>();
    dlgAbout = FAbout.get();
    FCommSetting = std::make_unique<TdlgCommSetting>();
    dlgCommSetting = FCommSetting.get();
    TfrmMain& form = Create();
    form.show();
    return form;
  }

  void Destroy() {
    FForm.reset();
    frmMain = nullptr;
  }

  QTemporaryDir FDir;
  std::unique_ptr<ScopedEnv> FAll;
  std::unique_ptr<TdlgAbout> FAbout;
  std::unique_ptr<TdlgCommSetting> FCommSetting;
  std::unique_ptr<TfrmMain> FForm;
};

}  // namespace uitest

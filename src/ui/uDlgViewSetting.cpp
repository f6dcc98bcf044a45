#include "ui/uDlgViewSetting.h"

TdlgViewSetting* dlgViewSetting = nullptr;

TdlgViewSetting::TdlgViewSetting(QWidget* parent) : QDialog(parent) {
  setObjectName("dlgViewSetting");
}

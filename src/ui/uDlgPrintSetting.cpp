#include "ui/uDlgPrintSetting.h"

TdlgPrintSetting* dlgPrintSetting = nullptr;

TdlgPrintSetting::TdlgPrintSetting(QWidget* parent) : QDialog(parent) {
  setObjectName("dlgPrintSetting");
}

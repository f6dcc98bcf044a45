/*
 * Defines the long-time monitoring dialog's global pointer, null until set, and names the dialog.
 */
#include "ui/uDlgLongLog.h"

TdlgLongLog* dlgLongLog = nullptr;

TdlgLongLog::TdlgLongLog(QWidget* parent) : QDialog(parent) {
  setObjectName("dlgLongLog");
}

#pragma once

#include <QStatusBar>
#include <QString>

#include <initializer_list>
#include <vector>

class QLabel;

namespace platform {

// A status bar of fixed-width text panels, addressed by index from the left.
class StatusBar : public QStatusBar {
 public:
  StatusBar(std::initializer_list<int> panelWidths, QWidget* parent = nullptr);

  [[nodiscard]] int PanelCount() const { return static_cast<int>(FPanels.size()); }
  [[nodiscard]] QString PanelText(int index) const;
  void SetPanelText(int index, const QString& text);

 private:
  std::vector<QLabel*> FPanels;
};

}  // namespace platform

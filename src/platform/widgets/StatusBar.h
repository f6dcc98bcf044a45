#pragma once

#include <QStatusBar>
#include <QString>
#include <QStringList>

#include <initializer_list>
#include <vector>

class QEvent;
class QLabel;

namespace platform {

// A status bar of text panels, addressed by index from the left. Each panel is at least as wide
// as it was designed and as its widest possible text needs; the last one also takes the room
// the others leave.
class StatusBar : public QStatusBar {
 public:
  StatusBar(std::initializer_list<int> panelWidths, QWidget* parent = nullptr);

  [[nodiscard]] int PanelCount() const { return static_cast<int>(FPanels.size()); }
  [[nodiscard]] QString PanelText(int index) const;
  void SetPanelText(int index, const QString& text);
  // The texts the panel may show, in every language: it grows to show the widest whole.
  void SetPanelTexts(int index, const QStringList& texts);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  struct Panel {
    QLabel* Label;
    int DesignedWidth;
    QStringList Texts;
  };

  void FitPanel(Panel& panel, bool last);

  std::vector<Panel> FPanels;
};

}  // namespace platform

#pragma once

#include <QGroupBox>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QButtonGroup;
class QRadioButton;
class QVBoxLayout;

namespace platform {

// A framed group of radio buttons, one per item, in one column; at most one is selected.
// Setting the items leaves the group without a selection; the buttons of items that stay keep
// their place in the tab order.
class RadioGroup : public QGroupBox {
 public:
  explicit RadioGroup(const QString& caption, QWidget* parent = nullptr);

  [[nodiscard]] QStringList Items() const;
  void SetItems(const QStringList& items);
  // -1 while no item is selected.
  [[nodiscard]] int ItemIndex() const;
  // An index outside the items selects none.
  void SetItemIndex(int index);
  [[nodiscard]] QRadioButton* Button(int index) const;

  // Called whenever the selection changes to an item, by the user or by SetItemIndex.
  std::function<void()> OnClick;

 private:
  QVBoxLayout* FLayout;
  QButtonGroup* FGroup;
  std::vector<QRadioButton*> FButtons;
};

}  // namespace platform

/*
 * Shows a list of strings as a column of radio buttons in the group box, kept in FButtons in item
 * order and added to an exclusive QButtonGroup that does the selecting. SetItems reuses, deletes
 * or appends buttons, and the group's toggles reach OnClick.
 */
#include "platform/widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

namespace platform {

RadioGroup::RadioGroup(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), FLayout(new QVBoxLayout(this)), FGroup(new QButtonGroup(this)) {
  FLayout->setContentsMargins(8, 4, 8, 4);
  FLayout->setSpacing(2);
  // The stretch stays the layout's last item, so buttons go in before it at count() - 1 and the
  // column keeps to the top.
  FLayout->addStretch();
  connect(FGroup, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    // idToggled reports the button that goes off as well as the one that comes on; only the one
    // that comes on calls OnClick, so one change calls it once.
    if (checked && OnClick)
      OnClick();
  });
}

QStringList RadioGroup::Items() const {
  QStringList items;
  for (const QRadioButton* button : FButtons)
    items.append(button->text());
  return items;
}

void RadioGroup::SetItems(const QStringList& items) {
  // The buttons that stay keep their place in the form's tab order; new ones follow the last.
  SetItemIndex(-1);
  while (static_cast<qsizetype>(FButtons.size()) > items.size()) {
    FGroup->removeButton(FButtons.back());
    delete FButtons.back();
    FButtons.pop_back();
  }
  for (qsizetype i = 0; i < items.size(); ++i) {
    const auto index = static_cast<std::size_t>(i);
    if (index < FButtons.size()) {
      FButtons[index]->setText(items[i]);
      continue;
    }
    auto* button = new QRadioButton(items[i], this);
    button->setObjectName(QStringLiteral("%1_%2").arg(objectName()).arg(i));
    // The id is the item's index, so checkedId gives ItemIndex: button 2 checked gives 2, none
    // checked gives -1.
    FGroup->addButton(button, static_cast<int>(i));
    FLayout->insertWidget(FLayout->count() - 1, button);
    if (!FButtons.empty())
      QWidget::setTabOrder(FButtons.back(), button);
    FButtons.push_back(button);
  }
}

int RadioGroup::ItemIndex() const {
  return FGroup->checkedId();
}

void RadioGroup::SetItemIndex(int index) {
  if (QRadioButton* button = Button(index)) {
    button->setChecked(true);
    return;
  }
  // An exclusive group refuses to uncheck its last checked button.
  FGroup->setExclusive(false);
  for (QRadioButton* button : FButtons)
    button->setChecked(false);
  FGroup->setExclusive(true);
}

QRadioButton* RadioGroup::Button(int index) const {
  if (index < 0 || index >= static_cast<int>(FButtons.size()))
    return nullptr;
  return FButtons[static_cast<std::size_t>(index)];
}

}  // namespace platform

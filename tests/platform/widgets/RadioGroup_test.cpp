#include "platform/widgets/RadioGroup.h"

#include "platform/window/TabOrder.h"
#include "support/GuiApp.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The widgets that take Tab, from the form's first one on, as Tab visits them.
std::vector<QWidget*> TabChain(QWidget* first) {
  std::vector<QWidget*> chain{first};
  for (QWidget* w = first->nextInFocusChain(); w != first; w = w->nextInFocusChain()) {
    if ((w->focusPolicy() & Qt::TabFocus) != 0)
      chain.push_back(w);
  }
  return chain;
}

TEST(RadioGroup, NewItemsKeepTheButtonsPlaceInTheFormsTabOrder) {
  test_support::EnsureGuiApp();
  QWidget form;
  auto* before = new QLineEdit(&form);
  auto* after = new QLineEdit(&form);
  // Made after the field that follows it, as a form may.
  auto* group = new platform::RadioGroup(QStringLiteral("Group"), &form);
  auto* layout = new QVBoxLayout(&form);
  for (QWidget* w :
       {static_cast<QWidget*>(before), static_cast<QWidget*>(group), static_cast<QWidget*>(after)})
    layout->addWidget(w);
  group->SetItems({QStringLiteral("a"), QStringLiteral("b")});
  platform::SetTabOrder({before, group->Button(0), group->Button(1), after});

  // As the text table gives the items one by one, the first beginning them anew; and fewer.
  group->SetItems({QStringLiteral("x")});
  group->SetItems({QStringLiteral("x"), QStringLiteral("y")});
  EXPECT_EQ(TabChain(before),
            (std::vector<QWidget*>{before, group->Button(0), group->Button(1), after}));
  EXPECT_EQ(group->Items(), (QStringList{QStringLiteral("x"), QStringLiteral("y")}));
  EXPECT_EQ(group->ItemIndex(), -1);
  group->SetItems({QStringLiteral("only")});
  EXPECT_EQ(TabChain(before), (std::vector<QWidget*>{before, group->Button(0), after}));
  EXPECT_EQ(group->Button(1), nullptr);
}

}  // namespace

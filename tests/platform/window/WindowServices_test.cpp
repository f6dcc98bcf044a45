/*
 * Tests which window services a toolkit platform name offers, and the once-a-run notices for those
 * it lacks. PlatformOffers answers from the name alone. WindowServiceNotices.Ask calls its
 * listener only for a service the named platform lacks, and only the first time that service is
 * asked for on the same object.
 */
#include "platform/window/WindowServices.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::TWindowService;

TEST(PlatformOffers, WaylandNeitherKeepsAWindowOnTopNorPlacesIt) {
  struct Case {
    const char* Platform;
    bool Offered;
  };
  // Only the Wayland names lack the services; an empty name and an unknown one such as "vnc" count
  // as offering both.
  const Case cases[] = {{"xcb", true},      {"offscreen", true},    {"minimal", true},
                        {"wayland", false}, {"wayland-egl", false}, {"", true},
                        {"vnc", true}};
  for (const Case& c : cases) {
    for (TWindowService service : {TWindowService::StayOnTop, TWindowService::Placement})
      EXPECT_EQ(platform::PlatformOffers(c.Platform, service), c.Offered) << c.Platform;
  }
}

class WindowServiceNoticesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The listener records each notice so the tests can check which services were told and in what
    // order.
    FNotices.SetListener([this](TWindowService service) { FTold.push_back(service); });
  }

  platform::WindowServiceNotices FNotices;
  std::vector<TWindowService> FTold;
};

TEST_F(WindowServiceNoticesTest, EachMissingServiceIsToldOnceARun) {
  FNotices.Ask("wayland", TWindowService::StayOnTop);
  FNotices.Ask("wayland", TWindowService::StayOnTop);
  EXPECT_EQ(FTold, std::vector<TWindowService>{TWindowService::StayOnTop});
  FNotices.Ask("wayland", TWindowService::Placement);
  FNotices.Ask("wayland", TWindowService::StayOnTop);
  FNotices.Ask("wayland", TWindowService::Placement);
  EXPECT_EQ(FTold,
            (std::vector<TWindowService>{TWindowService::StayOnTop, TWindowService::Placement}));
}

TEST_F(WindowServiceNoticesTest, AServiceThePlatformOffersIsNeverTold) {
  for (int i = 0; i < 3; ++i) {
    FNotices.Ask("xcb", TWindowService::StayOnTop);
    FNotices.Ask("offscreen", TWindowService::Placement);
  }
  EXPECT_TRUE(FTold.empty());
  // An offered request does not use up the notice of a platform that lacks it.
  FNotices.Ask("wayland", TWindowService::Placement);
  EXPECT_EQ(FTold, std::vector<TWindowService>{TWindowService::Placement});
}

// Ask without SetListener must still return normally; the test passes if neither call throws or
// crashes.
TEST(WindowServiceNotices, WithoutAListenerNothingFails) {
  platform::WindowServiceNotices notices;
  notices.Ask("wayland", TWindowService::StayOnTop);
  notices.Ask("wayland", TWindowService::Placement);
}

}  // namespace

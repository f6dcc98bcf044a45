/*
 * Checks that the about box's logo stays readable on the window colour of both a light and a dark
 * palette. For each palette it paints the 156 by 50 logo pixmap over an image filled with that
 * colour, then measures the ink against the colour: it needs at least 300 strong pixels, and at
 * most 30% of the ink may be blended.
 */
#include "ui/dialogs/uDlgAbout.h"

#include "support/Contrast.h"
#include "support/DarkPalette.h"
#include "support/GuiApp.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// The logo on the dialog's ground, light or dark: its trace and name stand out from it.
TEST(AboutBoxLogo, ReadsOnTheWindowGroundOfALightAndOfADarkPalette) {
  test_support::EnsureGuiApp();
  for (const bool darkGround : {false, true}) {
    SCOPED_TRACE(darkGround ? "dark palette" : "light palette");
    // Emplaced only for the dark pass, so the dark palette lives for that one iteration and the
    // light pass runs without it.
    std::optional<test_support::DarkPalette> dark;
    if (darkGround)
      dark.emplace();
    const auto about = std::make_unique<TdlgAbout>(nullptr);
    const QColor ground = QApplication::palette().color(QPalette::Window);
    const QPixmap logo = about->Image1->pixmap();
    ASSERT_EQ(logo.size(), QSize(156, 50));
    QImage shown(logo.size(), QImage::Format_RGB32);
    shown.fill(ground);
    QPainter painter(&shown);
    painter.drawPixmap(0, 0, logo);
    painter.end();
    const test_support::InkOnGround ink =
        test_support::MeasureInk(shown, shown.rect(), ground.rgb());
    EXPECT_GE(ink.Strong, 300);
    EXPECT_LE(ink.BlendedShare(), 0.3) << ink.Blended << " of " << ink.Ink;
  }
}

}  // namespace

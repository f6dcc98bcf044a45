/*
 * Decides from the platform's name whether a window service is given, and tells a listener once
 * for each service that is not. AskStayOnTop and AskPlacement pass on only requests that need the
 * service. They pass these to the process's single WindowServiceNotices, which keeps a told flag
 * for each service.
 */
#include "platform/window/WindowServices.h"

#include <QGuiApplication>
#include <QPoint>
#include <QWidget>

#include <cstddef>

namespace platform {

bool PlatformOffers(std::string_view platformName, TWindowService /*service*/) {
  // "wayland", "wayland-egl" and the like.
  return platformName.substr(0, 7) != "wayland";
}

void WindowServiceNotices::Ask(std::string_view platformName, TWindowService service) {
  bool& told = FTold[static_cast<std::size_t>(service)];
  if (told || PlatformOffers(platformName, service))
    return;
  // Marked even without a listener, so a listener set later hears nothing of a service already
  // asked for.
  told = true;
  if (FListener)
    FListener(service);
}

WindowServiceNotices& ApplicationWindowServiceNotices() {
  static WindowServiceNotices notices;
  return notices;
}

namespace {

void AskOfApplication(TWindowService service) {
  ApplicationWindowServiceNotices().Ask(QGuiApplication::platformName().toStdString(), service);
}

}  // namespace

void AskStayOnTop(bool wanted) {
  if (!wanted)
    return;
  AskOfApplication(TWindowService::StayOnTop);
}

void AskPlacement(const QWidget& window, const QPoint& topLeft) {
  // Where the window is already, nothing needs to move it.
  if (topLeft == window.geometry().topLeft())
    return;
  AskOfApplication(TWindowService::Placement);
}

}  // namespace platform

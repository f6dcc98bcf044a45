#pragma once

#include <array>
#include <functional>
#include <string_view>
#include <utility>

class QPoint;
class QWidget;

namespace platform {

// What a window asks of the window system beyond being shown.
enum class TWindowService { StayOnTop, Placement };

// Whether windows get the service on the toolkit's platform of that name. On Wayland the
// compositor alone stacks and places windows: a window can neither keep itself above the others
// nor move itself.
[[nodiscard]] bool PlatformOffers(std::string_view platformName, TWindowService service);

// Tells, once a run for each service, that the window system does not give what a window asks,
// so that the user learns why nothing happens.
class WindowServiceNotices {
 public:
  using Listener = std::function<void(TWindowService)>;

  void SetListener(Listener listener) { FListener = std::move(listener); }
  // A window on the named platform asks for the service.
  void Ask(std::string_view platformName, TWindowService service);

 private:
  Listener FListener;
  std::array<bool, 2> FTold{};
};

// The notices of this process, for the application's platform.
[[nodiscard]] WindowServiceNotices& ApplicationWindowServiceNotices();
// The window is to stay above the others when Wanted.
void AskStayOnTop(bool wanted);
// The window is to go to TopLeft, the top-left corner of its normal rectangle.
void AskPlacement(const QWidget& window, const QPoint& topLeft);

}  // namespace platform

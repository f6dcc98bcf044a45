#include "platform/print/PrinterResolution.h"

#include <QString>

#include <cups/cups.h>

#include <cmath>
#include <memory>

namespace platform {
namespace {

struct DestDeleter {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
struct DestInfoDeleter {
  void operator()(cups_dinfo_t* info) const { cupsFreeDestInfo(info); }
};

}  // namespace

std::optional<int> QueueDefaultResolution(const QString& queue) {
  if (queue.isEmpty())
    return std::nullopt;
  const std::unique_ptr<cups_dest_t, DestDeleter> dest(
      cupsGetNamedDest(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(), nullptr));
  if (!dest)
    return std::nullopt;
  const std::unique_ptr<cups_dinfo_t, DestInfoDeleter> info(
      cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest.get()));
  if (!info)
    return std::nullopt;
  ipp_attribute_t* resolution =
      cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest.get(), info.get(), "printer-resolution");
  if (resolution == nullptr || ippGetValueTag(resolution) != IPP_TAG_RESOLUTION)
    return std::nullopt;
  int down = 0;
  ipp_res_t units = IPP_RES_PER_INCH;
  (void)ippGetResolution(resolution, 0, &down, &units);
  // The page is drawn at one resolution in both directions. Of one that differs across and
  // down, the one down the page is taken: the font and the lines, which decide what a page
  // holds, are measured down it.
  double dpi = down;
  if (units == IPP_RES_PER_CM)
    dpi *= 2.54;
  if (dpi < 1)
    return std::nullopt;
  return static_cast<int>(std::lround(dpi));
}

}  // namespace platform

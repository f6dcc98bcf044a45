#pragma once

#include <QIcon>

#include <string_view>

// The icons of the main window's commands, drawn in code: small pictograms in a 16-unit square,
// one of its own for every command, so that tool buttons and menu items tell the commands apart.
namespace uCommandIcons {

// A null icon for a name that is not a command.
[[nodiscard]] QIcon CommandIcon(std::string_view actionName);

}  // namespace uCommandIcons

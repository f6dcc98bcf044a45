#pragma once

#include <QString>

#include <string>
#include <vector>

class QWidget;

namespace test_support {

// Every text under Root that does not show whole, described for a failure message: the captions
// of labels, push buttons, check and radio boxes, group boxes and tabs, the items of combo boxes
// and the end values of spin boxes, each measured in its widget's font against the room that
// widget's style gives it. Only widgets shown within Root count; every page of a tab widget is
// brought to the front in turn, and the page shown before comes back. Root must be shown.
[[nodiscard]] std::vector<std::string> CutTexts(QWidget& root);

// The width a label's text has, between its frame, margin and indent.
[[nodiscard]] int LabelTextRoom(const QWidget& label);
// The width of a caption in a widget's font, an accelerator marker not counted.
[[nodiscard]] int CaptionWidth(const QWidget& widget, const QString& text);

}  // namespace test_support

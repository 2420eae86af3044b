#pragma once

class QApplication;

// The program's look: the Fusion style with a calm light palette and a few shared touches
// (grid headers, group box titles, read-only fields). Called once at start-up; screens keep
// control over sizes and may add their own style sheets on top.
namespace AppStyle
{

void apply(QApplication &app);

} // namespace AppStyle

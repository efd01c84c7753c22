// The faces the program draws in. Every face named here comes from a font
// package that scripts/setup installs, so a window measures the same on
// every machine, whatever the desktop's default face is or whatever other
// fonts happen to be installed.
#pragma once

#include <QFont>
#include <QStringList>

#include "platform/gui/window.h"

namespace quim::qt {

// The program's own face for windows that name none: DejaVu Sans at 9
// points (fonts-dejavu-core).
QFont program_font();

// Makes the program's face the application's font. Called wherever a Qt
// application starts drawing (the host, the program's start); harmless to
// call again. Needs a QApplication.
void use_program_faces();

// The faces tried in turn for a face a window names: the face itself, the
// free face made to the same widths (Liberation, fonts-liberation2), then
// the program's own face of the same kind.
QStringList faces_for(const QString& face);

// The Qt font for a window's or a control's font, over `base` for what the
// font leaves unsaid.
QFont font_for(const gui::Font& f, const QFont& base);

}  // namespace quim::qt

// The standard dialogs drawn with Qt: file open and save, folder, font,
// printer and page set-up; screen metrics, the wait pointer and the event
// pump. QtHost answers the window model's requests with these.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/host.h"

class QWidget;
class QString;

namespace quim::qt {

// The filter line Qt shows for `f`: "Backup Files (*.ZIP *.zip)". Names on
// this system are matched by case, so each pattern is offered in upper and
// lower case as well as spelled; "*.*" means every file and becomes "*". A
// name that already ends in its patterns in brackets has them replaced.
QString filter_line(const gui::FileFilter& f);

// Modal dialogs drawn by Qt; nothing when the user cancels. The file
// dialogs open on the request's filter and answer the one selected last.
std::optional<gui::FileChoice> open_file_dialog(QWidget* parent, const gui::FileDialogRequest& r);
std::optional<gui::FileChoice> save_file_dialog(QWidget* parent, const gui::FileDialogRequest& r);
std::optional<std::string> folder_dialog(QWidget* parent, const gui::FolderDialogRequest& r);
std::optional<gui::FontChoice> font_dialog(QWidget* parent, const gui::FontChoice& initial);
std::optional<gui::Colour> colour_dialog(QWidget* parent, const gui::Colour& initial);
std::optional<gui::PrintChoice> print_dialog(QWidget* parent, const gui::PrintChoice& initial);
std::optional<gui::PrinterSetup> printer_setup_dialog(QWidget* parent, const gui::PrinterSetup& initial);

struct ScreenSize {
  int width = 0;
  int height = 0;
};
// The primary screen's full size and the part left to windows.
ScreenSize screen_size();
ScreenSize work_area();

// Runs the window events waiting now, so windows repaint and buttons work
// during a long run.
void pump_events();
// The wait pointer over every window of the program while `on`; calls
// nest, the pointer coming back when the last one ends.
void set_wait_cursor(bool on);

// Path text for Qt: the bytes of a file name, taken as the system's local
// encoding.
QString path_to_q(std::string_view path);
std::string path_from_q(const QString& path);

}  // namespace quim::qt

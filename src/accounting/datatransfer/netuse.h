// The printer port mapping (NETUSEWIN): two command lines the user edits,
// one that clears the mapping of LPT1 and one that points LPT1 at a
// printer shared on the network, kept per user under "NetUseW.Rep".
//
// No program is run for them: OK reads the lines, clears the port the
// delete line names, then points that port of this station's text
// printing at the print queue whose name is the share the add line names
// ("NET USE LPT1: \\HOST\SHARE"). A share that is no print queue of this
// station is reported and the port stays unmapped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/object.h"
#include "ui/dialogs/paramwindow.h"

namespace quim::accounting::datatransfer {

// A "NET USE" line taken apart: the port ("LPT1"), and either the delete
// switch or the share's host and name.
struct NetUseLine {
  bool valid = false;
  std::string port;
  bool remove = false;
  std::string host, share;
};
NetUseLine parse_net_use(std::string_view line);

// The default lines: the add line names this workstation.
std::string default_add_line();
std::string default_delete_line();

// Applies the two lines to the station's port mapping; empty, or the
// error to show. `queues` are the station's print queues.
std::string apply_net_use(std::string_view delete_line, std::string_view add_line,
                          const std::vector<std::string>& queues);

class NETUSEWIN final : public rt::Object {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool SHOW(std::string_view title, const rt::Ref<gui::Window>& owner);
  bool UPDATEPARAM();
  bool POSTINIT() { return true; }

  rt::Ref<ui::PARAMETERWINDOW> OPARAMWINDOW;
  std::string MADD;
  std::string MDELETE;
};

}  // namespace quim::accounting::datatransfer

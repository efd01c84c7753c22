#include "accounting/datatransfer/netuse.h"

#include <unistd.h>

#include "data/fieldspecs.h"
#include "platform/runtime/symbol.h"
#include "report/device.h"
#include "util/messages.h"
#include "util/savedparams.h"
#include "util/strings.h"

namespace quim::accounting::datatransfer {

using rt::Symbol;
using rt::Usual;

namespace {

std::vector<std::string> words(std::string_view line) {
  std::vector<std::string> out;
  std::string w;
  for (char c : line) {
    if (c == ' ' || c == '\t') {
      if (!w.empty()) out.push_back(std::move(w));
      w.clear();
    } else {
      w += c;
    }
  }
  if (!w.empty()) out.push_back(std::move(w));
  return out;
}

std::string workstation_name() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0 || !name[0]) return "WORKSTATION";
  return name;
}

}  // namespace

NetUseLine parse_net_use(std::string_view line) {
  NetUseLine out;
  const std::vector<std::string> w = words(line);
  if (w.size() != 4 || !rt::iequals(w[0], "NET") || !rt::iequals(w[1], "USE")) return out;
  std::string port = rt::upper_ascii(w[2]);
  if (!port.empty() && port.back() == ':') port.pop_back();
  if (port.empty() || port.find_first_of("\\/") != std::string::npos) return out;
  out.port = port;
  if (rt::iequals(w[3], "/DELETE") || rt::iequals(w[3], "/D")) {
    out.remove = true;
    out.valid = true;
    return out;
  }
  // \\HOST\SHARE (either slash)
  std::string path = w[3];
  for (char& c : path)
    if (c == '/') c = '\\';
  if (path.size() < 5 || path.compare(0, 2, "\\\\") != 0) return out;
  const std::size_t sep = path.find('\\', 2);
  if (sep == std::string::npos || sep == 2 || sep + 1 >= path.size()) return out;
  out.host = path.substr(2, sep - 2);
  out.share = path.substr(sep + 1);
  if (out.share.find('\\') != std::string::npos) return out;
  out.valid = true;
  return out;
}

std::string default_add_line() { return "NET USE LPT1: \\\\" + workstation_name() + "\\PRINTERSHARENAME"; }
std::string default_delete_line() { return "NET USE LPT1: /DELETE"; }

std::string apply_net_use(std::string_view delete_line, std::string_view add_line,
                          const std::vector<std::string>& queues) {
  const NetUseLine del = parse_net_use(delete_line);
  if (!del.valid || !del.remove)
    return "The delete line is not of the form \"NET USE LPT1: /DELETE\": " + std::string(delete_line);
  if (std::string why = report::set_port_queue(del.port, ""); !why.empty()) return why;
  const NetUseLine add = parse_net_use(add_line);
  if (!add.valid || add.remove)
    return "The add line is not of the form \"NET USE LPT1: \\\\COMPUTER\\PRINTER\": " + std::string(add_line);
  std::string queue;
  for (const std::string& q : queues)
    if (rt::iequals(q, add.share)) queue = q;
  if (queue.empty())
    return "The printer share \"" + add.share + "\" is not a print queue of this station; " + add.port +
           " was left unmapped.";
  return report::set_port_queue(add.port, queue);
}

bool NETUSEWIN::SHOW(std::string_view title, const rt::Ref<gui::Window>& owner) {
  rt::Ref<NETUSEWIN> keep(this);
  Usual saved[2] = {Usual(MADD), Usual(MDELETE)};
  if (util::RESTPARAMSUSER("NetUseW.Rep", saved)) {
    MADD = saved[0].is_string() ? saved[0].str() : std::string();
    MDELETE = saved[1].is_string() ? saved[1].str() : std::string();
  }
  if (util::trim(MADD).empty() || util::trim(MDELETE).empty()) {
    MADD = default_add_line();
    MDELETE = default_delete_line();
  }
  OPARAMWINDOW = rt::make_ref<ui::PARAMETERWINDOW>();
  gui::Window::construct(*OPARAMWINDOW, owner);
  auto spec = [] { return Usual(rt::Ref<rt::Object>(rt::make_ref<data::CHARACTERFS>(80))); };
  OPARAMWINDOW->ADDPARAM(1, 2, "Delete Port Command", 15, Symbol("MDELETE"), 80, Usual(MDELETE), spec(),
                         Symbol("TBSINGLELINEEDIT"));
  OPARAMWINDOW->ADDPARAM(2, 2, "Add Port Command", 15, Symbol("MADD"), 80, Usual(MADD), spec(),
                         Symbol("TBSINGLELINEEDIT"));
  OPARAMWINDOW->DRAWPARAM(Usual(std::string(title)), Usual(rt::Array{Usual(0L), Usual(0L)}),
                          Usual(rt::Ref<rt::Object>(this)), Usual(true));
  if (OPARAMWINDOW->destroyed()) return false;
  return OPARAMWINDOW->SHOW(Usual());
}

bool NETUSEWIN::UPDATEPARAM() {
  rt::Ref<NETUSEWIN> keep(this);
  const Usual add = OPARAMWINDOW->GETPARAMVALUE(Symbol("MADD"));
  const Usual del = OPARAMWINDOW->GETPARAMVALUE(Symbol("MDELETE"));
  MADD = add.is_string() ? util::rtrim(add.str()) : std::string();
  MDELETE = del.is_string() ? util::rtrim(del.str()) : std::string();
  const Usual values[2] = {Usual(MADD), Usual(MDELETE)};
  util::SAVEPARAMSUSER("NetUseW.Rep", values);
  std::vector<std::string> queues;
  if (report::printer_services().queues) queues = report::printer_services().queues().names;
  if (std::string why = apply_net_use(MDELETE, MADD, queues); !why.empty()) {
    util::error_box(why);
    return false;
  }
  return true;
}

const rt::ClassInfo& NETUSEWIN::klass() {
  using Args = std::span<const Usual>;
  static const rt::ClassInfo c =
      rt::ClassInfo("NETUSEWIN")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<NETUSEWIN>()); })
          .method("SHOW",
                  [](rt::Object& o, Args a) {
                    rt::Ref<gui::Window> owner;
                    if (a.size() > 1 && a[1].is_object()) owner = rt::ref_cast<gui::Window>(a[1].as_object());
                    const Usual t = rt::arg(a, 0);
                    return Usual(static_cast<NETUSEWIN&>(o).SHOW(t.is_string() ? t.str() : "", owner));
                  })
          .method("POSTINIT", [](rt::Object& o, Args) { return Usual(static_cast<NETUSEWIN&>(o).POSTINIT()); })
          .method("UPDATEPARAM", [](rt::Object& o, Args) { return Usual(static_cast<NETUSEWIN&>(o).UPDATEPARAM()); })
          .method("DESTROY", [](rt::Object& o, Args) {
            static_cast<NETUSEWIN&>(o).OPARAMWINDOW = {};
            return Usual(true);
          });
  return c;
}

}  // namespace quim::accounting::datatransfer

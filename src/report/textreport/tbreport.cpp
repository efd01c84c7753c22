// The text-mode report: creation, printer set-up, the print file, pages and
// headings, delivery, and the parameter window's protocol.
#include "report/textreport/tbreport.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "data/fieldspecs.h"
#include "platform/gui/host.h"
#include "platform/os/file_io.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "report/global_reads.h"
#include "report/preview.h"
#include "report/relay.h"
#include "report/printoptions.h"
#include "report/services.h"
#include "settings/constants.h"
#include "ui/dialogs/paramwindow.h"
#include "ui/dialogs/waitwin.h"
#include "ui/windows/datawindow.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/strings.h"

namespace quim::report {

using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

using namespace global_reads;
std::string trim(std::string_view s) { return util::trim(s); }
bool is_blank(std::string_view s) { return trim(s).empty(); }
std::string text_of(const Usual& u) {
  if (u.is_nil()) return {};
  if (u.is_string()) return u.str();
  if (u.is_number()) return trim(rt::str_number(u));
  if (u.is_string()) return u.str();
  return {};
}
std::string blanks(long n) { return std::string(static_cast<std::size_t>(std::max(0L, n)), ' '); }
ui::ParamWindowBase* as_param(const Usual& u) {
  return u.is_object() ? dynamic_cast<ui::ParamWindowBase*>(u.as_object().get()) : nullptr;
}
gui::Control* as_control(const Usual& u) {
  return u.is_object() ? dynamic_cast<gui::Control*>(u.as_object().get()) : nullptr;
}
bool flag(const Usual& u, bool dflt) { return u.is_logic() ? u.as_logic() : dflt; }
std::string folder_of_default() {
  const std::string d = rt::settings().default_dir;
  return d.empty() ? std::string("./") : d;
}
// The operating system's reason at the end of a device's message
// ("Failed to create file: /x/REPTMP.PRN: Permission denied").
std::string system_reason(const std::string& why) {
  const auto at = why.rfind(": ");
  return at == std::string::npos ? why : why.substr(at + 2);
}

// Pending window events are let through every so many lines: often enough
// for the wait window's Stop to be seen at once, seldom enough that a long
// report is not slowed by the event loop.
constexpr long kLinesPerEventPass = 64;

void let_events_through() {
  if (gui::has_host()) gui::host().process_events();
}

// --- By-name fields ----------------------------------------------------------

Usual to_usual(const std::string& v) { return Usual(v); }
Usual to_usual(long v) { return Usual(v); }
Usual to_usual(bool v) { return Usual(v); }
Usual to_usual(const rt::Date& v) { return Usual(v); }
Usual to_usual(const rt::Array& v) { return Usual(v); }
Usual to_usual(const rt::Ref<rt::Object>& v) { return v ? Usual(v) : Usual(); }
Usual to_usual(const rt::Ref<gui::Window>& v) { return v ? Usual(rt::Ref<rt::Object>(v.get())) : Usual(); }
void from_usual(std::string& f, const Usual& v) { f = v.is_nil() ? std::string() : v.str(); }
void from_usual(long& f, const Usual& v) { f = v.is_number() ? static_cast<long>(v.as_long()) : 0; }
void from_usual(bool& f, const Usual& v) { f = v.is_logic() && v.as_logic(); }
void from_usual(rt::Date& f, const Usual& v) { f = v.is_date() ? v.as_date() : rt::Date(); }
void from_usual(rt::Array& f, const Usual& v) { f = v.is_array() ? v.as_array() : rt::Array(); }
void from_usual(rt::Ref<rt::Object>& f, const Usual& v) { f = v.is_object() ? v.as_object() : rt::Ref<rt::Object>(); }
void from_usual(rt::Ref<gui::Window>& f, const Usual& v) {
  f = rt::Ref<gui::Window>(v.is_object() ? dynamic_cast<gui::Window*>(v.as_object().get()) : nullptr);
}

TBREPORT& self(rt::Object& o) { return static_cast<TBREPORT&>(o); }

template <class T>
void field(rt::ClassInfo& c, const char* name, T TBREPORT::*m) {
  std::move(c).ivar(
      name, [m](rt::Object& o) { return to_usual(self(o).*m); },
      [m](rt::Object& o, const Usual& v) { from_usual(self(o).*m, v); });
}

template <class T>
void bar(rt::ClassInfo& c, const char* name, T Bars::*m) {
  std::move(c).ivar(
      name, [m](rt::Object& o) { return Usual(self(o).BARS.*m); },
      [m](rt::Object& o, const Usual& v) { self(o).BARS.*m = v.is_nil() ? std::string() : v.str(); });
}

}  // namespace

// Everything a run's output holds, given back however the run ends: the
// print file is dropped when the run never reached its close.
class TextOutputScope {
 public:
  explicit TextOutputScope(TBREPORT& r) : r_(r) {}
  ~TextOutputScope() {
    if (r_.device_) {
      r_.device_->abandon();
      r_.device_.reset();
    }
    r_.LSETPRINTON = false;
  }

 private:
  TBREPORT& r_;
};

// The methods the parameter window, the wait window and the preview call
// by name, and the fields reached by name.
struct TbreportMethods {
  static rt::ClassInfo make() {
    rt::ClassInfo c("TBREPORT");
    std::move(c)
            .factory([] { return rt::Ref<rt::Object>(rt::make_ref<TBREPORT>()); })
            .method("INIT",
                    [](rt::Object& o, Args a) {
                      const Usual owner = rt::arg(a, 0);
                      self(o).INIT(owner.is_object() ? dynamic_cast<gui::Window*>(owner.as_object().get()) : nullptr,
                                   flag(rt::arg(a, 1), false), flag(rt::arg(a, 2), true));
                      return Usual(rt::Ref<rt::Object>(&o));
                    })
            .method("UPDATEPARAM",
                    [](rt::Object& o, Args a) {
                      rt::Ref<rt::Object> keep(&o);
                      TBREPORT& r = self(o);
                      r.keep_window_ = false;
                      Usual result = r.UPDATEPARAM(as_param(rt::arg(a, 0)));
                      // A run delivered to the printer or a file leaves the
                      // window up for another run or Exit.
                      if (r.keep_window_) {
                        r.keep_window_ = false;
                        result = Usual(false);
                      }
                      return result;
                    })
            .method("EDITFOCUSCHANGE",
                    [](rt::Object& o, Args a) {
                      return Usual(self(o).EDITFOCUSCHANGE(as_param(rt::arg(a, 0)), as_control(rt::arg(a, 1)),
                                                           flag(rt::arg(a, 2), false)));
                    })
            .method("BUTTONCLICK",
                    [](rt::Object& o, Args a) {
                      return Usual(self(o).BUTTONCLICK(as_control(rt::arg(a, 1)), as_param(rt::arg(a, 2))));
                    })
            .method("LISTBOXSELECT",
                    [](rt::Object& o, Args a) {
                      return Usual(self(o).LISTBOXSELECT(as_param(rt::arg(a, 0)), as_control(rt::arg(a, 1))));
                    })
            .method("POSTINIT", [](rt::Object& o, Args a) { return Usual(self(o).POSTINIT(as_param(rt::arg(a, 0)))); })
            .method("DESTROY", [](rt::Object& o, Args a) { return Usual(self(o).DESTROY(as_param(rt::arg(a, 0)))); })
            .method("PUSHREPOKBUTTON",
                    [](rt::Object& o, Args a) { return Usual(self(o).PUSHREPOKBUTTON(as_param(rt::arg(a, 0)))); })
            .method("PUSHREPEXITBUTTON",
                    [](rt::Object& o, Args a) { return Usual(self(o).PUSHREPEXITBUTTON(as_param(rt::arg(a, 0)))); })
            .method("F2OPTIONS",
                    [](rt::Object& o, Args a) {
                      self(o).F2OPTIONS(as_param(rt::arg(a, 0)));
                      return Usual(rt::Ref<rt::Object>(&o));
                    })
            .method("PRINTINGDEVICESETUP",
                    [](rt::Object& o, Args a) {
                      return Usual(self(o).PRINTINGDEVICESETUP(as_param(rt::arg(a, 0))));
                    })
            .method("WAITQUIT", [](rt::Object& o, Args) { return Usual(self(o).WAITQUIT()); })
            .method("PREVIEWPRINT", [](rt::Object& o, Args) { return Usual(self(o).PREVIEWPRINT()); })
            .method("PREVIEWDESTROY", [](rt::Object& o, Args) { return Usual(self(o).PREVIEWDESTROY()); })
            .method("PREVIEWGRAPH", [](rt::Object& o, Args) { return Usual(self(o).PREVIEWGRAPH()); })
            .method("GRAPHQOUT",
                    [](rt::Object& o, Args a) { return Usual(self(o).GRAPHQOUT(rt::arg(a, 0), rt::arg(a, 1))); })
            // The writing methods, for the statements of designed reports.
            .method("QOUT", [](rt::Object& o, Args a) { return Usual(self(o).QOUT(rt::arg(a, 0))); })
            .method("QQOUT", [](rt::Object& o, Args a) { return Usual(self(o).QQOUT(rt::arg(a, 0))); })
            .method("UNDERLINE",
                    [](rt::Object& o, Args a) {
                      return Usual(self(o).UNDERLINE(rt::arg(a, 0), rt::arg(a, 1), rt::arg(a, 2), rt::arg(a, 3)));
                    })
            .method("SETBARS", [](rt::Object& o, Args a) { return Usual(self(o).SETBARS(rt::arg(a, 0))); })
            .method("CHECKPAGE", [](rt::Object& o, Args) { return Usual(self(o).CHECKPAGE()); })
            .method("SKIPPAGE", [](rt::Object& o, Args) { return Usual(self(o).SKIPPAGE()); })
            .method("PAGEBREAK", [](rt::Object& o, Args) { return Usual(self(o).PAGEBREAK()); })
            .method("SKIPLINES",
                    [](rt::Object& o, Args a) {
                      const Usual n = rt::arg(a, 0);
                      return Usual(self(o).SKIPLINES(n.is_number() ? static_cast<long>(n.as_long()) : 0));
                    })
            .method("PRINTHEADLINE", [](rt::Object& o, Args) { return Usual(self(o).PRINTHEADLINE()); })
            .method("PRINTHEADING", [](rt::Object& o, Args a) { return Usual(self(o).PRINTHEADING(rt::arg(a, 0))); })
            .method("PRINTGROUPHEADING",
                    [](rt::Object& o, Args a) {
                      return Usual(self(o).PRINTGROUPHEADING(flag(rt::arg(a, 0), true), flag(rt::arg(a, 1), false)));
                    })
            .method("PRINTOFF",
                    [](rt::Object& o, Args a) {
                      return Usual(self(o).PRINTOFF(flag(rt::arg(a, 0), true), flag(rt::arg(a, 1), false),
                                                    flag(rt::arg(a, 2), true)));
                    })
            .method("PRINTON", [](rt::Object& o, Args a) { return Usual(self(o).PRINTON(rt::arg(a, 0), rt::arg(a, 1))); })
            .method("STATUSMESSAGE",
                    [](rt::Object& o, Args a) {
                      return Usual(self(o).STATUSMESSAGE(rt::arg(a, 0), rt::arg(a, 1), rt::arg(a, 2)));
                    })
            .method("GETPARAMVALUE",
                    [](rt::Object& o, Args a) {
                      const Usual n = rt::arg(a, 0);
                      return self(o).GETPARAMVALUE(n.is_symbol() ? n.as_symbol() : Symbol(text_of(n)));
                    })
            .method("SETPRINTCODES", [](rt::Object& o, Args a) { return Usual(self(o).SETPRINTCODES(flag(rt::arg(a, 0), true))); })
            .method("REINIT", [](rt::Object& o, Args) { return Usual(self(o).REINIT()); })
            .method("STOPREPORT", [](rt::Object& o, Args) { return Usual(self(o).STOPREPORT()); })
            .method("AXIT",
                    [](rt::Object& o, Args) {
                      self(o).AXIT();
                      return Usual();
                    })
            .access("ONSCREEN", [](rt::Object& o) { return Usual(self(o).ONSCREEN()); })
            .access("ONPRINTER", [](rt::Object& o) { return Usual(self(o).ONPRINTER()); })
            .access("ONFILE", [](rt::Object& o) { return Usual(self(o).ONFILE()); })
            .access("PORTNAME", [](rt::Object& o) { return Usual(self(o).PORTNAME()); })
            .access("PARAMWINDOW",
                    [](rt::Object& o) {
                      gui::Window* w = self(o).param_window_as_window();
                      return w ? Usual(rt::Ref<rt::Object>(w)) : Usual();
                    })
            .access("DOSBASEDONLY", [](rt::Object& o) { return Usual(self(o).DOSBASEDONLY()); })
            .assign("DOSBASEDONLY", [](rt::Object& o, const Usual& v) { self(o).DOSBASEDONLY(flag(v, false)); })
            .access("OWAITWINDOW",
                    [](rt::Object& o) {
                      auto* w = self(o).wait_window();
                      return w ? Usual(rt::Ref<rt::Object>(w)) : Usual();
                    });
    field(c, "OOWNER", &TBREPORT::OOWNER);
    std::move(c).ivar(
        "OORIGIN", [](rt::Object& o) { return Usual(rt::Array{Usual(self(o).OORIGIN.x), Usual(self(o).OORIGIN.y)}); },
        [](rt::Object& o, const Usual& v) {
          if (v.is_array() && v.as_array().size() >= 2)
            self(o).OORIGIN = {static_cast<int>(v.as_array()[1].as_long()), static_cast<int>(v.as_array()[2].as_long())};
        });
    field(c, "CTEXT", &TBREPORT::CTEXT);
    field(c, "COMPANY", &TBREPORT::COMPANY);
    field(c, "COADDRESS", &TBREPORT::COADDRESS);
    field(c, "CURRENTDATE", &TBREPORT::CURRENTDATE);
    field(c, "PRINTOPT", &TBREPORT::PRINTOPT);
    field(c, "LSHOWPRINTMENU", &TBREPORT::LSHOWPRINTMENU);
    field(c, "OUTPUTFILE", &TBREPORT::OUTPUTFILE);
    field(c, "LINECOUNT", &TBREPORT::LINECOUNT);
    field(c, "PAGECOUNT", &TBREPORT::PAGECOUNT);
    field(c, "HEADLINE", &TBREPORT::HEADLINE);
    field(c, "FOOTLINE", &TBREPORT::FOOTLINE);
    field(c, "PAGEWIDTH", &TBREPORT::PAGEWIDTH);
    field(c, "PAGELENGTH", &TBREPORT::PAGELENGTH);
    field(c, "REPONAME", &TBREPORT::REPONAME);
    field(c, "CONTINUED", &TBREPORT::CONTINUED);
    field(c, "FIRSTTIME", &TBREPORT::FIRSTTIME);
    field(c, "LSETPRINTON", &TBREPORT::LSETPRINTON);
    field(c, "CHECKPAGESKIP", &TBREPORT::CHECKPAGESKIP);
    field(c, "STARTPGNO", &TBREPORT::STARTPGNO);
    field(c, "STARTPAGE", &TBREPORT::STARTPAGE);
    field(c, "ENDPAGE", &TBREPORT::ENDPAGE);
    field(c, "NCOPIES", &TBREPORT::NCOPIES);
    field(c, "FIRSTPAGE", &TBREPORT::FIRSTPAGE);
    field(c, "PAGEPGMARGIN", &TBREPORT::PAGEPGMARGIN);
    field(c, "LPRINTCOMP", &TBREPORT::LPRINTCOMP);
    field(c, "LPRINTLINE", &TBREPORT::LPRINTLINE);
    field(c, "DOSBASED", &TBREPORT::DOSBASED);
    field(c, "PARAMFILENAME", &TBREPORT::PARAMFILENAME);
    bar(c, "TLCBAR", &Bars::TLCBAR);
    bar(c, "HZBAR", &Bars::HZBAR);
    bar(c, "TBAR", &Bars::TBAR);
    bar(c, "TRCBAR", &Bars::TRCBAR);
    bar(c, "BAR", &Bars::BAR);
    bar(c, "LMCONNECT", &Bars::LMCONNECT);
    bar(c, "PLUSBAR", &Bars::PLUSBAR);
    bar(c, "RMCONNECT", &Bars::RMCONNECT);
    bar(c, "BLCBAR", &Bars::BLCBAR);
    bar(c, "INVTBAR", &Bars::INVTBAR);
    bar(c, "BRCBAR", &Bars::BRCBAR);
    bar(c, "UNDERLINESTR", &Bars::UNDERLINESTR);
    bar(c, "LARGEUNDERSTR", &Bars::LARGEUNDERSTR);
    field(c, "DATEFROM", &TBREPORT::DATEFROM);
    field(c, "DATEUPTO", &TBREPORT::DATEUPTO);
    field(c, "LGETDATERANGE", &TBREPORT::LGETDATERANGE);
    field(c, "TBGRAPH", &TBREPORT::TBGRAPH);
    field(c, "LADDGRAPH", &TBREPORT::LADDGRAPH);
    field(c, "LEFTMARGIN", &TBREPORT::LEFTMARGIN);
    field(c, "VALROUNDEDBY", &TBREPORT::VALROUNDEDBY);
    field(c, "PRINTMODE", &TBREPORT::PRINTMODE);
    field(c, "PRINTCOMP", &TBREPORT::PRINTCOMP);
    field(c, "PRINTDATE", &TBREPORT::PRINTDATE);
    field(c, "PRINTPAGE", &TBREPORT::PRINTPAGE);
    field(c, "PGMARGIN", &TBREPORT::PGMARGIN);
    field(c, "HEADERFILE", &TBREPORT::HEADERFILE);
    field(c, "FOOTERFILE", &TBREPORT::FOOTERFILE);
    field(c, "PRINTERTYPE", &TBREPORT::PRINTERTYPE);
    field(c, "OPTREPONAME", &TBREPORT::OPTREPONAME);
    field(c, "PAGESKIP", &TBREPORT::PAGESKIP);
    field(c, "MACHINEID", &TBREPORT::MACHINEID);
    field(c, "PRNSETUPSTR", &TBREPORT::PRNSETUPSTR);
    field(c, "PRNRESETSTR", &TBREPORT::PRNRESETSTR);
    field(c, "PRINTERPORT", &TBREPORT::PRINTERPORT);
    field(c, "USEZEROTEAR", &TBREPORT::USEZEROTEAR);
    field(c, "FWDLFNOS", &TBREPORT::FWDLFNOS);
    field(c, "SIXINCHLEN", &TBREPORT::SIXINCHLEN);
    field(c, "REVLF", &TBREPORT::REVLF);
    field(c, "REVLFNOS", &TBREPORT::REVLFNOS);
    field(c, "SINGLREVLF", &TBREPORT::SINGLREVLF);
    field(c, "PARTREVLF", &TBREPORT::PARTREVLF);
    field(c, "HWFEATURE", &TBREPORT::HWFEATURE);
    field(c, "MSP_IBM", &TBREPORT::MSP_IBM);
    field(c, "ISMASTER", &TBREPORT::ISMASTER);
    field(c, "UNDERCHAR", &TBREPORT::UNDERCHAR);
    return c;
  }
};

const rt::ClassInfo& TBREPORT::klass() {
  static const rt::ClassInfo c = TbreportMethods::make();
  return c;
}

TBREPORT::TBREPORT() : relay_(rt::make_ref<ReportRelay>(this)) {}

TBREPORT::~TBREPORT() {
  static_cast<ReportRelay&>(*relay_).report = nullptr;
  try {
    if (wait_ && !wait_->destroyed()) wait_->DESTROY();
  } catch (...) {
    // The report is going; a window that fails to close has no one to tell.
  }
}

// --- Creation and printer set-up ---------------------------------------------

TBREPORT& TBREPORT::INIT(gui::Window* owner, bool with_owner, bool dialog) {
  OOWNER = rt::Ref<gui::Window>(owner);
  OORIGIN = {0, 0};
  device_.reset();
  OPRINTINGDEVICE = {};
  FONT = PrinterCodes{};
  if (dialog) {
    LINDATAWINDOW = false;
    auto w = rt::make_ref<ui::PARAMETERWINDOW>();
    gui::Window::construct(*w, with_owner ? OOWNER : rt::Ref<gui::Window>());
    OPARAMDIALOG = w;
  } else {
    LINDATAWINDOW = true;
    if (OOWNER && dynamic_cast<ui::TBDATAWINDOW*>(OOWNER.get())) {
      OORIGIN = OOWNER->origin();
      OOWNER = OOWNER->owner();
    }
    auto w = rt::make_ref<ui::PARAMETERDATAWINDOW>();
    gui::Window::construct(*w, OOWNER);
    OPARAMDATAWINDOW = w;
  }
  if (report_services().current_company) {
    const auto [name, address] = report_services().current_company();
    COMPANY = trim(name);
    COADDRESS = trim(address);
  }
  INITFROMGLOBALCONST();
  DOSBASED = true;
  DOSBASEDONLY(true);
  LGETDATERANGE = false;
  LSHOWPRINTMENU = true;
  OPTREPONAME.assign(132, ' ');
  STARTPGNO = STARTPAGE = 1;
  ENDPAGE = 99999;
  NCOPIES = 1;
  PRINTOPT = 1;
  OUTPUTFILE = print_file_prefix(false);
  LPRINTCOMP = LPRINTLINE = true;
  PAGEPGMARGIN = 0;
  SETBARS();
  PAGEWIDTH = 79;
  PAGELENGTH = 72;
  REPONAME.clear();
  // The wait window stands on its own, so that its Stop stays usable while
  // the report runs.
  wait_ = rt::make_ref<ui::WAITWINDOW>();
  gui::Window::construct(*wait_, OOWNER);
  wait_->attach(Usual(relay_));
  wait_->set_caption("Generating Report");
  STATUSMESSAGE(Usual("Please wait . . ."));
  REINIT();
  return *this;
}

std::string TBREPORT::print_file_prefix(bool printer) const {
  const std::string machine = trim(MACHINEID);
  if (machine.empty()) return printer ? "PRNTMP" : "REPTMP";
  return (printer ? "P" : "R") + machine.substr(0, 5);
}

bool TBREPORT::INITFROMGLOBALCONST() {
  CURRENTDATE = gdate("CURRENTDATE");
  PRINTMODE = gstr("PRINTMODE");
  PRINTCOMP = glog("PRINTCOMP", true);
  PRINTDATE = glog("PRINTDATE", true);
  PRINTPAGE = glog("PRINTPAGE", true);
  PGMARGIN = glong("PGMARGIN");
  HEADERFILE = gstr("HEADERFILE");
  FOOTERFILE = gstr("FOOTERFILE");
  PRINTERTYPE = gstr("PRINTERTYPE");
  DATEFROM = gdate("IDATE");
  DATEUPTO = gdate("LDATE");
  PAGESKIP = glog("DESKJET");
  MACHINEID = gstr("MACHINEID");
  PRNSETUPSTR = gstr("PRNSETUPSTR");
  PRNRESETSTR = gstr("PRNRESETSTR");
  PRINTERPORT = gstr("PRINTERPORT");
  USEZEROTEAR = glog("USEZEROTEAR");
  FWDLFNOS = glong("FWDLFNOS");
  SIXINCHLEN = gstr("SIXINCHLEN");
  REVLF = gstr("REVLF");
  REVLFNOS = glong("REVLFNOS");
  SINGLREVLF = glog("SINGLREVLF");
  PARTREVLF = gstr("PARTREVLF");
  HWFEATURE = glog("HWFEATURE");
  MSP_IBM = glog("MSP_IBM");
  ISMASTER = glog("ISMASTER");
  UNDERCHAR = gstr("UNDERCHAR");
  return true;
}

bool TBREPORT::SETPRINTCODES(bool load) {
  if (load) {
    FONT = load_printer_codes(PRINTMODE, PRINTERTYPE, MSP_IBM, ISMASTER);
    PAGESKIP = PRINTERTYPE == "H";
  } else {
    FONT = PrinterCodes{};
  }
  return true;
}

std::string TBREPORT::PORTNAME() const {
  if (!is_blank(PRINTERPORT)) return trim(PRINTERPORT);
  if (trim(OPRINTINGDEVICE.printer) == "LPT1:") return "PRN";
  return OPRINTINGDEVICE.printer;
}

PrinterTarget TBREPORT::printer_target(const std::string& port) const {
  // "LPT2:" names the port LPT2.
  std::string p = trim(port);
  if (!p.empty() && p.back() == ':') p.pop_back();
  const PrinterQueues queues = printer_services().queues ? printer_services().queues() : PrinterQueues{};
  return resolve_printer_target(p, queues);
}

bool TBREPORT::DOSBASEDONLY(bool value) {
  LDOSBASEDONLY = value;
  DOSBASED = true;
  return value;
}

bool TBREPORT::PRINTINGDEVICESETUP(ui::ParamWindowBase*) {
  if (!gui::has_host()) return true;
  if (const auto chosen = gui::host().printer_setup_dialog(param_window_as_window(), OPRINTINGDEVICE))
    OPRINTINGDEVICE = *chosen;
  return true;
}

// --- The print file ------------------------------------------------------------

void TBREPORT::write(std::string_view bytes) {
  if (!device_ || bytes.empty() || outcome_.failed) return;
  if (!device_->write(bytes)) {
    // The device keeps the reason for its close; nothing more is written.
    std::string why;
    device_->close(why);
    device_.reset();
    output_failed(why.empty() ? "Failed to write " + OUTPUTFILE : why);
  }
}

void TBREPORT::output_failed(const std::string& why) {
  if (outcome_.failed) return;
  outcome_.failed = true;
  outcome_.error = why;
  LSETPRINTON = false;
}

bool TBREPORT::close_output() {
  if (!device_) return !outcome_.failed;
  std::shared_ptr<TextDevice> dev = std::move(device_);
  device_.reset();
  std::string why;
  if (!dev->close(why)) {
    output_failed(why);
    return false;
  }
  return !outcome_.failed;
}

std::string TBREPORT::GETPRNFILENAME(std::string_view base) {
  // The name the station's print file takes: the first of base.PRN,
  // base01.PRN ... base99.PRN that can be made.
  PrintFileDevice probe(folder_of_default(), std::string(base));
  std::string why;
  if (probe.open(why)) {
    const std::string name = probe.path();
    probe.abandon();
    return name;
  }
  return util::DEFAULTDIR(print_file_base(base) + "99.PRN");
}

bool TBREPORT::PRINTON(const Usual& option, const Usual& file) {
  if (option.is_number()) PRINTOPT = static_cast<long>(option.as_long());
  outcome_ = {};
  device_.reset();
  std::shared_ptr<TextDevice> dev;
  switch (PRINTOPT) {
    case 1:
      SETPRINTCODES(false);
      OUTPUTFILE = print_file_prefix(false);
      dev = std::make_shared<PrintFileDevice>(folder_of_default(), OUTPUTFILE);
      break;
    case 2:
      // A printer queue prints plain text pages: the codes are for a
      // printer on the station's own port.
      SETPRINTCODES(printer_target(PORTNAME()).kind != PrinterTarget::Queue);
      OUTPUTFILE = print_file_prefix(true);
      dev = std::make_shared<PrintFileDevice>(folder_of_default(), OUTPUTFILE);
      break;
    case 3: {
      SETPRINTCODES(true);
      const std::string name = file.is_string() ? trim(file.as_string()) : std::string();
      if (name.empty()) {
        std::optional<gui::FileChoice> chosen;
        if (gui::has_host()) {
          gui::FileDialogRequest r;
          r.title = "Save Report As";
          r.filters = {{"Print Files (*.PRN)", "*.PRN"}, {"Text Files (*.TXT)", "*.TXT"}, {"All Files (*.*)", "*.*"}};
          chosen = gui::host().file_save_dialog(nullptr, r);
        }
        if (!chosen || trim(chosen->path).empty()) {
          PRINTOPT = 0;
          return false;
        }
        OUTPUTFILE = util::DEFAULTDIR(trim(chosen->path));
      } else {
        OUTPUTFILE = util::DEFAULTDIR(name);
      }
      dev = std::make_shared<FileOutputDevice>(OUTPUTFILE);
      break;
    }
    default:
      PRINTOPT = 0;
      return false;
  }
  std::string why;
  if (!dev->open(why)) {
    std::string name = OUTPUTFILE;
    if (PRINTOPT != 3) name = util::DEFAULTDIR(print_file_base(OUTPUTFILE) + ".PRN");
    util::error_box("Output file creation error\r\nFailed to create file: \r\n" + name + "\r\n" + system_reason(why));
    OUTPUTFILE.clear();
    PRINTOPT = 0;
    return false;
  }
  if (!dev->path().empty()) OUTPUTFILE = dev->path();
  device_ = std::move(dev);
  SETBARS(ONSCREEN() ? Usual("-") : Usual());
  PAGECOUNT = STARTPGNO;
  if (PAGECOUNT == STARTPAGE) {
    SETPRINTON();
    if (!ONSCREEN()) {
      if (!PRNSETUPSTR.empty()) QQOUT(Usual(PRNSETUPSTR));
      if (USEZEROTEAR) {
        if (HWFEATURE) {
          QQOUT(Usual(SIXINCHLEN));
        } else {
          std::string r;
          for (long i = 0; i < REVLFNOS; ++i) r += REVLF;
          QQOUT(Usual(r));
          if (!SINGLREVLF) QQOUT(Usual(PARTREVLF));
        }
      }
    }
  } else if (PAGECOUNT > ENDPAGE) {
    SETPRINTOFF();
  }
  // A print mode of the report's own: its codes, whatever the output. The
  // screen preview shows text only, so it never takes codes.
  const Usual gm = g("PRINTMODE");
  if (gm.is_string() && PRINTMODE != gm.str() && !ONSCREEN()) SETPRINTCODES(true);
  if (LINDATAWINDOW && wait_ && !wait_->destroyed()) {
    gui::Window* pw = param_window_as_window();
    wait_->set_caption("Generating " + trim(pw ? pw->caption() : std::string()));
    wait_->SHOW();
  }
  STATUSMESSAGE(Usual("Generating [ Page No. 1 ]"));
  return PRINTOPT > 0;
}

bool TBREPORT::SETPRINTON() {
  LSETPRINTON = true;
  return true;
}

bool TBREPORT::SETPRINTOFF() {
  LSETPRINTON = false;
  return true;
}

bool TBREPORT::QOUT(const Usual& text) {
  if (CHECKPAGESKIP) CHECKPAGE();
  if (LSETPRINTON) {
    if (text.is_nil()) {
      write("\r\n");
    } else {
      std::string line = "\r\n";
      line += text_of(text);
      write(line);
    }
  }
  ++LINECOUNT;
  if (LINECOUNT % kLinesPerEventPass == 0) let_events_through();
  return true;
}

bool TBREPORT::QQOUT(const Usual& text) {
  if (LSETPRINTON && !text.is_nil()) write(text_of(text));
  return true;
}

std::string TBREPORT::UNDERLINE(const Usual& length, const Usual& character, const Usual& on, const Usual& off) const {
  const long n = length.is_number() ? static_cast<long>(length.as_long()) : PAGEWIDTH;
  const std::string ch = character.is_string() ? character.str() : BARS.HZBAR;
  std::string line;
  for (long i = 0; i < n; ++i) line += ch;
  if (ONSCREEN()) return line;
  return (on.is_string() ? on.str() : FONT.DS) + line + (off.is_string() ? off.str() : FONT.DS_OFF);
}

bool TBREPORT::SETBARS(const Usual& character) {
  const std::string h = character.is_string() ? character.str() : std::string();
  BARS = text_bars(h, UNDERCHAR, false, false);
  return true;
}

namespace {
// Switches the page check off for the lines of one unit (footer, heading,
// page end) and back to what it was however the unit ends.
class PageCheckOff {
 public:
  explicit PageCheckOff(bool& f) : f_(f), was_(f) { f_ = false; }
  ~PageCheckOff() { f_ = was_; }
  PageCheckOff(const PageCheckOff&) = delete;
  PageCheckOff& operator=(const PageCheckOff&) = delete;

 private:
  bool& f_;
  bool was_;
};
}  // namespace

bool TBREPORT::CHECKPAGE() {
  const long margin = PAGEPGMARGIN != 0 ? PAGEPGMARGIN : PGMARGIN;
  const long reserve = std::min(static_cast<long>(FOOTLINE.size()), PAGELENGTH - PGMARGIN + 1) + margin;
  if (LINECOUNT < PAGELENGTH - reserve) return true;
  PageCheckOff off(CHECKPAGESKIP);
  for (const Usual& l : FOOTLINE.items()) QOUT(l);
  if (!FOOTLINE.empty()) {
    std::string cont = "...Continued";
    if (PRINTPAGE) cont += " Page " + std::to_string(PAGECOUNT + 1);
    const long w = PAGEWIDTH - 3;
    QOUT(Usual(blanks(w - static_cast<long>(cont.size())) + cont));
  }
  SKIPPAGE();
  if (PAGECOUNT == STARTPAGE)
    SETPRINTON();
  else if (PAGECOUNT > ENDPAGE)
    SETPRINTOFF();
  PRINTHEADING();
  return false;
}

bool TBREPORT::SKIPPAGE() {
  {
    PageCheckOff off(CHECKPAGESKIP);
    if (PAGESKIP)
      QOUT(Usual(std::string(1, '\f')));
    else
      while (LINECOUNT < PAGELENGTH) QOUT();
  }
  LINECOUNT = 0;
  ++PAGECOUNT;
  STATUSMESSAGE(Usual("Generating [ Page No. " + std::to_string(PAGECOUNT) + " ]"));
  return true;
}

bool TBREPORT::PAGEBREAK() {
  PageCheckOff off(CHECKPAGESKIP);
  for (const Usual& l : FOOTLINE.items()) QOUT(l);
  SKIPPAGE();
  if (PAGECOUNT == STARTPAGE)
    SETPRINTON();
  else if (PAGECOUNT > ENDPAGE)
    SETPRINTOFF();
  return true;
}

bool TBREPORT::SKIPLINES(long count) {
  PageCheckOff off(CHECKPAGESKIP);
  for (long i = 0; i < count; ++i) QOUT();
  return true;
}

bool TBREPORT::PRINTHEADLINE() {
  PageCheckOff off(CHECKPAGESKIP);
  for (const Usual& l : HEADLINE.items()) QOUT(l);
  return true;
}

void TBREPORT::header_or_footer_file(const std::string& file) {
  if (is_blank(file)) return;
  std::ifstream in(util::DEFAULTDIR(trim(file)), std::ios::binary);
  if (!in) return;
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  if (text.empty()) return;
  const std::size_t w = static_cast<std::size_t>(std::max(1L, PAGEWIDTH));
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t e = text.find_first_of("\r\n", at);
    std::string line = text.substr(at, e == std::string::npos ? std::string::npos : e - at);
    if (e == std::string::npos)
      at = text.size();
    else
      at = e + ((text[e] == '\r' && e + 1 < text.size() && text[e + 1] == '\n') ? 2 : 1);
    do {
      QOUT(Usual(line.substr(0, w)));
      line = line.size() > w ? line.substr(w) : std::string();
    } while (!line.empty());
  }
}

bool TBREPORT::PRINTHEADING(const Usual& with_company) {
  PageCheckOff off(CHECKPAGESKIP);
  const bool company = with_company.is_logic() ? with_company.as_logic() : LPRINTCOMP;
  if (FIRSTPAGE && FOOTLINE.empty()) FOOTLINE.add(Usual(UNDERLINE()));
  auto first_page = [this] {
    if (!FIRSTPAGE) return;
    LPRINTCOMP = FIRSTPAGE = false;
    ++LINECOUNT;
  };
  if (ONSCREEN()) {
    if (FIRSTPAGE) FIRSTPAGE = LPRINTCOMP = false;
  } else if (PRINTCOMP) {
    if (company) {
      first_page();
      QOUT(Usual(FONT.DS_EXP + util::NPADC(Usual(COMPANY), static_cast<int>(PAGEWIDTH / 2)) + FONT.DS_EXP_OFF));
      QOUT(Usual(FONT.DS + util::NPADC(Usual(COADDRESS), static_cast<int>(PAGEWIDTH)) + FONT.DS_OFF));
      QOUT();
    }
  } else {
    first_page();
    QOUT();
    QOUT();
    ++LINECOUNT;
  }
  header_or_footer_file(HEADERFILE);
  if (!REPONAME.empty()) {
    const std::string name = is_blank(OPTREPONAME) ? REPONAME : trim(OPTREPONAME);
    const long len = static_cast<long>(name.size());
    const long offset = len < PAGEWIDTH ? (PAGEWIDTH - len) / 2 : 0;
    std::string line;
    if (PRINTPAGE) {
      std::string number = std::to_string(PAGECOUNT);
      if (number.size() < 3) number.resize(3, ' ');
      line = "Page No. " + number + blanks(std::max(1L, offset - 12));
    } else {
      line = blanks(offset);
    }
    line += FONT.DS_EMPH_UL + name + FONT.D_E_U_OFF;
    if (PRINTDATE) line += blanks(std::max(1L, offset - 11)) + util::DTWORDS(CURRENTDATE);
    QOUT(Usual(line));
    if (!(ONSCREEN() && DOSBASED)) QOUT();
    if (LPRINTLINE) QOUT(Usual(UNDERLINE()));
  }
  PRINTHEADLINE();
  return true;
}

bool TBREPORT::PRINTGROUPHEADING(bool with_column_headings, bool new_page) {
  if (LINECOUNT != 0 && !CHECKPAGE()) with_column_headings = new_page = false;
  if (new_page || FIRSTPAGE) {
    PRINTHEADING();
    with_column_headings = false;
  }
  if (with_column_headings) PRINTHEADLINE();
  return true;
}

bool TBREPORT::PRINTOFF(bool end_page, bool no_final_break, bool with_footer) {
  rt::Ref<rt::Object> keep(this);
  TextOutputScope scope(*this);
  CHECKPAGESKIP = false;
  if (LINECOUNT > 0) {
    if (with_footer)
      for (const Usual& l : FOOTLINE.items()) QOUT(l);
    header_or_footer_file(FOOTERFILE);
  }
  if (!ONSCREEN()) {
    if (end_page) SKIPPAGE();
    if (!no_final_break) QOUT();
    if (!PRNRESETSTR.empty()) QQOUT(Usual(PRNRESETSTR));
    if (USEZEROTEAR && !HWFEATURE)
      for (long i = 0; i < FWDLFNOS; ++i) QOUT();
  }
  SETPRINTOFF();
  if (ONSCREEN()) CTEXT += "\r\n";
  // The closing text goes to the file whatever the page range.
  write(CTEXT);
  CTEXT.clear();
  return PRINTSTART();
}

bool TBREPORT::deliver_to_printer() {
  const std::string port = PORTNAME();
  const PrinterTarget t = printer_target(port);
  const int copies = static_cast<int>(std::max(1L, NCOPIES));
  std::string err;
  if (t.kind == PrinterTarget::None)
    err = t.why;
  else if (t.kind == PrinterTarget::Device)
    err = copy_to_device(OUTPUTFILE, t.name, copies);
  else if (!printer_services().print_text)
    err = "Printing on the queue " + t.name + " is not available in this program";
  else
    err = printer_services().print_text(t.name, OUTPUTFILE, copies, static_cast<int>(PAGELENGTH));
  if (!err.empty()) {
    output_failed(err);
    return false;
  }
  return true;
}

void TBREPORT::show_param_window_again() {
  gui::Window* w = param_window_as_window();
  if (!window_drawn_ || !w || w->destroyed()) return;
  keep_window_ = true;
  if (!w->visible()) w->SHOW();
}

bool TBREPORT::PRINTSTART() {
  rt::Ref<rt::Object> keep(this);
  const bool closed = close_output();
  if (ONPRINTER()) {
    STOPREPORT();
    if (closed) {
      STATUSMESSAGE(Usual("Printing Report ...."));
      if (deliver_to_printer()) {
        outcome_.delivered = true;
        os::io::remove_file(OUTPUTFILE);  // sent: the station's print file is done with
      }
      STATUSMESSAGE(Usual(""));
    }
  } else if (ONSCREEN()) {
    STOPREPORT();
    if (closed) {
      if (gui::Window* w = param_window_as_window(); w && !w->destroyed() && w->visible()) w->HIDE();
      STATUSMESSAGE(Usual("Preparing Preview ...."));
      gui::Window* owner = OOWNER.get();
      if (owner && dynamic_cast<ui::TBDATAWINDOW*>(owner)) owner = owner->owner().get();
      auto p = rt::make_ref<PREVIEWWINDOW>();
      gui::Window::construct(*p, rt::Ref<gui::Window>(owner));
      preview_ = p;
      if (p->CREATE(REPONAME, OUTPUTFILE, Usual(relay_), false, LADDGRAPH)) p->SHOW();
      outcome_.delivered = true;
      // A data window waits hidden behind the preview, whose close shows it
      // again for another run.
      if (LINDATAWINDOW && window_drawn_) keep_window_ = true;
      STATUSMESSAGE(Usual(""));
    }
  } else {
    if (closed) {
      SETDEFAULTVALUES(false);
      REINIT();
    }
    STOPREPORT();
    if (closed) {
      outcome_.delivered = true;
      util::info_box(REPONAME, "Completed....");
    }
  }
  if (outcome_.failed) {
    // The station's print file stays where it is for another try; a file the
    // user named keeps what it held before.
    if (PRINTOPT != 3 && os::exists_ci(OUTPUTFILE)) outcome_.kept_file = OUTPUTFILE;
    std::string text = (ONPRINTER() ? "The report could not be printed.\r\n" : "The report could not be written.\r\n") +
                       outcome_.error;
    if (!outcome_.kept_file.empty()) text += "\r\nThe print file is kept: " + outcome_.kept_file;
    util::error_box(text);
  }
  if (!ONSCREEN() || outcome_.failed) show_param_window_again();
  return true;
}

bool TBREPORT::STATUSMESSAGE(const Usual& m1, const Usual& m2, const Usual& m3) {
  if (LINDATAWINDOW) {
    if (wait_ && !wait_->destroyed()) {
      wait_->MESSAGE1(text_of(m1));
      wait_->MESSAGE2(text_of(m2));
      wait_->MESSAGE3(text_of(m3));
    }
  } else if (OOWNER && gui::has_host()) {
    gui::host().status_text(text_of(m1) + " " + text_of(m2) + " " + text_of(m3));
  }
  let_events_through();
  return true;
}

bool TBREPORT::PREVIEWPRINT() {
  if (!LINDATAWINDOW) {
    util::info_box("Preview Print", "This Option is not available for this report");
    return true;
  }
  rt::Ref<rt::Object> keep(this);
  ui::ParamWindowBase* w = PARAMWINDOW();
  if (!w) return true;
  auto choose = [this](const char* letter) {
    static const std::pair<const char*, const char*> buttons[] = {
        {"ZZONSCREEN", "D"}, {"ZZONPRINTER", "P"}, {"ZZONFILE", "F"}};
    for (const auto& [name, l] : buttons)
      if (gui::Control* b = GETCONTROL(Symbol(name))) b->set_value(Usual(std::string_view(l) == letter));
    if (gui::Control* g = GETCONTROL(Symbol("ZZPRINTOPT"))) g->set_value(Usual(letter));
  };
  choose("P");
  PUSHREPOKBUTTON(w);
  if (gui::Window* pw = param_window_as_window(); pw && !pw->destroyed() && pw->visible()) pw->HIDE();
  if (PARAMWINDOW()) choose("D");
  return true;
}

bool TBREPORT::PREVIEWDESTROY() {
  rt::Ref<rt::Object> keep(this);
  // The preview was the station's print file's only reader.
  if (ONSCREEN() && !OUTPUTFILE.empty()) os::io::remove_file(OUTPUTFILE);
  ui::ParamWindowBase* p = PARAMWINDOW();
  gui::Window* w = param_window_as_window();
  if (!p || !w || w->destroyed()) return true;
  if (p->RETURNVAL()) {
    w->DESTROY();
  } else {
    SETDEFAULTVALUES(false);
    if (!w->visible()) w->SHOW();
  }
  return true;
}

bool TBREPORT::PREVIEWGRAPH() {
  if (!TBGRAPH) {
    util::error_box("Create Instance of Graph.");
    return true;
  }
  TBGRAPH->send(Symbol("SHOW"));
  return true;
}

bool TBREPORT::GRAPHQOUT(const Usual& label, const Usual& values) {
  if (TBGRAPH) TBGRAPH->send(Symbol("ADDDATAINGRAPH"), {label, values});
  return true;
}

// --- The parameter window ------------------------------------------------------

ui::ParamWindowBase* TBREPORT::PARAMWINDOW() const {
  rt::Object* o = LINDATAWINDOW ? OPARAMDATAWINDOW.get() : OPARAMDIALOG.get();
  return o ? dynamic_cast<ui::ParamWindowBase*>(o) : nullptr;
}

gui::Window* TBREPORT::param_window_as_window() const {
  rt::Object* o = LINDATAWINDOW ? OPARAMDATAWINDOW.get() : OPARAMDIALOG.get();
  return o ? dynamic_cast<gui::Window*>(o) : nullptr;
}

Usual TBREPORT::ADDPARAM(const Usual& row, const Usual& col, const Usual& caption, const Usual& caption_width,
                         const Usual& name, const Usual& field_width, const Usual& value, const Usual& spec,
                         const Usual& kind, const Usual& extra, const Usual& extra_lines, const Usual& position,
                         const Usual& actual_class, const Usual& hint) {
  ui::ParamWindowBase* w = PARAMWINDOW();
  if (!w) return Usual(false);
  return Usual(w->ADDPARAM(row, col, caption, caption_width, name, field_width, value, spec, kind, extra, extra_lines,
                           position, actual_class, hint));
}

namespace {
Usual logic_spec() { return Usual(rt::Ref<rt::Object>(rt::make_ref<data::LOGICALFS>())); }
Usual report_date_spec() {
  if (rt::find_class(Symbol("VALIDREPORTDATE"))) return Usual(rt::create_object(Symbol("VALIDREPORTDATE")));
  return Usual(rt::Ref<rt::Object>(rt::make_ref<data::DATEFS>()));
}
}  // namespace

bool TBREPORT::ADDPRINTMENU(const Usual& row_arg, const Usual& col_arg) {
  ui::ParamWindowBase* w = PARAMWINDOW();
  if (!w) return true;
  const double row = row_arg.is_number() ? row_arg.as_double() : w->MAXROW / (w->LINEHEIGHT + 2.0) + 1.4;
  const double col = col_arg.is_number() ? col_arg.as_double() : 2;
  const std::string code = PRINTOPT == 1 ? "D" : PRINTOPT == 2 ? "P" : "F";
  const std::string printer = std::string("Printer (") + (PAGEWIDTH <= 80 ? "80" : "132") + " Cols)";
  auto radio = [&](double at, const std::string& caption, double width, const char* name, const char* letter) {
    ADDPARAM(row + 1, at, caption, width, Symbol(name), 0, Usual(code == letter), logic_spec(),
             Symbol("TBRADIOBUTTON"), {}, {}, {}, {}, "Output To");
  };
  radio(col, "Screen", 7.9, "ZZONSCREEN", "D");
  radio(col + 8, printer, 13.5, "ZZONPRINTER", "P");
  radio(col + 22, "Print to File", 9.8, "ZZONFILE", "F");
  ADDPARAM(row, col, "Output to", 10, Symbol("ZZPRINTOPT"), 23, Usual(code),
           Usual(rt::Ref<rt::Object>(rt::make_ref<data::CHARACTERFS>(1))), Symbol("TBRADIOBUTTONGROUP"),
           Usual(rt::Array{Usual("D"), Usual("P"), Usual("F")}), 1, {}, {}, "");
  ADDPARAM(row + 2.1, col + 17, "&OK", 8, Symbol("PUSHREPOKBUTTON"), 0, {}, {}, Symbol("TBPUSHBUTTON"), {}, 0, {}, {},
           "OK");
  ADDPARAM(row + 2.1, col + 25.5, "E&xit", 8, Symbol("PUSHREPEXITBUTTON"), 0, {}, {}, Symbol("TBPUSHBUTTON"), {}, 0,
           {}, {}, "Cancel");
  ADDPARAM(row + 2.1, col, "O&ptions", 8, Symbol("F2OPTIONS"), 0, {}, {}, Symbol("TBPUSHBUTTON"), {}, 0, {}, {},
           "Options");
  ADDPARAM(row + 2.1, col + 8.5, "&Setup", 8, Symbol("PRINTINGDEVICESETUP"), 0, {}, {}, Symbol("TBPUSHBUTTON"), {}, 0,
           {}, {}, "Setup");
  return true;
}

bool TBREPORT::ADDDATERANGE(const Usual& row_arg, const Usual& col_arg) {
  const double row = row_arg.is_number() ? row_arg.as_double() : 1;
  const double col = col_arg.is_number() ? col_arg.as_double() : 2;
  if (ui::ParamWindowBase* w = PARAMWINDOW()) w->SHIFTALLROWS(2);
  ADDPARAM(row + 0.7, col + 1, "From:", 5, Symbol("ZZDATEFROM"), 9, Usual(DATEFROM), report_date_spec(),
           Symbol("TBSINGLELINEEDIT"), {}, 0, 1, Symbol("TBDATESLE"), "Date Range");
  ADDPARAM(row + 0.7, col + 17, "UpTo:", 5, Symbol("ZZDATEUPTO"), 9, Usual(DATEUPTO), report_date_spec(),
           Symbol("TBSINGLELINEEDIT"), {}, 0, 2, Symbol("TBDATESLE"), "Date Range");
  ADDPARAM(row - 0.1, col, "Enter Date Range", 16, Symbol("ZZDATERANGE"), 17, {}, {}, Symbol("TBGROUPBOX"), {}, 1.1,
           3);
  return true;
}

Usual TBREPORT::GETPARAMVALUE(Symbol name) const {
  ui::ParamWindowBase* w = PARAMWINDOW();
  return w ? w->GETPARAMVALUE(name) : Usual();
}

gui::Control* TBREPORT::GETCONTROL(Symbol name) const {
  ui::ParamWindowBase* w = PARAMWINDOW();
  return w ? w->GETCONTROL(name) : nullptr;
}

bool TBREPORT::READPARAM(const Usual& caption, const Usual& position, const Usual& menu_row, const Usual& menu_col,
                         const Usual& hint, const Usual& plain_window) {
  rt::Ref<rt::Object> keep(this);
  ui::ParamWindowBase* w = PARAMWINDOW();
  if (!w) return false;
  gui::Point at{0, 0};
  if (position.is_array() && position.as_array().size() >= 2) {
    at.x = static_cast<int>(position.as_array()[1].as_long());
    at.y = static_cast<int>(position.as_array()[2].as_long());
  }
  at.x += OORIGIN.x;
  at.y += OORIGIN.y;
  const bool plain = flag(plain_window, true);
  if (LGETDATERANGE) ADDDATERANGE();
  if (LSHOWPRINTMENU)
    ADDPRINTMENU(menu_row, menu_col);
  else if (PRINTOPT == 0)
    PRINTOPT = 1;
  const Usual buttons = plain ? Usual(!LSHOWPRINTMENU) : Usual(1L);
  w->DRAWPARAM(caption, Usual(rt::Array{Usual(at.x), Usual(at.y)}), Usual(rt::Ref<rt::Object>(this)), buttons, {},
               hint);
  SETDEFAULTVALUES(true);
  STATUSMESSAGE(Usual(""));
  window_drawn_ = true;
  if (LINDATAWINDOW) {
    const rt::Ref<rt::Object> hold = OPARAMDATAWINDOW;
    static_cast<ui::PARAMETERDATAWINDOW*>(hold.get())->SHOW();
    return false;
  }
  const rt::Ref<rt::Object> hold = OPARAMDIALOG;
  return static_cast<ui::PARAMETERWINDOW*>(hold.get())->SHOW(Usual());
}

Usual TBREPORT::UPDATEPARAM(ui::ParamWindowBase*) {
  if (LGETDATERANGE) {
    const Usual from = GETPARAMVALUE(Symbol("ZZDATEFROM"));
    const Usual upto = GETPARAMVALUE(Symbol("ZZDATEUPTO"));
    DATEFROM = from.is_date() ? from.as_date() : rt::Date();
    DATEUPTO = upto.is_date() ? upto.as_date() : rt::Date();
    if (settings::has_globalconst()) {
      settings::globalconst().set(Symbol("IDATE"), Usual(DATEFROM));
      settings::globalconst().set(Symbol("LDATE"), Usual(DATEUPTO));
    }
  }
  if (LSHOWPRINTMENU) {
    const Usual v = GETPARAMVALUE(Symbol("ZZPRINTOPT"));
    const std::string s = v.is_string() ? trim(v.as_string()) : std::string();
    PRINTOPT = s == "D" ? 1 : s == "P" ? 2 : 3;
  }
  if (!PRINTON()) return Usual(false);
  if (gui::Window* w = param_window_as_window(); w && !w->destroyed() && w->visible()) w->HIDE();
  let_events_through();
  return Usual(true);
}

bool TBREPORT::EDITFOCUSCHANGE(ui::ParamWindowBase*, gui::Control* control, bool got_focus) {
  if (got_focus || !control) return true;
  const Usual v = control->value();
  if (v.is_nil() || (v.is_string() && is_blank(v.str()))) return true;
  // The control's own field spec validates it when the focus leaves it (the
  // window does that for every edit); the range is kept for the next report.
  if (!v.is_date() || !settings::has_globalconst()) return true;
  if (control->name() == Symbol("ZZDATEFROM")) settings::globalconst().set(Symbol("IDATE"), v);
  if (control->name() == Symbol("ZZDATEUPTO")) settings::globalconst().set(Symbol("LDATE"), v);
  return true;
}

bool TBREPORT::PUSHREPOKBUTTON(ui::ParamWindowBase* window) {
  if (!window) window = PARAMWINDOW();
  if (!window) return true;
  rt::Ref<rt::Object> keep(this);
  window->PUSHOKBUTTON();
  if (!window->RETURNVAL()) REINIT();
  return true;
}

bool TBREPORT::PUSHREPEXITBUTTON(ui::ParamWindowBase* window) {
  if (!window) window = PARAMWINDOW();
  return window ? window->PUSHEXITBUTTON() : false;
}

bool TBREPORT::F2OPTIONS(ui::ParamWindowBase*) {
  open_print_options(*this, param_window_as_window());
  return true;
}

bool TBREPORT::BUTTONCLICK(gui::Control*, ui::ParamWindowBase*) { return true; }
bool TBREPORT::LISTBOXSELECT(ui::ParamWindowBase*, gui::Control*) { return true; }
bool TBREPORT::POSTINIT(ui::ParamWindowBase*) { return true; }
bool TBREPORT::SHOW() { return true; }
bool TBREPORT::SETDEFAULTVALUES(bool) { return true; }

bool TBREPORT::STOPREPORT() {
  if (wait_ && !wait_->destroyed() && wait_->visible()) {
    wait_->HIDE();
    if (LINDATAWINDOW)
      if (gui::Window* w = param_window_as_window(); w && !w->destroyed() && !w->visible()) w->SHOW();
  }
  if (device_) {
    // Closed before its end: what was written is not a finished output.
    device_->abandon();
    device_.reset();
  }
  SETPRINTOFF();
  STATUSMESSAGE(Usual(""));
  return false;
}

bool TBREPORT::WAITQUIT() {
  CONTINUED = false;
  FOOTLINE.add(Usual("*****"));
  return true;
}

bool TBREPORT::REINIT() {
  CTEXT.clear();
  LINECOUNT = PAGECOUNT = 0;
  HEADLINE = rt::Array();
  FOOTLINE = rt::Array();
  CONTINUED = FIRSTTIME = CHECKPAGESKIP = LPRINTCOMP = LPRINTLINE = FIRSTPAGE = true;
  LSETPRINTON = false;
  return true;
}

bool TBREPORT::DESTROY(ui::ParamWindowBase* window) {
  rt::Ref<rt::Object> keep(this);
  if (wait_ && !wait_->destroyed()) wait_->DESTROY();
  wait_ = {};
  if (window) {
    gui::Window& w = window->param_window();
    if (!w.destroyed()) w.DESTROY();
  }
  // The report lets go of its windows as they let go of it.
  OPARAMDIALOG = {};
  OPARAMDATAWINDOW = {};
  return true;
}

void TBREPORT::DESTRUCT() {
  OORIGIN = {0, 0};
  HEADLINE = rt::Array();
  FOOTLINE = rt::Array();
  FONT = PrinterCodes{};
  OPARAMDIALOG = {};
  OPARAMDATAWINDOW = {};
  OPRINTINGDEVICE = {};
  TBGRAPH = {};
  wait_ = {};
}

// --- Report variables ------------------------------------------------------------

const rt::ClassInfo& TBFMTREPORT::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("TBFMTREPORT", &TBREPORT::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<TBFMTREPORT>()); })
          .ivar("IVARARRAY", [](rt::Object& o) { return Usual(static_cast<TBFMTREPORT&>(o).IVARARRAY); },
                [](rt::Object& o, const Usual& v) {
                  static_cast<TBFMTREPORT&>(o).IVARARRAY = v.is_array() ? v.as_array() : rt::Array();
                })
          .method("NOIVARPUT",
                  [](rt::Object& o, Args a) {
                    const Usual n = rt::arg(a, 0);
                    return static_cast<TBFMTREPORT&>(o).NOIVARPUT(n.is_symbol() ? n.as_symbol() : Symbol(text_of(n)),
                                                                  rt::arg(a, 1));
                  })
          .method("NOIVARGET", [](rt::Object& o, Args a) {
            const Usual n = rt::arg(a, 0);
            return static_cast<TBFMTREPORT&>(o).NOIVARGET(n.is_symbol() ? n.as_symbol() : Symbol(text_of(n)));
          });
  return c;
}

namespace {
// The position (1-based) of the variable of that name; 0 when none.
std::size_t variable_at(const rt::Array& vars, Symbol name) {
  for (std::size_t i = 1; i <= vars.size(); ++i) {
    const Usual& e = vars[i];
    if (e.is_array() && e.as_array().size() >= 1 && e.as_array()[1].is_symbol() && e.as_array()[1].as_symbol() == name)
      return i;
  }
  return 0;
}
// The list's positions are signed 16-bit numbers.
constexpr std::size_t kMaxVariables = 32767;
}  // namespace

Usual TBFMTREPORT::NOIVARPUT(Symbol name, const Usual& value) {
  std::size_t at = variable_at(IVARARRAY, name);
  if (at == 0) {
    if (IVARARRAY.size() >= kMaxVariables) {
      util::error_box("Too many report variables: " + std::string(name.name()) + " is not kept");
      return value;
    }
    IVARARRAY.add(Usual(rt::Array{Usual(name), Usual()}));
    at = IVARARRAY.size();
  }
  IVARARRAY[at].as_array()[2] = value;
  return value;
}

Usual TBFMTREPORT::NOIVARGET(Symbol name) {
  if (const std::size_t at = variable_at(IVARARRAY, name)) return IVARARRAY[at].as_array()[2];
  util::error_box("No Exported Variable : " + std::string(name.name()));
  return {};
}

}  // namespace quim::report

// The report's creation, run protocol and parameter window.
#include "report/report.h"
#include "report/drawn.h"
#include "report/printoptions.h"

#include <algorithm>
#include <cmath>

#include "data/fieldspecs.h"
#include "platform/gui/host.h"
#include "platform/runtime/settings.h"
#include "report/global_reads.h"
#include "report/preview.h"
#include "report/relay.h"
#include "report/services.h"
#include "settings/constants.h"
#include "ui/dialogs/paramwindow.h"
#include "ui/dialogs/waitwin.h"
#include "ui/windows/datawindow.h"
#include "util/messages.h"
#include "util/savedparams.h"

namespace quim::report {

using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

using namespace global_reads;
std::string trim(std::string_view s) {
  std::size_t a = 0, e = s.size();
  while (a < e && s[a] == ' ') ++a;
  while (e > a && s[e - 1] == ' ') --e;
  return std::string(s.substr(a, e - a));
}
ui::ParamWindowBase* as_param(const Usual& u) {
  return u.is_object() ? dynamic_cast<ui::ParamWindowBase*>(u.as_object().get()) : nullptr;
}
gui::Control* as_control(const Usual& u) {
  return u.is_object() ? dynamic_cast<gui::Control*>(u.as_object().get()) : nullptr;
}

}  // namespace

ReportServices& report_services() {
  static ReportServices s;
  return s;
}

bool email_report_file(rt::Ref<gui::Window> owner, std::string_view title, std::string_view subject,
                       std::string_view file) {
  const auto& send = report_services().email_file;
  return send && send(std::move(owner), title, subject, file);
}

const std::vector<StandardOption>& standard_options() {
  static const std::vector<StandardOption> o = {
      {"LINCLCHLNQTY", "LPINCLCHLNQTY", "Include Challan Qty", "Report Parameters, Include Challan", "INCLCHLNQTY"},
      {"LINCLFREEQTY", "LPINCLFREEQTY", "Include Free Qty", "Report Parameters, Include Free", "INCLFREEQTY"},
      {"LINCLRPLQTY", "LPINCLRPLQTY", "Include Repl Qty", "Report Parameters, Include repl", "INCLRPLQTY"},
      {"LADDTAX", "LPADDTAX", "Add Tax and Schrg.", "Report Parameters, Add Tax", "ADDTAX"},
      {"LADDABT", "LPADDABT", "Add Abt.", "Report Parameters, Add Abatement", "ADDABT"},
      {"LLESSRETURN", "LPLESSRETURN", "Less Return", "Report Parameters, Less Return", "LESSRTN"},
      {"LLESSEXPBRK", "LPLESSEXPBRK", "Less Exp.Brk", "Report Parameters, Less Exp.Brk", "LESSEXPBRK"},
      {"LLESSDISC", "LPLESSDISC", "Less Discount", "Report Parameters, Less Discount", "LESSDISC"},
      {"LPRINTZEROQTY", "LPPRINTZEROQTY", "Print Zero Qty Product", "Report Parameters, Print Zero Qty Product",
       "PRINTZEROQTY"},
      {"LPRINTFREEQTY", "LPPRINTFREEQTY", "Print Free Qty", "Report Parameters, Print Free Qty", "PRINTFREEQTY"},
      {"LPRINTREPLQTY", "LPPRINTREPLQTY", "Print Repl. Qty", "Report Parameters, Print rpl Qty", "PRINTREPLQTY"},
      {"LNILTRANPROD", "LPNILTRANPROD", "Nil Tran. Product.", "Report Parameters, Nil Transaction Product",
       "NILTRANPROD"},
  };
  return o;
}

const rt::ClassInfo& ReportRelay::klass() {
  auto pass = [](const char* name) {
    return [name](rt::Object& o, Args a) -> Usual {
      rt::Object* r = static_cast<ReportRelay&>(o).report;
      if (!r) return Usual(true);
      rt::Ref<rt::Object> keep(r);
      return r->send(Symbol(name), a);
    };
  };
  static const rt::ClassInfo c = rt::ClassInfo("REPORTRELAY")
                                     .method("WAITQUIT", pass("WAITQUIT"))
                                     .method("PREVIEWDESTROY", pass("PREVIEWDESTROY"))
                                     .method("PREVIEWPRINT", pass("PREVIEWPRINT"))
                                     .method("PREVIEWGRAPH", pass("PREVIEWGRAPH"));
  return c;
}

TBWINREPORT::TBWINREPORT() {
  relay_ = rt::make_ref<ReportRelay>(this);
  for (const auto& o : standard_options()) {
    options_.emplace_back(o.value, std::string_view(o.value) == "LLESSDISC");
    options_.emplace_back(o.offer, false);
  }
  COLUMNLIST = rt::make_ref<TBARRAY>();
  GRIDDATALIST = rt::make_ref<TBARRAY>();
  GRIDPROPERTYLIST = rt::make_ref<TBARRAY>();
}

TBWINREPORT::~TBWINREPORT() {
  static_cast<ReportRelay&>(*relay_).report = nullptr;
  if (device_) device_->abandon();
  try {
    if (wait_ && !wait_->destroyed()) wait_->DESTROY();
  } catch (...) {
    // The report is going; a window that fails to close has no one to tell.
  }
}

bool TBWINREPORT::option(std::string_view field) const {
  for (const auto& [name, on] : options_)
    if (name == field) return on;
  return false;
}

void TBWINREPORT::option(std::string_view field, bool on) {
  for (auto& [name, value] : options_)
    if (name == field) {
      value = on;
      return;
    }
  throw std::invalid_argument("TBWINREPORT: no option field " + std::string(field));
}

const rt::ClassInfo& TBWINREPORT::klass() {
  auto self = [](rt::Object& o) -> TBWINREPORT& { return static_cast<TBWINREPORT&>(o); };
  static const rt::ClassInfo c = [self] {
    auto k = std::make_unique<rt::ClassInfo>("TBWINREPORT");
    // The parameter window's call-backs and buttons.
    k = std::make_unique<rt::ClassInfo>(std::move(*k)
            .method("POSTINIT", [self](rt::Object& o, Args a) { return Usual(self(o).POSTINIT(as_param(rt::arg(a, 0)))); })
            .method("UPDATEPARAM", [self](rt::Object& o, Args a) { return self(o).UPDATEPARAM(as_param(rt::arg(a, 0))); })
            .method("DESTROY", [self](rt::Object& o, Args a) { return Usual(self(o).DESTROY(as_param(rt::arg(a, 0)))); })
            .method("EDITFOCUSCHANGE",
                    [self](rt::Object& o, Args a) {
                      const Usual f = rt::arg(a, 2);
                      return Usual(self(o).EDITFOCUSCHANGE(as_param(rt::arg(a, 0)), as_control(rt::arg(a, 1)),
                                                           f.is_logic() && f.as_logic()));
                    })
            .method("LISTBOXSELECT",
                    [self](rt::Object& o, Args a) {
                      return Usual(self(o).LISTBOXSELECT(as_param(rt::arg(a, 0)), as_control(rt::arg(a, 1))));
                    })
            .method("BUTTONCLICK",
                    [self](rt::Object& o, Args a) {
                      return Usual(self(o).BUTTONCLICK(as_control(rt::arg(a, 1)), as_param(rt::arg(a, 2))));
                    })
            .method("PUSHREPOKBUTTON",
                    [self](rt::Object& o, Args a) { return Usual(self(o).PUSHREPOKBUTTON(as_param(rt::arg(a, 0)))); })
            .method("PUSHREPEXITBUTTON",
                    [self](rt::Object& o, Args a) { return Usual(self(o).PUSHREPEXITBUTTON(as_param(rt::arg(a, 0)))); })
            .method("PBSETDEFAULT",
                    [self](rt::Object& o, Args a) { return Usual(self(o).PBSETDEFAULT(as_param(rt::arg(a, 0)))); })
            .method("PRINTINGDEVICESETUP",
                    [self](rt::Object& o, Args a) {
                      return Usual(self(o).PRINTINGDEVICESETUP(as_param(rt::arg(a, 0))));
                    })
            .method("F2OPTIONS",
                    [self](rt::Object& o, Args) {
                      open_print_options(self(o), self(o).param_window_as_window());
                      return Usual(rt::Ref<rt::Object>(&o));
                    })
            // The wait window's Quit and the preview's buttons.
            .method("WAITQUIT", [self](rt::Object& o, Args) { self(o).WAITQUIT(); return Usual(true); })
            .method("PREVIEWDESTROY", [self](rt::Object& o, Args) { return Usual(self(o).PREVIEWDESTROY()); })
            .method("PREVIEWPRINT", [self](rt::Object& o, Args) { return Usual(self(o).PREVIEWPRINT()); })
            .method("PREVIEWGRAPH",
                    [self](rt::Object& o, Args) {
                      self(o).PREVIEWGRAPH();
                      return Usual(true);
                    })
            // owner, dialog owned, dialog, with window: as the main window's
            // report commands create a report by its class name.
            .method("INIT",
                    [self](rt::Object& o, Args a) {
                      const Usual owner = rt::arg(a, 0);
                      auto flag = [&a](std::size_t i, bool d) {
                        const Usual v = rt::arg(a, i);
                        return v.is_logic() ? v.as_logic() : d;
                      };
                      self(o).INIT(owner.is_object() ? dynamic_cast<gui::Window*>(owner.as_object().get()) : nullptr,
                                   flag(1, false), flag(2, true), flag(3, true));
                      return Usual(rt::Ref<rt::Object>(&o));
                    })
            .method("EXPOSE",
                    [self](rt::Object& o, Args a) {
                      return Usual(self(o).EXPOSE(rt::arg(a, 0), rt::arg(a, 1), rt::arg(a, 2), rt::arg(a, 3),
                                                  rt::arg(a, 4), rt::arg(a, 5)));
                    })
            .method("DIRECTRUN", [self](rt::Object& o, Args) { return Usual(self(o).DIRECTRUN()); })
            // Fields restored by name.
            .ivar("PRINTOPT", [self](rt::Object& o) { return Usual(self(o).PRINTOPT); },
                  [self](rt::Object& o, const Usual& v) { self(o).PRINTOPT = static_cast<long>(v.as_long()); })
            .ivar("DATEFROM", [self](rt::Object& o) { return Usual(self(o).DATEFROM); },
                  [self](rt::Object& o, const Usual& v) { self(o).DATEFROM = v.as_date(); })
            .ivar("DATEUPTO", [self](rt::Object& o) { return Usual(self(o).DATEUPTO); },
                  [self](rt::Object& o, const Usual& v) { self(o).DATEUPTO = v.as_date(); })
            .ivar("PAGEWIDTH", [self](rt::Object& o) { return Usual(self(o).PAGEWIDTH); },
                  [self](rt::Object& o, const Usual& v) { self(o).PAGEWIDTH = static_cast<long>(v.as_long()); })
            .ivar("PAGELENGTH", [self](rt::Object& o) { return Usual(self(o).PAGELENGTH); },
                  [self](rt::Object& o, const Usual& v) { self(o).PAGELENGTH = static_cast<long>(v.as_long()); })
            .ivar("REPONAME", [self](rt::Object& o) { return Usual(self(o).REPONAME); },
                  [self](rt::Object& o, const Usual& v) { self(o).REPONAME = v.str(); })
            .access("OPREVIEWWINDOW",
                    [self](rt::Object& o) {
                      return self(o).preview_ ? Usual(rt::Ref<rt::Object>(self(o).preview_.get())) : Usual();
                    })
            .ivar("TPAPERSIZE", [](rt::Object&) { return Usual(); }, [](rt::Object&, const Usual&) {}));
    for (const auto& o : standard_options()) {
      for (const std::string n : {std::string(o.value), std::string(o.offer)}) {
        k = std::make_unique<rt::ClassInfo>(std::move(*k).ivar(
            n, [self, n](rt::Object& ob) { return Usual(self(ob).option(n)); },
            [self, n](rt::Object& ob, const Usual& v) { self(ob).option(n, v.is_logic() && v.as_logic()); }));
      }
    }
    return std::move(*k);
  }();
  return c;
}

// --- Creation --------------------------------------------------------------

void TBWINREPORT::INIT(gui::Window* owner, bool dialog_owned, bool dialog, bool with_window) {
  OOWNER = rt::Ref<gui::Window>(owner);
  OORIGIN = {0, 0};
  LREADPARAM = true;
  if (with_window) {
    if (dialog) {
      LDATAWINDOWPARAM = false;
      auto w = rt::make_ref<ui::PARAMETERWINDOW>();
      gui::Window::construct(*w, dialog_owned ? OOWNER : rt::Ref<gui::Window>());
      param_dialog_ = w;
    } else {
      LDATAWINDOWPARAM = true;
      if (OOWNER && dynamic_cast<ui::TBDATAWINDOW*>(OOWNER.get())) {
        OORIGIN = OOWNER->origin();
        OOWNER = OOWNER->owner();
      }
      auto w = rt::make_ref<ui::PARAMETERDATAWINDOW>();
      gui::Window::construct(*w, OOWNER);
      param_data_window_ = w;
    }
  }
  LKEEPPARAMWINDOW = LDATAWINDOWPARAM;
  if (report_services().current_company) {
    const auto [name, address] = report_services().current_company();
    COMPANY = trim(name);
    COADDRESS = trim(address);
  }
  INITFROMGLOBALCONST();
  LGETDATERANGE = false;
  option("LPINCLCHLNQTY", false);
  option("LPLESSRETURN", false);
  LSHOWPRINTMENU = true;
  OPTREPONAME.assign(132, ' ');
  LEFTMARGIN = 0;
  STARTPGNO = STARTPAGE = 1;
  ENDPAGE = 99999;
  NCOPIES = 1;
  PRINTOPT = kScreen;
  const std::string machine = trim(MACHINEID);
  OUTPUTFILE = machine.empty() ? "REPTMP" : "R" + machine.substr(0, 5);
  LPRINTCOMP = LPRINTLINE = true;
  PAGEPGMARGIN = 0;
  SETBARS();
  PAGEWIDTH = 79;
  PAGELENGTH = 72;
  LCOLCOMPRESS = LCOLELITE = false;
  CCOLSFONTON.clear();
  CCOLSFONTOFF.clear();
  REPONAME.clear();
  // The wait window stands on its own: while a run goes the owner is
  // disabled (the run is application-modal), and Quit must stay usable.
  wait_ = rt::make_ref<ui::WAITWINDOW>();
  gui::Window::construct(*wait_, rt::Ref<gui::Window>());
  wait_->attach(Usual(relay_));
  wait_->set_caption("Generating Report");
  STATUSMESSAGE("Please wait . . .");
  REINIT();
  LCALLFROMPREVIEW = false;
}

bool TBWINREPORT::INITFROMGLOBALCONST() {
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
  DOSBASED = glog("LUSEDOTMATRIX", true);
  DOSBASEDONLY(false);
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
  F2PRINTERPORT = gstr("F2PRINTERPORT");
  return true;
}

bool TBWINREPORT::REINIT() {
  HEADLINE = rt::Array();
  FOOTLINE = rt::Array();
  REPORTFOOTER = rt::Array();
  CTEXT.clear();
  LINECOUNT = PAGECOUNT = NCHECKPAGESKIP = 0;
  CONTINUED = FIRSTTIME = LPRINTCOMP = LPRINTLINE = FIRSTPAGE = true;
  LSETPRINTON = false;
  LCOLCOMPRESS = LCOLELITE = false;
  CCOLSFONTON.clear();
  CCOLSFONTOFF.clear();
  LLASTLINEISHZLINE = false;
  CLEARCOLUMNLIST();
  return true;
}

bool TBWINREPORT::DOSBASEDONLY(bool on) {
  if (on) {
    DOSBASED = true;
    LADDGRID = false;
  }
  LDOSBASEDONLY = on;
  return on;
}

void TBWINREPORT::DESTRUCT() {
  HEADLINE = rt::Array();
  FOOTLINE = rt::Array();
  param_dialog_ = {};
  param_data_window_ = {};
  wait_ = {};
  preview_ = {};
  COLUMNLIST = rt::make_ref<TBARRAY>();
  GRIDDATALIST = rt::make_ref<TBARRAY>();
  GRIDPROPERTYLIST = rt::make_ref<TBARRAY>();
}

// --- The run protocol --------------------------------------------------------

bool TBWINREPORT::EXPOSE(const Usual& caption, const Usual& point, const Usual& help, const Usual& width,
                         const Usual& length, const Usual& font) {
  preview_ = {};
  if (!READPARAM(caption, point, help, width, length, font)) return STOPREPORT();
  return true;
}

ui::ParamWindowBase* TBWINREPORT::PARAMWINDOW() const {
  rt::Object* o = LDATAWINDOWPARAM ? param_data_window_.get() : param_dialog_.get();
  return o ? dynamic_cast<ui::ParamWindowBase*>(o) : nullptr;
}

gui::Window* TBWINREPORT::param_window_as_window() const {
  rt::Object* o = LDATAWINDOWPARAM ? param_data_window_.get() : param_dialog_.get();
  return o ? dynamic_cast<gui::Window*>(o) : nullptr;
}

bool TBWINREPORT::READPARAM(const Usual& caption, const Usual& point, const Usual& help, const Usual&,
                            const Usual&, const Usual& font) {
  ui::ParamWindowBase* w = PARAMWINDOW();
  if (!w) throw std::logic_error("READPARAM: the report was made without a parameter window");
  const Usual title = caption.is_string() ? caption : Usual("Report Parameter");
  gui::Point at{0, 0};
  if (point.is_array() && point.as_array().size() >= 2) {
    at.x = static_cast<int>(point.as_array()[1].as_long());
    at.y = static_cast<int>(point.as_array()[2].as_long());
  }
  at.x += OORIGIN.x;
  at.y += OORIGIN.y;
  DRAWWINDOW();
  Usual buttons;
  if (!LREADPARAM)
    buttons = Usual(1);
  else
    buttons = Usual(!LSHOWPRINTMENU);
  w->DRAWPARAM(title, Usual(rt::Array{Usual(at.x), Usual(at.y)}), Usual(rt::Ref<rt::Object>(this)), buttons, {},
               help, font);
  SETDEFAULTVALUES(true);
  STATUSMESSAGE("");
  if (LDATAWINDOWPARAM) {
    const rt::Ref<rt::Object> keep = param_data_window_;
    static_cast<ui::PARAMETERDATAWINDOW*>(keep.get())->SHOW();
    return false;
  }
  // The dialog may close (and the report let go of it) inside its loop.
  const rt::Ref<rt::Object> dialog = param_dialog_;
  return static_cast<ui::PARAMETERWINDOW*>(dialog.get())->SHOW(Usual());
}

bool TBWINREPORT::POSTINIT(ui::ParamWindowBase*) { return true; }
bool TBWINREPORT::SETDEFAULTVALUES(bool) { return true; }
bool TBWINREPORT::DEFINECOLUMNS() { return true; }

bool TBWINREPORT::START() {
  STOPREPORT(true);
  return false;
}

// Everything a run borrows, given back on every way out of DIRECTRUN: the
// output is closed (or dropped when it did not complete), the wait window
// hidden, the owner enabled again, the text/drawn choice and the page-check
// depth restored, and the report open for the next run.
class RunScope {
 public:
  explicit RunScope(TBWINREPORT& r) : r_(r), dosbased_(r.DOSBASED) {
    r_.running_ = true;
    if (r_.OOWNER && r_.OOWNER->enabled()) {
      owner_disabled_ = true;
      r_.OOWNER->set_enabled(false);
    }
  }
  ~RunScope() {
    try {
      if (r_.device_) {
        r_.device_->abandon();
        r_.device_.reset();
      }
      if (r_.drawn_) r_.drawn_->abandon();
      if (r_.wait_ && r_.wait_->visible()) r_.wait_->HIDE();
    } catch (...) {
    }
    if (owner_disabled_ && r_.OOWNER && !r_.OOWNER->destroyed()) r_.OOWNER->set_enabled(true);
    r_.DOSBASED = dosbased_;
    r_.LSETPRINTON = false;
    r_.running_ = false;
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;

 private:
  TBWINREPORT& r_;
  bool dosbased_;
  bool owner_disabled_ = false;
};

bool TBWINREPORT::DIRECTRUN() {
  if (running_) return false;  // one run at a time: a second OK waits for nothing
  rt::Ref<rt::Object> keep(this);
  outcome_ = {};
  // A run the user stopped does not stop the next one.
  CONTINUED = true;
  RunScope scope(*this);
  bool result = true;
  PDOSBASED = DOSBASED;
  if (PRINTOPT == kGrid || PRINTOPT == kExport)
    DOSBASED = false;
  else if (!DOSBASED && !drawn_output_available())
    DOSBASED = true;
  if (ONPRINTER()) {
    const PrinterQueues queues = printer_services().queues ? printer_services().queues() : PrinterQueues{};
    const PrinterTarget t = resolve_printer_target(PORTNAME(), queues);
    // Drawn pages print on any of the station's queues.
    if (t.kind == PrinterTarget::None && (DOSBASED || queues.names.empty())) {
      util::info_box("Warning", "Printer not installed");
      PRINTOPT = kScreen;
    }
  }
  // An output that did not open (said already, or the file dialog was
  // cancelled) runs nothing, and the window stays for another choice.
  if (!PRINTON()) return false;
  try {
    HIDEWINDOW(true, false);
    let_events_through();
    outcome_.ran = true;
    DEFINECOLUMNS();
    RESETCAPTIONS();
    if (COLUMNLIST->COUNT() > 1 && CHANGEPAGEWIDTH) PAGEWIDTH = std::max(79L, COLSPRNWIDTH());
    STARTPRINTING();
  } catch (const RunPrintOff&) {
    outcome_.stopped = true;
    try {
      PRINTOFF(false, {}, true);
    } catch (const std::exception& e) {
      outcome_.failed = true;
      outcome_.error = e.what();
    } catch (const RunPrintOff&) {
      // A second Quit while the stopped run is delivered: it is delivered.
    }
  } catch (const std::exception& e) {
    outcome_.failed = true;
    outcome_.error = e.what();
  }
  quit_requested_ = false;
  if (outcome_.failed) {
    NCHECKPAGESKIP = 0;
    if (device_) {
      device_->abandon();
      device_.reset();
    }
    util::error_box("The report could not be completed.\r\n" + outcome_.error);
    SHOWWINDOW(true, false);
    return false;
  }
  result = LKEEPPARAMWINDOW ? !LREADPARAM : true;
  return result;
}

bool TBWINREPORT::STOPREPORT(bool show_again) {
  SHOWWINDOW(show_again, false);
  OUTPUTFILECLOSE();
  SETPRINTOFF();
  STATUSMESSAGE("");
  return false;
}

void TBWINREPORT::WAITQUIT() {
  CONTINUED = false;
  if (!running_) return;  // nothing to unwind
  if (in_events_) {
    // Pressed while the run let events through: the run unwinds once the
    // event is done, inside its own calls rather than the window's.
    quit_requested_ = true;
    return;
  }
  throw RunPrintOff{};
}

void TBWINREPORT::let_events_through() {
  if (gui::has_host() && !in_events_) {
    in_events_ = true;
    try {
      gui::host().process_events();
    } catch (...) {
      in_events_ = false;
      throw;
    }
    in_events_ = false;
  }
  if (quit_requested_ && running_) {
    quit_requested_ = false;
    throw RunPrintOff{};
  }
}

bool TBWINREPORT::SHOWWINDOW(bool param_window, bool wait_window) {
  if (param_window) {
    if (wait_ && wait_->visible()) wait_->HIDE();
    if (LDATAWINDOWPARAM && param_data_window_) {
      auto* w = static_cast<ui::PARAMETERDATAWINDOW*>(param_data_window_.get());
      if (!w->destroyed() && !w->visible()) {
        REINIT();
        w->SHOW();
      }
    }
  }
  if (wait_window && wait_ && !wait_->destroyed() && !wait_->visible()) wait_->SHOW();
  return true;
}

bool TBWINREPORT::HIDEWINDOW(bool param_window, bool wait_window) {
  if (param_window) {
    gui::Window* w = param_window_as_window();
    if (w && !w->destroyed() && w->visible()) {
      if (auto* d = dynamic_cast<ui::TBDATAWINDOW*>(w))
        d->HIDE();
      else
        w->HIDE();
    }
  }
  if (wait_window && wait_ && wait_->visible()) wait_->HIDE();
  return true;
}

bool TBWINREPORT::DESTROY(ui::ParamWindowBase* window) {
  if (window) {
    if (wait_ && !wait_->destroyed()) wait_->DESTROY();
    // The report lets go of its windows, as they let go of it: the closing
    // window is kept alive by its own DESTROY until that returns.
    wait_ = {};
    param_data_window_ = {};
    param_dialog_ = {};
  }
  return true;
}

// --- Parameter window rows -------------------------------------------------------

bool TBWINREPORT::ADDPARAM(const Usual& row, const Usual& col, const Usual& caption, const Usual& caption_width,
                           const Usual& name, const Usual& field_width, const Usual& value, const Usual& spec,
                           const Usual& kind, const Usual& extra, const Usual& extra_lines, const Usual& position,
                           const Usual& actual_class, const Usual& help) {
  ui::ParamWindowBase* w = PARAMWINDOW();
  if (!w) throw std::logic_error("ADDPARAM: the report has no parameter window");
  return w->ADDPARAM(row, col, caption, caption_width, name, field_width, value, spec, kind, extra, extra_lines,
                     position, actual_class, help);
}

gui::Control* TBWINREPORT::GETCONTROL(Symbol name) const {
  ui::ParamWindowBase* w = PARAMWINDOW();
  return w ? w->GETCONTROL(name) : nullptr;
}

Usual TBWINREPORT::GETPARAMVALUE(Symbol name) const {
  ui::ParamWindowBase* w = PARAMWINDOW();
  return w ? w->GETPARAMVALUE(name) : Usual();
}

namespace {
Usual logic_spec() { return Usual(rt::Ref<rt::Object>(rt::make_ref<data::LOGICALFS>())); }
// The date of a report's range: the program's report-date spec (which keeps
// dates inside the financial year) when the program has registered it, else
// a plain date.
Usual report_date_spec() {
  if (rt::find_class(Symbol("VALIDREPORTDATE"))) return Usual(rt::create_object(Symbol("VALIDREPORTDATE")));
  return Usual(rt::Ref<rt::Object>(rt::make_ref<data::DATEFS>()));
}
}  // namespace

bool TBWINREPORT::ADDDATERANGE(double row, double col) {
  if (ui::ParamWindowBase* w = PARAMWINDOW()) w->SHIFTALLROWS(2);
  ADDPARAM(row + 0.7, col + 1, "From:", 5, Symbol("ZZDATEFROM"), 9, DATEFROM, report_date_spec(),
           Symbol("TBSINGLELINEEDIT"), {}, 0, 1, Symbol("TBDATESLE"), "Date Range");
  ADDPARAM(row + 0.7, col + 17, "UpTo:", 5, Symbol("ZZDATEUPTO"), 9, DATEUPTO, report_date_spec(),
           Symbol("TBSINGLELINEEDIT"), {}, 0, 2, Symbol("TBDATESLE"), "Date Range");
  ADDPARAM(row - 0.1, col, "Enter Date Range", 16, Symbol("ZZDATERANGE"), 17, {}, {}, Symbol("TBGROUPBOX"), {}, 1.1,
           3);
  return true;
}

bool TBWINREPORT::DRAWWINDOW(const Usual& row, const Usual& col) {
  ui::ParamWindowBase* w = PARAMWINDOW();
  if (!w) return true;
  const auto& opts = standard_options();
  int count = LGETDATERANGE ? 1 : 0;
  bool move = LGETDATERANGE, set_default = false;
  for (std::size_t i = 0; i < opts.size(); ++i) {
    if (!option(opts[i].offer)) continue;
    ++count;
    move = true;
    if (i != 10) set_default = true;
  }
  if (set_default) ++count;
  const int rows_to_move = (count + 2) / 2 + (LGETDATERANGE ? 1 : 0);
  if (move) w->SHIFTALLROWS(rows_to_move);
  double r = 1, c = 2;
  if (LGETDATERANGE) {
    ADDPARAM(r + 0.7, c + 1, "From:", 5, Symbol("ZZDATEFROM"), 9, DATEFROM, report_date_spec(),
             Symbol("TBSINGLELINEEDIT"), {}, 0, 1, Symbol("TBDATESLE"), "Date Range");
    ADDPARAM(r + 0.7, c + 17, "UpTo:", 5, Symbol("ZZDATEUPTO"), 9, DATEUPTO, report_date_spec(),
             Symbol("TBSINGLELINEEDIT"), {}, 0, 2, Symbol("TBDATESLE"), "Date Range");
    ADDPARAM(r - 0.1, c, "Enter Date Range", 16, Symbol("ZZDATERANGE"), 17, {}, {}, Symbol("TBGROUPBOX"), {}, 1.1,
             3);
    r += 2;
    c = 2;
  }
  for (const auto& o : opts) {
    if (!option(o.offer)) continue;
    ADDPARAM(r, c, o.caption, 15, Symbol(o.value), 1, Usual(glog(o.setting)), logic_spec(), Symbol("TBCHECKBOX"), {},
             {}, {}, {}, o.help);
    if (c == 20) {
      c = 2;
      r += 1;
    } else {
      c = 20;
    }
  }
  if (set_default)
    // One row high: taller, it would stand over the report's first row.
    ADDPARAM(r, c, "Set Default", 10, Symbol("PBSETDEFAULT"), 10, {}, {}, Symbol("TBPUSHBUTTON"), {}, 0);
  if (LSHOWPRINTMENU)
    ADDPRINTMENU(row, col);
  else if (PRINTOPT == 0)
    PRINTOPT = kScreen;
  return true;
}

bool TBWINREPORT::ADDPRINTMENU(const Usual& row_arg, const Usual& col_arg) {
  ui::ParamWindowBase* w = PARAMWINDOW();
  if (!w) return true;
  const double line = w->LINEHEIGHT > 0 ? w->LINEHEIGHT : 1;
  const double row = row_arg.is_number() ? row_arg.as_double() : w->MAXROW / (line + 2) + 1.4;
  const double col = col_arg.is_number() ? col_arg.as_double() : 2;
  static const char* letters = "DPFG";
  const std::string current = PRINTOPT >= 1 && PRINTOPT <= 4 ? std::string(1, letters[PRINTOPT - 1]) : "E";
  const std::string printer = std::string("Printer (") + (PAGEWIDTH <= 80 ? "80" : "132") + " Cols)";
  auto radio = [&](double at, const std::string& caption, double width, const char* name, const char* letter) {
    ADDPARAM(row + 1, at, caption, width, Symbol(name), 0, Usual(current == letter), logic_spec(),
             Symbol("TBRADIOBUTTON"), {}, {}, {}, {}, "Output To");
  };
  radio(col, "Screen", 7.9, "ZZONSCREEN", "D");
  radio(col + 9, printer, 15.5, "ZZONPRINTER", "P");
  radio(col + 26, "File", 6.4, "ZZONFILE", "F");
  rt::Array values{Usual("D"), Usual("P"), Usual("F")};
  if (LADDGRID) {
    radio(col + 32.4, "Grid", 6, "ZZONGRID", "G");
    radio(col + 38.4, "Export", 7, "ZZONEXPORT", "E");  // control names are unique on a window
    values.add(Usual("G"));
    values.add(Usual("E"));
  }
  ADDPARAM(row, col, "Output to", 10, Symbol("ZZPRINTOPT"), LADDGRID ? 37 : 24, current,
           Usual(rt::Ref<rt::Object>(rt::make_ref<data::CHARACTERFS>(1))), Symbol("TBRADIOBUTTONGROUP"),
           Usual(values), 1, {}, {}, "");
  ADDPARAM(row + 2.1, col + 17, "OK (Alt-O)", 10, Symbol("PUSHREPOKBUTTON"), 0, {}, {}, Symbol("TBPUSHBUTTON"), {},
           0, {}, {}, "OK");
  ADDPARAM(row + 2.1, col + 28.5, "Exit (Alt-x)", 11, Symbol("PUSHREPEXITBUTTON"), 0, {}, {}, Symbol("TBPUSHBUTTON"),
           {}, 0, {}, {}, "Cancel");
  ADDPARAM(row + 2.1, col, "O&ptions", 8, Symbol("F2OPTIONS"), 0, {}, {}, Symbol("TBPUSHBUTTON"), {}, 0, {}, {},
           "Options");
  ADDPARAM(row + 2.1, col + 8.5, "&Setup", 8, Symbol("PRINTINGDEVICESETUP"), 0, {}, {}, Symbol("TBPUSHBUTTON"), {}, 0,
           {}, {}, "Setup");
  return true;
}

bool TBWINREPORT::ADDREPORTBLOCK(double row, double col) {
  if (!LGETDATERANGE) {
    row = 0.1;
    if (ui::ParamWindowBase* w = PARAMWINDOW()) w->SHIFTALLROWS(2);
  }
  ADDPARAM(row + 0.7, col + 1, "Include Challan Qty", 15, Symbol("LINCLCHLNQTY"), 1, Usual(option("LINCLCHLNQTY")),
           logic_spec(), Symbol("TBCHECKBOX"), {}, {}, {}, {}, "Report Parameters, Include Challan");
  ADDPARAM(row + 0.7, col + 17, "Less Return", 15, Symbol("LLESSRETURN"), 1, Usual(option("LLESSRETURN")),
           logic_spec(), Symbol("TBCHECKBOX"), {}, {}, {}, {}, "Report Parameters, Less Return");
  return true;
}

Usual TBWINREPORT::UPDATEPARAM(ui::ParamWindowBase* window) {
  if (LGETDATERANGE) {
    const Usual from = GETPARAMVALUE(Symbol("ZZDATEFROM"));
    const Usual upto = GETPARAMVALUE(Symbol("ZZDATEUPTO"));
    DATEFROM = from.is_date() ? from.as_date() : rt::Date();
    DATEUPTO = upto.is_date() ? upto.as_date() : rt::Date();
    if (DATEFROM > DATEUPTO) {
      util::info_box("Date Range", "Invalid Date Range");
      if (gui::Control* c = GETCONTROL(Symbol("ZZDATEUPTO")))
        if (gui::Window* w = param_window_as_window()) w->set_focus(c);
      return Usual(false);
    }
    if (settings::has_globalconst()) {
      settings::globalconst().set(Symbol("IDATE"), Usual(DATEFROM));
      settings::globalconst().set(Symbol("LDATE"), Usual(DATEUPTO));
    }
  }
  for (const auto& o : standard_options()) {
    const Usual v = option(o.offer) ? GETPARAMVALUE(Symbol(o.value)) : Usual(false);
    option(o.value, v.is_logic() && v.as_logic());
  }
  if (LSHOWPRINTMENU) {
    const Usual v = GETPARAMVALUE(Symbol("ZZPRINTOPT"));
    const std::string s = v.is_string() ? trim(v.as_string()) : std::string();
    PRINTOPT = s == "D" ? kScreen : s == "P" ? kPrinter : s == "F" ? kFile : s == "G" ? kGrid : kExport;
  }
  (void)window;
  return Usual(DIRECTRUN());
}

bool TBWINREPORT::STATUSMESSAGE(std::string_view a, std::string_view b, std::string_view c) {
  if (LDATAWINDOWPARAM && wait_ && !wait_->destroyed()) {
    wait_->MESSAGE1(a);
    wait_->MESSAGE2(b);
    wait_->MESSAGE3(c);
  } else if (OOWNER && gui::has_host()) {
    std::string t(a);
    t += " ";
    t += b;
    t += " ";
    t += c;
    gui::host().status_text(t);
  }
  let_events_through();
  return false;
}

bool TBWINREPORT::PUSHREPOKBUTTON(ui::ParamWindowBase* window) {
  if (!window) window = PARAMWINDOW();
  if (!window) return true;
  rt::Ref<rt::Object> keep(this);
  gui::Control* ok = window->GETCONTROL(Symbol("PUSHREPOKBUTTON"));
  if (ok) ok->set_enabled(false);
  window->PUSHOKBUTTON();
  if (ok && !window->RETURNVAL()) ok->set_enabled(true);
  return true;
}

bool TBWINREPORT::PUSHREPEXITBUTTON(ui::ParamWindowBase* window) {
  if (!window) window = PARAMWINDOW();
  return window ? window->PUSHEXITBUTTON() : false;
}

bool TBWINREPORT::PBSETDEFAULT(ui::ParamWindowBase*) {
  for (const auto& o : standard_options()) {
    if (!option(o.offer)) continue;
    if (gui::Control* c = GETCONTROL(Symbol(o.value))) c->set_value(Usual(glog(o.setting)));
  }
  return true;
}

bool TBWINREPORT::EDITFOCUSCHANGE(ui::ParamWindowBase*, gui::Control* control, bool got_focus) {
  if (got_focus || !control) return true;
  if (!settings::has_globalconst()) return true;
  const Usual v = control->value();
  if (!v.is_date()) return true;
  if (control->name() == Symbol("ZZDATEFROM")) settings::globalconst().set(Symbol("IDATE"), v);
  if (control->name() == Symbol("ZZDATEUPTO")) settings::globalconst().set(Symbol("LDATE"), v);
  return true;
}

bool TBWINREPORT::BUTTONCLICK(gui::Control*, ui::ParamWindowBase*) { return true; }
bool TBWINREPORT::LISTBOXSELECT(ui::ParamWindowBase*, gui::Control*) { return true; }

bool TBWINREPORT::PRINTINGDEVICESETUP(ui::ParamWindowBase*) {
  if (!gui::has_host()) return false;
  const auto chosen = gui::host().printer_setup_dialog(param_window_as_window(), gui::PrinterSetup{});
  if (!chosen) return false;
  const Usual values[] = {Usual(chosen->printer)};
  util::SAVEPARAMSUSER("PrintDetail.Rep", values);
  return true;
}

PREVIEWWINDOW* TBWINREPORT::preview_window() const {
  return preview_ ? dynamic_cast<PREVIEWWINDOW*>(preview_.get()) : nullptr;
}

}  // namespace quim::report

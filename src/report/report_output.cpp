// Opening, ending and delivering a run's output.
#include <unistd.h>

#include <algorithm>

#include "data/fieldspecs.h"
#include "platform/gui/host.h"
#include "platform/os/file_io.h"
#include "platform/runtime/settings.h"
#include "report/drawn.h"
#include "report/gridwindow.h"
#include "report/preview.h"
#include "report/report.h"
#include "report/services.h"
#include "ui/dialogs/paramwindow.h"
#include "ui/dialogs/waitwin.h"
#include "ui/windows/sizing.h"
#include "util/messages.h"
#include "util/paths.h"

namespace quim::report {

using rt::Symbol;
using rt::Usual;

namespace {
std::string trim(std::string_view s) {
  std::size_t a = 0, e = s.size();
  while (a < e && s[a] == ' ') ++a;
  while (e > a && s[e - 1] == ' ') --e;
  return std::string(s.substr(a, e - a));
}
std::string folder_of_default() {
  const std::string d = rt::settings().default_dir;
  return d.empty() ? std::string("./") : d;
}
}  // namespace

void TBWINREPORT::write_bytes(std::string_view bytes) {
  if (!device_) return;
  page_has_bytes_ = true;
  if (!device_->write(bytes)) {
    // The reason comes with close(); nothing more reaches the device.
    LSETPRINTON = false;
  }
}

void TBWINREPORT::report_output_failure(const std::string& why) {
  outcome_.failed = true;
  if (outcome_.error.empty()) outcome_.error = why;
}

bool TBWINREPORT::SETPRINTON() {
  LSETPRINTON = true;
  return true;
}

bool TBWINREPORT::SETPRINTOFF() {
  LSETPRINTON = false;
  return false;
}

bool TBWINREPORT::SETBARS(const Usual& horizontal) {
  const std::string h = horizontal.is_string() ? horizontal.str() : std::string();
  if (!DOSBASED && !(ONGRID() || ONEXPORT())) {
    const std::string keep1 = BARS.UNDERLINESTR, keep2 = BARS.LARGEUNDERSTR;
    BARS = Bars{};
    for (std::string* s : {&BARS.TLCBAR, &BARS.HZBAR, &BARS.TBAR, &BARS.TRCBAR, &BARS.BAR, &BARS.LMCONNECT,
                           &BARS.PLUSBAR, &BARS.RMCONNECT, &BARS.BLCBAR, &BARS.INVTBAR, &BARS.BRCBAR})
      *s = " ";
    BARS.UNDERLINESTR = keep1;
    BARS.LARGEUNDERSTR = keep2;
    return true;
  }
  BARS = text_bars(h, UNDERCHAR, ONGRID() || ONEXPORT(), MAILFLAG);
  return true;
}

bool TBWINREPORT::SETPRINTCODES(bool with_codes, bool always) {
  if ((DOSBASED && !(ONGRID() || ONEXPORT()) && with_codes) || always) {
    FONT = load_printer_codes(PRINTMODE, PRINTERTYPE, MSP_IBM, ISMASTER);
    PAGESKIP = PRINTERTYPE == "H";
  } else {
    CCOLSFONTON.clear();
    CCOLSFONTOFF.clear();
    FONT = PrinterCodes{};
  }
  return true;
}

std::string TBWINREPORT::PORTNAME() const {
  const std::string global_f2 = [] {
    const Usual u = data::global_setting(Symbol("F2PRINTERPORT"));
    return u.is_string() ? u.str() : std::string();
  }();
  if (!global_f2.empty()) return global_f2;
  if (!trim(PRINTERPORT).empty()) return trim(PRINTERPORT);
  return "PRN";
}

bool TBWINREPORT::PRINTON(const Usual& option_arg, const Usual& file) {
  if (option_arg.is_number()) PRINTOPT = static_cast<long>(option_arg.as_long());
  if (!OUTPUTFILEOPEN(file)) {
    if (gui::has_host() && OOWNER) gui::host().status_text("Generating Grid Report");
    return false;
  }
  if (ONSCREEN())
    SETBARS(Usual("-"));
  else
    SETBARS();
  PAGECOUNT = STARTPGNO;
  if (PAGECOUNT == STARTPAGE) {
    SETPRINTON();
    LINEFEEDREV();
  } else if (PAGECOUNT > ENDPAGE) {
    SETPRINTOFF();
  }
  const Usual gm = data::global_setting(Symbol("PRINTMODE"));
  if (gm.is_string() && PRINTMODE != gm.str()) SETPRINTCODES(true);
  if (wait_ && !wait_->destroyed()) {
    gui::Window* pw = param_window_as_window();
    wait_->set_caption(pw ? "Generating " + trim(pw->caption()) : std::string("Generating Report..."));
  }
  STATUSMESSAGE("Generating [ Page No. 1 ]");
  SHOWWINDOW(false, true);
  let_events_through();
  return true;
}

bool TBWINREPORT::OUTPUTFILEOPEN(const Usual& file) {
  device_.reset();
  page_has_bytes_ = false;
  const std::string machine = trim(MACHINEID);
  std::shared_ptr<TextDevice> dev;
  switch (PRINTOPT) {
    case kGrid:
    case kExport:
      return true;
    case kScreen:
      SETPRINTCODES(false);
      OUTPUTFILE = machine.empty() ? "REPTMP" : "R" + machine.substr(0, 5);
      dev = forced_device_ ? forced_device_ : std::make_shared<PrintFileDevice>(folder_of_default(), OUTPUTFILE);
      break;
    case kPrinter: {
      if (!DOSBASED) {
        // Drawn pages go to the printer through its driver.
        SETPRINTCODES(false);
        OUTPUTFILE.clear();
        return open_drawn_output({});
      }
      // A printer queue prints pages of plain text: the printer codes and
      // paper feeds are for a printer attached to the station itself.
      const PrinterQueues queues = printer_services().queues ? printer_services().queues() : PrinterQueues{};
      plain_printer_ = resolve_printer_target(PORTNAME(), queues).kind == PrinterTarget::Queue;
      SETPRINTCODES(!plain_printer_);
      OUTPUTFILE = machine.empty() ? "PRNTMP" : "P" + machine.substr(0, 5);
      dev = forced_device_ ? forced_device_ : std::make_shared<PrintFileDevice>(folder_of_default(), OUTPUTFILE);
      break;
    }
    case kFile: {
      DOSBASED = true;
      SETPRINTCODES(PRINTPRINTERCODES);
      const std::string name = file.is_string() ? trim(file.as_string()) : std::string();
      if (name.empty() && !forced_device_) {
        std::optional<gui::FileChoice> chosen;
        if (gui::has_host()) {
          gui::FileDialogRequest r;
          r.title = "Save Report As";
          r.filters = {{"Print Files (*.PRN)", "*.PRN"},
                       {"Text Files (*.TXT)", "*.TXT"},
                       {"PDF Files (*.PDF)", "*.PDF"},
                       {"All Files (*.*)", "*.*"}};
          chosen = gui::host().file_save_dialog(nullptr, r);
        }
        if (!chosen || chosen->path.empty()) {
          PRINTOPT = kNone;
          return false;
        }
        OUTPUTFILE = util::DEFAULTDIR(chosen->path);
      } else {
        OUTPUTFILE = name.empty() ? std::string() : util::DEFAULTDIR(name);
      }
      if (is_pdf_name(OUTPUTFILE) && drawn_output_available()) {
        // A PDF file takes the report's drawn pages.
        DOSBASED = false;
        SETPRINTCODES(false);
        return open_drawn_output(OUTPUTFILE);
      }
      dev = forced_device_ ? forced_device_ : std::make_shared<FileOutputDevice>(OUTPUTFILE);
      break;
    }
    default:
      PRINTOPT = kNone;
      return false;
  }
  std::string why;
  if (!dev->open(why)) {
    util::warning_box("Output file creation error", why);
    OUTPUTFILE.clear();
    PRINTOPT = kNone;
    return false;
  }
  if (!dev->path().empty()) OUTPUTFILE = dev->path();
  device_ = std::move(dev);
  if (ONSCREEN() && !DOSBASED) {
    if (open_drawn_output({})) return true;
    device_->abandon();
    device_.reset();
    return false;
  }
  return true;
}

bool TBWINREPORT::OUTPUTFILECLOSE() {
  if (!device_) return true;
  if (ONSCREEN()) CTEXT += "\r\n";
  write_bytes(CTEXT);
  CTEXT.clear();
  std::string why;
  std::shared_ptr<TextDevice> dev = std::move(device_);
  device_.reset();
  if (page_has_bytes_) {
    dev->page_end();
    page_has_bytes_ = false;
  }
  if (!dev->close(why)) {
    report_output_failure(why);
    return false;
  }
  return true;
}

bool TBWINREPORT::STARTPRINTING() { return START(); }

bool TBWINREPORT::PRINTOFF(bool skip_page, const Usual&, bool footline) {
  CHECKINGPAGESTOP();
  PRINTLASTLINE();
  if (LINECOUNT != 0) {
    if (footline) PRINTFOOTLINE_(false);
    PRINTTEXTFILE(FOOTERFILE);
  }
  if (drawn_ && drawn_->active) end_drawn_line();
  if (!ONSCREEN()) {
    // Drawn pages end their last page here whatever the caller asks.
    if (skip_page || (drawn_ && drawn_->active)) SKIPPAGE();
    LINEFEEDFWD();
  }
  SETPRINTOFF();
  const bool forced = static_cast<bool>(forced_device_);
  STOPREPORT(false);
  if (outcome_.failed) {
    // A run reports its own failure when it ends (DIRECTRUN).
    if (!running_) util::warning_box("Output file creation error", outcome_.error);
    SHOWWINDOW(true, false);
    return true;
  }
  if (forced) {
    // The caller keeps the output: nothing to show or send.
    if (drawn_ && drawn_->active) deliver_drawn(false);
    SHOWWINDOW(true, false);
    HIDEWINDOW(false, true);
    return true;
  }
  PRINTSTART();
  return true;
}

bool TBWINREPORT::PRINTSTART() {
  // A preview still open (the report was printed from it) stays alive
  // until it closes.
  if (preview_ && !preview_->destroyed()) earlier_previews_.push_back(preview_);
  std::erase_if(earlier_previews_, [](const rt::Ref<gui::Window>& w) { return w->destroyed(); });
  preview_ = {};
  if (drawn_ && drawn_->active) {
    if (ONSCREEN()) {
      STATUSMESSAGE("Preparing Preview ....");
      deliver_drawn();
      STATUSMESSAGE("");
      return true;
    }
    deliver_drawn();
    if (ONFILE()) {
      SETDEFAULTVALUES(false);
      REINIT();
    }
    SHOWWINDOW(true, false);
    HIDEWINDOW(false, true);
    return true;
  }
  if (ONGRID() || ONEXPORT()) {
    if (GRIDDATALIST->COUNT() >= 1) {
      HIDEWINDOW(true, true);
      deliver_grid();
    } else {
      util::info_box("Information", "No data exist.");
      STOPREPORT();
    }
    if (gui::has_host()) gui::host().status_text("");
    return true;
  }
  if (ONPRINTER()) {
    deliver_text_to_printer();
    SHOWWINDOW(true, false);
    HIDEWINDOW(false, true);
    return true;
  }
  if (ONSCREEN()) {
    HIDEWINDOW(true, true);
    STATUSMESSAGE("Preparing Preview ....");
    gui::Window* owner = param_window_as_window();
    if (LDATAWINDOWPARAM) owner = OOWNER ? ui::NONDATAWINDOWOWNER(OOWNER.get()) : nullptr;
    auto p = rt::make_ref<PREVIEWWINDOW>();
    gui::Window::construct(*p, rt::Ref<gui::Window>(owner));
    preview_ = p;
    if (p->CREATE(REPONAME, OUTPUTFILE, Usual(relay_), false, LADDGRAPH)) p->SHOW();
    STATUSMESSAGE("");
    return true;
  }
  if (ONFILE()) {
    SETDEFAULTVALUES(false);
    REINIT();
    SHOWWINDOW(true, false);
    HIDEWINDOW(false, true);
  }
  return true;
}

bool TBWINREPORT::deliver_text_to_printer() {
  const std::string port = PORTNAME();
  STATUSMESSAGE("Printing Report on " + port + "..." + "  (Using as PRN)");
  const PrinterQueues queues = printer_services().queues ? printer_services().queues() : PrinterQueues{};
  const PrinterTarget t = resolve_printer_target(port, queues);
  std::string err;
  const int copies = static_cast<int>(std::max(1L, NCOPIES));
  if (t.kind == PrinterTarget::None)
    err = t.why;
  else if (t.kind == PrinterTarget::Device)
    err = copy_to_device(OUTPUTFILE, t.name, copies);
  else if (!printer_services().print_text)
    err = "Printing on the queue " + t.name + " is not available in this program";
  else
    err = printer_services().print_text(t.name, OUTPUTFILE, copies, static_cast<int>(PAGELENGTH));
  if (!err.empty()) {
    report_output_failure(err);
    util::info_box("Warning", "Please Check Printer For Dos Based Printing\r\n" + err + "\r\n");
  }
  os::io::remove_file(OUTPUTFILE);  // the station's print file is not kept once sent
  STATUSMESSAGE("");
  return err.empty();
}

bool TBWINREPORT::LINEFEEDREV() {
  if (ONSCREEN()) return true;
  if (ONPRINTER() && plain_printer_) return true;
  // A file written without printer codes takes no set-up or paper-feed bytes.
  if (ONFILE() && !PRINTPRINTERCODES) return true;
  if (!DOSBASED) return true;
  if (!PRNSETUPSTR.empty()) QQOUT_(Usual(PRNSETUPSTR));
  if (USEZEROTEAR) {
    if (HWFEATURE) {
      QQOUT_(Usual(SIXINCHLEN));
    } else {
      std::string r;
      for (long i = 0; i < REVLFNOS; ++i) r += REVLF;
      QQOUT_(Usual(r));
      if (!SINGLREVLF) QQOUT_(Usual(PARTREVLF));
    }
  }
  return true;
}

bool TBWINREPORT::LINEFEEDFWD() {
  if (ONPRINTER() && plain_printer_) return true;
  if (ONFILE() && !PRINTPRINTERCODES) return true;
  if (!DOSBASED) return true;
  if (!PRNRESETSTR.empty()) QQOUT_(Usual(PRNRESETSTR));
  if (USEZEROTEAR && !HWFEATURE) {
    for (long i = 0; i < FWDLFNOS; ++i) QOUT_();
  } else if (!FIRSTPAGE) {
    QOUT_();
  }
  return true;
}

bool TBWINREPORT::PREVIEWDESTROY() {
  rt::Ref<rt::Object> keep(this);
  // The station's print file is not kept once its preview is closed.
  if (!OUTPUTFILE.empty() && PRINTOPT == kScreen && !forced_device_) os::io::remove_file(OUTPUTFILE);
  if (ui::ParamWindowBase* w = PARAMWINDOW()) {
    gui::Window* win = param_window_as_window();
    if (w->RETURNVAL() && !LDATAWINDOWPARAM) {
      if (win && !win->destroyed()) win->DESTROY();
    } else {
      SETDEFAULTVALUES(false);
      SHOWWINDOW(true, false);
    }
  }
  return true;
}

bool TBWINREPORT::PREVIEWPRINT() {
  if (!LDATAWINDOWPARAM) {
    util::info_box("Preview Print", "This Option is not available now");
    return true;
  }
  ui::ParamWindowBase* w = PARAMWINDOW();
  if (!w) return true;
  REINIT();
  // The output choice is the group's checked button.
  auto choose = [this](const char* letter) {
    static const std::pair<const char*, const char*> buttons[] = {
        {"ZZONSCREEN", "D"}, {"ZZONPRINTER", "P"}, {"ZZONFILE", "F"}, {"ZZONGRID", "G"}, {"ZZONEXPORT", "E"}};
    for (const auto& [name, l] : buttons)
      if (gui::Control* b = GETCONTROL(Symbol(name))) b->set_value(Usual(std::string_view(l) == letter));
    if (gui::Control* g = GETCONTROL(Symbol("ZZPRINTOPT"))) g->set_value(Usual(letter));
  };
  const rt::Ref<rt::Object> keep(this);
  choose("P");
  LCALLFROMPREVIEW = true;
  PUSHREPOKBUTTON(w);
  LCALLFROMPREVIEW = false;
  HIDEWINDOW(true, false);
  if (PARAMWINDOW()) choose("D");
  return true;
}

// --- The grid window --------------------------------------------------------------

bool TBWINREPORT::deliver_grid() {
  gui::Window* owner = param_window_as_window();
  // A report run without a parameter window (a drill-down) gives its grid to
  // its own owner, so that the grid closes with it.
  if (LDATAWINDOWPARAM || !owner) owner = OOWNER ? ui::NONDATAWINDOWOWNER(OOWNER.get()) : nullptr;
  auto g = rt::make_ref<GRIDWINDOW>();
  gui::Window::construct(*g, rt::Ref<gui::Window>(owner));
  preview_ = g;
  if (!g->POSTINIT(*this)) {
    g->DESTROY();
    return false;
  }
  g->SHOW(ONEXPORT());
  return true;
}

bool TBWINREPORT::GRIDCELLDOUBLECLICK(util::TableServer&) { return true; }

gui::Window* TBWINREPORT::grid_window() const {
  auto* g = dynamic_cast<GRIDWINDOW*>(preview_.get());
  return g && !g->destroyed() ? g : nullptr;
}

}  // namespace quim::report

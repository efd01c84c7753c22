#include "accounting/datatransfer/importdata.h"

#include "accounting/datatransfer/import_links.h"
#include "accounting/datatransfer/infotext.h"
#include "accounting/datatransfer/netuse.h"
#include "accounting/datatransfer/vtransfer.h"
#include "data/accounting/fields.h"
#include "data/accounting/schedule.h"
#include "data/accounting/vntype.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "platform/runtime/symbol.h"
#include "settings/globalvalues.h"
#include "ui/controls/edits.h"
#include "util/messages.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::accounting::datatransfer {

using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

std::string text_of(const Usual& v) {
  if (v.is_string()) return util::trim(v.str());
  if (v.is_number()) return util::trim(rt::str_number(v, -1, 0));
  return {};
}

Usual spec(rt::Ref<rt::Object> s) { return Usual(std::move(s)); }

gui::Window& shell_of(rt::Object& o) { return dynamic_cast<gui::Window&>(o); }

// Sends a command to the shell when it has one of that name.
void send_to_shell(const rt::Ref<gui::Window>& shell, const char* command, std::vector<Usual> args = {}) {
  if (shell && shell->has_method(Symbol(command))) shell->send(Symbol(command), std::span<const Usual>(args));
}

constexpr const char* kIrreversible = "\r\nThis is irreversible operation.Do you want to Continue?";

}  // namespace

const std::vector<ImportKind>& import_kinds() {
  static const std::vector<ImportKind> k = {
      {"ACIMPORT", 'A', "Accounts"},           {"BKIMPORT", 'B', "Day Books"},
      {"OBIMPORT", 'O', "Opening Balance"},    {"PVIMPORT", 'P', "Op.Bal(Pending Bills)"},
      {"SCIMPORT", 'S', "Schedule"},           {"SPIMPORT", 'N', "Narration"},
      {"VTIMPORT", 'V', "Voucher Types"},      {"ADIMPORT", 'D', "Addresses"},
      {"ARIMPORT", 'E', "Areas"},              {"LOIMPORT", 'L', "Localities"},
      {"RGIMPORT", 'R', "Regions"},            {"STIMPORT", 'T', "Stations"},
      {"PDCIMPORT", 'C', "Post Dated Cheques"}, {"IVCIMPORT", 'I', "Input VAT Credit"},
      {"BRIMPORT", 'K', "Bank Reconcilation"}, {"OPDIFFIMPORT", 'X', "Opening Balance Diff"},
  };
  return k;
}

// ---------------------------------------------------------------- the window

bool IMPORTDATA::SHOW(std::string_view kind, std::string_view caption, const rt::Ref<gui::Window>& owner) {
  rt::Ref<IMPORTDATA> keep(this);
  CDIR.clear();
  MSR = std::string(kind);
  owner_ = owner;
  OPARAMWINDOW = rt::make_ref<ui::PARAMETERWINDOW>();
  gui::Window::construct(*OPARAMWINDOW, owner);
  auto& w = *OPARAMWINDOW;
  long row = 1;
  w.ADDPARAM(row++, 2, "Source Company :", 15, Symbol("MCOMPANY"), 40, Usual(MCOMPANY),
             spec(rt::make_ref<data::CHARACTERFS>(10)), Symbol("TBCOMBOBOX"), Usual(rt::Array{}));
  w.ADDPARAM(row++, 2, "Source Directory :", 15, Symbol("CDIR"), 40, Usual(CDIR),
             spec(rt::make_ref<data::CHARACTERFS>(40)));
  if (MSR == "S" || MSR == "A") {
    w.ADDPARAM(row++, 2, MSR == "S" ? "Master Schedule No." : " Schedule No.", 15, Symbol("MSCISNO"), 40,
               Usual(MSCISNO), spec(rt::make_ref<data::NUMERICFS>(3)), Symbol("TBCOMBOBOX"), Usual(rt::Array{}));
  }
  const Usual date_spec = spec(rt::make_ref<data::DATEFS>());
  const Usual edit(Symbol("TBSINGLELINEEDIT"));
  if (MSR == "P") {
    w.ADDPARAM(row++, 2, "Voucher Type :", 15, Symbol("MVTSERIES"), 20, Usual(MVTSERIES),
               spec(rt::make_ref<data::CHARACTERFS>(3)), Symbol("TBCOMBOBOX"), Usual(rt::Array{}));
    w.ADDPARAM(row, 2, "From:", 5, Symbol("IDATE"), 9, Usual(settings::global_date("IDATE")), date_spec, edit, {}, {},
               {}, Symbol("TBDATESLE"));
    w.ADDPARAM(row++, 20, "UpTo:", 5, Symbol("FDATE"), 9, Usual(settings::global_date("LDATE")), date_spec, edit, {},
               {}, {}, Symbol("TBDATESLE"));
  }
  if (MSR == "I" || MSR == "K") {
    rt::Date start = current_company_row().start;
    if (start.empty()) start = settings::global_date("SDATE");
    w.ADDPARAM(row++, 2, "Closing Date", 15, Symbol("FDATE"), 9, Usual(start.empty() ? start : start - 1), date_spec,
               edit, {}, {}, {}, Symbol("TBDATESLE"));
  }
  w.ADDPARAM(row, 2, " ", 15, Symbol(CCAPTION), 55, Usual(std::string(caption)), {}, Symbol("TBFIXEDTEXT"));
  title_ = (MSR == "X" ? "Check " : "Import ") + std::string(caption);
  caption_ = std::string(caption);
  w.DRAWPARAM(Usual(title_), Usual(rt::Array{Usual(0L), Usual(0L)}), Usual(rt::Ref<rt::Object>(this)), Usual(true));
  if (w.destroyed()) return false;
  return w.SHOW(Usual());
}

void IMPORTDATA::POSTINIT() {
  if (!OPARAMWINDOW) return;
  status(caption_);
  if (gui::Control* c = OPARAMWINDOW->GETCONTROL(Symbol("MCOMPANY"))) {
    const CompanyRow here = current_company_row();
    const rt::Date sdate = accounts_start();
    // The companies whose year ended the day before these accounts begin,
    // under another name: the previous years, never this one.
    c->clear_items();
    if (!sdate.empty())
      for (const CompanyRow& r : company_rows())
        if (r.end == sdate - 1 && r.name != here.name)
          c->add_item(util::company_row_text(Usual(r.name), Usual(r.start), Usual(r.end)), Usual(r.code));
  }
  if (gui::Control* c = OPARAMWINDOW->GETCONTROL(Symbol("CDIR"))) c->set_enabled(false);
  if (gui::Control* c = OPARAMWINDOW->GETCONTROL(Symbol("MSCISNO"))) {
    c->clear_items();
    c->add_item("**********All Schedules**********", Usual(0L));
    data::OpenAs how;
    how.order = Usual("SC_SR");
    how.optional = true;
    data::OpenedTable<data::accounting::SCHEDULE> s(how);
    if (s)
      for (s->GOTOP(); !s->EOF_(); s->SKIP(1))
        c->add_item(data::accounting::text_at(*s, "SCNAME"),
                    Usual(static_cast<long>(data::accounting::number_at(*s, "SCISNO"))));
    c->set_selection(0);
    c->set_value(Usual(0L));
  }
  if (gui::Control* c = OPARAMWINDOW->GETCONTROL(Symbol("MVTSERIES"))) {
    c->clear_items();
    data::OpenAs how;
    how.order = Usual("VT_NM");
    how.optional = true;
    data::OpenedTable<data::accounting::VNTYPE> t(how);
    if (t)
      for (t->GOTOP(); !t->EOF_(); t->SKIP(1))
        c->add_item(data::accounting::text_at(*t, "VTNAME"), Usual(data::accounting::text_at(*t, "VTSERIES")));
  }
}

bool IMPORTDATA::accept_company(const std::string& code) {
  gui::Control* combo = OPARAMWINDOW ? OPARAMWINDOW->GETCONTROL(Symbol("MCOMPANY")) : nullptr;
  std::string folder;
  std::string found_code;
  for (const CompanyRow& r : company_rows())
    if (rt::iequals(r.code, code)) {
      folder = r.folder;
      found_code = r.code;
      break;
    }
  CDIR = folder;
  if (gui::Control* d = OPARAMWINDOW ? OPARAMWINDOW->GETCONTROL(Symbol("CDIR")) : nullptr) d->set_value(Usual(CDIR));
  auto refuse = [&](const char* caption, const std::string& text) {
    util::info_box(caption, text);
    if (combo) {
      combo->set_selection(-1);
      combo->set_value(Usual(std::string()));
      OPARAMWINDOW->set_focus(combo);
    }
    return false;
  };
  const std::string problem = source_folder_problem(folder);
  if (folder.empty() || problem == "No DataBase Exist For This Company\r\n        Run Installation...")
    return refuse("Run Installation", "No DataBase Exist For This Company\r\n        Run Installation...");
  const CompanyRow here = current_company_row();
  if (!problem.empty() || (!here.code.empty() && rt::iequals(here.code, found_code)))
    return refuse("Source Company", "Select Another Company");
  return true;
}

bool IMPORTDATA::EDITFOCUSCHANGE(gui::Control* control, bool got_focus) {
  if (got_focus || !control || control->name() != Symbol("MCOMPANY")) return true;
  const std::string code = text_of(OPARAMWINDOW->GETPARAMVALUE(Symbol("MCOMPANY")));
  if (code.empty()) return true;
  if (!accept_company(code)) return false;
  MCOMPANY = code;
  return true;
}

bool IMPORTDATA::UPDATEPARAM() {
  rt::Ref<IMPORTDATA> keep(this);
  auto& w = *OPARAMWINDOW;
  const std::string code = text_of(w.GETPARAMVALUE(Symbol("MCOMPANY")));
  if (code.empty()) {
    util::error_box("Select Source Company");
    if (gui::Control* c = w.GETCONTROL(Symbol("MCOMPANY"))) w.set_focus(c);
    return false;
  }
  // The choice is accepted again here: the run never starts on a folder
  // that was not checked.
  if (!accept_company(code)) return false;
  MCOMPANY = code;
  if (MSR != "X") {
    if (MSR == "S" || MSR == "A") {
      const Usual v = w.GETPARAMVALUE(Symbol("MSCISNO"));
      MSCISNO = v.is_number() ? static_cast<long>(v.as_double()) : 0;
    }
    if (MSR == "P") {
      MVTSERIES = text_of(w.GETPARAMVALUE(Symbol("MVTSERIES")));
      const Usual from = w.GETPARAMVALUE(Symbol("IDATE")), to = w.GETPARAMVALUE(Symbol("FDATE"));
      IDATE = from.is_date() ? from.as_date() : rt::Date();
      FDATE = to.is_date() ? to.as_date() : rt::Date();
      if (MVTSERIES.empty()) {
        util::error_box("Select Voucher Type");
        if (gui::Control* c = w.GETCONTROL(Symbol("MVTSERIES"))) w.set_focus(c);
        return false;
      }
    }
    if (MSR == "I" || MSR == "K") {
      const Usual d = w.GETPARAMVALUE(Symbol("FDATE"));
      FDATE = d.is_date() ? d.as_date() : rt::Date();
    }
  }
  START();
  return true;
}

bool IMPORTDATA::START() {
  struct Question {
    char kind;
    const char* title;
    std::string text;
  };
  static const std::vector<Question> questions = {
      {'V', "Import Voucher Types", std::string("All voucher types will be added from source Co. except duplicate ones.") + kIrreversible},
      {'B', "Import Day Books", std::string("All book types will be added from source Co. except duplicate ones.") + kIrreversible},
      {'N', "Import Narrations", std::string("Narration will be added from source Co. except duplicate ones.") + kIrreversible},
      {'O', "Import Opening Balances",
       std::string("All opening balances will be replaced by source Co.'s current balances") + kIrreversible},
      {'P', "Import Op.Bal.(Pending Bills)",
       "Due Bills will be added from source co. for Accounts with Current Cr.Days>0\r\nDo you want to Continue"},
      {'C', "", std::string("All Pending PDC will be added from source Co. except duplicate ones.") + kIrreversible},
      {'D', "Import Addresses", std::string("All Addresses will be added from source Co. except duplicate ones.") + kIrreversible},
      {'E', "Import Area", std::string("All Areas will be added from source Co. except duplicate ones.") + kIrreversible},
      {'T', "Import Station", std::string("All Stations will be added from source Co. except duplicate ones.") + kIrreversible},
      {'R', "Import Region", std::string("All Regions will be added from source Co. except duplicate ones.") + kIrreversible},
      {'L', "Import Locality", std::string("All Localities will be added from source Co. except duplicate ones.") + kIrreversible},
      {'I', "Import INPUT VAT CREDIT", std::string("All Data will be added from source Co.") + kIrreversible},
      {'K', "Import Bank Reconcilation", std::string("All Data will be added from source Co.") + kIrreversible},
      {'X', "Check Opening Balance Diffreces", std::string("All Data will be added from source Co.") + kIrreversible},
  };
  const char kind = MSR.empty() ? ' ' : MSR[0];
  if (kind != 'S' && kind != 'A') {
    const Question* q = nullptr;
    for (const Question& x : questions)
      if (x.kind == kind) q = &x;
    if (!q) return true;
    if (!util::yes_no_box(*q->title ? q->title : title_, q->text)) return false;
  }
  switch (kind) {
    case 'S': return _IMPORTSC();
    case 'A': return _IMPORTAC();
    case 'V': _IMPORTVT(); break;
    case 'B': _IMPORTBK(); break;
    case 'N': _IMPORTSP(); break;
    case 'O': _IMPORTOB(); break;
    case 'P': _IMPORTPV(); break;
    case 'C': _IMPORTPDC(); break;
    case 'D': _ACDATAIMPORT("ACADDRES", "ACADD_SR", "ACISNO"); break;
    case 'E': _ACDATAIMPORT("AREA", "AR_NM", "ARNAME"); break;
    case 'T': _ACDATAIMPORT("STATION", "SN_NM", "SNNAME"); break;
    case 'R': _ACDATAIMPORT("REGION", "RG_NM", "RGNAME"); break;
    case 'L': _ACDATAIMPORT("LOCALITY", "LOC_NM", "LOCNAME"); break;
    case 'I': _IMPORTIVC(); break;
    case 'K': _IMPORTBR(); break;
    case 'X': _CHECKOPDIFF(); break;
    default: break;
  }
  return true;
}

void IMPORTDATA::status(const std::string& text) {
  if (!OPARAMWINDOW) return;
  if (gui::Control* c = OPARAMWINDOW->GETCONTROL(Symbol(CCAPTION))) {
    c->set_caption(text);
    c->set_value(Usual(text));
  }
}

void IMPORTDATA::report(const std::string& title) {
  if (!last.ok()) {
    util::error_box(last.failure);
    return;
  }
  status("Completed...");
  if (!last.problems.empty()) {
    std::string text = std::to_string(last.problems.size()) + " rows were left as they were:";
    std::size_t shown = 0;
    for (const std::string& p : last.problems) {
      if (++shown > 12) {
        text += "\r\n...";
        break;
      }
      text += "\r\n" + p;
    }
    util::warning_box(title, text);
  }
}

// ---------------------------------------------------------------- the runs

bool IMPORTDATA::_IMPORTAC() {
  last = import_accounts(CDIR, MSCISNO, [this](const std::string& t) { status(t); });
  report(title_);
  return true;
}

bool IMPORTDATA::_IMPORTOB() {
  rt::Ref<gui::Window> shell = owner_;
  last = import_opening_balances(CDIR, [this](const std::string& t) { status(t); },
                                 [shell] { send_to_shell(shell, "BAL_VALID", {Usual(true)}); });
  report(title_);
  return true;
}

bool IMPORTDATA::_ACDATAIMPORT(std::string_view table, std::string_view tag, std::string_view key) {
  last = import_master_rows(CDIR, table, tag, key, [this](const std::string& t) { status(t); });
  report(title_);
  return true;
}

bool IMPORTDATA::_IMPORTSC() {
  last = import_schedules(CDIR, MSCISNO, [this](const std::string& t) { status(t); });
  report(title_);
  return true;
}

bool IMPORTDATA::_IMPORTBK() {
  last = import_books(CDIR, [this](const std::string& t) { status(t); });
  report(title_);
  return true;
}

bool IMPORTDATA::_IMPORTSP() {
  last = import_narrations(CDIR, [this](const std::string& t) { status(t); });
  report(title_);
  return true;
}

bool IMPORTDATA::_IMPORTVT() {
  last = import_voucher_types(CDIR, [this](const std::string& t) { status(t); });
  report(title_);
  return true;
}

bool IMPORTDATA::_IMPORTPV() {
  rt::Ref<gui::Window> shell = owner_;
  last = import_pending_bills(CDIR, MVTSERIES, IDATE, FDATE, [this](const std::string& t) { status(t); }, [shell] {
    send_to_shell(shell, "UPDATERCDTL2");
    UPDATELINK();
  });
  report(title_);
  if (!last.ok()) return true;
  std::string text =
      "Please First Run Update Outstanding and Payments Option and Secondly Accounts Balance Validation Option.";
  if (last.removed > 0)
    text += "\r\n" + std::to_string(last.removed) + " brought-forward lines replaced by the imported bills were removed.";
  util::info_box("Information", text);
  return true;
}

bool IMPORTDATA::_IMPORTPDC() {
  last = import_cheques(CDIR, [this](const std::string& t) { status(t); }, [] { UPDATEPDC(false); });
  report(title_);
  return true;
}

bool IMPORTDATA::_IMPORTIVC() {
  last = import_vat_credit(CDIR, FDATE);
  report(title_);
  return true;
}

bool IMPORTDATA::_IMPORTBR() {
  last = import_bank_lines(CDIR, FDATE);
  report(title_);
  return true;
}

bool IMPORTDATA::_CHECKOPDIFF() {
  last = {};
  status("Completed...");
  return true;
}

const rt::ClassInfo& IMPORTDATA::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("IMPORTDATA")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<IMPORTDATA>()); })
          .method("SHOW",
                  [](rt::Object& o, Args a) {
                    rt::Ref<gui::Window> owner;
                    if (a.size() > 2 && a[2].is_object()) owner = rt::ref_cast<gui::Window>(a[2].as_object());
                    return Usual(static_cast<IMPORTDATA&>(o).SHOW(text_of(rt::arg(a, 0)), text_of(rt::arg(a, 1)), owner));
                  })
          .method("POSTINIT",
                  [](rt::Object& o, Args) {
                    static_cast<IMPORTDATA&>(o).POSTINIT();
                    return Usual(true);
                  })
          .method("EDITFOCUSCHANGE",
                  [](rt::Object& o, Args a) {
                    gui::Control* c = nullptr;
                    if (a.size() > 1 && a[1].is_object()) c = dynamic_cast<gui::Control*>(a[1].as_object().get());
                    const bool got = a.size() > 2 && a[2].is_logic() && a[2].as_logic();
                    return Usual(static_cast<IMPORTDATA&>(o).EDITFOCUSCHANGE(c, got));
                  })
          .method("UPDATEPARAM", [](rt::Object& o, Args) { return Usual(static_cast<IMPORTDATA&>(o).UPDATEPARAM()); })
          .method("START", [](rt::Object& o, Args) { return Usual(static_cast<IMPORTDATA&>(o).START()); })
          .method("DESTROY", [](rt::Object& o, Args) {
            static_cast<IMPORTDATA&>(o).OPARAMWINDOW = {};
            return Usual(true);
          });
  return c;
}

// ---------------------------------------------------------------- the commands

void add_datatransfer_commands(const rt::ClassInfo& shell_class) {
  auto add = [&shell_class](const std::string& name, std::function<Usual(gui::Window&, Args)> run) {
    if (shell_class.find_method(Symbol(name))) return;
    shell_class.add_method(name, [run](rt::Object& o, Args a) { return run(shell_of(o), a); });
  };
  for (const ImportKind& k : import_kinds()) {
    const std::string letter(1, k.letter);
    const std::string caption = k.caption;
    add(k.command, [letter, caption](gui::Window& s, Args) {
      auto task = rt::make_ref<IMPORTDATA>();
      task->SHOW(letter, caption, rt::Ref<gui::Window>(&s));
      return Usual(true);
    });
  }
  add("EXPORTTRAN", [](gui::Window& s, Args) {
    rt::make_ref<PRAXIMPORT>()->SHOW("E", "Export Transaction", rt::Ref<gui::Window>(&s));
    return Usual(true);
  });
  add("IMPORTTRAN", [](gui::Window& s, Args) {
    rt::make_ref<PRAXIMPORT>()->SHOW("I", "Import Transaction", rt::Ref<gui::Window>(&s));
    return Usual(true);
  });
  add("UPDATELINK", [](gui::Window&, Args) {
    UPDATELINK();
    return Usual(true);
  });
  add("UPDATEPDC", [](gui::Window&, Args a) {
    const Usual f = rt::arg(a, 0);
    UPDATEPDC(!f.is_logic() || f.as_logic());
    return Usual(true);
  });
  add("NETUSECOMMAND", [](gui::Window& s, Args) {
    rt::make_ref<NETUSEWIN>()->SHOW("Set Net Use LPT Port", rt::Ref<gui::Window>(&s));
    return Usual(true);
  });
  add("DEALERNETWORK", [](gui::Window& s, Args) {
    show_info_text(s, "DEALERNETWORK");
    return Usual(true);
  });
}

}  // namespace quim::accounting::datatransfer

#include "inventory/taxchange.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>

#include "data/dbfcheck.h"
#include "data/dbfserver.h"
#include "data/inventory/common.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/masters/taxtype.h"
#include "data/opened_table.h"
#include "data/settings_store.h"
#include "inventory/lookupfields.h"
#include "inventory/taxcodes.h"
#include "platform/gui/dialog_template.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "settings/vxconst.h"
#include "ui/controls/edits.h"
#include "ui/dialogs/progresswin.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::inventory {

using data::DBFSERVER;
using data::inventory::logic_of;
using data::inventory::text_of;
using rt::Symbol;
using rt::Usual;

namespace {

std::string upper(std::string_view s) { return rt::upper_ascii(s); }

std::string fit(std::string_view s, std::size_t n) {
  std::string t(s.substr(0, std::min(s.size(), n)));
  t.resize(n, ' ');
  return t;
}

std::string first3(std::string_view s) { return std::string(s.substr(0, std::min<std::size_t>(3, s.size()))); }

bool contains(std::string_view hay, std::string_view needle) { return hay.find(needle) != std::string_view::npos; }

std::string replace_all(std::string s, std::string_view from, std::string_view to) {
  if (from.empty()) return s;
  for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

// Replaces every `needle` found in the upper-case form of `line` by `with`,
// in the line as it stands.
std::string replace_ignoring_case(std::string line, const std::string& needle, const std::string& with) {
  std::string up = upper(line);
  for (std::size_t at = up.find(needle); at != std::string::npos; at = up.find(needle, at + with.size())) {
    line.replace(at, needle.size(), with);
    up.replace(at, needle.size(), with);
  }
  return line;
}

double number(DBFSERVER& s, const char* f) {
  const Usual v = s.FIELDGET(Usual(f));
  return v.is_number() ? v.as_double() : 0.0;
}

}  // namespace

// ============================================================ the rules

TaxTypeFacts TaxTypeFacts::of_row(DBFSERVER& t) {
  TaxTypeFacts f;
  if (t.EOF_()) return f;
  f.TXSEQNO = text_of(t.FIELDGET(Usual("TXSEQNO")));
  f.TXFLAG = text_of(t.FIELDGET(Usual("TXFLAG")));
  f.TXCSTFLAG = logic_of(t.FIELDGET(Usual("TXCSTFLAG")));
  f.TXMRPFLAG = logic_of(t.FIELDGET(Usual("TXMRPFLAG")));
  f.TXABTONMRP = logic_of(t.FIELDGET(Usual("TXABTONMRP")));
  f.TXRSTRATE = number(t, "TXRSTRATE");
  f.TXABTRATE = number(t, "TXABTRATE");
  return f;
}

std::string CodeParts::code() const { return GETTAXCODE(side, inter_state, letter, form, central, slot); }

CodeParts propose_code(const TaxTypeFacts& t) {
  CodeParts p;
  p.side = t.TXFLAG;
  p.inter_state = t.TXCSTFLAG;
  const std::string code = util::trim(t.TXSEQNO);
  const char second = t.TXSEQNO.size() > 1 ? t.TXSEQNO[1] : ' ';
  if (t.TXCSTFLAG) {
    p.form_enabled = true;
    p.form = std::string_view("WEFABT").find(second) != std::string_view::npos && second != ' ' ? std::string(1, second)
                                                                                               : std::string("C");
    if (p.form == "C") {
      p.central_enabled = true;
      p.central = GETTAXRATE(t.TXRSTRATE, true);
    }
    if (is_standard_code(code, p.side == "S"))
      p.slot = std::string(1, code[2]);
    else if (t.TXRSTRATE == 0 && t.TXABTRATE > 0)
      p.slot = GETTAXRATE(t.TXABTRATE, true, false);
    else
      p.slot = GETTAXRATE(t.TXRSTRATE, true, false);
    p.letter = "V";
    return p;
  }
  p.letter = GETTAXTYPE(t.TXSEQNO);
  const char code_second = code.size() > 1 ? code[1] : ' ';
  if (upper(p.letter) == "C" && t.TXRSTRATE == 0 && code_second >= '0' && code_second <= '4')
    p.slot = std::string(1, code_second);
  else if (p.letter != "C" && t.TXRSTRATE == 0 && t.TXABTRATE > 0)
    p.slot = GETTAXRATE(t.TXABTRATE, false);
  else
    p.slot = GETTAXRATE(t.TXRSTRATE, false);
  if (t.TXFLAG == "P" && (p.letter == "M" || t.TXMRPFLAG || t.TXABTONMRP)) p.letter = "R";
  if (t.TXFLAG == "S" && p.letter == "S" && t.TXMRPFLAG) p.letter = "R";
  return p;
}

std::string replace_quoted_code(std::string_view line, std::string_view old_code, std::string_view new_code) {
  const std::string old_trim = upper(util::trim(old_code));
  if (old_trim.empty()) return std::string(line);
  std::string out = replace_ignoring_case(std::string(line), "\"" + old_trim + "\"",
                                          "\"" + upper(util::trim(new_code)) + "\"");
  return replace_ignoring_case(out, "\"" + fit(upper(old_code), 5) + "\"", "\"" + fit(upper(new_code), 5) + "\"");
}

std::string change_code_list(std::string_view list, std::string_view old_code, std::string_view new_code) {
  std::string l = util::trim(list);
  const std::string o = "/" + util::trim(old_code) + "/";
  const std::string n = "/" + util::trim(new_code) + "/";
  if (contains(l, o)) return contains(l, n) ? l : replace_all(l, o, n);
  return replace_all(l, "/" + first3(old_code) + "/", n);
}

std::string change_vat_list(std::string_view list, std::string_view old_code, std::string_view new_code) {
  return replace_all(upper(list), "/" + fit(upper(old_code), 3) + "/", "/" + fit(upper(new_code), 3) + "/");
}

ChangeRefusal check_change(std::string_view old_code, std::string_view new_code, bool new_exists) {
  if (util::trim(old_code).empty()) return ChangeRefusal::EmptyOld;
  if (util::trim(new_code).empty()) return ChangeRefusal::BlankNew;
  if (new_exists) return ChangeRefusal::Exists;
  return ChangeRefusal::None;
}

const std::vector<ChangeStep>& change_steps() {
  static const std::vector<ChangeStep> steps = {
      {"Changing TaxType In Format", "FORMAT", "FMTLINE"},
      {"Changing TaxType In Product", "PRODUCT", "PDSTXSEQNO"},
      {"Changing TaxType In Product", "PRODUCT", "PDPTXSEQNO"},
      {"Changing TaxType In Batch", "BATCH", "BHSTXSEQNO"},
      {"Changing TaxType In Batch", "BATCH", "BHPTXSEQNO"},
      {"Changing TaxType In ExBatch", "EXBATCH", "BHSTXSEQNO"},
      {"Changing TaxType In ExBatch", "EXBATCH", "BHPTXSEQNO"},
      {"Changing TaxType In Whole Sale Invoice", "CMHDR", "SITXSEQNO"},
      {"Changing TaxType In Distribution Invoice", "SIHDR", "SITXSEQNO"},
      {"Changing TaxType In Third Type Invoice", "SI2HDR", "SITXSEQNO"},
      {"Changing TaxType In Transfer Out Invoice", "TOHDR", "SITXSEQNO"},
      {"Changing TaxType In Packing Slip", "PACKING", "PKTXSEQNO"},
      {"Changing TaxType In Stock", "STOCK", "STTXSEQNO"},
      {"Changing TaxType In Cr/Dr. Note", "CRDRDTL", "CDTXSEQNO"},
      {"Changing TaxType In Cr/Dr. Note", "CR2DTL", "CDTXSEQNO"},
      {"Changing TaxType In Stock Valuation", "SVDTL2", "SV2TXSEQNO"},
      {"Changing TaxType In VinVhdr ", "VINVHDR", "VIHTXSEQNO"},
      {"Changing TaxType In Tax ", "TAXTYPE", "TXCSTSEQNO"},
      {"Changing TaxType In Tax ", "TAXTYPE", "TXNTSEQNO"},
      {"Changing TaxType In Tax ", "TAXTYPE", "TXSEQNO"},
  };
  return steps;
}

// ============================================================ the run

namespace {

// The company's files held alone for one scope.
class CompanyHeld {
 public:
  CompanyHeld() {
    auto& s = data::table_check_services();
    held_ = !s.hold_company || s.hold_company();
  }
  ~CompanyHeld() {
    auto& s = data::table_check_services();
    if (held_ && s.release_company) s.release_company();
  }
  CompanyHeld(const CompanyHeld&) = delete;
  CompanyHeld& operator=(const CompanyHeld&) = delete;
  bool ok() const { return held_; }

 private:
  bool held_ = false;
};

// The constants file name, put back however the settings step ends.
class ConstantsFileBack {
 public:
  ConstantsFileBack() : had_(settings::has_vxconst()) {
    if (had_) name_ = settings::vxconst().CONSTDBF;
  }
  ~ConstantsFileBack() {
    if (had_ && settings::has_vxconst()) settings::vxconst().CONSTDBF = name_;
  }
  ConstantsFileBack(const ConstantsFileBack&) = delete;
  ConstantsFileBack& operator=(const ConstantsFileBack&) = delete;

 private:
  bool had_;
  std::string name_;
};

// A folder as the file system names it, ending in "/" (the tables keep
// their folders with the platform's own separators).
std::string with_slash(std::string folder) {
  for (char& c : folder)
    if (c == '\\') c = '/';
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// Whether the company has the table's file at all: a company that never
// used a kind of document has nothing to rename in it.
bool table_file_exists(const std::string& folder, const std::string& table) {
  if (folder.empty()) return true;
  DBFSERVER naming;  // the framework's rule for a principal's file-name prefix
  naming.PCOMP(Usual(data::current_principal()));
  return std::filesystem::exists(with_slash(folder) + naming.prefixed(table) + ".DBF") ||
         std::filesystem::exists(with_slash(folder) + table + ".DBF");
}

rt::Ref<DBFSERVER> open_step_table(const std::string& table, const std::string& folder) {
  if (rt::Ref<DBFSERVER> s = data::create_table(Symbol(table)); s && s->USED()) return s;
  // A table the program has no class for (the print formats) is read as a
  // plain file of the company folder.
  if (!folder.empty()) return data::inventory::desc::open_by_file(folder, table, false);
  return {};
}

// The field of `name` in the table: the invoice headers name the tax code
// SITXSEQNO in their field list and keep it under their own prefix.
std::string field_in(DBFSERVER& s, const std::string& name) {
  if (s.FIELDPOS(Usual(name)) > 0) return name;
  for (int i = 1; i <= s.FCOUNT(); ++i) {
    const std::string f = s.FIELDNAME(i);
    if (f.size() == name.size() && f.substr(2) == name.substr(2)) return f;
  }
  return {};
}

std::string now_stamp() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%d/%m/%Y %H:%M:%S", &tm);
  return buf;
}

}  // namespace

void TaxCodeChange::log(std::string_view line) {
  if (log_path_.empty()) return;
  std::ofstream out(log_path_, std::ios::app | std::ios::binary);
  out << now_stamp() << ' ' << line << "\r\n";
}

bool TaxCodeChange::formats(std::string& error) {
  rt::Ref<DBFSERVER> s;
  if (!log_folder.empty() && std::filesystem::exists(with_slash(log_folder) + "FORMAT.DBF"))
    s = open_step_table("FORMAT", log_folder);
  if (!s || !s->USED()) {
    log("  no print-format table in the company folder: nothing to change");
    return true;
  }
  util::CloseOnExit close(*s);
  const std::string field = field_in(*s, "FMTLINE");
  if (field.empty()) {
    error = s->full_name() + " has no field FMTLINE";
    return false;
  }
  s->SETORDER(Usual(0));
  int changed = 0;
  for (s->GOTOP(); !s->EOF_(); s->SKIP()) {
    const std::string line = text_of(s->FIELDGET(Usual(field)));
    const std::string rewritten = replace_quoted_code(line, old_, new_);
    if (rewritten == line) continue;
    if (!data::inventory::write_row(*s, [&] { s->FIELDPUT(Usual(field), Usual(rewritten)); },
                                    "Changing a tax code in a format line")) {
      error = "record " + std::to_string(s->RECNO()) + " of " + s->full_name() + " could not be written";
      return false;
    }
    ++changed;
  }
  log("  " + std::to_string(changed) + " format lines changed");
  return true;
}

bool TaxCodeChange::step(int n, const ChangeStep& st, std::string& error) {
  if (n == 1) return formats(error);
  if (n == 17) {
    if (!table_file_exists(log_folder, st.table))
      log("  no VAT/MRP invoice-number table in this company: nothing to change");
    else if (!CHANGETAXCODE(new_, old_, &error))
      return false;
    return settings(error);
  }
  if (!table_file_exists(log_folder, st.table)) {
    log(std::string("  no table ") + st.table + " in this company: nothing to change");
    return true;
  }
  rt::Ref<DBFSERVER> s = open_step_table(st.table, {});
  if (!s || !s->USED()) {
    error = std::string("the table ") + st.table + " could not be opened";
    return false;
  }
  util::CloseOnExit close(*s);
  const std::string field = field_in(*s, st.field);
  if (field.empty()) {
    error = s->full_name() + " has no field " + st.field;
    return false;
  }
  s->SETORDER(Usual(0));
  const std::string old_trim = util::rtrim(old_);
  int changed = 0;
  for (s->GOTOP(); !s->EOF_(); s->SKIP()) {
    if (util::rtrim(text_of(s->FIELDGET(Usual(field)))) != old_trim) continue;
    if (!data::inventory::write_row(*s, [&] { s->FIELDPUT(Usual(field), Usual(new_)); },
                                    std::string("Changing a tax code in ") + st.table)) {
      error = "record " + std::to_string(s->RECNO()) + " of " + s->full_name() + " could not be written";
      return false;
    }
    ++changed;
  }
  log("  " + std::to_string(changed) + " rows of " + s->full_name() + " changed in " + field);
  return true;
}

bool TaxCodeChange::settings(std::string& error) {
  if (!settings::has_vxconst() || !settings::has_sysconst()) return true;
  ConstantsFileBack back;
  settings::VXCONSTCLASS& vx = settings::vxconst();
  if (vx.CONSTDBF != "WVCONST.DBF") {
    vx.CONSTDBF = "WVCONST.DBF";
    data::RESVXCONST(false);
  }
  settings::SYSCONSTCLASS& sys = settings::sysconst();
  if (!util::trim(sys.STD_TXTYPE).empty() && util::trim(sys.STD_TXTYPE) == util::trim(old_) && sale_)
    sys.STD_TXTYPE = new_;
  sys.VATINVTXSEQNO = change_vat_list(sys.VATINVTXSEQNO, old_, new_);
  if (!data::SAVEVXCONST()) {
    error = "the company settings could not be saved";
    return false;
  }
  log("  settings saved");
  return true;
}

ChangeReport TaxCodeChange::run() {
  ChangeReport r;
  CompanyHeld held;
  r.held = held.ok();
  if (!r.held) return r;
  if (log_folder.empty()) {
    data::OpenedTable<data::inventory::TAXTYPE> t;
    if (t) log_folder = t->DBFPATH();
  }
  if (!log_folder.empty()) log_path_ = with_slash(log_folder) + "TAXCODE.LOG";
  log("Changing tax code " + util::trim(old_) + " to " + util::trim(new_));
  const auto& steps = change_steps();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    if (before_step && !before_step(n, steps[i].message)) {
      r.aborted = true;
      log("Stopped by the user before step " + std::to_string(n));
      return r;
    }
    log("Step " + std::to_string(n) + ": " + steps[i].message + " (" + steps[i].table + ")");
    std::string error;
    bool ok = false;
    try {
      ok = step(n, steps[i], error);
    } catch (const std::exception& e) {
      error = e.what();
    }
    if (!ok) {
      r.failed_step = n;
      r.error = error;
      log("Step " + std::to_string(n) + " failed: " + error);
      return r;
    }
    r.steps_done.push_back(n);
  }
  log("Done");
  return r;
}

bool CHANGETAXCODE(std::string_view new_code, std::string_view old_code, std::string* error) {
  if (!settings::has_vxconst() || !settings::vxconst().DBLINVOPT) return true;
  rt::Ref<DBFSERVER> s;
  try {
    s = data::create_table(Symbol("VINVHDR"));
  } catch (const std::exception&) {
    s = nullptr;
  }
  if (!s || !s->USED()) {
    if (error) *error = "the VAT/MRP invoice-number table could not be opened";
    return false;
  }
  util::CloseOnExit close(*s);
  for (s->GOTOP(); !s->EOF_(); s->SKIP()) {
    const std::string list = change_code_list(text_of(s->FIELDGET(Usual("VIHTXSEQNO"))), old_code, new_code);
    // A record another station holds keeps its old list.
    if (s->RECLOCK()) {
      s->FIELDPUT(Usual("VIHTXSEQNO"), Usual(list));
      s->COMMITANDUNLOCK();
    }
  }
  return true;
}

// ============================================================ the window

namespace {

const gui::DialogTemplate& change_template() {
  static const std::vector<gui::ControlTemplate> controls = [] {
    const gui::Font* bold = &ui::bold_label_font();
    using gui::tpl::Disabled;
    using gui::tpl::Hidden;
    using gui::tpl::UpperCase;
    std::vector<gui::ControlTemplate> v;
    v.push_back({"TBFIXEDTEXT", "TXTOLDTAXTYPE", "Old Tax Code:", {8, 16, 54, 9}, 0, 0, -1, bold});
    v.push_back({"TBRADIOBUTTONGROUP", "MTXFLAG", "Applicable For", {132, 3, 96, 26}, Disabled, 0, -1, bold, {}, {},
                 nullptr, "Applicable on-Tax Type Master"});
    v.push_back({"TBRADIOBUTTON", "MTXFLAGS", "Sales", {136, 14, 34, 10}, Disabled, 0, -1, bold, {}, {}, nullptr,
                 "Applicable on-Tax Type Master"});
    v.push_back({"TBRADIOBUTTON", "MTXFLAGP", "Purchase", {172, 14, 48, 10}, Disabled, 0, -1, bold, {}, {}, nullptr,
                 "Applicable on-Tax Type Master"});
    v.push_back({"TBFIXEDTEXT", "FIXEDTEXT27", "Tax Type", {8, 35, 54, 9}, 0, 0, -1, bold});
    v.push_back({"TBCOMBOBOX", "MTXTAXTYPE", "", {64, 33, 64, 60}});
    v.push_back({"TBFIXEDTEXT", "FIXEDTEXT30", "Tax Rate ", {132, 35, 34, 9}, 0, 0, -1, bold});
    v.push_back({"TBCOMBOBOX", "MTXRATEW", "", {168, 33, 59, 60}});
    v.push_back({"TBGROUPBOX", "GROUPBOX1", "", {8, 55, 220, 26}});
    v.push_back({"TBCHECKBOX", "MINTERSTATE", "Inter State", {10, 50, 54, 10}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "FIXEDTEXT25", "Form Type", {12, 64, 40, 9}, 0, 0, -1, bold});
    v.push_back({"TBCOMBOBOX", "MTXFORMTYPE", "", {54, 62, 73, 60}, Disabled});
    v.push_back({"TBFIXEDTEXT", "FIXEDTEXT26", "Tax Rate ", {132, 64, 34, 9}, 0, 0, -1, bold});
    v.push_back({"TBCOMBOBOX", "MTXRATE", "", {168, 62, 56, 60}, Disabled});
    v.push_back({"TBFIXEDTEXT", "TXTNEWTAXTYPE", "New Tax Code", {8, 86, 54, 9}, 0, 0, -1, bold});
    v.push_back({"TBSINGLELINEEDIT", "MNEWTAXTYPE1", "", {64, 84, 29, 13}, UpperCase | Disabled, 3, -1, nullptr, {},
                 {}, nullptr, "Tax Type-Master"});
    v.push_back({"TBSINGLELINEEDIT", "MNEWTAXTYPE2", "", {96, 84, 21, 13}, UpperCase, 2, -1, nullptr, {}, {},
                 nullptr, "Tax Type-Master"});
    v.push_back({"TBSINGLELINEEDIT", "MNEWTAXTYPE", "", {120, 84, 11, 13}, UpperCase | Hidden, 5, -1, nullptr, {},
                 {}, nullptr, "Tax Type-Master"});
    v.push_back({"TBPUSHBUTTON", "PBCHANGE", "C&HANGE", {136, 84, 42, 13}, Disabled, 0, -1, bold, {}, {}, nullptr,
                 "Change"});
    v.push_back({"TBPUSHBUTTON", "DESTROY", "&CANCEL", {184, 84, 40, 13}, 0, 0, -1, bold, {}, {}, nullptr, "Cancel"});
    return v;
  }();
  static const gui::DialogTemplate t{"ChangeTaxCodeWindow", 231, 104, ui::dialog_font(), "Change Tax Code", controls};
  return t;
}

void fill_combo(gui::Control* c, const PickList& list) {
  auto* box = dynamic_cast<ui::TBCOMBOBOX*>(c);
  if (!box) return;
  std::vector<std::pair<std::string, Usual>> items;
  for (const auto& [caption, code] : list) items.emplace_back(caption, Usual(code));
  box->fill(items);
}

std::string value_text(const gui::Control* c) {
  if (!c) return {};
  const Usual v = c->value();
  return v.is_string() ? v.str() : std::string();
}

}  // namespace

CHANGETAXCODEWINDOW::CHANGETAXCODEWINDOW() : TBDIALOGWINDOW(true) {}

bool CHANGETAXCODEWINDOW::open_tax_types() {
  try {
    taxtype_ = data::open_table<data::inventory::TAXTYPE>();
  } catch (const std::exception&) {
    taxtype_ = nullptr;
  }
  if (!taxtype_ || !taxtype_->USED()) {
    taxtype_ = nullptr;
    return false;
  }
  taxtype_->SETORDER(Usual("TX_NO"));
  return true;
}

void CHANGETAXCODEWINDOW::INIT() {
  TBDIALOGWINDOW::INIT();
  const gui::DialogUnits u = ui::build_template(*this, change_template());
  set_caption("Change Tax Code");
  // The old code: a tax-type lookup field, its list over the tax types.
  register_lookup_field_classes();
  auto old_field = rt::make_ref<ETAXTYPESLE>("MOLDTAXTYPE");
  const auto [origin, size] = u.place({64, 14, 64, 13}, u.y(104));
  ui::TBTABLESLE::construct(*old_field, *this, origin, size);
  old_field->set_upper_case(true);
  old_field->set_description("Tax Type-Invoices");
  old_field->set_caption("Challan No.");
  old_field->CREATETABLE();
  // The field comes first in the tab order, as it stands first on the window.
  if (auto* group = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(control(Symbol("MTXFLAG"))))
    group->FILLUSING(Usual(rt::Array{Usual(rt::Array{Usual("MTXFLAGS"), Usual("S")}),
                                     Usual(rt::Array{Usual("MTXFLAGP"), Usual("P")})}));

  open_tax_types();
  control(Symbol("MTXFLAG"))->set_value(Usual("S"));
  fill_combo(control(Symbol("MTXTAXTYPE")), FILLFORMTYPEARRAY(false, "S"));
  fill_combo(control(Symbol("MTXFORMTYPE")), FILLFORMTYPEARRAY(true, "S"));
  fill_combo(control(Symbol("MTXRATEW")), FILLTAXRATEWITHINSTATE());
  fill_combo(control(Symbol("MTXRATE")), FILLTAXRATE("C"));
  control(Symbol("MINTERSTATE"))->set_value(Usual(false));
  control(Symbol("MTXFORMTYPE"))->set_enabled(false);
  control(Symbol("MTXRATE"))->set_enabled(false);
  control(Symbol("MNEWTAXTYPE2"))->set_value(Usual("  "));
  control(Symbol("MNEWTAXTYPE1"))->set_value(Usual("   "));
  enable_change();
  set_focus(old_field.get());
}

void CHANGETAXCODEWINDOW::SHOW() {
  if (destroyed()) return;
  SHOWINCENTER();
  TBDIALOGWINDOW::SHOW();
}

std::string CHANGETAXCODEWINDOW::text(const char* name) const { return value_text(control(Symbol(name))); }

CodeParts CHANGETAXCODEWINDOW::parts() const {
  CodeParts p;
  p.side = text("MTXFLAG");
  const Usual inter = control(Symbol("MINTERSTATE"))->value();
  p.inter_state = inter.is_logic() && inter.as_logic();
  p.letter = text("MTXTAXTYPE");
  p.form = text("MTXFORMTYPE");
  p.central = text("MTXRATE");
  p.slot = text("MTXRATEW");
  return p;
}

std::string CHANGETAXCODEWINDOW::new_code() const { return text("MNEWTAXTYPE1") + text("MNEWTAXTYPE2"); }

void CHANGETAXCODEWINDOW::enable_change() {
  // A blank new code never runs: the button waits for a code.
  if (gui::Control* b = control(Symbol("PBCHANGE"))) b->set_enabled(!util::trim(new_code()).empty());
}

void CHANGETAXCODEWINDOW::propose() {
  if (!taxtype_ || !taxtype_->USED()) return;
  const std::string old = text("MOLDTAXTYPE");
  if (util::trim(old).empty() || !taxtype_->SEEK(Usual(util::rtrim(old)))) return;
  const CodeParts p = propose_code(TaxTypeFacts::of_row(*taxtype_));
  control(Symbol("MTXFLAG"))->set_value(Usual(p.side));
  fill_combo(control(Symbol("MTXTAXTYPE")), FILLFORMTYPEARRAY(false, p.side));
  control(Symbol("MINTERSTATE"))->set_value(Usual(p.inter_state));
  if (p.inter_state) fill_combo(control(Symbol("MTXFORMTYPE")), FILLFORMTYPEARRAY(true, p.side));
  control(Symbol("MTXFORMTYPE"))->set_enabled(p.form_enabled);
  control(Symbol("MTXFORMTYPE"))->set_value(Usual(p.form));
  control(Symbol("MTXRATE"))->set_enabled(p.central_enabled);
  control(Symbol("MTXRATE"))->set_value(Usual(p.central));
  control(Symbol("MTXRATEW"))->set_value(Usual(p.slot));
  control(Symbol("MTXTAXTYPE"))->set_value(Usual(p.letter));
  control(Symbol("MNEWTAXTYPE1"))->set_value(Usual(parts().code()));
  enable_change();
}

void CHANGETAXCODEWINDOW::form_changed() {
  gui::Control* rate = control(Symbol("MTXRATE"));
  if (text("MTXFORMTYPE") == "C") {
    if (util::trim(text("MTXRATE")).empty()) {
      rate->set_enabled(true);
      rate->set_value(Usual("0"));
    }
  } else {
    rate->set_enabled(false);
    rate->set_value(Usual(""));
  }
}

void CHANGETAXCODEWINDOW::inter_state_clicked() {
  const Usual v = control(Symbol("MINTERSTATE"))->value();
  const bool on = v.is_logic() && v.as_logic();
  gui::Control* form = control(Symbol("MTXFORMTYPE"));
  gui::Control* rate = control(Symbol("MTXRATE"));
  if (on) {
    form->set_enabled(true);
    const std::string f = text("MTXFORMTYPE");
    rate->set_enabled(f.empty() || f == "C");
  } else {
    form->set_enabled(false);
    rate->set_enabled(false);
  }
}

void CHANGETAXCODEWINDOW::on_focus_lost(gui::Control& c) {
  TBDIALOGWINDOW::on_focus_lost(c);
  if (destroyed()) return;
  if (c.name() == Symbol("MOLDTAXTYPE")) propose();
  if (c.name() == Symbol("MTXFORMTYPE")) form_changed();
}

void CHANGETAXCODEWINDOW::on_focus_gained(gui::Control& c) {
  TBDIALOGWINDOW::on_focus_gained(c);
  if (destroyed()) return;
  if (c.name() == Symbol("MOLDTAXTYPE")) propose();
  if (c.name() == Symbol("MTXFORMTYPE")) form_changed();
  if (c.name() == Symbol("MNEWTAXTYPE2")) {
    control(Symbol("MNEWTAXTYPE1"))->set_value(Usual(parts().code()));
    enable_change();
  }
}

void CHANGETAXCODEWINDOW::on_button_click(gui::Control& c) {
  rt::Ref<gui::Window> keep(this);
  if (c.name() == Symbol("MINTERSTATE")) {
    inter_state_clicked();
    return;
  }
  TBDIALOGWINDOW::on_button_click(c);
}

void CHANGETAXCODEWINDOW::on_selection_change(const gui::Event& e) {
  TBDIALOGWINDOW::on_selection_change(e);
  if (destroyed() || !e.control) return;
  if (e.control->name() == Symbol("MTXFORMTYPE")) form_changed();
}

void CHANGETAXCODEWINDOW::on_edit_change(gui::Control& c) {
  TBDIALOGWINDOW::on_edit_change(c);
  if (!destroyed()) enable_change();
}

bool CHANGETAXCODEWINDOW::PBCHANGE() {
  rt::Ref<gui::Window> keep(this);
  const std::string old = text("MOLDTAXTYPE");
  const std::string fresh = new_code();
  if (!taxtype_ && !open_tax_types()) {
    util::error_box("The tax-type table of this company could not be opened; no tax code was changed.");
    return false;
  }
  const bool exists = taxtype_ && taxtype_->USED() && !util::trim(fresh).empty() && taxtype_->SEEK(Usual(fresh));
  switch (check_change(old, fresh, exists)) {
    case ChangeRefusal::EmptyOld:
      util::error_box("Empty Old Tax Type");
      if (!destroyed()) set_focus(control(Symbol("MOLDTAXTYPE")));
      return false;
    case ChangeRefusal::BlankNew:
      util::error_box("Empty New Tax Type");
      return false;
    case ChangeRefusal::Exists:
      util::error_box("New Tax Code Already Exists");
      return false;
    case ChangeRefusal::None:
      break;
  }
  if (!util::yes_no_box("Change Tax Code", "Do you Really want to Change Tax Type ?")) return false;
  if (text("MNEWTAXTYPE1").size() < 3 &&
      !util::yes_no_box("Change Tax Code", "Tax Type Length Should be Greater than 2"))
    return false;

  // The window's own tax-type server lets the change rename its rows.
  if (taxtype_) taxtype_->CLOSE();
  TaxCodeChange change(old, fresh, text("MTXFLAG") == "S");
  rt::Ref<ui::SCROLLBARPROCESS> progress = rt::make_ref<ui::SCROLLBARPROCESS>();
  gui::Window::construct(*progress, owner());
  progress->SHOW(Usual(), Usual(), {}, {}, {}, {}, Usual(true));
  progress->CAPTION("Changeing Tax Type " + old + " To " + fresh);
  change.before_step = [&progress](int n, std::string_view message) {
    if (progress->destroyed() || !progress->ISOK) return false;
    progress->UPDATEVALUE(Usual(static_cast<long>(n)), Usual(20L), Usual(std::string(message)));
    return !progress->destroyed() && progress->ISOK;
  };
  report_ = change.run();
  if (!progress->destroyed()) progress->DESTROY();

  if (!report_.held) {
    util::error_box("Other stations are working in this company. The tax code can be changed only while no one else "
                    "has its files open.");
    open_tax_types();
    return false;
  }
  if (!report_.complete()) {
    const std::string ran = report_.steps_done.empty() ? std::string("no step")
                                                         : "steps 1 to " + std::to_string(report_.steps_done.back());
    const std::string why = report_.aborted ? "it was stopped" : "step " + std::to_string(report_.failed_step) +
                                                                      " failed: " + report_.error;
    util::error_box("The tax code change did not finish (" + why + "). " + ran +
                    " ran; the step log TAXCODE.LOG in the company folder names them.");
  }
  if (!destroyed()) DESTROY();
  return report_.complete();
}

void CHANGETAXCODEWINDOW::DESTROY() {
  if (taxtype_) {
    taxtype_->CLOSE();
    taxtype_ = nullptr;
  }
  TBDIALOGWINDOW::DESTROY();
}

const rt::ClassInfo& CHANGETAXCODEWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> CHANGETAXCODEWINDOW& { return static_cast<CHANGETAXCODEWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("CHANGETAXCODEWINDOW", &TBDIALOGWINDOW::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<CHANGETAXCODEWINDOW>()); })
          .method("PBCHANGE", [self](rt::Object& o, Args) { return Usual(self(o).PBCHANGE()); })
          .ivar(
              "LCALLEDFROMMASTER", [self](rt::Object& o) { return Usual(self(o).LCALLEDFROMMASTER); },
              [self](rt::Object& o, const Usual& v) { self(o).LCALLEDFROMMASTER = v.is_logic() && v.as_logic(); });
  return c;
}

void register_tax_change_classes() {
  static const bool once = [] {
    rt::register_class(CHANGETAXCODEWINDOW::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::inventory

#include "settings/dialogs/acctconstpage.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "data/dbfserver.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "data/praxconst.h"
#include "settings/constants.h"
#include "settings/params.h"
#include "settings/praxparams.h"
#include "settings/sysparams.h"
#include "ui/controls/edits.h"
#include "ui/dialogs/msgbox.h"
#include "ui/windows/dlgtemplate.h"
#include "util/seqno.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::ui {

using gui::Control;
using gui::ControlTemplate;
using rt::Ref;
using rt::Symbol;
using rt::Usual;
namespace tpl = gui::tpl;

namespace {

const gui::Font& courier() {
  static const gui::Font f{"Courier New", 8};
  return f;
}

const gui::DialogTemplate& the_template() {
  const gui::Font* b = &bold_label_font();
  const gui::Font* c = &courier();
  constexpr unsigned H = tpl::Hidden | tpl::Disabled;
  static const ControlTemplate controls[] = {
      // Top row and the option column at the right.
      {"TBSINGLELINEEDIT", "INTRATE", "", {40, 4, 24, 11}, 0, 5, -1, nullptr, "Int Rate", "FTINTRATE", b},
      {"TBDATESLE", "SDATE", "", {162, 4, 48, 11}, 0, 10, -1, nullptr, "Start Date of The Year", "FTSDATE", b},
      {"TBCHECKBOX", "DIRECTADDMODE", "Direct Add Mode", {214, 0, 150, 12}, 0, 0, -1, b},
      {"TBCHECKBOX", "MENABLEMAIL", "Enable E-Mail\\SMS Options", {214, 13, 150, 12}, 0, 0, -1, b},
      {"TBCHECKBOX", "MSHOWMAILWIN", "Show Mail Confirm. Window", {214, 26, 150, 12}, 0, 0, -1, b},
      {"TBCHECKBOX", "COMDATAVXZN", "Use Common Data for Velmorix/Zorin", {214, 39, 150, 12}, 0, 0, -1, b},
      // Posting accounts.
      {"TBGROUPBOX", "GROUPBOX1", "Define Posting A/c ", {2, 52, 204, 58}, 0, 0, -1, b},
      {"TBSINGLELINEEDIT", "MREBATEAC", "", {58, 62, 38, 11}, tpl::UpperCase, 7, -1, nullptr, "Rebate:", "FTREBATE", b},
      {"TBCOMBOBOX", "MREBATEACNAME", "", {98, 62, 104, 11}},
      {"TBSINGLELINEEDIT", "MINTRAC", "", {58, 74, 38, 11}, tpl::UpperCase, 7, -1, nullptr, "Interest:", "FTINTR", b},
      {"TBCOMBOBOX", "MINTRACNAME", "", {98, 74, 104, 11}},
      {"TBSINGLELINEEDIT", "MEDUCAC", "", {58, 86, 38, 11}, tpl::UpperCase, 7, -1, nullptr, "Edu. Cess:", "FTEDUC", b},
      {"TBCOMBOBOX", "MEDUCACNAME", "", {98, 86, 104, 11}},
      {"TBSINGLELINEEDIT", "MHECAC", "", {58, 98, 38, 11}, tpl::UpperCase, 7, -1, nullptr, "H.Edu. Cess:", "FTHEC", b},
      {"TBCOMBOBOX", "MHECACNAME", "", {98, 98, 104, 11}},
      // Default widths.
      {"TBGROUPBOX", "GROUPBOX2", "Default Width", {208, 52, 156, 58}, 0, 0, -1, b},
      {"TBSINGLELINEEDIT", "MGPCDWIDTH", "", {266, 62, 16, 11}, 0, 2, -1, nullptr, "Group Code", "FTGPCD", b},
      {"TBSINGLELINEEDIT", "MTXCDWIDTH", "", {338, 62, 16, 11}, 0, 2, -1, nullptr, "Tax Code", "FTTXCD", b},
      {"TBSINGLELINEEDIT", "MPDCDWIDTH", "", {266, 74, 16, 11}, 0, 2, -1, nullptr, "Product Code", "FTPDCD", b},
      {"TBSINGLELINEEDIT", "MBHNOWIDTH", "", {338, 74, 16, 11}, 0, 2, -1, nullptr, "Batch No", "FTBHNO", b},
      {"TBSINGLELINEEDIT", "MPARTYNAMEWIDTH", "", {266, 86, 16, 11}, 0, 2, -1, nullptr, "Party Name", "FTPARTY", b},
      // The accounting system's schedules.
      {"TBGROUPBOX", "GROUPACCOUNT", "Constants for Accounting System (PRAX):-", {2, 111, 362, 45}, 0, 0, -1, b},
      {"TBCOMBOBOX", "PURCHSNO", "", {82, 120, 108, 11}, 0, 0, -1, nullptr, "Purchase Schedule", "FTPURCH", b},
      {"TBSINGLELINEEDIT", "COMMODITY", "", {272, 120, 90, 11}, 0, 0, -1, nullptr, "Commodity", "FTCOMM", b},
      {"TBCOMBOBOX", "SALESNO", "", {82, 132, 108, 11}, 0, 0, -1, nullptr, "Sales Schedule", "FTSALES", b},
      {"TBCOMBOBOX", "CLSTKSNO", "", {272, 132, 90, 11}, 0, 0, -1, nullptr, "Cl.Stock Schedule", "FTCLSTK", b},
      {"TBCOMBOBOX", "EXPSNO", "", {82, 144, 108, 11}, 0, 0, -1, nullptr, "Expen.Schedule", "FTEXP", b},
      {"TBCOMBOBOX", "OPSTKSNO", "", {272, 144, 90, 11}, 0, 0, -1, nullptr, "Op.Stock Schedule", "FTOPSTK", b},
      // Previous years' companies, cash and lock.
      {"TBSINGLELINEEDIT", "MLASTYEARCOIS", "", {100, 157, 26, 11}, tpl::Disabled, 0, -1, nullptr, "Last Year Data Dir", "FTLY1", b},
      {"TBCOMBOBOX", "MLASTYEARCONAME", "", {128, 157, 106, 11}, 0, 0, -1, c},
      {"TBSINGLELINEEDIT", "MSECLASTYEARCOIS", "", {100, 169, 26, 11}, tpl::Disabled, 0, -1, nullptr, "2 nd Last Year Data Dir", "FTLY2", b},
      {"TBCOMBOBOX", "MSECLASTYEARCONAME", "", {128, 169, 106, 11}, 0, 0, -1, c},
      {"TBSINGLELINEEDIT", "MTHILASTYEARCOIS", "", {100, 181, 26, 11}, tpl::Disabled, 0, -1, nullptr, "3 rd Last Year Data Dir", "FTLY3", b},
      {"TBCOMBOBOX", "MTHILASTYEARCONAME", "", {128, 181, 106, 11}, 0, 0, -1, c},
      {"TBSINGLELINEEDIT", "MFOULASTYEARCOIS", "", {100, 193, 26, 11}, tpl::Disabled, 0, -1, nullptr, "4 th Last Year Data Dir", "FTLY4", b},
      {"TBCOMBOBOX", "MFOULASTYEARCONAME", "", {128, 193, 106, 11}, 0, 0, -1, c},
      {"TBSINGLELINEEDIT", "MFIVLASTYEARCOIS", "", {100, 205, 26, 11}, tpl::Disabled, 0, -1, nullptr, "5 th Last Year Data Dir", "FTLY5", b},
      {"TBCOMBOBOX", "MFIVLASTYEARCONAME", "", {128, 205, 106, 11}, 0, 0, -1, c},
      {"TBSINGLELINEEDIT", "CASH", "", {318, 157, 46, 11}, tpl::UpperCase, 7, -1, nullptr, "Cash in Hand A/c", "FTCASH", b},
      {"TBSINGLELINEEDIT", "SUSOB", "", {318, 169, 46, 11}, tpl::UpperCase, 7, -1, nullptr, "Diff.in Op. Bal.A/c", "FTSUSOB", b, "Diff. in Opening Bal.A/c Code"},
      {"TBDATESLE", "LOCKDATE", "", {318, 181, 46, 11}, 0, 10, -1, nullptr, "Lock Date", "FTLOCKDT", b},
      {"TBSINGLELINEEDIT", "LOCKDAYS", "", {318, 193, 46, 11}, 0, 3, -1, nullptr, "Lock Days", "FTLOCKDAYS", b},
      {"TBCHECKBOX", "MSETRESOLUTION", "Set According To Resolution", {238, 205, 126, 12}, 0, 0, -1, b},
      {"TBCHECKBOX", "MEVORANFLAG", "Enable Evoran", {238, 218, 126, 12}, 0, 0, -1, b},
      // Books and VAT.
      {"TBCHECKBOX", "PRINTVNO", "Print Voucher Seq. No. in Books", {4, 218, 142, 12}, 0, 0, -1, b},
      {"TBCHECKBOX", "WITHCODES", "With Codes", {150, 218, 70, 12}, 0, 0, -1, b},
      {"TBCHECKBOX", "MSHOWCASHBOOK", "Show Cash Book", {4, 231, 80, 12}, 0, 0, -1, b},
      {"TBCHECKBOX", "MSHOWOPBALDIFF", "Show Op. Bal Diff.", {88, 231, 92, 12}, 0, 0, -1, b},
      {"TBCHECKBOX", "USERCODEASMACHINEID", "Use User Code As Machine Id", {184, 231, 150, 12}, 0, 0, -1, b},
      {"TBSINGLELINEEDIT", "MVATSCHNAME", "", {66, 244, 60, 11}, 0, 10, -1, nullptr, "Schedule No.", "FTVATSCH", b},
      {"TBSINGLELINEEDIT", "MVATSCHSRNO", "", {206, 244, 60, 11}, 0, 10, -1, nullptr, "Schedule SrNo.", "FTVATSR", b},
      {"TBSINGLELINEEDIT", "MTAXRATE1", "", {86, 256, 30, 11}, 0, 6, -1, nullptr, "Tax Rate For 1%", "FTTAX1", b},
      {"TBSINGLELINEEDIT", "MTAXRATE4", "", {200, 256, 30, 11}, 0, 6, -1, nullptr, "Tax Rate For 4%", "FTTAX4", b},
      {"TBSINGLELINEEDIT", "MTAXRATE12", "", {332, 256, 30, 11}, 0, 6, -1, nullptr, "Tax Rate For 12.5%", "FTTAX12", b},
      // Kept and saved, never shown.
      {"TBRADIOBUTTONGROUP", "SOUND", "Default Status for Sound", {300, 1, 60, 10}, H, 0, -1, b},
      {"TBRADIOBUTTON", "SOUNDON", "ON", {300, 1, 20, 10}, H},
      {"TBRADIOBUTTON", "SOUNDOFF", "OFF", {322, 1, 20, 10}, H},
      {"TBSINGLELINEEDIT", "MSG_TIME", "", {300, 1, 16, 10}, H, 2, -1, nullptr, "Waiting Time for Message", "FTMSGTIME", b},
      {"TBSINGLELINEEDIT", "HELPFILE", "", {300, 1, 60, 10}, H | tpl::UpperCase, 30, -1, nullptr, "Help file name for user help file", "FTHELP", b},
      {"TBSINGLELINEEDIT", "MSLASTYEARCO", "", {300, 1, 40, 10}, H},
      {"TBSINGLELINEEDIT", "MSSECLASTYEARCO", "", {300, 1, 40, 10}, H},
      {"TBSINGLELINEEDIT", "MSTHILASTYEARCO", "", {300, 1, 40, 10}, H},
      {"TBSINGLELINEEDIT", "MSFOULASTYEARCO", "", {300, 1, 40, 10}, H},
      {"TBSINGLELINEEDIT", "MSFIVLASTYEARCO", "", {300, 1, 40, 10}, H},
  };
  static const gui::DialogTemplate t{"SysConstPRAXtab", 367, 267, dialog_font(), "", controls};
  return t;
}

// Which control shows which row, and in what kind.
enum class Shown { Text, Whole, Number, Date, Logic, Sound, Schedule, Company, Year, Account };
struct Binding {
  const char* row;      // row name
  const char* control;  // control name
  Shown shown;
  const char* list = nullptr;  // a code's list (accounts, companies)
};

constexpr Binding kBindings[] = {
    {"SOUND", "SOUND", Shown::Sound},
    {"MSG_TIME", "MSG_TIME", Shown::Whole},
    {"HELPFILE", "HELPFILE", Shown::Text},
    {"_INTRATE", "INTRATE", Shown::Number},
    {"SDATE", "SDATE", Shown::Date},
    {"CASH", "CASH", Shown::Text},
    {"SUSOB", "SUSOB", Shown::Text},
    {"CLSTKSNO", "CLSTKSNO", Shown::Schedule},
    {"OPSTKSNO", "OPSTKSNO", Shown::Schedule},
    {"PURCHSNO", "PURCHSNO", Shown::Schedule},
    {"SALESNO", "SALESNO", Shown::Schedule},
    {"EXPSNO", "EXPSNO", Shown::Schedule},
    {"LOCKDATE", "LOCKDATE", Shown::Date},
    {"LOCKDAYS", "LOCKDAYS", Shown::Whole},
    {"_PRINTVNO", "PRINTVNO", Shown::Logic},
    {"WITHCODES", "WITHCODES", Shown::Logic},
    {"UIDASMACHID", "USERCODEASMACHINEID", Shown::Logic},
    {"_COMMODITY", "COMMODITY", Shown::Text},
    {"REBATEAC", "MREBATEAC", Shown::Account, "MREBATEACNAME"},
    {"INTRAC", "MINTRAC", Shown::Account, "MINTRACNAME"},
    {"EDUCESSAC", "MEDUCAC", Shown::Account, "MEDUCACNAME"},
    {"HEDUCESSAC", "MHECAC", Shown::Account, "MHECACNAME"},
    {"DIRECTADDMODE", "DIRECTADDMODE", Shown::Logic},
    {"LASTYEARCOIS", "MLASTYEARCOIS", Shown::Company, "MLASTYEARCONAME"},
    {"LAST2YEARCOIS", "MSECLASTYEARCOIS", Shown::Company, "MSECLASTYEARCONAME"},
    {"LAST3YEARCOIS", "MTHILASTYEARCOIS", Shown::Company, "MTHILASTYEARCONAME"},
    {"LAST4YEARCOIS", "MFOULASTYEARCOIS", Shown::Company, "MFOULASTYEARCONAME"},
    {"LAST5YEARCOIS", "MFIVLASTYEARCOIS", Shown::Company, "MFIVLASTYEARCONAME"},
    {"SLASTYEARCO", "MSLASTYEARCO", Shown::Year},
    {"SSECLASTYEARCO", "MSSECLASTYEARCO", Shown::Year},
    {"STHILASTYEARCO", "MSTHILASTYEARCO", Shown::Year},
    {"SFOULASTYEARCO", "MSFOULASTYEARCO", Shown::Year},
    {"SFIVLASTYEARCO", "MSFIVLASTYEARCO", Shown::Year},
    {"SHOWCASHBOOK", "MSHOWCASHBOOK", Shown::Logic},
    {"_VATSCHNAME", "MVATSCHNAME", Shown::Text},
    {"_VATSCHSRNO", "MVATSCHSRNO", Shown::Text},
    {"TXRATE1", "MTAXRATE1", Shown::Number},
    {"TXRATE4", "MTAXRATE4", Shown::Number},
    {"TXRATE12", "MTAXRATE12", Shown::Number},
    {"ENABLEMAIL", "MENABLEMAIL", Shown::Logic},
    {"SHOWMAILWIN", "MSHOWMAILWIN", Shown::Logic},
    {"COMDATAVXZN", "COMDATAVXZN", Shown::Logic},
    {"GPCDWIDTH", "MGPCDWIDTH", Shown::Whole},
    {"PDCDWIDTH", "MPDCDWIDTH", Shown::Whole},
    {"ACTXCDDWIDTH", "MTXCDWIDTH", Shown::Whole},
    {"PARTYNMWIDTH", "MPARTYNAMEWIDTH", Shown::Whole},
    {"BHNOWIDTH", "MBHNOWIDTH", Shown::Whole},
    {"LSETRESOLUTION", "MSETRESOLUTION", Shown::Logic},
    {"EVORANFLAG", "MEVORANFLAG", Shown::Logic},
    {"SHOWOPBALDIFF", "MSHOWOPBALDIFF", Shown::Logic},
};

const Binding* binding_of_control(std::string_view control) {
  for (const Binding& b : kBindings)
    if (control == b.control) return &b;
  return nullptr;
}
const Binding* binding_of_list(std::string_view list) {
  for (const Binding& b : kBindings)
    if (b.list && list == b.list) return &b;
  return nullptr;
}

// The schedule number a list falls back to when nothing was ever stored.
long schedule_default(std::string_view row) {
  const settings::PraxDef* d = settings::find_prax_param(row);
  return d ? static_cast<long>(settings::prax_default(*d).as_long()) : 0;
}

bool company_file_exists(std::string_view name) {
  return util::find_file(util::in_default_dir(name)).has_value();
}


// The rows of a table as list items: shown field, value field.
std::vector<std::pair<std::string, Usual>> list_rows(const char* file, const char* shown, const char* value) {
  std::vector<std::pair<std::string, Usual>> rows;
  data::InitArgs a;
  a.file = Usual(file);
  data::OpenedTable<data::DBFSERVER> t({.access = data::Access::ReadOnly}, a);
  if (!t) return rows;
  for (t->GOTOP(); !t->EOF_(); t->SKIP())
    rows.emplace_back(util::trim(rt::text_or_empty(t->FIELDGET(Usual(shown)))), t->FIELDGET(Usual(value)));
  return rows;
}

// A combo box as the company filler sees it.
class ComboRows final : public util::ListControl {
 public:
  explicit ComboRows(TBCOMBOBOX& box) : box_(box) {}
  void fill_rows(const std::vector<std::pair<std::string, Usual>>& rows) override { box_.fill(rows); }

 private:
  TBCOMBOBOX& box_;
};

// An edit as the account check sees it.
class EditEntry final : public util::EntryControl {
 public:
  explicit EditEntry(TEXTCONTROL& c) : c_(c) {}
  std::string caption() const override { return c_.caption(); }
  Usual value() const override { return c_.VALUE(); }
  void set_value(const Usual& v) override { c_.VALUE(v); }
  bool owner_appending() const override { return false; }

 private:
  TEXTCONTROL& c_;
};

SYSCONSTPRAXTAB& self(rt::Object& o) { return static_cast<SYSCONSTPRAXTAB&>(o); }

}  // namespace

AccountPageServices& account_page_services() {
  static AccountPageServices s;
  return s;
}

const gui::DialogTemplate& SYSCONSTPRAXTAB::page_template() { return the_template(); }

SYSCONSTPRAXTAB::SYSCONSTPRAXTAB() = default;

void SYSCONSTPRAXTAB::INIT() {
  build_template(*this, the_template(), [](const ControlTemplate& t) -> Ref<Control> {
    const std::string_view n = t.name;
    Ref<data::FIELDSPEC> spec;
    if (n == "INTRATE") spec = rt::make_ref<data::NUMERICFS>(5, 2);
    if (n == "MTAXRATE1" || n == "MTAXRATE4" || n == "MTAXRATE12") spec = rt::make_ref<data::NUMERICFS>(6, 2);
    if (n == "MSG_TIME" || n == "MGPCDWIDTH" || n == "MPDCDWIDTH" || n == "MTXCDWIDTH" || n == "MPARTYNAMEWIDTH" ||
        n == "MBHNOWIDTH")
      spec = rt::make_ref<data::NUMERICFS>(2);
    if (n == "LOCKDAYS") spec = rt::make_ref<data::NUMERICFS>(3);
    if (!spec) return {};
    auto e = rt::make_ref<TBSINGLELINEEDIT>(t.name);
    e->FIELDSPEC(spec);
    if (t.text_limit > 0) e->TEXTLIMIT(t.text_limit);
    return e;
  });
  for (const char* d : {"SDATE", "LOCKDATE"})
    if (auto* e = dynamic_cast<TEXTCONTROL*>(control(Symbol(d)))) e->FIELDSPEC(rt::make_ref<data::DATEFS>());
  if (auto* sound = dynamic_cast<TBRADIOBUTTONGROUP*>(control(Symbol("SOUND"))))
    sound->FILLUSING(Usual(rt::Array{Usual(rt::Array{"SOUNDON", "Y"}), Usual(rt::Array{"SOUNDOFF", "N"})}));
  if (Control* l = control(Symbol("FTGPCD"))) l->set_text_colour(gui::Colour{54, 0, 108});
  for (const Binding& b : kBindings)
    if (b.shown == Shown::Logic)
      if (Control* c = control(Symbol(b.control))) c->set_value(Usual(false));
}

rt::Usual SYSCONSTPRAXTAB::read(const char* name) const { return control_value(*this, name); }

void SYSCONSTPRAXTAB::write(const char* name, const Usual& v) { set_control_value(*this, name, v); }

void SYSCONSTPRAXTAB::fill_schedules() {
  const bool have = company_file_exists("SCHEDULE.DBF");
  const auto rows = have ? list_rows("SCHEDULE", "SCNAME", "SCISNO") : std::vector<std::pair<std::string, Usual>>{};
  for (const char* name : {"CLSTKSNO", "OPSTKSNO", "PURCHSNO", "SALESNO", "EXPSNO"}) {
    auto* box = dynamic_cast<TBCOMBOBOX*>(control(Symbol(name)));
    if (!box) continue;
    if (have) box->fill(rows);
    box->set_enabled(have && !rows.empty());
  }
}

void SYSCONSTPRAXTAB::fill_companies() {
  const char* lists[] = {"MLASTYEARCONAME", "MSECLASTYEARCONAME", "MTHILASTYEARCONAME", "MFOULASTYEARCONAME",
                         "MFIVLASTYEARCONAME"};
  const std::string folder = util::services().program_folder ? util::services().program_folder() : std::string();
  const bool have = !folder.empty() && util::find_file(folder + "/COMPANY.DBF").has_value();
  const rt::Date start = account_page_services().company_start ? account_page_services().company_start() : rt::Date();
  for (const char* name : lists) {
    auto* box = dynamic_cast<TBCOMBOBOX*>(control(Symbol(name)));
    if (!box) continue;
    box->set_enabled(have);
    if (!have) continue;
    ComboRows rows(*box);
    // Only the companies whose year ended before this one began.
    const Usual earlier(rt::make_block([start](std::span<const Usual> a) {
      util::TableServer* t = a.empty() ? nullptr : util::as_table_server(a[0]);
      if (start.empty() || !t) return Usual(false);
      const Usual end = t->FIELDGET(Symbol("COENDDT"));
      return Usual(end.is_date() && !end.as_date().empty() && end.as_date() <= start - 1);
    }));
    util::FILLUSINGCOMPANY(rows, Usual(), true, earlier);
  }
}

void SYSCONSTPRAXTAB::fill_accounts() {
  const bool have = company_file_exists("ACCOUNT.DBF");
  const auto rows = have ? list_rows("ACCOUNT", "ACNAME", "ACISNO") : std::vector<std::pair<std::string, Usual>>{};
  rt::Object& g = settings::globalconst();
  for (const Binding& b : kBindings) {
    if (b.shown != Shown::Account) continue;
    auto* box = dynamic_cast<TBCOMBOBOX*>(control(Symbol(b.list)));
    if (!box) continue;
    box->set_enabled(have);
    if (!have) continue;
    box->fill(rows);
    const settings::PraxDef* d = settings::find_prax_param(b.row);
    box->VALUE(d ? g.get(Symbol(d->field)) : Usual());
  }
}

void SYSCONSTPRAXTAB::load_values() {
  rt::Array rows = settings::PRAXTABARRAY();
  data::READPRAXPARAMETERS(rows);
  auto text_of_row = [&rows](std::string_view name) -> std::optional<std::string> {
    for (const Usual& r : rows.items()) {
      const rt::Array row = r.as_array();
      if (row[1].as_string() == name) return rt::text_or_empty(row[4]);
    }
    return std::nullopt;
  };
  for (const Binding& b : kBindings) {
    std::optional<std::string> text = text_of_row(b.row);
    if (!text) continue;
    const settings::PraxDef* d = settings::find_prax_param(b.row);
    const Usual v = d ? settings::param_value(*text, d->kind) : Usual(*text);
    switch (b.shown) {
      // Stored texts lose their trailing blank: "ON" is "ON ".
      case Shown::Sound: write(b.control, Usual(util::trim(*text) == "ON" ? "Y" : "N")); break;
      case Shown::Schedule:
        loaded_schedules_[b.row] = static_cast<long>(v.as_long());
        write(b.control, v);
        break;
      case Shown::Company:
        write(b.control, v);
        write(b.list, v);
        break;
      default: write(b.control, v); break;
    }
  }
  // The company-side copies of the shared constants are what the company
  // works with: they are shown.
  data::INITVXPRAXVAR();
  rt::Object& g = settings::globalconst();
  for (const settings::ParamDef& p : settings::praxvx_params()) {
    for (const Binding& b : kBindings) {
      if (p.name != b.row) continue;
      const Usual v = g.get(Symbol(p.field));
      write(b.control, v);
      if (b.shown == Shown::Company) write(b.list, v);
    }
  }
  const Usual batch = read("MBHNOWIDTH");
  opening_batch_width_ = batch.is_number() ? static_cast<long>(batch.as_long()) : 0;
}

void SYSCONSTPRAXTAB::POSTINIT() {
  Window::POSTINIT();
  if (!settings::has_globalconst() || !settings::has_sysconst() || !settings::has_vxconst()) return;
  fill_schedules();
  fill_companies();
  settings::globalconst().set(Symbol("FLAGG"), Usual(true));
  settings::globalconst().set(Symbol("CFLAGG"), Usual(true));
  load_values();
  fill_accounts();
  filled_ = true;
}

void SYSCONSTPRAXTAB::EDITFOCUSCHANGE(Control& c) {
  const std::string name(c.name().name());
  if (const Binding* b = binding_of_control(name); b && b->shown == Shown::Account) {
    auto* code = dynamic_cast<TEXTCONTROL*>(&c);
    auto* list = dynamic_cast<TEXTCONTROL*>(control(Symbol(b->list)));
    if (code && list) {
      EditEntry code_entry(*code), list_entry(*list);
      util::CHECKACCODE(code_entry, list_entry);
    }
    return;
  }
  struct Range {
    const char* control;
    long low, high;
  };
  static constexpr Range kRanges[] = {{"MGPCDWIDTH", 5, 7},
                                      {"MTXCDWIDTH", 5, 7},
                                      {"MPDCDWIDTH", 5, 12},
                                      {"MPARTYNAMEWIDTH", 30, 40},
                                      {"MBHNOWIDTH", 10, 20}};
  for (const Range& r : kRanges) {
    if (name != r.control) continue;
    const Usual v = read(r.control);
    const long n = v.is_number() ? static_cast<long>(v.as_long()) : 0;
    long kept = std::clamp(n, r.low, r.high);
    // Stored batch numbers keep their width: never below the opening one.
    if (name == "MBHNOWIDTH" && n < opening_batch_width_) kept = opening_batch_width_;
    if (kept != n) write(r.control, Usual(kept));
  }
}

void SYSCONSTPRAXTAB::LISTBOXSELECT(Control& c) {
  const std::string name(c.name().name());
  const Binding* b = binding_of_list(name);
  if (!b) return;
  const Usual picked = read(b->list);
  if (b->shown == Shown::Account) {
    write(b->control, picked);
    return;
  }
  // A company: its code, and its two years as the year label.
  write(b->control, picked);
  Usual folder, start, end;
  util::SETCOMPANY(picked, folder, start, end);
  auto year = [](const Usual& d) {
    return d.is_date() && !d.as_date().empty() ? std::to_string(d.as_date().year()) : std::string("    ");
  };
  const std::size_t i = static_cast<std::size_t>(b - kBindings);
  const char* label = kBindings[i + 5].control;  // the year rows follow the five company rows
  write(label, Usual(util::trim(rt::text_or_empty(picked)).empty() ? std::string() : year(start) + "-" + year(end)));
}

void SYSCONSTPRAXTAB::BUTTONCLICK(Control& c) {
  if (c.name() != Symbol("MSHOWCASHBOOK")) return;
  if (!read("MSHOWCASHBOOK").as_logic()) return;
  const bool yes = TBYESNOBOX::make(main_window_owner(), Usual("Warning"),
                                    Usual("If You Use This Option, Your Data Will Be Lost ,Do You Want To Continue"))
                       ->SHOWMODAL();
  if (!yes) write("MSHOWCASHBOOK", Usual(false));
}

bool SYSCONSTPRAXTAB::SCSAVETAB() {
  if (!filled_) return true;
  rt::Object& g = settings::globalconst();
  const bool schedules = company_file_exists("SCHEDULE.DBF");
  for (const Binding& b : kBindings) {
    const settings::PraxDef* d = settings::find_prax_param(b.row);
    if (!d) continue;
    Usual v = read(b.control);
    switch (b.shown) {
      case Shown::Sound: v = Usual(rt::text_or_empty(v) == "Y" ? "ON " : "OFF"); break;
      case Shown::Logic: v = Usual(v.is_logic() && v.as_logic()); break;
      case Shown::Whole: v = Usual(static_cast<long long>(v.is_number() ? std::trunc(v.as_double()) : 0)); break;
      case Shown::Number: v = Usual(v.is_number() ? v.as_double() : 0.0); break;
      case Shown::Date: v = Usual(v.is_date() ? v.as_date() : rt::Date()); break;
      case Shown::Schedule: {
        // A chosen schedule; else the number loaded (or, never stored, the default).
        auto* box = control(Symbol(b.control));
        const bool chosen = schedules && box && box->selection() >= 0 &&
                            box->selection() < static_cast<int>(box->items().size());
        auto loaded = loaded_schedules_.find(b.row);
        const long keep = loaded != loaded_schedules_.end() ? loaded->second : schedule_default(b.row);
        v = Usual(static_cast<long long>(chosen ? box->items()[static_cast<std::size_t>(box->selection())].value.as_long()
                                                : keep));
        break;
      }
      default: v = Usual(rt::text_or_empty(v)); break;
    }
    g.set(Symbol(d->field), v);
  }
  const bool stored = data::SAVEPRAXPARAM();
  return data::SAVEVXPRAXVAR() && stored;
}

void SYSCONSTPRAXTAB::on_focus_lost(Control& c) {
  Ref<Window> keep(this);
  Window::on_focus_lost(c);
  if (!destroyed()) EDITFOCUSCHANGE(c);
}

void SYSCONSTPRAXTAB::on_selection_change(const gui::Event& e) {
  Window::on_selection_change(e);
  if (e.control) LISTBOXSELECT(*e.control);
}

void SYSCONSTPRAXTAB::on_button_click(Control& c) {
  Ref<Window> keep(this);
  Window::on_button_click(c);
  if (!destroyed()) BUTTONCLICK(c);
}

const rt::ClassInfo& SYSCONSTPRAXTAB::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("SYSCONSTPRAXTAB", &Window::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<SYSCONSTPRAXTAB>()); })
          .method("SCSAVETAB", [](rt::Object& o, std::span<const Usual>) { return Usual(self(o).SCSAVETAB()); });
  return c;
}

void register_account_page_classes() { rt::register_class(SYSCONSTPRAXTAB::klass()); }

}  // namespace quim::ui

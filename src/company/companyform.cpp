#include "company/companyform.h"

#include <cctype>
#include <filesystem>
#include <vector>

#include "company/company.h"
#include "company/companylist.h"
#include "data/fieldspecs.h"
#include "platform/gui/dialog_template.h"
#include "platform/os/file_io.h"
#include "platform/os/files.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/menus.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/scramble.h"
#include "util/seqno.h"
#include "util/strings.h"

namespace quim::company {

using rt::Symbol;
using rt::Usual;

namespace {

struct Field {
  const char* control;
  const char* label;
  const char* field;  // nullptr: the confirmations
  int kind;           // 0 text, 1 date, 2 password
  int width;
  gui::TopLeftRect rect;     // the edit, in dialog units
  const char* label_name;    // the label's name
  const char* description;   // the hyperlabel's caption; nullptr: the label text
};

// The form's template: every edit at its place, its label left of it.
const Field kFields[] = {
    {"MCONAME", "Company:", "CONAME", 0, 40, {88, 0, 194, 12}, "SC_CONAME", nullptr},
    {"MCOISNO", "Alias:", "COISNO", 0, 5, {336, 0, 31, 12}, "SC_COISNO", nullptr},
    {"MCOADDRESS", "Address For Report:", "COADDRESS", 0, 80, {88, 14, 278, 13}, "SC_COADDRESS", nullptr},
    {"MCOSUPERPWD", "Supervisor Password:", "COSUPERPWD", 2, 8, {88, 29, 53, 12}, "SC_COSUPERPWD", nullptr},
    {"MCOSUPERPWDCONFIRM", "Confirm Password:", nullptr, 2, 8, {212, 29, 54, 12}, "SC_COSUPERPWDCONFIRM",
     "Supervisor Password:"},
    {"MCOPASSWORD", "Operator Password:", "COPASSWORD", 2, 8, {88, 44, 53, 12}, "SC_COPASSWORD", nullptr},
    {"MCOPASSWORDCONFIRM", "Confirm Password:", nullptr, 2, 8, {212, 44, 54, 12}, "SC_COPASSWORDCONFIRM",
     "Operator Password:"},
    {"MCOSTARTDT", "Books From:", "COSTARTDT", 1, 0, {321, 28, 45, 12}, "SC_COSTARTDT", nullptr},
    {"MCOENDDT", "Books UpTo:", "COENDDT", 1, 0, {321, 43, 45, 12}, "SC_COENDDT", nullptr},
    {"MCODIR", "Data Dir:", "CODIR", 0, 10, {88, 59, 53, 12}, "SC_CODIR", nullptr},
    {"MCOSIGNAUTH", "Sign. Authority:", "COSIGNAUTH", 0, 20, {212, 59, 112, 12}, "SC_COSIGNAUTH", nullptr},
    {"MCOADDRESS1", "Address1:", "COADDRESS1", 0, 136, {88, 73, 276, 13}, "SC_COADDRESS1", nullptr},
    {"MCOADDRESS2", "Address2:", "COADDRESS2", 0, 136, {88, 88, 275, 12}, "SC_COADDRESS2", nullptr},
    {"MCOSTATION", "Station:", "COSTATION", 0, 20, {88, 103, 101, 12}, "SC_COSTATION", nullptr},
    {"MCOPIN", "Pin Code:", "COPIN", 0, 10, {250, 103, 55, 12}, "SC_COPIN", nullptr},
    {"MCOSTATE", "State:", "COSTATE", 0, 20, {88, 118, 101, 12}, "SC_COSTATE", nullptr},
    {"MCOCOUNTRY", "Country:", "COCOUNTRY", 0, 20, {250, 117, 116, 12}, "SC_COCOUNTRY", nullptr},
    {"MCOPHONE1", "Phone1:", "COPHONE1", 0, 20, {88, 132, 101, 13}, "SC_COPHONE1", nullptr},
    {"MCOPHONE2", "Phone2:", "COPHONE2", 0, 20, {88, 147, 101, 13}, "SC_COPHONE2", nullptr},
    {"MCORESPHONE", "Phone (R):", "CORESPHONE", 0, 20, {88, 162, 101, 12}, "SC_CORESPHONE", nullptr},
    {"MCOTELEX", "Telex:", "COTELEX", 0, 20, {250, 132, 116, 13}, "SC_COTELEX", nullptr},
    {"MCOFAX", "Fax:", "COFAX", 0, 20, {250, 147, 116, 13}, "SC_COFAX", nullptr},
    {"MCOMOBILE", "Mobile No.", "COMOBILE", 0, 20, {250, 162, 116, 12}, "SC_COMOBILE", nullptr},
    {"MCOEMAIL", "E-Mail :", "COEMAIL", 0, 50, {88, 176, 276, 12}, "SC_COEMAIL", "EMail"},
    {"MCORSTNO", "TIN:", "CORSTNO", 0, 20, {88, 190, 101, 12}, "SC_CORSTNO", "S.T.No:"},
    {"MCORSTDATE", "TIN Date:", "CORSTDATE", 1, 0, {250, 190, 46, 12}, "SC_CORSTDATE", "S.T.Date:"},
    {"MCOCSTNO", "CST No.:", "COCSTNO", 0, 20, {88, 204, 101, 12}, "SC_COCSTNO", nullptr},
    {"MCOCSTDATE", "CST Date:", "COCSTDATE", 1, 0, {250, 204, 46, 12}, "SC_COCSTDATE", nullptr},
    {"MCOLICNO", "Lic.No  (1):", "COLICNO", 0, 20, {88, 218, 101, 12}, "SC_COLICNO", "Lic.No:"},
    {"MCOLICNO2", "           (2):", "COLICNO2", 0, 20, {88, 232, 101, 12}, "SC_COLICNO2", "Lic.No:"},
    {"MCOLICDATE", "Lic Date:", "COLICDATE", 1, 0, {250, 219, 46, 12}, "SC_COLICDATE", nullptr},
    {"MCOPANNO", "PAN No.:", "COPANNO", 0, 10, {88, 246, 101, 12}, "SC_COPANNO", "PAN No"},
    {"MCOTDSACNO", "TDS A/c No.:", "COTDSACNO", 0, 10, {253, 243, 116, 13}, "SC_COTDSACNO", "TDS A/c No"},
    {"MCOSTREGNO", "Service Tax Reg.No", "COSTREGNO", 0, 30, {88, 259, 101, 13}, "SC_COSTREGNO",
     "Service Tax No."},
    {"MCOFOODLIC", "Food Lic. No :", "COFOODLIC", 0, 50, {252, 258, 116, 12}, "SC_CUDLNO1", "Cudlno:"}};

// The dialog template, built once from the field table.
const gui::DialogTemplate& company_template() {
  static const std::vector<gui::ControlTemplate> controls = [] {
    std::vector<gui::ControlTemplate> v;
    for (const Field& f : kFields) {
      gui::ControlTemplate t;
      t.klass = f.kind == 1 ? "TBDATESLE" : "TBSINGLELINEEDIT";
      t.name = f.control;
      t.rect = f.rect;
      t.label = f.label;
      t.label_name = f.label_name;
      t.label_font = &ui::bold_label_font();
      t.description = f.description ? f.description : f.label;
      if (f.kind == 2) {
        t.styles = gui::tpl::Masked | gui::tpl::UpperCase;
        t.text_limit = 8;
      }
      const std::string_view n = f.control;
      if (n == "MCOISNO" || n == "MCODIR") t.styles |= gui::tpl::UpperCase;
      if (n == "MCOADDRESS" || n == "MCOADDRESS1" || n == "MCOADDRESS2") t.focus_select = 2;
      v.push_back(t);
    }
    return v;
  }();
  static const gui::DialogTemplate t{"CompanyWindow", 369, 272, ui::dialog_font(), "Company Information", controls};
  return t;
}

rt::Ref<data::FIELDSPEC> spec_for(int width) {
  switch (width) {
    case 5: return rt::make_ref<data::CHARACTER5>();
    case 10: return rt::make_ref<data::CHARACTER10>();
    case 20: return rt::make_ref<data::CHARACTER20>();
    case 30: return rt::make_ref<data::CHARACTER30>();
    case 40: return rt::make_ref<data::CHARACTER40>();
    case 50: return rt::make_ref<data::CHARACTER50>();
    case 80: return rt::make_ref<data::CHARACTER80>();
    default: return rt::make_ref<data::CHARACTER136>();
  }
}

std::string pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

// The uniqueness check's view of one of the form's edits.
class Entry final : public util::EntryControl {
 public:
  Entry(COMPANYWINDOW& f, const char* name, std::string caption) : f_(f), name_(name), caption_(std::move(caption)) {}
  std::string caption() const override { return caption_; }
  Usual value() const override { return f_.value(name_); }
  void set_value(const Usual& v) override { f_.value(name_, v); }
  bool owner_appending() const override { return f_.ISAPPENDMODE() && f_.APPENDRECORD; }

 private:
  COMPANYWINDOW& f_;
  const char* name_;
  std::string caption_;
};

}  // namespace

// ============================================================ password edit

PasswordEdit::PasswordEdit(std::string_view name) : ui::TBSINGLELINEEDIT(name) {}

void PasswordEdit::take_typed_text(std::string_view text) {
  ui::TBSINGLELINEEDIT::take_typed_text(rt::upper_ascii(text.substr(0, 8)));
}

const rt::ClassInfo& PasswordEdit::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("COMPANYPASSWORDEDIT", &ui::TBSINGLELINEEDIT::klass());
  return c;
}

// ============================================================ the form

void COMPANYWINDOW::INIT() {
  ui::build_template(*this, company_template(), [](const gui::ControlTemplate& t) -> rt::Ref<gui::Control> {
    const Field* f = nullptr;
    for (const Field& x : kFields)
      if (t.name == x.control) f = &x;
    if (!f) return {};
    rt::Ref<ui::TBSINGLELINEEDIT> e;
    if (f->kind == 2) {
      e = rt::make_ref<PasswordEdit>(f->control);
      e->TEXTLIMIT(8);
    } else if (f->kind == 1) {
      e = rt::make_ref<ui::TBDATESLE>(f->control);
      e->FIELDSPEC(rt::make_ref<data::DATEFS>());
    } else {
      e = rt::make_ref<ui::TBSINGLELINEEDIT>(f->control);
      e->FIELDSPEC(spec_for(f->width));
      if (t.focus_select >= 0) e->set_focus_select(t.focus_select);
    }
    // The caption names the field in the uniqueness messages.
    e->set_caption(t.description);
    return e;
  });
}

bool COMPANYWINDOW::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<data::DBFSERVER>& server,
                             const Usual& extra) {
  LALLOWALL = true;  // the data-lock date does not hold companies
  if (!ui::TBFORM::POSTINIT(std::move(owner), id, server, extra)) return false;
  // The form's own menu bar: its Exit asks Yes (this form closes, the list
  // is back) or No (nothing happens). The program's menu is not offered here.
  set_menu(rt::make_ref<ui::EMPTYENTRYMENU>());
  return true;
}

rt::Ref<data::DBFSERVER> COMPANYWINDOW::open_own_server() { return data::open_table<COMPANY>(); }

Usual COMPANYWINDOW::value(const char* name) const {
  gui::Control* c = control(Symbol(name));
  return c ? c->value() : Usual();
}

void COMPANYWINDOW::value(const char* name, const Usual& v) {
  if (gui::Control* c = control(Symbol(name))) c->set_value(v);
}

std::string COMPANYWINDOW::text(const char* name) const { return rt::text_or_empty(value(name)); }

void COMPANYWINDOW::TBINIT() {
  control(Symbol("MCOISNO"))->set_enabled(true);
  CONTINUE = false;
  for (const Field& f : kFields) {
    if (f.kind == 1)
      value(f.control, Usual(rt::Date()));
    else
      value(f.control, Usual(std::string(f.width, ' ')));
  }
  std::string preset;
  if (auto* list = dynamic_cast<COMPANYBROWSER*>(TBMASTERBROWSER.get())) preset = list->DEFAULTDATADIR;
  value("MCODIR", Usual(pad(preset, 10)));
  control(Symbol("MCODIR"))->set_enabled(util::trim(preset).empty());
  rt::Date today = settings::global_date("CURRENTDATE");
  if (today.empty()) today = rt::Date::today();
  const rt::Date start = financial_year_start(today);
  value("MCOSTARTDT", Usual(start));
  value("MCOENDDT", Usual(rt::Date::from_ymd(start.year() + 1, 3, 31)));
  set_focus(control(Symbol("MCONAME")));
}

void COMPANYWINDOW::TBREAD() {
  data::DBFSERVER* s = SERVER();
  for (const Field& f : kFields) {
    if (!f.field) continue;
    Usual v = s->FIELDGET(Usual(f.field));
    if (f.kind == 2) v = Usual(plain_password(rt::text_or_empty(v)));
    value(f.control, v);
  }
  control(Symbol("MCOISNO"))->set_enabled(false);
  control(Symbol("MCODIR"))->set_enabled(false);
  set_focus(control(Symbol("MCONAME")));
}

void COMPANYWINDOW::TBFORMAT() {
  const std::string super = util::trim(text("MCOSUPERPWD"));
  const std::string oper = util::trim(text("MCOPASSWORD"));
  value("MCOSUPERPWD", Usual(super));
  value("MCOSUPERPWDCONFIRM", Usual(super));
  value("MCOPASSWORD", Usual(oper));
  value("MCOPASSWORDCONFIRM", Usual(oper));
  ui::TBFORM::TBFORMAT();
}

std::string COMPANYWINDOW::GETDATADIR(std::string_view name, rt::Date start) {
  data::DBFSERVER* s = SERVER();
  const std::string first = rt::upper_ascii(util::trim(name).substr(0, 1));
  const std::string year = start.empty() ? std::string("  ") : std::to_string(start.year()).substr(2, 2);
  if (!s || first.empty()) return std::string(5, ' ');
  const int order = s->INDEXORD();
  const std::int64_t rec = s->RECNO();
  s->SETORDER(Usual("CO_SR"));
  std::string found(5, ' ');
  for (int n = 1; n <= 99; ++n) {
    std::string cand = first + (n < 10 ? "0" : "") + std::to_string(n) + year;
    if (!s->SEEK(Usual(cand))) {
      found = cand;
      break;
    }
  }
  s->SETORDER(Usual(static_cast<std::int64_t>(order)));
  s->GOTO(rec);
  return found;
}

bool COMPANYWINDOW::TBVALID_MCONAME(const Usual& v) {
  Entry e(*this, "MCONAME", "Company:");
  if (!util::UNIQUECHECKNEW(Usual(rt::upper_ascii(rt::text_or_empty(v))), e, *SERVER(), Usual("CO_NM"), true)) return false;
  if (util::trim(text("MCOISNO")).empty()) {
    Usual start = value("MCOSTARTDT");
    value("MCOISNO", Usual(GETDATADIR(rt::text_or_empty(v), start.is_date() ? start.as_date() : rt::Date())));
  }
  if (util::trim(text("MCODIR")).empty()) value("MCODIR", Usual(pad(text("MCOISNO"), 10)));
  return true;
}

bool COMPANYWINDOW::TBVALID_MCOISNO(const Usual& v) {
  Entry e(*this, "MCOISNO", "Alias:");
  if (!util::UNIQUECHECKNEW(v, e, *SERVER(), Usual("CO_SR"), true)) return false;
  if (util::trim(text("MCODIR")).empty()) value("MCODIR", Usual(pad(rt::text_or_empty(v), 10)));
  return true;
}

bool COMPANYWINDOW::TBVALID_MCODIR(const Usual& v) {
  // A blank folder and a drive without its "\" wait for the record check.
  switch (new_data_folder_fault(rt::text_or_empty(v))) {
    case DataFolderFault::Forbidden:
      util::error_box(data_folder_message(DataFolderFault::Forbidden));
      return false;
    case DataFolderFault::Exists:
      util::warning_box("Warning", "Directory already exist");
      return false;
    default:
      return true;
  }
}

bool COMPANYWINDOW::TBVALID_MCOPASSWORDCONFIRM(const Usual& v) {
  const std::string c = util::trim(rt::text_or_empty(v));
  if (!c.empty() && c != util::trim(text("MCOPASSWORD"))) {
    util::error_box("Operator Password Mismatch");
    return false;
  }
  return true;
}

bool COMPANYWINDOW::TBVALID_MCOSUPERPWDCONFIRM(const Usual& v) {
  const std::string c = util::trim(rt::text_or_empty(v));
  if (!c.empty() && c != util::trim(text("MCOSUPERPWD"))) {
    util::error_box("Supervisor Password Mismatch");
    return false;
  }
  return true;
}

std::string COMPANYWINDOW::TBVALIDATERECORD(bool) {
  auto blank = [this](const char* c) {
    Usual v = value(c);
    return v.is_date() ? v.as_date().empty() : util::trim(rt::text_or_empty(v)).empty();
  };
  auto fail = [this](const char* focus, std::string_view msg) {
    if (focus) set_focus(control(Symbol(focus)));
    return std::string(msg);
  };
  if (blank("MCONAME")) return fail("MCONAME", "Blank Company Name");
  if (blank("MCOISNO")) return fail("MCOISNO", "Blank Alias Name");
  if (blank("MCOADDRESS")) return fail("MCOADDRESS", "Blank Company Address");
  if (blank("MCOSTARTDT")) return fail("MCOSTARTDT", "Blank Start Date");
  if (blank("MCOENDDT")) return fail("MCOENDDT", "Blank End Date ");
  if (blank("MCODIR")) return fail("MCODIR", "Blank Data Dir");
  if (ISAPPENDMODE()) {
    // The folder is fixed once the company exists: only a new one is checked.
    switch (DataFolderFault f = new_data_folder_fault(text("MCODIR"))) {
      case DataFolderFault::None: break;
      case DataFolderFault::Exists: return fail(nullptr, "Directory Already Exist");
      default: return fail("MCODIR", data_folder_message(f));
    }
  }
  if (util::trim(text("MCOSUPERPWDCONFIRM")) != util::trim(text("MCOSUPERPWD")))
    return fail("MCOSUPERPWD", "Supervisor Password Mismatch");
  if (util::trim(text("MCOPASSWORDCONFIRM")) != util::trim(text("MCOPASSWORD")))
    return fail("MCOPASSWORD", "Operator Password Mismatch");
  // A text its field cannot hold is refused by the form's save as a whole:
  // nothing is stored, never a name cut short.
  return {};
}

void COMPANYWINDOW::TBUPDATE(bool commit) {
  data::DBFSERVER* s = SERVER();
  for (const Field& f : kFields) {
    if (!f.field) continue;
    Usual v = value(f.control);
    if (f.kind == 2) {
      std::string plain = rt::text_or_empty(v);
      v = Usual(stored_password(plain));
      wipe(plain);
    }
    s->FIELDPUT(Usual(f.field), v);
  }
  // A row that will not be stored gets no folder.
  if (ISAPPENDMODE() && !s->kept_refusal()) os::make_directory(data_folder_path(text("MCODIR")));
  ui::TBFORM::TBUPDATE(commit);
}

void COMPANYWINDOW::TBDELETE(bool move) {
  deleted_ = false;
  const std::string folder = data_folder_path(rt::text_or_empty(SERVER()->FIELDGET(Usual("CODIR"))));
  if (os::is_directory(folder)) {
    if (!os::list_directory(folder).empty()) {
      util::error_box("Company data exists. It will not be deleted.");
      return;
    }
    if (os::io::layer().remove_folder(folder) != 0) return;  // a sub-folder in it: the row stays
  }
  ui::TBFORM::TBDELETE(move);
  deleted_ = true;
}

const rt::ClassInfo& COMPANYWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> COMPANYWINDOW& { return static_cast<COMPANYWINDOW&>(o); };
  auto arg = [](Args a) { return a.empty() ? Usual() : a[0]; };
  static const rt::ClassInfo c =
      rt::ClassInfo("COMPANYWINDOW", &ui::TBFORM::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<COMPANYWINDOW>()); })
          .method("TBVALID_MCONAME", [self, arg](rt::Object& o, Args a) { return Usual(self(o).TBVALID_MCONAME(arg(a))); })
          .method("TBVALID_MCOISNO", [self, arg](rt::Object& o, Args a) { return Usual(self(o).TBVALID_MCOISNO(arg(a))); })
          .method("TBVALID_MCODIR", [self, arg](rt::Object& o, Args a) { return Usual(self(o).TBVALID_MCODIR(arg(a))); })
          .method("TBVALID_MCOPASSWORDCONFIRM",
                  [self, arg](rt::Object& o, Args a) { return Usual(self(o).TBVALID_MCOPASSWORDCONFIRM(arg(a))); })
          .method("TBVALID_MCOSUPERPWDCONFIRM",
                  [self, arg](rt::Object& o, Args a) { return Usual(self(o).TBVALID_MCOSUPERPWDCONFIRM(arg(a))); })
          .method("GETDATADIR", [self](rt::Object& o, Args a) {
            return Usual(self(o).GETDATADIR(a.size() > 0 && a[0].is_string() ? a[0].str() : "",
                                            a.size() > 1 && a[1].is_date() ? a[1].as_date() : rt::Date()));
          });
  return c;
}

void register_company_form_class() {
  rt::register_class(COMPANYWINDOW::klass());
  rt::register_class(PasswordEdit::klass());
}

}  // namespace quim::company

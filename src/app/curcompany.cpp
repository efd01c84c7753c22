#include "app/curcompany.h"

#include <unistd.h>

#include <ctime>
#include <optional>

#include "app/appid.h"
#include "app/globalconst.h"
#include "company/company.h"
#include "data/catalog.h"
#include "data/nodetable.h"
#include "data/opened_table.h"
#include "data/trnlog.h"
#include "platform/os/files.h"
#include "platform/runtime/memvar.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/paths.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::app {

using rt::Symbol;
using rt::Usual;

namespace {

std::string blanks(std::size_t n) { return std::string(n, ' '); }


struct TextField {
  const char* name;     // the object's field
  const char* from;     // the company list's field
  std::size_t width;    // default: this many blanks
  std::string CURCOMPANYCLASS::*member;
};

const TextField kTextFields[] = {
    {"ISNO", "COISNO", 5, &CURCOMPANYCLASS::ISNO},
    {"NAME", "CONAME", 40, &CURCOMPANYCLASS::NAME},
    {"DIR", "CODIR", 10, &CURCOMPANYCLASS::DIR},
    {"ADDRESS", "COADDRESS", 80, &CURCOMPANYCLASS::ADDRESS},
    {"ADDRESS1", "COADDRESS1", 40, &CURCOMPANYCLASS::ADDRESS1},
    {"ADDRESS2", "COADDRESS2", 40, &CURCOMPANYCLASS::ADDRESS2},
    {"STATION", "COSTATION", 20, &CURCOMPANYCLASS::STATION},
    {"PHONE1", "COPHONE1", 20, &CURCOMPANYCLASS::PHONE1},
    {"PHONE2", "COPHONE2", 20, &CURCOMPANYCLASS::PHONE2},
    {"RESPHONE", "CORESPHONE", 20, &CURCOMPANYCLASS::RESPHONE},
    {"MOBILE", "COMOBILE", 0, &CURCOMPANYCLASS::MOBILE},
    {"STATE", "COSTATE", 20, &CURCOMPANYCLASS::STATE},
    {"COUNTRY", "COCOUNTRY", 20, &CURCOMPANYCLASS::COUNTRY},
    {"PIN", "COPIN", 10, &CURCOMPANYCLASS::PIN},
    {"TELEX", "COTELEX", 20, &CURCOMPANYCLASS::TELEX},
    {"FAX", "COFAX", 20, &CURCOMPANYCLASS::FAX},
    {"EMAIL", "COEMAIL", 0, &CURCOMPANYCLASS::EMAIL},
    {"SIGNAUTH", "COSIGNAUTH", 20, &CURCOMPANYCLASS::SIGNAUTH},
    {"RSTNO", "CORSTNO", 20, &CURCOMPANYCLASS::RSTNO},
    {"CSTNO", "COCSTNO", 20, &CURCOMPANYCLASS::CSTNO},
    {"LICNO", "COLICNO", 20, &CURCOMPANYCLASS::LICNO},
    {"LICNO2", "COLICNO2", 0, &CURCOMPANYCLASS::LICNO2},
    {"REMARKS", nullptr, 0, &CURCOMPANYCLASS::REMARKS},
    {"PANNO", "COPANNO", 10, &CURCOMPANYCLASS::PANNO},
    {"TDSACNO", "COTDSACNO", 10, &CURCOMPANYCLASS::TDSACNO},
    {"STREGNO", "COSTREGNO", 30, &CURCOMPANYCLASS::STREGNO},
};

struct DateField {
  const char* name;
  const char* from;
  rt::Date CURCOMPANYCLASS::*member;
};

const DateField kDateFields[] = {
    {"STARTDT", "COSTARTDT", &CURCOMPANYCLASS::STARTDT}, {"ENDDT", "COENDDT", &CURCOMPANYCLASS::ENDDT},
    {"RSTDATE", "CORSTDATE", &CURCOMPANYCLASS::RSTDATE}, {"CSTDATE", "COCSTDATE", &CURCOMPANYCLASS::CSTDATE},
    {"LICDATE", "COLICDATE", &CURCOMPANYCLASS::LICDATE},
};

rt::Ref<CURCOMPANYCLASS>& current_slot() {
  static rt::Ref<CURCOMPANYCLASS> c;
  return c;
}

std::string time_hhmm() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[8];
  std::snprintf(buf, sizeof buf, "%02d:%02d", tm.tm_hour, tm.tm_min);
  return buf;
}

APPLICATIONID* identity() {
  Usual id = settings::global_value("APPID");
  if (!id.is_object() || !id.as_object()->is_instance_of(Symbol("APPLICATIONID"))) return nullptr;
  return static_cast<APPLICATIONID*>(id.as_object().get());
}

}  // namespace

ShellHooks& shell_hooks() {
  static ShellHooks h;
  return h;
}

// ============================================================ the object

CURCOMPANYCLASS::~CURCOMPANYCLASS() { forget_passwords(); }

rt::Date CURCOMPANYCLASS::year_end(rt::Date start) {
  rt::Date end = start + 364;
  if ((start + 365).day() != start.day()) end = end + 1;
  return end;
}

void CURCOMPANYCLASS::INIT() {
  for (const TextField& f : kTextFields) this->*f.member = blanks(f.width);
  for (const DateField& f : kDateFields) this->*f.member = rt::Date();
  STARTDT = rt::Date::today();
  ENDDT = year_end(STARTDT);
  forget_passwords();
  password_ = blanks(8);
  super_password_ = blanks(8);
}

void CURCOMPANYCLASS::forget_passwords() {
  company::wipe(password_);
  company::wipe(super_password_);
  company::wipe(entered_);
}

void CURCOMPANYCLASS::set_stored_passwords(std::string company, std::string super) {
  company::wipe(password_);
  company::wipe(super_password_);
  password_ = std::move(company);
  super_password_ = std::move(super);
}

std::string normalise_company_dir(std::string dir, std::string_view list_drive) {
  if (dir.find(':') != std::string::npos && (dir.size() < 3 || dir[2] != '\\')) {
    // The drive's current folder: here the one file system's working folder.
    std::string cwd = util::program_dir();
    while (!cwd.empty() && (cwd.front() == '/' || cwd.front() == '\\')) cwd.erase(0, 1);
    for (char& c : cwd)
      if (c == '/') c = '\\';
    dir = dir.substr(0, 2) + "\\" + (cwd.empty() ? std::string() : cwd + "\\") + (dir.size() > 2 ? dir.substr(2) : "");
  }
  if (!dir.empty() && dir.back() == '.') dir.pop_back();
  if (!dir.empty() && dir.front() == '\\') dir = std::string(list_drive) + dir;
  return dir;
}

bool CURCOMPANYCLASS::UPDATE(std::string_view company_no, company::COMPANY* list) {
  data::OpenedTable<company::COMPANY> own{data::closed_table};  // the list opened here, closed on every way out
  const bool opened_here = !list;
  if (opened_here) {
    own.open();
    list = own.get();
  }
  if (!list->USED()) {
    INIT();
    return false;
  }
  const int old_order = list->INDEXORD();
  list->SETORDER(Usual("CO_SR"));
  const bool found = list->SEEK(Usual(rt::upper_ascii(company_no)));
  if (found) {
    const std::string old_isno = ISNO;
    for (const TextField& f : kTextFields) {
      if (!f.from) continue;
      Usual v = list->FIELDGET(Usual(f.from));
      this->*f.member = v.is_string() ? v.str() : std::string();
    }
    for (const DateField& f : kDateFields) {
      Usual v = list->FIELDGET(Usual(f.from));
      this->*f.member = v.is_date() ? v.as_date() : rt::Date();
    }
    // A password kept for another company must not open this one.
    if (old_isno != ISNO) company::wipe(entered_);
    set_stored_passwords(list->FIELDGET(Usual("COPASSWORD")).str(), list->FIELDGET(Usual("COSUPERPWD")).str());
    std::string list_file = list->full_name();
    std::string drive = list_file.size() > 1 && list_file[1] == ':' ? list_file.substr(0, 2) : std::string();
    DIR = normalise_company_dir(util::trim(DIR), drive);
  } else {
    INIT();
  }
  if (!opened_here) list->SETORDER(Usual(old_order));
  return found;
}

CompanyRights company_rights(std::string_view answer, std::string_view plain_super,
                             std::string_view plain_company) {
  auto blank = [](std::string_view s) { return util::trim(s).empty(); };
  const bool no_super = blank(plain_super);
  const bool no_operator = blank(plain_company);
  if (no_super && no_operator) return CompanyRights::Supervisor;
  if (blank(answer)) return no_operator ? CompanyRights::Operator : CompanyRights::Refused;
  // Both are compared whatever the first gives, so the time tells nothing.
  const bool super = !no_super && company::constant_time_equal(answer, plain_super);
  const bool oper = !no_operator && company::constant_time_equal(answer, plain_company);
  if (super) return CompanyRights::Supervisor;
  return oper ? CompanyRights::Operator : CompanyRights::Refused;
}

bool CURCOMPANYCLASS::SETASCURRENT(const Usual& owner, const Usual& restore_block, bool ask_password) {
  // 1-2: the password.
  std::string plain_super = company::plain_password(super_password_);
  std::string plain_company = company::plain_password(password_);
  if (ask_password) {
    company::wipe(entered_);
    entered_ = util::GETPWD(plain_super, plain_company, owner);
  }
  const CompanyRights rights = company_rights(entered_, plain_super, plain_company);
  company::wipe(plain_super);
  company::wipe(plain_company);
  if (ask_password && rights == CompanyRights::Refused) {
    INIT();
    return false;
  }
  const bool supervisor = rights == CompanyRights::Supervisor;

  // 3-4: the folder and the other copies of the program.
  APPLICATIONID* id = identity();
  std::string dir = util::trim(DIR);
  if (dir == ".") dir.clear();
  const std::string full = id ? id->ADDEXECPATH(dir) : util::program_dir() + "\\" + dir;
  if (id && id->ALREADYRUNNINGINDIRECTORY(true, full)) {
    INIT();
    return false;
  }

  // 5: folders.
  if (id) id->CODIR = DIR;
  rt::settings().default_dir = os::native_path(full);

  // 6-7: working dates and rights.
  settings::set_global("IDATE", Usual(STARTDT));
  settings::set_global("SDATE", Usual(STARTDT));
  settings::set_global("STARTFY", Usual(STARTDT));
  settings::set_global("ENDFY", Usual(ENDDT));
  Usual today = settings::global_value("CURRENTDATE", Usual(rt::Date::today()));
  rt::Date current = today.is_date() ? today.as_date() : rt::Date::today();
  rt::Date stmt = (current >= STARTDT && current <= ENDDT) ? current : ENDDT;
  for (const char* f : {"STMTDATE", "FDATE", "LDATE", "TDATE"}) settings::set_global(f, Usual(stmt));
  util::WorkingDates& wd = util::working_dates();
  wd.STARTFY = STARTDT;
  wd.ENDFY = ENDDT;
  wd.SDATE = STARTDT;
  wd.CURRENTDATE = current;
  settings::set_global("SUPERPWD", Usual(supervisor));
  settings::set_global("ALLOWALL", Usual(supervisor));
  settings::set_global("FLAGG", Usual(true));
  settings::set_global("CFLAGG", Usual(true));

  // 8: the company's settings and menus.
  if (restore_block.is_block()) restore_block.eval({owner});

  // 9-11: the shell.
  if (id) id->DISPLAYQUIMSCREEN = false;
  if (shell_hooks().repaint) shell_hooks().repaint();
  if (settings::global_value("DESKJET", Usual(false)).as_logic()) settings::set_global("PGMARGIN", Usual(16));
  if (id && shell_hooks().set_caption) shell_hooks().set_caption(id->heading());
  if (shell_hooks().update_status_bar) shell_hooks().update_status_bar();

  // 12-13: the node table and the start mark.
  data::GLOBALCLOSE();
  data::GLOBALOPEN();
  UPDATELOG();
  return true;
}

bool CURCOMPANYCLASS::GETCOMP(std::optional<std::string_view> company_no) {
  std::vector<std::pair<const char*, Usual>> v;
  auto number_dated = [](const std::string& no, rt::Date d) {
    std::string s = util::trim(no);
    if (!d.empty()) s += " Dt. " + d.dtoc();
    return s;
  };
  auto put = [](const char* name, std::string value) { rt::memvar::set(Symbol(name), Usual(value)); };
  const bool own = !company_no || *company_no == ISNO;
  CURCOMPANYCLASS other;
  CURCOMPANYCLASS* src = this;
  if (!own) {
    other.INIT();
    for (const TextField& f : kTextFields) other.*f.member = std::string();
    for (const DateField& f : kDateFields) other.*f.member = rt::Date();
    APPLICATIONID* id = identity();
    data::InitArgs a;
    a.file = Usual((id ? id->ADDEXECPATH("Company.Dbf") : util::program_dir() + "\\Company.Dbf"));
    data::OpenedTable<company::COMPANY> list({}, a);
    if (list) {
      list->SETORDER(Usual("CO_SR"));
      if (list->SEEK(Usual(std::string(*company_no)))) {
        for (const TextField& f : kTextFields)
          if (f.from) other.*f.member = list->FIELDGET(Usual(f.from)).str();
        for (const DateField& f : kDateFields) {
          Usual d = list->FIELDGET(Usual(f.from));
          other.*f.member = d.is_date() ? d.as_date() : rt::Date();
        }
      }
    }
    src = &other;
  }
  const CURCOMPANYCLASS& c = *src;
  put("MNAME", c.NAME);
  put("MADDRESS", c.ADDRESS);
  put("MADDRESS1", c.ADDRESS1);
  put("MADDRESS2", c.ADDRESS2);
  put("MSTATION", c.STATION);
  put("MSTATE", c.STATE);
  put("MCOUNTRY", c.COUNTRY);
  put("MPIN", c.PIN);
  put("MPHONE1", c.PHONE1);
  put("MPHONE2", c.PHONE2);
  put("MRESPHONE", c.RESPHONE);
  put("MMOBILE", c.MOBILE);
  put("MTELEX", c.TELEX);
  put("MFAX", c.FAX);
  put("MEMAIL", c.EMAIL);
  put("MSIGNAUTH", c.SIGNAUTH);
  put("MRSTNO", number_dated(c.RSTNO, c.RSTDATE));
  put("MCSTNO", number_dated(c.CSTNO, c.CSTDATE));
  put("MLICNO", number_dated(c.LICNO, c.LICDATE));
  put("MLICNO2", own ? util::trim(c.LICNO2) : c.LICNO2);
  put("MDIR", c.DIR);
  put("MPANNO", c.PANNO);
  put("MTDSACNO", c.TDSACNO);
  put("MSTREGNO", c.STREGNO);
  return true;
}

// ============================================================ program-wide

CURCOMPANYCLASS& current_company() {
  if (!current_slot()) current_slot() = rt::make_ref<CURCOMPANYCLASS>();
  return *current_slot();
}

bool has_current_company() { return static_cast<bool>(current_slot()); }

void set_current_company(rt::Ref<CURCOMPANYCLASS> company) { current_slot() = std::move(company); }

// ============================================================ start marks

std::string start_mark_key(std::string_view owner_id) {
  std::string id = std::string(owner_id) + util::trim(has_current_company() ? current_company().DIR : "");
  id.resize(10, ' ');
  std::string station = data::machine_id();  // "W" and 14 characters
  std::string seq = "999999" + station.substr(1);
  seq.resize(20, ' ');
  return id + seq + "99";
}

bool UPDATELOG(bool close, std::string_view owner_id) {
  if (!util::find_file(util::in_default_dir("TRNLOG.DBF"))) return false;
  if (!util::find_file(util::in_default_dir("TRNLOG.CDX"))) {
    data::TBFILESYSTEM run(Usual(rt::Array{Usual(rt::Array{"TRNLOG", ""})}));
    run.SHOW(Usual("I"), Usual(true), Usual(false));
  }
  data::OpenedTable<data::TRNLOG> log;
  if (!log) return false;
  log->SETORDER(Usual("TL_SR"));
  const std::string key = start_mark_key(owner_id);
  if (close) {
    if (log->SEEK(Usual(key))) log->DELETE_();
  } else {
    if (log->SEEK(Usual(key))) {
      const rt::Date when = log->FIELDGET(Usual("TLDATE")).as_date();
      util::info_box("Abnormal Shut Down", "Abnormal Shut Down on " + util::DTOC2(when) +
                                               " You May Face Problem\r\nPlease Check Transections of " +
                                               util::DTOC2(when));
      log->DELETE_();
    }
    if (log->APPEND()) {
      Usual user = settings::global_value("CUSERCODE", Usual(blanks(5)));
      Usual today = settings::global_value("CURRENTDATE", Usual(rt::Date::today()));
      log->FIELDPUT(Usual("TLTRNID"), Usual(key.substr(0, 10)));
      log->FIELDPUT(Usual("TLSEQNO"), Usual(key.substr(10, 20)));
      log->FIELDPUT(Usual("TLISEQNO"), Usual("99"));
      log->FIELDPUT(Usual("TLDESC1"), Usual("Normal Start"));
      log->FIELDPUT(Usual("TLURCODE"), Usual(user.is_string() ? user.str() : blanks(5)));
      log->FIELDPUT(Usual("TLDATE"), Usual(today.is_date() ? today.as_date() : rt::Date::today()));
      log->FIELDPUT(Usual("TLTIME"), Usual(time_hhmm()));
      log->FIELDPUT(Usual("TLTOTITEM"), Usual(0));
      log->FIELDPUT(Usual("TLTOTQTY"), Usual(0));
      log->FIELDPUT(Usual("TLCHKAMT"), Usual(0));
      log->FIELDPUT(Usual("TLFLAG"), Usual("A"));
      log->FIELDPUT(Usual("TLVERIFIED"), Usual(true));
      log->COMMITANDUNLOCK();
    }
  }
  return true;
}

// ============================================================ by name

namespace {

CURCOMPANYCLASS& self(rt::Object& o) { return static_cast<CURCOMPANYCLASS&>(o); }

}  // namespace

const rt::ClassInfo& CURCOMPANYCLASS::klass() {
  static const rt::ClassInfo c = [] {
    rt::ClassInfo k("CURCOMPANYCLASS");
    std::move(k).factory([] { return rt::Ref<rt::Object>(rt::make_ref<CURCOMPANYCLASS>()); });
    for (const TextField& f : kTextFields) {
      auto m = f.member;
      std::move(k).ivar(
          f.name, [m](rt::Object& o) { return Usual(self(o).*m); },
          [m](rt::Object& o, const Usual& v) { self(o).*m = v.is_string() ? v.str() : std::string(); });
    }
    for (const DateField& f : kDateFields) {
      auto m = f.member;
      std::move(k).ivar(
          f.name, [m](rt::Object& o) { return Usual(self(o).*m); },
          [m](rt::Object& o, const Usual& v) { self(o).*m = v.is_date() ? v.as_date() : rt::Date(); });
    }
    auto a = [](std::span<const Usual> args, std::size_t i) { return i < args.size() ? args[i] : Usual(); };
    std::move(k)
        .method("INIT",
                [](rt::Object& o, std::span<const Usual>) {
                  self(o).INIT();
                  return Usual(rt::Ref<rt::Object>(&o));
                })
        .method("UPDATE",
                [a](rt::Object& o, std::span<const Usual> args) {
                  Usual no = a(args, 0);
                  Usual list = a(args, 1);
                  company::COMPANY* server = nullptr;
                  if (list.is_object() && list.as_object()->is_instance_of(Symbol("COMPANY")))
                    server = static_cast<company::COMPANY*>(list.as_object().get());
                  return Usual(self(o).UPDATE(no.is_string() ? no.as_string() : std::string_view(), server));
                })
        .method("SETASCURRENT",
                [a](rt::Object& o, std::span<const Usual> args) {
                  Usual ask = a(args, 2);
                  return Usual(self(o).SETASCURRENT(a(args, 0), a(args, 1), ask.is_logic() && ask.as_logic()));
                })
        .method("GETCOMP", [a](rt::Object& o, std::span<const Usual> args) {
          Usual no = a(args, 0);
          if (no.is_string()) return Usual(self(o).GETCOMP(no.as_string()));
          return Usual(self(o).GETCOMP());
        });
    return k;
  }();
  return c;
}

}  // namespace quim::app

#include "accounting/yearend/newcompany.h"

#include <cctype>
#include <cerrno>
#include <cstdio>

#include "accounting/yearend/closing_services.h"
#include "accounting/yearend/transfer.h"
#include "company/company.h"
#include "company/datafolder.h"
#include "data/catalog.h"
#include "data/opened_table.h"
#include "data/praxconst.h"
#include "data/settings_store.h"
#include "platform/os/file_io.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "settings/sysconst.h"
#include "settings/vxconst.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::accounting::yearend {

using rt::Symbol;
using rt::Usual;

namespace {

constexpr const char* kTempPrefix = "_YECLOSE_";

std::string two_digits(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", ((n % 100) + 100) % 100);
  return b;
}

std::string padded(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

std::string text_of(const Usual& v) { return v.is_string() ? std::string(v.as_string()) : std::string(); }
rt::Date date_of(const Usual& v) { return v.is_date() ? v.as_date() : rt::Date(); }

bool folder_has_file(const std::string& folder) {
  for (const os::DirEntry& e : os::list_directory(folder))
    if (!e.is_dir) return true;
  return false;
}

// The fields the new row takes from the old one.
constexpr const char* kCopiedFields[] = {"COADDRESS", "COADDRESS1", "COADDRESS2", "COSTATION", "COPHONE1",
                                         "COPHONE2", "CORESPHONE", "COSTATE", "COCOUNTRY", "COPIN", "COTELEX",
                                         "COFAX", "COSIGNAUTH", "CORSTNO", "CORSTDATE", "COCSTNO",
                                         "COCSTDATE", "COLICNO", "COLICDATE",
                                         // The passwords keep their stored form: the new year's books are as
                                         // closely guarded as the old year's.
                                         "COPASSWORD", "COSUPERPWD"};

}  // namespace

// ---------------------------------------------------------------- names and dates

std::string company_id_letter(std::string_view name, std::string_view old_id) {
  for (char c : util::trim(name)) {
    const char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (u >= 'A' && u <= 'Z') return std::string(1, u);
  }
  const std::string id = util::trim(old_id);
  return id.empty() ? std::string("C") : id.substr(0, 1);
}

std::string candidate_id(std::string_view name, std::string_view old_id, rt::Date closing, int n) {
  return rt::upper_ascii(company_id_letter(name, old_id) + two_digits(n) + two_digits(closing.year()));
}

std::string closed_company_name(std::string_view name, rt::Date start) {
  return util::trim(name) + " " + two_digits(start.year());
}

std::string year_text(rt::Date start, rt::Date end) {
  char b[16];
  std::snprintf(b, sizeof b, "%04d-%04d", start.year(), end.year());
  return b;
}

rt::Date new_year_end(rt::Date closing) {
  int day = closing.day();
  rt::Date d = rt::Date::from_ymd(closing.year() + 1, closing.month(), day);
  while (d.empty() && day > 28) d = rt::Date::from_ymd(closing.year() + 1, closing.month(), --day);
  return d;
}

CandidateVerdict judge_candidate(const CandidateState& s, rt::Date closing) {
  if (!s.row) return s.folder ? CandidateVerdict::Next : CandidateVerdict::Take;
  if (s.folder && !s.folder_empty) return CandidateVerdict::Next;
  return s.row_start == closing + 1 ? CandidateVerdict::TakeExistingRow : CandidateVerdict::WrongStart;
}

YearChain next_year_chain(const YearChain& old_chain, const std::string& old_id, rt::Date start,
                          rt::Date end) {
  YearChain c;
  c.emplace_back(old_id, year_text(start, end));
  for (std::size_t i = 0; i < 4 && i < old_chain.size(); ++i) c.push_back(old_chain[i]);
  while (c.size() < 5) c.emplace_back(std::string(5, ' '), std::string(10, ' '));
  return c;
}

YearChain current_year_chain() {
  YearChain c;
  if (!settings::has_sysconst()) return YearChain(5, {std::string(5, ' '), std::string(10, ' ')});
  const settings::SYSCONSTCLASS& s = settings::sysconst();
  c = {{s.LASTYEARCOIS, s.SLASTYEARCO},
       {s.SECLASTYEARCOIS, s.SSECLASTYEARCO},
       {s.THILASTYEARCOIS, s.STHILASTYEARCO},
       {s.FOULASTYEARCOIS, s.SFOULASTYEARCO},
       {s.FIVLASTYEARCOIS, s.SFIVLASTYEARCO}};
  return c;
}

// ---------------------------------------------------------------- folders

std::string data_root() { return company::data_folder_path(""); }

std::string temporary_folder(const std::string& id) {
  std::string root = data_root();
  while (!root.empty() && root.back() == '/') root.pop_back();
  return root + "/" + kTempPrefix + id;
}

int remove_tree(const std::string& folder) {
  if (!os::is_directory(folder)) return 0;
  int first = 0;
  for (const os::DirEntry& e : os::list_directory(folder)) {
    const std::string p = folder + "/" + e.name;
    const int err = e.is_dir ? remove_tree(p) : os::io::remove_file(p);
    if (err && !first) first = err;
  }
  if (const int err = os::io::layer().remove_folder(folder); err && !first) first = err;
  return first;
}

void remove_leftover_folders() {
  const std::string root = data_root();
  for (const os::DirEntry& e : os::list_directory(root))
    if (e.is_dir && e.name.rfind(kTempPrefix, 0) == 0)
      remove_tree(temporary_folder(e.name.substr(std::string(kTempPrefix).size())));
}

// ---------------------------------------------------------------- choosing the id

NewCompanyChoice choose_new_company(const std::string& old_id, rt::Date closing) {
  NewCompanyChoice c;
  data::OpenedTable<company::COMPANY> list(
      {.access = data::Access::ReadOnly, .order = Usual("CO_SR"), .quiet = true});
  if (!list) {
    util::error_box("Unable to Create New Company\n Please Check Subdirectories or Company Information");
    c.result =
        StepResult::failed("Creating the new company", "COMPANY.DBF",
                           list.failure().empty() ? "the company list could not be opened" : list.failure());
    return c;
  }
  if (!list->SEEK(Usual(padded(old_id, 5))) || list->EOF_()) {
    util::error_box("Unable to Create New Company\n Please Check Subdirectories or Company Information");
    c.result = StepResult::failed("Creating the new company", "COMPANY.DBF",
                                  "the company " + old_id + " is not in the company list");
    return c;
  }
  c.old_row.id = util::trim(text_of(list->FIELDGET(Usual("COISNO"))));
  c.old_row.name = text_of(list->FIELDGET(Usual("CONAME")));
  c.old_row.dir = util::trim(text_of(list->FIELDGET(Usual("CODIR"))));
  c.old_row.start = date_of(list->FIELDGET(Usual("COSTARTDT")));
  c.old_row.end = date_of(list->FIELDGET(Usual("COENDDT")));
  for (int n = 1; n <= 99; ++n) {
    const std::string id = candidate_id(c.old_row.name, c.old_row.id, closing, n);
    const std::string dir = company::data_folder_path(id);
    CandidateState s;
    s.row = list->SEEK(Usual(padded(id, 5))) && !list->EOF_();
    if (s.row) s.row_start = date_of(list->FIELDGET(Usual("COSTARTDT")));
    const std::optional<std::string> found = os::find_path_ci(dir);
    s.folder = found.has_value();
    s.folder_empty = !found || !folder_has_file(*found);
    switch (judge_candidate(s, closing)) {
      case CandidateVerdict::Next:
        continue;
      case CandidateVerdict::WrongStart: {
        const std::string when = util::DTOC2(closing + 1);
        util::error_box("Company " + id + " exists and does not start on " + when);
        c.result = StepResult::failed("Creating the new company", "COMPANY.DBF",
                                      "company " + id + " exists and does not start on " + when);
        return c;
      }
      case CandidateVerdict::Take:
      case CandidateVerdict::TakeExistingRow:
        c.id = id;
        c.final_dir = found ? *found : dir;
        c.existing_row = s.row;
        return c;
    }
  }
  util::error_box("Unable to Create New Company\n Please Check Subdirectories or Company Information");
  c.result = StepResult::failed("Creating the new company", data_root(),
                                "no free company id among the 99 candidates");
  return c;
}

// ---------------------------------------------------------------- registration

StepResult register_new_company(ClosingContext& ctx, const NewCompanyChoice& choice) {
  const std::string step = "Registering the new company " + choice.id;
  data::OpenedTable<company::COMPANY> list(
      {.access = data::Access::Shared, .order = Usual("CO_SR"), .quiet = true});
  if (!list)
    return StepResult::failed(
        step, "COMPANY.DBF",
        list.failure().empty() ? "the company list could not be opened" : list.failure());
  if (!list->FLOCK())
    return StepResult::failed(step, "COMPANY.DBF", "the company list is locked by another station");
  struct Unlock {
    company::COMPANY& t;
    ~Unlock() {
      try {
        t.UNLOCK();
      } catch (...) {
      }
    }
  } unlock{*list};

  // The old row as it is now, under the lock.
  if (!list->SEEK(Usual(padded(choice.old_row.id, 5))) || list->EOF_())
    return StepResult::failed(step, "COMPANY.DBF",
                              "the company " + choice.old_row.id + " is no longer in the company list");
  const std::int64_t old_recno = list->RECNO();
  std::vector<std::pair<std::string, Usual>> copied;
  for (const char* f : kCopiedFields)
    if (list->FIELDPOS(Usual(f))) copied.emplace_back(f, list->FIELDGET(Usual(f)));
  const std::string old_name = text_of(list->FIELDGET(Usual("CONAME")));
  const rt::Date old_start = date_of(list->FIELDGET(Usual("COSTARTDT")));

  if (!choice.existing_row && list->SEEK(Usual(padded(choice.id, 5))) && !list->EOF_())
    return StepResult::failed(step, "COMPANY.DBF",
                              "another station made the company " + choice.id + " meanwhile");

  // The folder takes its name first; a failure from here on gives it back.
  if (choice.existing_row && os::is_directory(choice.final_dir)) {
    if (const int err = remove_tree(choice.final_dir))
      return StepResult::failed(step, choice.final_dir,
                                "the empty folder could not be removed: " + os::error_text(err));
  }
  if (const int err = os::io::layer().rename(ctx.NEWDIR, choice.final_dir))
    return StepResult::failed(step, choice.final_dir,
                              "the new company's folder could not be named: " + os::error_text(err));
  os::io::sync_folder_of(choice.final_dir);
  const std::string temp = ctx.NEWDIR;
  ctx.NEWDIR = choice.final_dir;
  auto give_back = [&] {
    if (os::io::layer().rename(choice.final_dir, temp) == 0) ctx.NEWDIR = temp;
    if (choice.existing_row) os::make_directory(choice.final_dir);
  };
  if (choice.existing_row) return StepResult::success();

  bool appended = false;
  try {
    list->APPEND();
    appended = true;
    list->FIELDPUT(Usual("COISNO"), Usual(choice.id));
    list->FIELDPUT(Usual("CODIR"), Usual(choice.id));
    list->FIELDPUT(Usual("CONAME"), Usual(old_name));
    list->FIELDPUT(Usual("COSTARTDT"), Usual(ctx.new_start));
    list->FIELDPUT(Usual("COENDDT"), Usual(ctx.new_end));
    for (const auto& [f, v] : copied) list->FIELDPUT(Usual(f), v);
    if (!list->COMMIT()) throw std::runtime_error("the new row could not be written");
    list->GOTO(old_recno);
    list->FIELDPUT(Usual("CONAME"), Usual(closed_company_name(old_name, old_start)));
    if (!list->COMMIT()) throw std::runtime_error("the old company's row could not be renamed");
  } catch (const std::exception& ex) {
    std::string why = ex.what();
    try {
      if (appended && list->SEEK(Usual(padded(choice.id, 5))) && !list->EOF_()) {
        list->DELETE_();
        list->COMMIT();
      }
      list->GOTO(old_recno);
      list->FIELDPUT(Usual("CONAME"), Usual(old_name));
      list->COMMIT();
    } catch (...) {
    }
    give_back();
    return StepResult::failed(step, "COMPANY.DBF", why);
  }
  return StepResult::success();
}

// ---------------------------------------------------------------- the new company's settings

void restore_settings_from(const std::string& folder, const std::string& pcomp) {
  rt::SettingGuard<std::string> dir(&rt::RunSettings::default_dir, folder + "/");
  if (settings::has_vxconst()) {
    settings::vxconst().PCOMP = pcomp.empty() ? std::string("1") : pcomp;
    settings::vxconst().INITFILENAME(Usual(pcomp));
  }
  // Reading only: nothing is written into the folder.
  data::RESVXPARAM();
  data::GETPRAXPARAM();
  data::INITVXPRAXVAR();
}

StepResult REFRESHNEWCOMPANY(ClosingContext& ctx, const YearChain& chain) {
  const std::string step = "Refreshing the new company";
  {
    rt::SettingGuard<std::string> dir(&rt::RunSettings::default_dir, ctx.NEWDIR + "/");
    const std::string keep_pcomp = settings::has_vxconst() ? settings::vxconst().PCOMP : std::string();
    struct PcompBack {
      std::string v;
      ~PcompBack() {
        if (settings::has_vxconst()) settings::vxconst().PCOMP = v;
      }
    } pcomp_back{keep_pcomp};
    if (settings::has_vxconst()) settings::vxconst().PCOMP = ctx.PCOMP.empty() ? std::string("1") : ctx.PCOMP;
    data::RESVXPARAM();
    data::GETPRAXPARAM();
    data::INITVXPRAXVAR();
    static const char* kIds[] = {"LASTYEARCOIS", "SECLASTYEARCOIS", "THILASTYEARCOIS", "FOULASTYEARCOIS",
                                 "FIVLASTYEARCOIS"};
    static const char* kTexts[] = {"SLASTYEARCO", "SSECLASTYEARCO", "STHILASTYEARCO", "SFOULASTYEARCO",
                                   "SFIVLASTYEARCO"};
    if (settings::has_sysconst()) {
      settings::SYSCONSTCLASS& s = settings::sysconst();
      std::string* ids[] = {&s.LASTYEARCOIS, &s.SECLASTYEARCOIS, &s.THILASTYEARCOIS, &s.FOULASTYEARCOIS,
                            &s.FIVLASTYEARCOIS};
      std::string* texts[] = {&s.SLASTYEARCO, &s.SSECLASTYEARCO, &s.STHILASTYEARCO, &s.SFOULASTYEARCO,
                              &s.SFIVLASTYEARCO};
      for (std::size_t i = 0; i < 5 && i < chain.size(); ++i) {
        *ids[i] = padded(chain[i].first, 5);
        *texts[i] = padded(chain[i].second, 10);
      }
    }
    // The new company's books start with its year: the copied settings
    // still hold the old year's first day.
    settings::set_global("SDATE", Usual(ctx.new_start));
    settings::set_global("IDATE", Usual(ctx.new_start));
    for (std::size_t i = 0; i < 5 && i < chain.size(); ++i) {
      settings::set_global(kIds[i], Usual(padded(chain[i].first, 5)));
      settings::set_global(kTexts[i], Usual(padded(chain[i].second, 10)));
    }
    try {
      if (!data::SAVEVXCONST())
        return StepResult::failed(step, ctx.new_path("VXPARAM.DBF"), "the settings could not be saved");
      if (!data::SAVEPRAXCONST())
        return StepResult::failed(step, ctx.new_path("VXPARAM.DBF"),
                                  "the accounting settings could not be saved");
    } catch (const std::exception& ex) {
      return StepResult::failed(step, ctx.new_path("VXPARAM.DBF"), ex.what());
    }
  }
  // The indexes of the tables the new folder holds, made afresh.
  if (StepResult r = index_new_tables(ctx); !r) return r;
  if (ctx.options.LRECALCPRODBAL) {
    ctx.SHOWMSG("Updating Balance in New Company");
    if (closing_services().balvalid) {
      if (!closing_services().balvalid(ctx.NEWDIR, ctx.PCOMP, ctx.progress2))
        return StepResult::failed("Updating Balance in New Company", ctx.NEWDIR,
                                  "the stock balances could not be rebuilt");
    }
    if (ctx.progress2) ctx.progress2("");
  }
  return StepResult::success();
}

}  // namespace quim::accounting::yearend

#include "accounting/datatransfer/import_runs.h"

#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "accounting/lookups.h"
#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/fields.h"
#include "data/accounting/glpart.h"
#include "data/accounting/grledger.h"
#include "data/accounting/schedule.h"
#include "data/accounting/tables.h"
#include "data/accounting/vatsum.h"
#include "data/accounting/vntype.h"
#include "data/opened_table.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/symbol.h"
#include "settings/globalvalues.h"
#include "util/money.h"
#include "util/seqno.h"
#include "util/server_guards.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::accounting::datatransfer {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Symbol;
using rt::Usual;

namespace {

const std::string kOpeningLine("\x7f\x7f", 2);  // the line number of a brought-forward line without one
const std::string kChequeSide("\x80\x81", 2);    // a cheque's own line number in the links

std::string folder_key(std::string_view folder) {
  std::string n = os::native_path(util::trim(folder));
  while (n.size() > 1 && n.back() == '/') n.pop_back();
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::path(n), ec);
  return ec ? n : p.string();
}

std::string current_folder() { return rt::settings().default_dir; }

data::InitArgs in_folder(const std::string& folder) {
  data::InitArgs a;
  a.folder = Usual(folder);
  return a;
}

data::OpenAs reading(const char* order) {
  data::OpenAs how;
  how.access = data::Access::ReadOnly;
  how.order = Usual(order);
  return how;
}

data::OpenAs writing(const char* order) {
  data::OpenAs how;
  how.order = Usual(order);
  return how;
}

// A server of a table known by name (declared tables without a class of
// their own are registered on first use), not yet opened.
rt::Ref<data::DBFSERVER> unopened_table(std::string_view name, const data::InitArgs& args) {
  rt::Ref<data::DBFSERVER> s = data::create_table(Symbol(name), data::unopened(args));
  if (!s) {
    data::accounting::declared_class(name);
    s = data::create_table(Symbol(name), data::unopened(args));
  }
  return s;
}

bool has_field(data::DBFSERVER& s, const char* name) { return s.FIELDPOS(Usual(name)) > 0; }

// Copies the named fields of the source row into the target's current row.
void copy_fields(data::DBFSERVER& from, data::DBFSERVER& to, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (has_field(from, n) && has_field(to, n)) to.FIELDPUT(Usual(n), from.FIELDGET(Usual(n)));
}

// Copies every field the target declares that the source row has.
void copy_declared(data::DBFSERVER& from, data::DBFSERVER& to) {
  for (const data::BoundField& f : to.fields()) {
    if (f.pos == 0 || f.dbf_name.empty()) continue;
    if (from.FIELDPOS(Usual(f.dbf_name)) == 0) continue;
    to.FIELDPUT(Usual(f.dbf_name), from.FIELDGET(Usual(f.dbf_name)));
  }
}

std::string table_failure(const char* what, const std::string& why) {
  return "The " + std::string(what) + " could not be opened" + (why.empty() ? std::string(".") : ": " + why);
}

// Appends one row written whole; a refused row is named in the problems.
bool append_written(data::DBFSERVER& t, ImportResult& r, const std::string& what, const std::function<void()>& fill) {
  if (data::accounting::append_row(t, what + " could not be added to " + t.full_name(), fill, what)) {
    ++r.added;
    return true;
  }
  r.problems.push_back(what + " was not added (see the error log).");
  return false;
}

// Rewrites the current row under its lock.
bool rewrite_locked(data::DBFSERVER& t, ImportResult& r, const std::string& what, const std::function<void()>& fill) {
  if (data::inventory::write_row(t, fill, what, true)) {
    ++r.changed;
    return true;
  }
  r.problems.push_back(what + " was left as it was: its row could not be locked or written.");
  return false;
}

std::string upper_key(const Usual& v) { return rt::upper_ascii(data::inventory::text_of(v)); }

std::string six(long n) { return util::pad_left(std::to_string(n), 6, '0'); }

void mark_balances_changed() { settings::set_global("FLAGG", Usual(true)); }

}  // namespace

// ---------------------------------------------------------------- companies

std::vector<CompanyRow> company_rows() {
  std::vector<CompanyRow> out;
  const std::string program = util::services().program_folder ? util::services().program_folder() : current_folder();
  rt::Ref<util::TableServer> list;
  {
    rt::SettingGuard in_program(&rt::RunSettings::default_dir, program);
    if (util::services().open_company_table) {
      list = util::services().open_company_table();
    } else if (rt::Ref<data::DBFSERVER> s = data::create_table(Symbol("COMPANY"), data::unopened())) {
      data::OpenAs how;
      how.access = data::Access::ReadOnly;
      how.optional = true;
      how.quiet = true;
      if (data::open_as(*s, how, nullptr, nullptr)) list = s;
    }
  }
  if (!list) return out;
  util::CloseOnExit closer(list);
  const std::string root = os::native_path(util::trim(program));
  for (list->GOTOP(); !list->EOF_(); list->SKIP(1)) {
    CompanyRow row;
    row.code = util::trim(data::inventory::text_of(list->FIELDGET(Symbol("COISNO"))));
    row.name = util::trim(data::inventory::text_of(list->FIELDGET(Symbol("CONAME"))));
    const std::string dir = util::trim(data::inventory::text_of(list->FIELDGET(Symbol("CODIR"))));
    if (!dir.empty()) {
      const bool rooted = os::is_separator(dir.front()) || dir.find(':') != std::string::npos;
      row.folder = rooted ? os::native_path(dir) : root + (root.empty() || root.back() == '/' ? "" : "/") +
                                                       os::native_path(dir);
    }
    const Usual s = list->FIELDGET(Symbol("COSTARTDT")), e = list->FIELDGET(Symbol("COENDDT"));
    row.start = s.is_date() ? s.as_date() : rt::Date();
    row.end = e.is_date() ? e.as_date() : rt::Date();
    out.push_back(std::move(row));
  }
  return out;
}

CompanyRow current_company_row() {
  const std::string here = folder_key(current_folder());
  for (CompanyRow& r : company_rows())
    if (!r.folder.empty() && folder_key(r.folder) == here) return r;
  return {};
}

rt::Date accounts_start() {
  const rt::Date start = current_company_row().start;
  return start.empty() ? settings::global_date("SDATE") : start;
}

std::string source_folder_problem(std::string_view folder) {
  if (util::trim(folder).empty()) return "Select Source Company";
  const std::string native = os::native_path(util::trim(folder));
  if (!os::find_file_ci(native, "SCHEDULE.DBF")) return "No DataBase Exist For This Company\r\n        Run Installation...";
  if (folder_key(native) == folder_key(current_folder())) return "Select Another Company";
  return {};
}

std::string NEWVHNOTOIMPORT(std::string_view voucher) {
  const std::string v = padded(voucher, 6);
  return " " + v.substr(1);
}

// ---------------------------------------------------------------- kind A

ImportResult import_accounts(const std::string& source, long schedule, const Progress& progress) {
  ImportResult r;
  if (r.failure = source_folder_problem(source); !r.ok()) return r;
  data::OpenedTable<data::accounting::ACCOUNT> from(reading("AC_SR"), in_folder(source));
  data::OpenedTable<data::accounting::ACCOUNT> accounts(writing("AC_SR"));
  data::OpenedTable<data::accounting::SCHEDULE> schedules(writing("SC_SR"));
  if (!from || !accounts || !schedules) {
    r.failure = "The account tables could not be opened.";
    return r;
  }
  for (from->GOTOP(); !from->EOF_(); from->SKIP(1)) {
    if (schedule != 0 && static_cast<long>(number_at(*from, "ACSCISNO")) != schedule) continue;
    const std::string code = padded(text_at(*from, "ACISNO"), 7);
    if (util::trim(code).empty() || accounts->SEEK(Usual(code))) continue;
    if (!schedules->SEEK(Usual(number_at(*from, "ACSCISNO")))) continue;
    if (progress) progress(std::string(kPleaseWait) + " Importing " + text_at(*from, "ACNAME"));
    append_written(*accounts, r, "Account " + util::trim(code), [&] {
      copy_fields(*from, *accounts, {"ACISNO", "ACNAME", "ACPNAME", "ACSTATION", "ACCREDITDY", "ACSCISNO"});
    });
  }
  return r;
}

// ---------------------------------------------------------------- kind O

ImportResult import_opening_balances(const std::string& source, const Progress& progress,
                                     const std::function<void()>& validate) {
  ImportResult r;
  if (r.failure = source_folder_problem(source); !r.ok()) return r;
  data::OpenedTable<data::accounting::ACCOUNT> from(reading("AC_SR"), in_folder(source));
  data::OpenedTable<data::accounting::ACCOUNT> accounts(writing("AC_SR"));
  data::OpenedTable<data::accounting::SCHEDULE> schedules(writing("SC_SR"));
  if (!from || !accounts || !schedules) {
    r.failure = "The account tables could not be opened.";
    return r;
  }
  bool any = false;
  for (from->GOTOP(); !from->EOF_() && !any; from->SKIP(1)) any = number_at(*from, "ACCURBAL") != 0;
  if (any) {
    for (accounts->GOTOP(); !accounts->EOF_(); accounts->SKIP(1)) {
      if (number_at(*accounts, "ACOPBAL") == 0) continue;
      rewrite_locked(*accounts, r, "The opening balance of " + util::trim(text_at(*accounts, "ACISNO")),
                     [&] { accounts->FIELDPUT(Usual("ACOPBAL"), Usual(0.0)); });
    }
    mark_balances_changed();
    if (validate) validate();
  }
  for (from->GOTOP(); !from->EOF_(); from->SKIP(1)) {
    const std::string code = padded(text_at(*from, "ACISNO"), 7);
    if (!accounts->SEEK(Usual(code))) continue;
    if (!schedules->SEEK(Usual(number_at(*accounts, "ACSCISNO"))) || text_at(*schedules, "SCCODE") != "B") continue;
    if (progress) progress(std::string(kPleaseWait) + " Replacing " + text_at(*accounts, "ACNAME"));
    const double source_balance = number_at(*from, "ACCURBAL");
    rewrite_locked(*accounts, r, "The opening balance of " + util::trim(code), [&] {
      const double opening = number_at(*accounts, "ACOPBAL");
      const double current = number_at(*accounts, "ACCURBAL");
      accounts->FIELDPUT(Usual("ACCURBAL"), Usual(current + source_balance - opening));
      accounts->FIELDPUT(Usual("ACOPBAL"), Usual(source_balance));
    });
  }
  mark_balances_changed();
  return r;
}

// ---------------------------------------------------------------- kinds D, E, T, R, L

ImportResult import_master_rows(const std::string& source, std::string_view table, std::string_view tag,
                                std::string_view key_field, const Progress& progress) {
  ImportResult r;
  if (r.failure = source_folder_problem(source); !r.ok()) return r;
  if (progress) progress(kPleaseWait);
  const std::string order(tag);
  data::OpenAs read_how = reading(order.c_str());
  read_how.optional = true;
  data::OpenedTable<data::DBFSERVER> from(unopened_table(table, in_folder(source)), read_how);
  if (from.missing()) return r;  // nothing of this kind in the source
  data::OpenedTable<data::DBFSERVER> to(unopened_table(table, {}), writing(order.c_str()));
  if (!from || !to) {
    r.failure = table_failure(std::string(table).c_str(), from.failure() + to.failure());
    return r;
  }
  const std::string key(key_field);
  // Addresses are keyed by the account code as stored; the place tags
  // index the upper-cased name.
  const bool by_name = key != "ACISNO";
  for (from->GOTOP(); !from->EOF_(); from->SKIP(1)) {
    const Usual v = from->FIELDGET(Usual(key));
    const std::string k = by_name ? upper_key(v) : data::inventory::text_of(v);
    if (util::trim(k).empty() || to->SEEK(Usual(k))) continue;
    append_written(*to, r, std::string(table) + " " + util::trim(k), [&] { copy_declared(*from, *to); });
  }
  return r;
}

// ---------------------------------------------------------------- kind S

ImportResult import_schedules(const std::string& source, long master, const Progress& progress) {
  ImportResult r;
  if (r.failure = source_folder_problem(source); !r.ok()) return r;
  data::OpenedTable<data::accounting::SCHEDULE> from(reading("SC_SR"), in_folder(source));
  data::OpenedTable<data::accounting::SCHEDULE> to(writing("SC_SR"));
  if (!from || !to) {
    r.failure = "The schedule tables could not be opened.";
    return r;
  }
  // A sub-schedule may come before its master in number order: passes are
  // repeated until one adds nothing.
  for (long before = -1; before != r.added;) {
    before = r.added;
    for (from->GOTOP(); !from->EOF_(); from->SKIP(1)) {
      const double parent = number_at(*from, "SCMISNO");
      if (master != 0 && static_cast<long>(parent) != master) continue;
      if (to->SEEK(from->FIELDGET(Usual("SCISNO")))) continue;
      if (parent != 0 && !to->SEEK(Usual(parent))) continue;
      if (progress) progress(std::string(kPleaseWait) + " Importing " + text_at(*from, "SCNAME"));
      if (!append_written(*to, r, "Schedule " + util::trim(std::to_string(static_cast<long>(number_at(*from, "SCISNO")))),
                          [&] { copy_fields(*from, *to, {"SCISNO", "SCNAME", "SCCODE", "SCGLFLAG", "SCSDFLAG", "SCMISNO"}); }))
        return r;  // a refused row would be tried again by every pass
    }
  }
  return r;
}

// ---------------------------------------------------------------- kind B

ImportResult import_books(const std::string& source, const Progress& progress) {
  ImportResult r;
  if (r.failure = source_folder_problem(source); !r.ok()) return r;
  data::OpenedTable<data::accounting::BKTYPE> from(reading("BK_SR"), in_folder(source));
  data::OpenedTable<data::accounting::BKDETAIL> from_columns(reading("BD_SR"), in_folder(source));
  data::OpenedTable<data::accounting::BKTYPE> books(writing("BK_SR"));
  data::OpenedTable<data::accounting::BKDETAIL> columns(writing("BD_SR"));
  data::OpenedTable<data::accounting::ACCOUNT> accounts(writing("AC_SR"));
  data::OpenedTable<data::accounting::SCHEDULE> schedules(writing("SC_SR"));
  data::OpenedTable<data::accounting::VNTYPE> types(writing("VT_SR"));
  if (!from || !from_columns || !books || !columns || !accounts || !schedules || !types) {
    r.failure = "The day-book tables could not be opened.";
    return r;
  }
  auto series_known = [&](const std::string& list) {
    for (const std::string& s : data::accounting::series_codes(list))
      if (!types->SEEK(Usual(s))) return false;
    return true;
  };
  for (from->GOTOP(); !from->EOF_(); from->SKIP(1)) {
    const std::string book = padded(text_at(*from, "BKISNO"), 2);
    if (books->SEEK(Usual(book))) continue;
    const std::string type = text_at(*from, "BKTYPE");
    if (type == "A") {
      if (!accounts->SEEK(Usual(padded(text_at(*from, "BKACISNO"), 7)))) continue;
    } else if (!series_known(util::trim(text_at(*from, "BKVTSERIES")))) {
      continue;
    }
    if (progress) progress(std::string(kPleaseWait) + " Importing " + text_at(*from, "BKNAME"));
    if (!append_written(*books, r, "Day book " + util::trim(book), [&] {
          copy_fields(*from, *books,
                      {"BKISNO", "BKNAME", "BKTYPE", "BKACISNO", "BKVTSERIES", "BKDRAMT", "BKCRAMT", "BKPAGESKIP",
                       "BKWBLOCK", "BKPRNDATE", "BKPRNVNO", "BKPRNREFNO", "BKPRNACNM", "BKPRNACST", "BKPRNPART",
                       "BKPRNNET", "BKPRNNETFL", "BKPRNNETCW", "BKNETCD"});
        }))
      continue;
    if (type != "M") continue;
    for (bool found = from_columns->SEEK(Usual(book)); found && !from_columns->EOF_(); from_columns->SKIP(1)) {
      if (padded(text_at(*from_columns, "BDBKISNO"), 2) != book) break;
      const std::string key = book + padded(text_at(*from_columns, "BDISNO"), 2);
      if (columns->SEEK(Usual(key))) continue;
      const bool refers_ok = text_at(*from_columns, "BDTYPE") == "A"
                                 ? accounts->SEEK(Usual(padded(text_at(*from_columns, "BDACISNO"), 7)))
                                 : schedules->SEEK(from_columns->FIELDGET(Usual("BDSCISNO")));
      if (!refers_ok) continue;
      append_written(*columns, r, "Column " + key + " of day book " + util::trim(book), [&] {
        copy_fields(*from_columns, *columns,
                    {"BDBKISNO", "BDISNO", "BDTYPE", "BDACISNO", "BDSCISNO", "BDDRFLAG", "BDCRFLAG", "BDCOLDESC",
                     "BDCOLWIDTH"});
      });
    }
  }
  return r;
}

// ---------------------------------------------------------------- kind N

ImportResult import_narrations(const std::string& source, const Progress& progress) {
  ImportResult r;
  if (r.failure = source_folder_problem(source); !r.ok()) return r;
  data::OpenAs read_how = reading("SP_VAP");
  read_how.optional = true;
  data::OpenedTable<data::DBFSERVER> from(unopened_table("STDPART", in_folder(source)), read_how);
  if (from.missing()) return r;
  data::OpenedTable<data::DBFSERVER> to(unopened_table("STDPART", {}), writing("SP_VAP"));
  data::OpenedTable<data::accounting::ACCOUNT> accounts(writing("AC_SR"));
  data::OpenedTable<data::accounting::VNTYPE> types(writing("VT_SR"));
  if (!from || !to || !accounts || !types) {
    r.failure = "The narration tables could not be opened.";
    return r;
  }
  for (from->GOTOP(); !from->EOF_(); from->SKIP(1)) {
    const Usual text = from->FIELDGET(Usual("SPPART"));
    if (util::trim(data::inventory::text_of(text)).empty() || to->SEEK(text)) continue;
    const std::string account = util::trim(text_at(*from, "SPACISNO"));
    const std::string series = util::trim(text_at(*from, "SPVTSERIES"));
    if (!account.empty() && !accounts->SEEK(Usual(padded(account, 7)))) continue;
    if (!series.empty() && !types->SEEK(Usual(padded(series, 3)))) continue;
    if (progress) progress(std::string(kPleaseWait) + " Importing " + data::inventory::text_of(text));
    append_written(*to, r, "Narration \"" + util::trim(data::inventory::text_of(text)) + "\"",
                   [&] { copy_fields(*from, *to, {"SPVTSERIES", "SPACISNO", "SPPART"}); });
  }
  return r;
}

// ---------------------------------------------------------------- kind V

ImportResult import_voucher_types(const std::string& source, const Progress& progress) {
  ImportResult r;
  if (r.failure = source_folder_problem(source); !r.ok()) return r;
  data::OpenedTable<data::accounting::VNTYPE> from(reading("VT_SR"), in_folder(source));
  data::OpenedTable<data::accounting::VNTYPE> to(writing("VT_SR"));
  data::OpenedTable<data::accounting::ACCOUNT> accounts(writing("AC_SR"));
  if (!from || !to || !accounts) {
    r.failure = "The voucher-type tables could not be opened.";
    return r;
  }
  for (from->GOTOP(); !from->EOF_(); from->SKIP(1)) {
    const std::string series = padded(text_at(*from, "VTSERIES"), 3);
    if (util::trim(series).empty() || to->SEEK(Usual(series))) continue;
    const std::string account = util::trim(text_at(*from, "VTACISNO"));
    if (!account.empty() && !accounts->SEEK(Usual(padded(account, 7)))) continue;
    if (progress) progress(std::string(kPleaseWait) + " Importing " + text_at(*from, "VTNAME"));
    append_written(*to, r, "Voucher type " + util::trim(series), [&] {
      // Both standard narrations go to their own fields.
      copy_fields(*from, *to,
                  {"VTSERIES", "VTNAME", "VTACISNO", "VTACDRCRFL", "VTACEDITFL", "VTPARTCONT", "VTPRNPART", "VTPRNEPART",
                   "VTCREDITDY", "VTWBLOCK", "VTTALLYID", "VTSTDPART", "VTSTDEPART"});
    });
  }
  return r;
}

// ---------------------------------------------------------------- kind P

ImportResult import_pending_bills(const std::string& source, std::string_view series_in, rt::Date from_date,
                                  rt::Date to_date, const Progress& progress, const std::function<void()>& repairs) {
  ImportResult r;
  if (r.failure = source_folder_problem(source); !r.ok()) return r;
  const std::string series = padded(series_in, 3);
  const double eps = money::kTolerance;
  const rt::Date sdate = accounts_start();
  {
    data::OpenedTable<data::accounting::GRLEDGER> from(reading("GL_SR"), in_folder(source));
    data::OpenAs parts_how = reading("GP_SR");
    parts_how.optional = true;
    data::OpenedTable<data::accounting::GLPART> from_parts(parts_how, in_folder(source));
    data::OpenAs links_how = reading("LINKD_SR");
    links_how.optional = true;
    data::OpenedTable<data::accounting::LINK> from_links(links_how, in_folder(source));
    data::OpenedTable<data::accounting::ACCOUNT> accounts(writing("AC_SR"));
    data::OpenedTable<data::accounting::GRLEDGER> ledger(writing("GL_SR"));
    if (!from || !accounts || !ledger || (!from_parts && !from_parts.missing()) ||
        (!from_links && !from_links.missing())) {
      r.failure = "The ledger tables could not be opened.";
      return r;
    }
    for (from->SEEK(Usual(series), Usual(true)); !from->EOF_(); from->SKIP(1)) {
      if (padded(text_at(*from, "GLVTSERIES"), 3) != series) break;
      const rt::Date date = date_at(*from, "GLDATE");
      if (date < from_date || date > to_date) continue;
      const std::string voucher = padded(text_at(*from, "GLVHNO"), 6);
      const std::string item = padded(text_at(*from, "GLISNO"), 2);
      const double open = number_at(*from, "GLAMOUNT") + number_at(*from, "GLLINK") + number_at(*from, "GLLINKED");
      if (std::fabs(open) < eps) continue;
      // The parts that post-dated cheques settle stay with the cheques,
      // which their own import brings over: they are added back here.
      double cheques = 0;
      if (from_links) {
        const std::string key = series + voucher + item;
        for (bool f = from_links->SEEK(Usual(key)); f && !from_links->EOF_(); from_links->SKIP(1)) {
          const std::string bill = padded(text_at(*from_links, "LINKEDGLSR"), 3) +
                                   padded(text_at(*from_links, "LINKEDGLVN"), 6) +
                                   padded(text_at(*from_links, "LINKEDGLIS"), 2);
          if (bill != key) break;
          const std::string own = util::trim(text_at(*from_links, "LINKGLSR"));
          const double amount = std::fabs(number_at(*from_links, "LINKAMOUNT"));
          if (own == "Rp") cheques += amount;
          if (own == "Ip") cheques -= amount;
        }
      }
      const double balance = open - cheques;
      if (std::fabs(balance) <= eps) continue;
      const std::string account = padded(text_at(*from, "GLACISNO"), 7);
      if (!accounts->SEEK(Usual(account)) || number_at(*accounts, "ACCREDITDY") <= 0) continue;
      if (sdate.empty() || !(date < sdate)) continue;
      const std::string new_voucher = NEWVHNOTOIMPORT(voucher);
      const std::string new_item = GETGLISNO(date, util::trim(item).empty() ? kOpeningLine : item);
      if (ledger->SEEK(Usual(series + new_voucher + new_item))) continue;
      if (progress) progress(std::string(kPleaseWait) + " Importing " + series);
      const std::string narration = from_parts ? from_parts->GETPART(series, voucher, item, true) : std::string();
      if (!append_written(*ledger, r, "Bill " + series + "-" + util::trim(voucher), [&] {
            ledger->FIELDPUT(Usual("GLVTSERIES"), Usual(series));
            ledger->FIELDPUT(Usual("GLVHNO"), Usual(new_voucher));
            ledger->FIELDPUT(Usual("GLISNO"), Usual(new_item));
            copy_fields(*from, *ledger, {"GLREFVNO", "GLDATE", "GLDUEDATE", "GLACISNO"});
            ledger->FIELDPUT(Usual("GLAMOUNT"), Usual(balance));
          }))
        continue;
      if (!narration.empty() && !ledger->PUTNARRATION(series, new_voucher, new_item, narration))
        r.problems.push_back("The narration of bill " + series + "-" + util::trim(voucher) + " was not stored.");
    }
  }
  if (repairs) repairs();
  // Brought-forward lines of the series whose line number was never
  // converted: a line that a converted line now stands for goes (with its
  // narration); one without a line number that nothing replaces takes the
  // line number of a brought-forward line. Nothing else is removed.
  data::OpenedTable<data::accounting::GRLEDGER> ledger(writing("GL_SR"));
  if (!ledger) {
    r.problems.push_back("The replaced brought-forward lines were not looked at: the ledger could not be opened.");
    return r;
  }
  struct Stale {
    std::int64_t recno;
    std::string voucher, item, converted;
  };
  std::vector<Stale> stale;
  for (ledger->SEEK(Usual(series), Usual(true)); !ledger->EOF_(); ledger->SKIP(1)) {
    if (padded(text_at(*ledger, "GLVTSERIES"), 3) != series) break;
    const std::string voucher = padded(text_at(*ledger, "GLVHNO"), 6);
    const std::string item = padded(text_at(*ledger, "GLISNO"), 2);
    if (voucher[0] != ' ') continue;
    const bool empty = util::trim(item).empty();
    if (!empty && static_cast<unsigned char>(item[0]) < 128) continue;
    stale.push_back({ledger->RECNO(), voucher, item, empty ? kOpeningLine : GETGLISNO(date_at(*ledger, "GLDATE"), item)});
  }
  for (const Stale& s : stale) {
    const bool replaced = s.converted != s.item && ledger->SEEK(Usual(series + s.voucher + s.converted));
    ledger->GOTO(s.recno);
    if (replaced) {
      if (!ledger->RECLOCK()) {
        r.problems.push_back("The replaced line " + series + "-" + util::trim(s.voucher) + " is locked and stayed.");
        continue;
      }
      if (ledger->DELETEWITHPART(false)) {
        ++r.removed;
        mark_balances_changed();
      } else {
        r.problems.push_back("The replaced line " + series + "-" + util::trim(s.voucher) + " could not be removed.");
      }
      ledger->COMMITANDUNLOCK();
      continue;
    }
    if (!util::trim(s.item).empty()) continue;
    const std::string narration = ledger->GETNARRATION(series, s.voucher, s.item, false);
    if (!rewrite_locked(*ledger, r, "The line " + series + "-" + util::trim(s.voucher),
                        [&] { ledger->FIELDPUT(Usual("GLISNO"), Usual(kOpeningLine)); }))
      continue;
    if (!narration.empty()) {
      ledger->PUTNARRATION(series, s.voucher, s.item, "");
      ledger->PUTNARRATION(series, s.voucher, kOpeningLine, narration);
    }
  }
  if (r.added || r.removed || r.changed) mark_balances_changed();
  return r;
}

// ---------------------------------------------------------------- kind C

ImportResult import_cheques(const std::string& source, const Progress& progress, const std::function<void()>& repairs) {
  ImportResult r;
  if (r.failure = source_folder_problem(source); !r.ok()) return r;
  {
    data::OpenedTable<data::accounting::GRLEDGER> from_ledger(reading("GL_SR"), in_folder(source));
    data::OpenedTable<data::accounting::LINK> from_links(reading("LINK_SR"), in_folder(source));
    data::OpenedTable<data::accounting::LINK> from_bill_links(reading("LINKD_SR"), in_folder(source));
    data::OpenAs headers_how = reading("PDC_NO");
    headers_how.optional = true;
    data::OpenedTable<data::DBFSERVER> from_headers(unopened_table("PDCHDR", in_folder(source)), headers_how);
    if (from_headers.missing()) return r;
    data::OpenedTable<data::DBFSERVER> from_rows(unopened_table("PDCDTL", in_folder(source)), reading("PD2_NO"));
    data::OpenedTable<data::accounting::GRLEDGER> ledger(writing("GL_SR"));
    data::OpenedTable<data::accounting::LINK> links(writing("LINK_SR"));
    data::OpenedTable<data::DBFSERVER> headers(unopened_table("PDCHDR", {}), writing("PDC_NO"));
    data::OpenedTable<data::DBFSERVER> rows(unopened_table("PDCDTL", {}), writing("PD2_NO"));
    if (!from_ledger || !from_links || !from_bill_links || !from_headers || !from_rows || !ledger || !links ||
        !headers || !rows) {
      r.failure = "The post-dated cheque tables could not be opened.";
      return r;
    }
    auto bill_key = [](data::DBFSERVER& t, const char* sr, const char* vn, const char* is) {
      return padded(text_at(t, sr), 3) + padded(text_at(t, vn), 6) + padded(text_at(t, is), 2);
    };
    // The cheques that come over: their links stay linked on the bills;
    // what anything else settled of a bill is folded into its amount.
    std::set<std::string> pending;
    for (from_headers->GOTOP(); !from_headers->EOF_(); from_headers->SKIP(1)) {
      const Usual present = from_headers->FIELDGET(Usual("PDCPRESENT"));
      if ((present.is_logic() && present.as_logic()) || util::trim(text_at(*from_headers, "PDCACISNO")) == "CANCL")
        continue;
      pending.insert(padded(text_at(*from_headers, "PDCSR"), 3) +
                     six(static_cast<long>(number_at(*from_headers, "PDCSEQNO"))) + kChequeSide);
    }
    for (from_headers->GOTOP(); !from_headers->EOF_(); from_headers->SKIP(1)) {
      const Usual present = from_headers->FIELDGET(Usual("PDCPRESENT"));
      if ((present.is_logic() && present.as_logic()) || util::trim(text_at(*from_headers, "PDCACISNO")) == "CANCL")
        continue;
      const std::string s = padded(text_at(*from_headers, "PDCSR"), 3);
      const long e = static_cast<long>(number_at(*from_headers, "PDCSEQNO"));
      const long n = -e;
      const std::string own = s + six(n);
      if (progress) progress(std::string(kPleaseWait) + " Importing " + util::trim(s) + " " + std::to_string(e));
      // The header, and the rows of a cheque imported before removed.
      if (headers->SEEK(Usual(own))) {
        std::vector<std::int64_t> old;
        for (rows->SEEK(Usual(own), Usual(true)); !rows->EOF_(); rows->SKIP(1)) {
          if (padded(text_at(*rows, "PD2SR"), 3) != s || static_cast<long>(number_at(*rows, "PD2SEQNO")) != n) break;
          old.push_back(rows->RECNO());
        }
        for (std::int64_t rec : old) {
          rows->GOTO(rec);
          if (rows->RECLOCK() && rows->DELETE_()) {
            ++r.removed;
          } else {
            r.problems.push_back("A bill row of cheque " + util::trim(s) + " " + std::to_string(n) + " stayed: locked.");
          }
          rows->COMMITANDUNLOCK();
        }
        rewrite_locked(*headers, r, "Cheque " + util::trim(s) + " " + std::to_string(n), [&] {
          copy_declared(*from_headers, *headers);
          headers->FIELDPUT(Usual("PDCSR"), Usual(s));
          headers->FIELDPUT(Usual("PDCSEQNO"), Usual(static_cast<double>(n)));
        });
      } else if (!append_written(*headers, r, "Cheque " + util::trim(s) + " " + std::to_string(n), [&] {
                   copy_declared(*from_headers, *headers);
                   headers->FIELDPUT(Usual("PDCSR"), Usual(s));
                   headers->FIELDPUT(Usual("PDCSEQNO"), Usual(static_cast<double>(n)));
                 })) {
        continue;
      }
      // The bill rows, each with its bill's brought-forward line.
      std::string counter = util::NEXTISNO("  ");
      const std::string source_key = s + six(e);
      std::vector<std::int64_t> source_rows;
      for (from_rows->SEEK(Usual(source_key), Usual(true)); !from_rows->EOF_(); from_rows->SKIP(1)) {
        if (padded(text_at(*from_rows, "PD2SR"), 3) != s || static_cast<long>(number_at(*from_rows, "PD2SEQNO")) != e)
          break;
        source_rows.push_back(from_rows->RECNO());
      }
      for (std::int64_t rec : source_rows) {
        from_rows->GOTO(rec);
        const std::string bill = bill_key(*from_rows, "PD2BILLSR", "PD2GLVHNO", "PD2GLISNO");
        const std::string bill_series = bill.substr(0, 3);
        const std::string v = NEWVHNOTOIMPORT(bill.substr(3, 6));
        std::string item = bill.substr(9, 2);
        if (from_ledger->SEEK(Usual(bill))) {
          item = GETGLISNO(date_at(*from_ledger, "GLDATE"), bill.substr(9, 2));
          // What vouchers (and cheques already presented) of the old year
          // settled is folded into the amount; the links of the cheques
          // brought over stay linked.
          double amount = number_at(*from_ledger, "GLAMOUNT") + number_at(*from_ledger, "GLLINK");
          double linked = number_at(*from_ledger, "GLLINKED");
          for (bool f = from_bill_links->SEEK(Usual(bill)); f && !from_bill_links->EOF_(); from_bill_links->SKIP(1)) {
            if (bill_key(*from_bill_links, "LINKEDGLSR", "LINKEDGLVN", "LINKEDGLIS") != bill) break;
            if (pending.count(bill_key(*from_bill_links, "LINKGLSR", "LINKGLVN", "LINKGLIS"))) continue;
            const double link = number_at(*from_bill_links, "LINKAMOUNT");
            linked += link;
            amount -= link;
          }
          auto fill = [&] {
            copy_declared(*from_ledger, *ledger);
            ledger->FIELDPUT(Usual("GLVHNO"), Usual(v));
            ledger->FIELDPUT(Usual("GLISNO"), Usual(item));
            ledger->FIELDPUT(Usual("GLAMOUNT"), Usual(amount));
            ledger->FIELDPUT(Usual("GLLINK"), Usual(0.0));
            ledger->FIELDPUT(Usual("GLLINKED"), Usual(linked));
          };
          const std::string what = "Bill " + bill_series + "-" + util::trim(v);
          if (ledger->SEEK(Usual(bill_series + v + item)))
            rewrite_locked(*ledger, r, what, fill);
          else
            append_written(*ledger, r, what, fill);
          mark_balances_changed();
        }
        append_written(*rows, r, "A bill row of cheque " + util::trim(s) + " " + std::to_string(n), [&] {
          copy_declared(*from_rows, *rows);
          rows->FIELDPUT(Usual("PD2SR"), Usual(s));
          rows->FIELDPUT(Usual("PD2SEQNO"), Usual(static_cast<double>(n)));
          rows->FIELDPUT(Usual("PD2ISNO"), Usual(counter));
          rows->FIELDPUT(Usual("PD2GLVHNO"), Usual(v));
          rows->FIELDPUT(Usual("PD2GLISNO"), Usual(item));
        });
        counter = util::NEXTISNO(counter);
      }
      // The cheque's links to its bills.
      const std::string side = s + six(e) + kChequeSide;
      std::vector<std::int64_t> source_links;
      for (bool f = from_links->SEEK(Usual(side)); f && !from_links->EOF_(); from_links->SKIP(1)) {
        if (bill_key(*from_links, "LINKGLSR", "LINKGLVN", "LINKGLIS") != side) break;
        source_links.push_back(from_links->RECNO());
      }
      for (std::int64_t rec : source_links) {
        from_links->GOTO(rec);
        const std::string bill = bill_key(*from_links, "LINKEDGLSR", "LINKEDGLVN", "LINKEDGLIS");
        const std::string v = NEWVHNOTOIMPORT(bill.substr(3, 6));
        const rt::Date bill_date = from_ledger->SEEK(Usual(bill)) ? date_at(*from_ledger, "GLDATE") : rt::Date();
        const std::string item = GETGLISNO(bill_date, bill.substr(9, 2));
        auto fill = [&] {
          copy_declared(*from_links, *links);
          links->FIELDPUT(Usual("LINKGLVN"), Usual(six(n)));
          links->FIELDPUT(Usual("LINKEDGLVN"), Usual(v));
          links->FIELDPUT(Usual("LINKEDGLIS"), Usual(item));
        };
        const std::string what = "The link of cheque " + util::trim(s) + " " + std::to_string(n);
        if (links->SEEKWITHLINKED(s, six(n), kChequeSide, bill.substr(0, 3), v, item))
          rewrite_locked(*links, r, what, fill);
        else
          append_written(*links, r, what, fill);
      }
    }
  }
  if (repairs) repairs();
  return r;
}

// ---------------------------------------------------------------- kinds I and K

namespace {

// Carries the source company's rows of one table into this company's, held
// alone for the run: `what` names the table in the messages, `to_order` is
// the order written in ("" the table's own), `from_order` the order read.
template <class Table>
ImportResult carry_table(const std::string& source, rt::Date closing, const char* to_order, const char* from_order,
                         const std::string& what, const char* not_carried) {
  ImportResult r;
  if (r.failure = source_folder_problem(source); !r.ok()) return r;
  data::OpenAs alone;
  alone.access = data::Access::Exclusive;
  alone.quiet = true;
  if (*to_order) alone.order = Usual(to_order);
  data::OpenedTable<Table> to(alone);
  if (!to) {
    r.failure = "The " + what + " is in use on another station or could not be opened; nothing was changed.";
    return r;
  }
  data::OpenAs read_how = reading(from_order);
  read_how.optional = true;
  data::OpenedTable<Table> from(read_how, in_folder(source));
  if (!from && !from.missing()) {
    r.failure = table_failure(("source's " + what).c_str(), from.failure());
    return r;
  }
  if (from.missing()) return r;
  if (!from->TRANSFERDATATONEWTBL(*to, closing)) r.problems.push_back(not_carried);
  return r;
}

}  // namespace

ImportResult import_vat_credit(const std::string& source, rt::Date closing) {
  return carry_table<data::accounting::VATSUM>(source, closing, "", "VS_DT", "VAT credit table (VATSUM)",
                                               "Some VAT credit entries were not carried.");
}

ImportResult import_bank_lines(const std::string& source, rt::Date closing) {
  return carry_table<data::accounting::BLEDGER>(source, closing, "BGL_SR", "BGL_SR", "bank ledger (BLEDGER)",
                                                "Some bank-ledger lines were not carried.");
}

}  // namespace quim::accounting::datatransfer

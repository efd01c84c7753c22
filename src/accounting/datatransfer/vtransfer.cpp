#include "accounting/datatransfer/vtransfer.h"

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <set>

#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/fields.h"
#include "data/accounting/glpart.h"
#include "data/accounting/grledger.h"
#include "data/accounting/schedule.h"
#include "data/accounting/vntype.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "platform/os/files.h"
#include "platform/runtime/error.h"
#include "platform/runtime/symbol.h"
#include "settings/globalvalues.h"
#include "ui/controls/pickedits.h"
#include "ui/dialogs/paramcontrol.h"
#include "util/messages.h"
#include "util/savedparams.h"
#include "util/strings.h"

namespace quim::accounting::datatransfer {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Symbol;
using rt::Usual;

namespace {

constexpr const char* kHeaders = "VHEADER.Trn";
constexpr const char* kParts = "GLPART.Trn";
constexpr const char* kLines = "GRLEDGER.Trn";

// A folder of this run only, removed with everything in it at the end.
class PrivateFolder {
 public:
  PrivateFolder() {
    std::error_code ec;
    std::string base = std::filesystem::temp_directory_path(ec).string();
    if (ec || base.empty()) base = "/tmp";
    std::string pattern = base + "/quim-vtransfer-XXXXXX";
    if (char* made = ::mkdtemp(pattern.data())) path_ = made;
  }
  ~PrivateFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  bool made() const { return !path_.empty(); }
  std::string file(const char* name) const { return path_ + "/" + name; }
  // The file as the table driver made it (names are made in capitals).
  std::string made_file(const char* name) const {
    std::optional<std::string> f = os::find_file_ci(path_, name);
    return f ? *f : file(name);
  }

 private:
  std::string path_;
};

std::string with_slash(std::string folder) {
  folder = os::native_path(util::trim(folder));
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// The declared fields of a live table, by their names in the file.
std::vector<std::string> declared_names(data::DBFSERVER& live) {
  std::vector<std::string> out;
  for (const data::BoundField& f : live.fields())
    if (f.pos > 0 && !f.dbf_name.empty()) out.push_back(f.dbf_name);
  return out;
}

void copy_named(data::DBFSERVER& from, data::DBFSERVER& to, const std::vector<std::string>& names) {
  for (const std::string& n : names) to.FIELDPUT(Usual(n), from.FIELDGET(Usual(n)));
}

rt::Ref<data::DBFSERVER> plain_table(const std::string& path) {
  auto s = rt::make_ref<data::DBFSERVER>();
  data::InitArgs a;
  a.file = Usual(path);
  s->INIT(data::unopened(a));
  return s;
}

// One record of a transfer file, by field name.
using Record = std::map<std::string, Usual>;

// Reads a whole transfer file (a copy in the private folder): every field
// the company's table declares must be there. Empty, or why not.
std::string read_set_file(const std::string& path, const char* name, const std::vector<std::string>& names,
                          std::vector<Record>& out) {
  data::OpenAs how;
  how.access = data::Access::ReadOnly;
  how.quiet = true;
  data::OpenedTable<data::DBFSERVER> t(plain_table(path), how);
  if (!t) return std::string("The transfer file \"") + name + "\" could not be read" +
                 (t.failure().empty() ? std::string(".") : ": " + t.failure());
  for (const std::string& n : names)
    if (t->FIELDPOS(Usual(n)) == 0)
      return std::string("The transfer file \"") + name + "\" is not a voucher transfer file: it has no field " + n + ".";
  try {
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1)) {
      Record r;
      for (const std::string& n : names) r[n] = t->FIELDGET(Usual(n));
      out.push_back(std::move(r));
    }
  } catch (const rt::RuntimeError& e) {
    return std::string("The transfer file \"") + name + "\" is damaged: " + e.info().summary();
  }
  return {};
}

std::string text_in(const Record& r, const char* f) {
  auto it = r.find(f);
  return it == r.end() ? std::string() : data::inventory::text_of(it->second);
}
double number_in(const Record& r, const char* f) {
  auto it = r.find(f);
  return it == r.end() ? 0.0 : data::inventory::number_of(it->second);
}
rt::Date date_in(const Record& r, const char* f) {
  auto it = r.find(f);
  return it == r.end() ? rt::Date() : data::accounting::date_of(it->second);
}

void put_record(data::DBFSERVER& to, const Record& r) {
  for (const auto& [n, v] : r) to.FIELDPUT(Usual(n), v);
}

}  // namespace

std::string missing_codes_text(std::size_t count) {
  return util::pad_left(std::to_string(count), 5) + " a/c codes not found in master file.";
}

// ---------------------------------------------------------------- the export

TransferResult export_vouchers(const TransferOptions& o, const TransferProgress& progress) {
  TransferResult r;
  const std::string folder = with_slash(o.folder);
  const std::string series = padded(o.series, 3);
  PrivateFolder work;
  if (!work.made()) {
    r.failure = "No private working folder could be made for the export.";
    return r;
  }
  data::OpenAs by_date;
  by_date.access = data::Access::ReadOnly;
  by_date.order = Usual("GL_DT");
  data::OpenedTable<data::accounting::GRLEDGER> ledger(by_date);
  data::OpenAs parts_how;
  parts_how.access = data::Access::ReadOnly;
  parts_how.order = Usual("GP_SR");
  data::OpenedTable<data::accounting::GLPART> parts(parts_how);
  data::OpenAs headers_how;
  headers_how.access = data::Access::ReadOnly;
  headers_how.order = Usual("VH_SR");
  data::OpenedTable<data::accounting::VHEADER> headers(headers_how);
  if (!ledger || !parts || !headers) {
    r.failure = "The voucher tables could not be opened.";
    return r;
  }
  if (progress) progress("Please Wait... Exporting Data To " + folder);
  const std::vector<std::string> line_names = declared_names(*ledger), part_names = declared_names(*parts),
                                 header_names = declared_names(*headers);
  ledger->COPYSTRUCTURE(Usual(work.file(kLines)));
  parts->COPYSTRUCTURE(Usual(work.file(kParts)));
  headers->COPYSTRUCTURE(Usual(work.file(kHeaders)));
  data::OpenAs alone;
  alone.access = data::Access::Exclusive;
  {
    data::OpenedTable<data::DBFSERVER> out_lines(plain_table(work.file(kLines)), alone);
    data::OpenedTable<data::DBFSERVER> out_parts(plain_table(work.file(kParts)), alone);
    data::OpenedTable<data::DBFSERVER> out_headers(plain_table(work.file(kHeaders)), alone);
    if (!out_lines || !out_parts || !out_headers) {
      r.failure = "The transfer files could not be made in the working folder.";
      return r;
    }
    auto append_copy = [](data::DBFSERVER& from, data::DBFSERVER& to, const std::vector<std::string>& names) {
      to.APPEND();
      copy_named(from, to, names);
      to.COMMITANDUNLOCK();
    };
    // A voucher's lines (from its first) and narrations, unless its first
    // line is marked exported and those are not asked for.
    data::OpenAs by_key;
    by_key.access = data::Access::ReadOnly;
    by_key.order = Usual("GL_SR");
    data::OpenedTable<data::accounting::GRLEDGER> lines(by_key);
    auto export_voucher = [&](const std::string& number) {
      const std::string key = series + number;
      if (!lines || !lines->SEEK(Usual(key))) return;
      if (!o.include_done && !util::trim(text_at(*lines, "GLEXPORTED")).empty()) return;
      for (; !lines->EOF_() && padded(text_at(*lines, "GLVTSERIES"), 3) + padded(text_at(*lines, "GLVHNO"), 6) == key;
           lines->SKIP(1)) {
        append_copy(*lines, *out_lines, line_names);
        ++r.lines;
      }
      for (bool f = parts->SEEK(Usual(key)); f && !parts->EOF_(); parts->SKIP(1)) {
        if (padded(text_at(*parts, "GPVTSERIES"), 3) + padded(text_at(*parts, "GPVHNO"), 6) != key) break;
        append_copy(*parts, *out_parts, part_names);
      }
      ++r.vouchers;
    };
    const bool by_headers = headers->SEEK(Usual(series));
    if (by_headers) {
      for (; !headers->EOF_() && padded(text_at(*headers, "VHVTSERIES"), 3) == series; headers->SKIP(1)) {
        const rt::Date d = date_at(*headers, "VHDATE");
        if (d < o.from || d > o.to) continue;
        append_copy(*headers, *out_headers, header_names);
        ++r.headers;
        export_voucher(padded(text_at(*headers, "VHNO"), 6));
      }
    } else {
      std::string previous;
      for (ledger->SEEK(Usual(series + o.from.dtos()), Usual(true)); !ledger->EOF_(); ledger->SKIP(1)) {
        if (padded(text_at(*ledger, "GLVTSERIES"), 3) != series || date_at(*ledger, "GLDATE") > o.to) break;
        const std::string number = padded(text_at(*ledger, "GLVHNO"), 6);
        if (number == previous) continue;
        previous = number;
        export_voucher(number);
      }
    }
  }
  // The finished files replace those of the transfer folder.
  for (const char* name : {kLines, kParts, kHeaders}) {
    const std::string target = os::resolve_path_ci(folder + name);
    if (int e = os::copy_file(work.made_file(name), target)) {
      r.failure = "The transfer file \"" + std::string(name) + "\" could not be written to " + folder + ": " +
                  os::error_text(e);
      return r;
    }
  }
  return r;
}

// ---------------------------------------------------------------- the import

TransferResult import_vouchers(const TransferOptions& o, const TransferProgress& progress) {
  TransferResult r;
  const std::string folder = with_slash(o.folder);
  const std::string series = padded(o.series, 3);
  // Every file of the set is there before anything is opened.
  for (const char* name : {kHeaders, kParts, kLines}) {
    if (!os::find_file_ci(folder, name)) {
      r.failure = "File does not exist: " + folder + name;
      return r;
    }
  }
  data::OpenAs by_code;
  by_code.order = Usual("AC_SR");
  data::OpenedTable<data::accounting::ACCOUNT> accounts(by_code);
  data::OpenAs schedules_how;
  schedules_how.order = Usual("SC_SR");
  data::OpenedTable<data::accounting::SCHEDULE> schedules(schedules_how);
  data::OpenAs ledger_how;
  ledger_how.order = Usual("GL_SR");
  data::OpenedTable<data::accounting::GRLEDGER> ledger(ledger_how);
  data::OpenAs headers_how;
  headers_how.order = Usual("VH_SR");
  data::OpenedTable<data::accounting::VHEADER> headers(headers_how);
  data::OpenAs parts_how;
  parts_how.order = Usual("GP_SR");
  data::OpenedTable<data::accounting::GLPART> parts(parts_how);
  if (!accounts || !schedules || !ledger || !headers || !parts) {
    r.failure = "The voucher and account tables could not be opened.";
    return r;
  }
  if (progress) progress("Please Wait... Importing Data from " + folder);
  // The set is read whole from a private copy.
  PrivateFolder work;
  if (!work.made()) {
    r.failure = "No private working folder could be made for the import.";
    return r;
  }
  std::vector<Record> set_headers, set_parts, set_lines;
  struct Part {
    const char* name;
    data::DBFSERVER* live;
    std::vector<Record>* into;
  };
  for (const Part& p : {Part{kLines, ledger.get(), &set_lines}, Part{kParts, parts.get(), &set_parts},
                        Part{kHeaders, headers.get(), &set_headers}}) {
    const std::string copy = work.file(p.name);
    if (int e = os::copy_file(*os::find_file_ci(folder, p.name), copy)) {
      r.failure = "The transfer file \"" + std::string(p.name) + "\" could not be read: " + os::error_text(e);
      return r;
    }
    if (std::string why = read_set_file(copy, p.name, declared_names(*p.live), *p.into); !why.empty()) {
      r.failure = why;
      return r;
    }
  }
  // The lines seen: of the series and the range, by voucher in key order.
  std::map<std::string, std::vector<const Record*>> lines_of;  // voucher number -> lines by item
  for (const Record& l : set_lines) {
    if (padded(text_in(l, "GLVTSERIES"), 3) != series) continue;
    const rt::Date d = date_in(l, "GLDATE");
    if (d < o.from || d > o.to) continue;
    lines_of[padded(text_in(l, "GLVHNO"), 6)].push_back(&l);
  }
  for (auto& [number, v] : lines_of)
    std::stable_sort(v.begin(), v.end(), [](const Record* a, const Record* b) {
      return padded(text_in(*a, "GLISNO"), 2) < padded(text_in(*b, "GLISNO"), 2);
    });
  std::map<std::string, std::string> narration_of;  // line key -> joined pieces
  {
    std::map<std::string, std::map<std::string, std::string>> pieces;
    for (const Record& p : set_parts) {
      if (padded(text_in(p, "GPVTSERIES"), 3) != series) continue;
      const std::string key = padded(text_in(p, "GPVHNO"), 6) + padded(text_in(p, "GPISNO"), 2);
      pieces[key][padded(text_in(p, "GPSEQNO"), 3)] = text_in(p, "GPPART");
    }
    for (const auto& [key, by_seq] : pieces) {
      std::string t;
      for (const auto& [seq, piece] : by_seq) t += piece;
      narration_of[key] = t;
    }
  }
  settings::set_global("FLAGG", Usual(true));
  const double no_amount = 0.0;
  auto already_imported = [&](const std::string& number) { return ledger->SEEK(Usual(series + number)); };
  // The company's lines of the voucher go, their amounts off the accounts;
  // false (nothing removed) when one of them is linked to bills.
  auto remove_lines = [&](const std::string& number) {
    std::vector<std::int64_t> recs;
    for (bool f = ledger->SEEK(Usual(series + number)); f && !ledger->EOF_(); ledger->SKIP(1)) {
      if (padded(text_at(*ledger, "GLVTSERIES"), 3) + padded(text_at(*ledger, "GLVHNO"), 6) != series + number) break;
      if (number_at(*ledger, "GLLINK") != 0 || number_at(*ledger, "GLLINKED") != 0) {
        r.problems.push_back("Voucher " + series + "-" + util::trim(number) +
                             " was not replaced: its lines are linked to bills.");
        return false;
      }
      recs.push_back(ledger->RECNO());
    }
    for (std::int64_t rec : recs) {
      ledger->GOTO(rec);
      const std::string account = padded(text_at(*ledger, "GLACISNO"), 7);
      const double amount = number_at(*ledger, "GLAMOUNT");
      if (!ledger->RECLOCK()) {
        r.problems.push_back("A line of voucher " + series + "-" + util::trim(number) + " is locked and stayed.");
        return false;
      }
      if (!ledger->DELETEWITHPART(false)) {
        ledger->UNLOCK(ledger->RECNO());
        r.problems.push_back("A line of voucher " + series + "-" + util::trim(number) + " could not be removed.");
        return false;
      }
      ledger->COMMITANDUNLOCK();
      ++r.removed;
      if (accounts->SEEK(Usual(account))) accounts->post_to_balance(account, -amount);
    }
    return true;
  };
  auto import_lines = [&](const std::string& number) {
    auto it = lines_of.find(number);
    if (it == lines_of.end()) return;
    for (const Record* l : it->second) {
      const std::string account = padded(text_in(*l, "GLACISNO"), 7);
      const double amount = number_in(*l, "GLAMOUNT");
      const std::string item = padded(text_in(*l, "GLISNO"), 2);
      const bool written = data::accounting::append_row(
          *ledger, "A line of voucher " + series + "-" + util::trim(number) + " could not be added",
          [&] {
            put_record(*ledger, *l);
            ledger->FIELDPUT(Usual("GLLINK"), Usual(no_amount));
            ledger->FIELDPUT(Usual("GLLINKED"), Usual(no_amount));
          },
          "Voucher " + series + "-" + util::trim(number));
      if (!written) {
        r.problems.push_back("A line of voucher " + series + "-" + util::trim(number) + " was not written.");
        continue;
      }
      ++r.lines;
      if (accounts->SEEK(Usual(account))) {
        if (!accounts->post_to_balance(account, amount))
          r.problems.push_back("The balance of account " + util::trim(account) + " is locked: it misses " +
                               util::trim(rt::str_number(Usual(amount), 15, 2)) + ".");
      } else {
        if (!schedules->SEEK(Usual(99L)))
          schedules->APPENDRECORD(99, "To be updated", "B", true, false, 0, "B");
        data::accounting::append_row(
            *accounts, "The placeholder account " + util::trim(account) + " could not be added",
            [&] {
              accounts->FIELDPUT(Usual("ACISNO"), Usual(account));
              accounts->FIELDPUT(Usual("ACNAME"), Usual(std::string("\xff") + "To be updated"));
              accounts->FIELDPUT(Usual("ACSCISNO"), Usual(99L));
              accounts->FIELDPUT(Usual("ACCURBAL"), Usual(amount));
            },
            "Account " + util::trim(account));
        r.missing_codes.push_back(util::trim(account));
        if (progress) progress(util::trim(account) + " not found in A/c Master File");
      }
      auto n = narration_of.find(number + item);
      ledger->PUTNARRATION(series, number, item, n == narration_of.end() ? std::string() : n->second);
    }
    ++r.vouchers;
  };
  auto take_voucher = [&](const std::string& number) {
    if (!lines_of.count(number)) return;  // nothing of it in the range: the company's lines stay
    if (already_imported(number)) {
      if (!o.include_done) return;
      if (!remove_lines(number)) return;
    }
    import_lines(number);
  };
  std::vector<const Record*> series_headers;
  for (const Record& h : set_headers)
    if (padded(text_in(h, "VHVTSERIES"), 3) == series) series_headers.push_back(&h);
  std::stable_sort(series_headers.begin(), series_headers.end(), [](const Record* a, const Record* b) {
    return padded(text_in(*a, "VHNO"), 6) < padded(text_in(*b, "VHNO"), 6);
  });
  if (!series_headers.empty()) {
    for (const Record* h : series_headers) {
      const std::string number = padded(text_in(*h, "VHNO"), 6);
      if (!headers->SEEK(Usual(series + number))) {
        if (data::accounting::append_row(
                *headers, "The header of voucher " + series + "-" + util::trim(number) + " could not be added",
                [&] { put_record(*headers, *h); }, "Voucher " + series + "-" + util::trim(number)))
          ++r.headers;
      }
      take_voucher(number);
    }
  } else {
    for (const auto& [number, lines] : lines_of) take_voucher(number);
  }
  return r;
}

// ---------------------------------------------------------------- the window

bool PRAXIMPORT::SHOW(std::string_view mode, std::string_view caption, const rt::Ref<gui::Window>& owner) {
  rt::Ref<PRAXIMPORT> keep(this);
  Usual saved[2] = {Usual(MFILENAME), Usual(MVTSERIES)};
  if (util::RESTPARAMSUSER("PraxExp.Rep", saved)) {
    if (saved[0].is_string()) MFILENAME = saved[0].str();
    if (saved[1].is_string()) MVTSERIES = saved[1].str();
  }
  if (!MFILENAME.empty() && (MFILENAME.back() == '\\' || MFILENAME.back() == '/')) MFILENAME.pop_back();
  SR = std::string(mode);
  OPARAMWINDOW = rt::make_ref<ui::PARAMETERWINDOW>();
  gui::Window::construct(*OPARAMWINDOW, owner);
  auto& w = *OPARAMWINDOW;
  const Usual date_spec(rt::Ref<rt::Object>(rt::make_ref<data::DATEFS>()));
  const Usual edit(Symbol("TBSINGLELINEEDIT"));
  w.ADDPARAM(1, 2, "Series :", 7, Symbol("MVTSERIES"), 25, Usual(MVTSERIES),
             Usual(rt::Ref<rt::Object>(rt::make_ref<data::CHARACTERFS>(3))), Symbol("TBCOMBOBOX"), Usual(rt::Array{}));
  w.ADDPARAM(2, 2, "From:", 7, Symbol("IDATE"), 9, Usual(settings::global_date("IDATE")), date_spec, edit, {}, {}, {},
             Symbol("TBDATESLE"));
  w.ADDPARAM(2, 20, "UpTo:", 6, Symbol("LDATE"), 9, Usual(settings::global_date("LDATE")), date_spec, edit, {}, {},
             {}, Symbol("TBDATESLE"));
  const bool exporting = SR == "E";
  w.ADDPARAM(3, 2, exporting ? "Include Already Exported Vouchers" : "Include Already Imported Vouchers", 25,
             Symbol(exporting ? "MEXPORTED" : "MIMPORTED"), 1, Usual(exporting ? MEXPORTED : MIMPORTED),
             Usual(rt::Ref<rt::Object>(rt::make_ref<data::LOGICALFS>())), Symbol("TBCHECKBOX"));
  if (!ui::param_control_maker(Symbol("TBFOLDERDIALOGSLE")))
    ui::register_param_control(Symbol("TBFOLDERDIALOGSLE"), [](Symbol name) {
      return rt::Ref<gui::Control>(rt::make_ref<ui::TBFOLDERDIALOGSLE>(name.name()));
    });
  w.ADDPARAM(4, 2, "Export Path", 12, Symbol("MFILENAME"), 35, Usual(MFILENAME),
             Usual(rt::Ref<rt::Object>(rt::make_ref<data::CHARACTERFS>(50))), edit, {}, {}, {},
             Symbol("TBFOLDERDIALOGSLE"));
  w.ADDPARAM(5, 2, " ", 7, Symbol("CCAPTION"), 35, Usual(CCAPTION), {}, Symbol("TBFIXEDTEXT"));
  w.DRAWPARAM(Usual(std::string(caption)), Usual(rt::Array{Usual(0L), Usual(0L)}), Usual(rt::Ref<rt::Object>(this)),
              Usual(true));
  if (w.destroyed()) return false;
  return w.SHOW(Usual());
}

bool PRAXIMPORT::POSTINIT() {
  gui::Control* c = OPARAMWINDOW ? OPARAMWINDOW->GETCONTROL(Symbol("MVTSERIES")) : nullptr;
  if (!c) return true;
  c->clear_items();
  data::OpenAs how;
  how.order = Usual("VT_NM");
  how.optional = true;
  data::OpenedTable<data::accounting::VNTYPE> t(how);
  if (t)
    for (t->GOTOP(); !t->EOF_(); t->SKIP(1))
      c->add_item(text_at(*t, "VTNAME"), Usual(text_at(*t, "VTSERIES")));
  if (!util::trim(MVTSERIES).empty()) c->set_value(Usual(padded(MVTSERIES, 3)));
  for (std::size_t i = 0; i < c->items().size(); ++i)
    if (c->items()[i].value.is_string() && util::trim(c->items()[i].value.str()) == util::trim(MVTSERIES))
      c->set_selection(static_cast<int>(i));
  return true;
}

void PRAXIMPORT::status(const std::string& text) {
  if (gui::Control* c = OPARAMWINDOW ? OPARAMWINDOW->GETCONTROL(Symbol("CCAPTION")) : nullptr) {
    c->set_caption(text);
    c->set_value(Usual(text));
  }
}

TransferOptions PRAXIMPORT::options(bool include) const {
  TransferOptions o;
  o.series = MVTSERIES;
  o.from = IDATE;
  o.to = LDATE;
  o.include_done = include;
  o.folder = MFILENAME;
  return o;
}

bool PRAXIMPORT::UPDATEPARAM() {
  rt::Ref<PRAXIMPORT> keep(this);
  auto& w = *OPARAMWINDOW;
  const Usual series = w.GETPARAMVALUE(Symbol("MVTSERIES"));
  if (!series.is_string() || util::trim(series.str()).empty()) {
    util::error_box("Select Voucher Series");
    if (gui::Control* c = w.GETCONTROL(Symbol("MVTSERIES"))) w.set_focus(c);
    return false;
  }
  MVTSERIES = padded(util::trim(series.str()), 3);
  const Usual from = w.GETPARAMVALUE(Symbol("IDATE")), to = w.GETPARAMVALUE(Symbol("LDATE"));
  IDATE = from.is_date() ? from.as_date() : rt::Date();
  LDATE = to.is_date() ? to.as_date() : rt::Date();
  const Usual folder = w.GETPARAMVALUE(Symbol("MFILENAME"));
  MFILENAME = folder.is_string() ? util::trim(folder.str()) : std::string();
  const std::string native = os::native_path(MFILENAME);
  if (SR == "I") {
    const Usual tick = w.GETPARAMVALUE(Symbol("MIMPORTED"));
    MIMPORTED = tick.is_logic() && tick.as_logic();
    if (MFILENAME.empty() || !os::is_directory(os::resolve_path_ci(native))) {
      util::error_box("File does not exist");
      return false;
    }
    if (!IMPORTTRANSACTION()) return false;
  } else {
    const Usual tick = w.GETPARAMVALUE(Symbol("MEXPORTED"));
    MEXPORTED = tick.is_logic() && tick.as_logic();
    if (!MFILENAME.empty() && !os::exists_ci(native)) {
      std::string made;
      for (std::size_t at = 1; at <= native.size(); ++at)
        if (at == native.size() || native[at] == '/') os::make_directory(native.substr(0, at));
    }
    if (MFILENAME.empty() || !os::is_directory(os::resolve_path_ci(native))) {
      util::error_box("Path does not exist");
      return false;
    }
    if (!EXPORTTRANSACTION()) return false;
  }
  if (!MFILENAME.empty() && (MFILENAME.back() == '\\' || MFILENAME.back() == '/')) MFILENAME.pop_back();
  const Usual values[2] = {Usual(MFILENAME), Usual(MVTSERIES)};
  util::SAVEPARAMSUSER("PraxExp.Rep", values);
  return true;
}

bool PRAXIMPORT::EXPORTTRANSACTION() {
  last = export_vouchers(options(MEXPORTED), [this](const std::string& t) { status(t); });
  if (!last.ok()) {
    util::error_box(last.failure);
    return false;
  }
  status("Completed...");
  return true;
}

bool PRAXIMPORT::IMPORTTRANSACTION() {
  last = import_vouchers(options(MIMPORTED), [this](const std::string& t) { status(t); });
  if (!last.ok()) {
    util::error_box(last.failure);
    return false;
  }
  if (!last.missing_codes.empty()) status(missing_codes_text(last.missing_codes.size()));
  if (!last.problems.empty()) {
    std::string text;
    for (const std::string& p : last.problems) text += (text.empty() ? "" : "\r\n") + p;
    util::warning_box("Import Transaction", text);
  }
  status("Completed...");
  return true;
}

const rt::ClassInfo& PRAXIMPORT::klass() {
  using Args = std::span<const Usual>;
  static const rt::ClassInfo c =
      rt::ClassInfo("PRAXIMPORT")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<PRAXIMPORT>()); })
          .method("SHOW",
                  [](rt::Object& o, Args a) {
                    rt::Ref<gui::Window> owner;
                    if (a.size() > 2 && a[2].is_object()) owner = rt::ref_cast<gui::Window>(a[2].as_object());
                    const Usual m = rt::arg(a, 0), cap = rt::arg(a, 1);
                    return Usual(static_cast<PRAXIMPORT&>(o).SHOW(m.is_string() ? m.str() : "E",
                                                                  cap.is_string() ? cap.str() : "", owner));
                  })
          .method("POSTINIT", [](rt::Object& o, Args) { return Usual(static_cast<PRAXIMPORT&>(o).POSTINIT()); })
          .method("UPDATEPARAM", [](rt::Object& o, Args) { return Usual(static_cast<PRAXIMPORT&>(o).UPDATEPARAM()); })
          .method("EXPORTTRANSACTION",
                  [](rt::Object& o, Args) { return Usual(static_cast<PRAXIMPORT&>(o).EXPORTTRANSACTION()); })
          .method("IMPORTTRANSACTION",
                  [](rt::Object& o, Args) { return Usual(static_cast<PRAXIMPORT&>(o).IMPORTTRANSACTION()); })
          .method("DESTROY", [](rt::Object& o, Args) {
            static_cast<PRAXIMPORT&>(o).OPARAMWINDOW = {};
            return Usual(true);
          });
  return c;
}

}  // namespace quim::accounting::datatransfer

#include "accounting/yearend/transfer.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "accounting/yearend/closefiles.h"
#include "accounting/yearend/closing_services.h"
#include "data/catalog.h"
#include "data/dbfcreate.h"
#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "platform/os/file_io.h"
#include "platform/os/files.h"
#include "platform/runtime/settings.h"
#include "util/strings.h"

namespace quim::accounting::yearend {

using rt::Symbol;
using rt::Usual;

namespace {

constexpr const char* kJournal = "YECLOSE.JNL";
constexpr const char* kJournalHead = "QUIM YEAR-END REMOVALS 1";

std::string upper(std::string s) { return rt::upper_ascii(s); }
std::string text_of(const Usual& v) { return v.is_string() ? std::string(v.as_string()) : std::string(); }
double number_of(const Usual& v) { return v.is_number() ? v.as_double() : 0.0; }
rt::Date date_of(const Usual& v) { return v.is_date() ? v.as_date() : rt::Date(); }
bool logic_of(const Usual& v) { return v.is_logic() && v.as_logic(); }

// A number as the document keys hold it: its digits left-padded with "0" to six.
std::string key_number(const Usual& v) {
  const long n = v.is_number() ? v.as_long() : 0;
  std::string s = std::to_string(n);
  if (s.size() < 6) s.insert(0, 6 - s.size(), '0');
  return s;
}

using Table = data::OpenedTable<data::DBFSERVER>;

rt::Ref<data::DBFSERVER> plain_server(const std::string& path) {
  data::InitArgs a;
  a.file = Usual(path);
  rt::Ref<data::DBFSERVER> s = rt::make_ref<data::DBFSERVER>();
  s->INIT(data::unopened(a));
  return s;
}

// How the closing opens a table: for exclusive use, quietly (a table that
// cannot be had is an answer, not an error), optionally in an order.
data::OpenAs exclusive(bool optional = false, const Usual& order = {}) {
  return data::OpenAs{.access = data::Access::Exclusive, .order = order, .optional = optional, .quiet = true};
}

// Why a table could not be opened.
std::string why_of(const Table& t) {
  return t.missing() ? "the file is not there" : (t.failure().empty() ? "the table is in use" : t.failure());
}

// Copies the current record of `from` into a new record of `to`, field by
// field by name (fields the target lacks are left out).
void append_copy(data::DBFSERVER& from, data::DBFSERVER& to) {
  to.APPEND();
  const int n = from.FCOUNT();
  for (int i = 1; i <= n; ++i) {
    const std::string name = from.FIELDNAME(i);
    if (to.FIELDPOS(Usual(name))) to.FIELDPUT(Usual(name), from.FIELDGET(Usual(name)));
  }
}

// The header key of a detail line, as the header's tag is built.
std::string detail_header_key(const std::string& detail, data::DBFSERVER& d) {
  if (detail == "PORDER") {
    const std::string ref = text_of(d.FIELDGET(Usual("POINVSR")));
    const Usual no = d.FIELDGET(Usual("POINVNO"));
    if (util::trim(ref).empty() || !no.is_number() || no.as_long() == 0) return {};
    // The reference holds the kind first, then the series.
    return ref.substr(ref.size() >= 2 ? 1 : 0, 1) + key_number(no);
  }
  if (detail == "CRDRDTL" || detail == "CR2DTL")
    return text_of(d.FIELDGET(Usual("CDSERIES"))) + text_of(d.FIELDGET(Usual("CDSSR"))) +
           key_number(d.FIELDGET(Usual("CDSEQNO")));
  if (detail == "FRFMDTL")
    return text_of(d.FIELDGET(Usual("FDSR"))) + text_of(d.FIELDGET(Usual("FDSERIES"))) +
           key_number(d.FIELDGET(Usual("FDSEQNO")));
  if (detail == "CHLNDTL")
    return text_of(d.FIELDGET(Usual("LDSERIES"))) + key_number(d.FIELDGET(Usual("LDSEQNO")));
  return {};
}

struct DetailPair {
  const char* header;
  const char* detail;
  const char* tag;
  const char* number;  // the header's number field
  const char* date;    // the header's date field
};
constexpr DetailPair kDetails[] = {{"SIHDR", "PORDER", "SI_NO", "SINO", "SIDATE"},
                                   {"CRDRHDR", "CRDRDTL", "CH_NO", "CHSEQNO", "CHDATE"},
                                   {"CR2HDR", "CR2DTL", "CH2_NO", "CHSEQNO", "CHDATE"},
                                   {"FRFMHDR", "FRFMDTL", "FH_NO", "FHSEQNO", "FHDATE"},
                                   {"CHLNHDR", "CHLNDTL", "LH_NO", "LHSEQNO", "LHDATE"}};

const DetailPair* detail_pair(const std::string& detail) {
  for (const DetailPair& p : kDetails)
    if (detail == p.detail) return &p;
  return nullptr;
}

// Does the old company keep the header of the detail line at which `d`
// stands? (found, with a number, not dated after the closing date)
bool header_kept(data::DBFSERVER& h, data::DBFSERVER& d, const std::string& detail, const DetailPair& p,
                 rt::Date closing) {
  const std::string key = detail_header_key(detail, d);
  if (key.empty()) return false;
  if (!h.SEEK(Usual(key)) || h.EOF_()) return false;
  const Usual no = h.FIELDGET(Usual(p.number));
  if (no.is_nil() || (no.is_number() && no.as_long() == 0) ||
      (no.is_string() && util::trim(no.as_string()).empty()))
    return false;
  return !(date_of(h.FIELDGET(Usual(p.date))) > closing);
}

std::string after_condition(const std::string& field, const ClosingContext& ctx) {
  return "DTOS(" + field + ") > \"" + ctx.closing_dtos() + "\"";
}

// The files moved, with their date fields, in their order.
constexpr std::pair<const char*, const char*> kMoved[] = {
    {"STOCK", "STDATE"},   {"PACKING", "PKDATE"}, {"PKHDR", "PHDATE"},   {"CMHDR", "CMDATE"},
    {"SIHDR", "SIDATE"},   {"TOHDR", "SIDATE"},   {"SI2HDR", "SIDATE"},  {"ADJHDR", "ADDATE"},
    {"PIHDR", "PIDATE"},   {"TIHDR", "PIDATE"},   {"CRDRHDR", "CHDATE"}, {"CR2HDR", "CHDATE"},
    {"FRFMHDR", "FHDATE"}, {"CHLNHDR", "LHDATE"}};

std::string fmt_amount(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.6f", v);
  return b;
}

}  // namespace

std::string table_path(const std::string& folder, const std::string& file) {
  if (auto found = os::find_file_ci(folder, file)) return *found;
  return folder + "/" + file;
}

// ---------------------------------------------------------------- indexes

StepResult index_new_tables(ClosingContext& ctx, const std::vector<std::string>& files) {
  rt::SettingGuard<std::string> dir(&rt::RunSettings::default_dir, ctx.NEWDIR + "/");
  // The catalogue's entries by file name, once per principal company.
  static std::map<std::string, std::vector<std::pair<std::string, Usual>>> by_principal;
  auto& entries = by_principal[ctx.PCOMP];
  if (entries.empty()) {
    data::TBFILESYSTEM catalogue;
    rt::Array all = catalogue.FILELIST(Usual(ctx.PCOMP));
    for (std::size_t i = 1; i <= all.size(); ++i) {
      const Usual& e = all[i];
      if (!e.is_array() || e.as_array().size() < 1) continue;
      const std::string klass = text_of(e.as_array()[1]);
      const std::string prefix = e.as_array().size() >= 2 ? text_of(e.as_array()[2]) : std::string();
      entries.emplace_back(upper(prefix + klass + ".DBF"), e);
    }
  }
  std::set<std::string> present;
  for (const os::DirEntry& e : os::list_directory(ctx.NEWDIR))
    if (!e.is_dir) present.insert(upper(e.name));
  std::set<std::string> wanted;
  for (const std::string& f : files) wanted.insert(upper(f));
  rt::Array chosen;
  for (const auto& [file, e] : entries)
    if (present.count(file) && (wanted.empty() || wanted.count(file))) chosen.add(e);
  if (chosen.size() == 0) return StepResult::success();
  try {
    data::TBFILESYSTEM catalogue;
    catalogue._CREATENTX(chosen);
  } catch (const std::exception& ex) {
    return StepResult::failed("Indexing the new company's tables", ctx.NEWDIR, ex.what());
  }
  return StepResult::success();
}

// ---------------------------------------------------------------- moves

StepResult TRANSRECORDSFROMPCOMPFILE(ClosingContext& ctx, const std::string& file,
                                     const std::string& date_field) {
  const std::string name = ctx.pfile(file) + ".DBF";
  ctx.SHOWMSG("Deleting Record From File " + file);
  const std::string step = "Deleting Record From File " + file;
  std::string why;
  Table old(plain_server(table_path(ctx.OLDDIR, name)), exclusive());
  why = why_of(old);
  if (!old) return StepResult::failed(step, ctx.old_path(name), why);
  const std::string target = ctx.new_path(upper(name));
  const std::string cond = after_condition(date_field, ctx);
  std::int64_t moved = 0;
  try {
    if (!old->COPYDB(Usual(target), {}, Usual(cond)))
      return StepResult::failed(step, target, "the records of the new year could not be copied");
    old.close();
    Table fresh(plain_server(target), exclusive());
    why = why_of(fresh);
    if (!fresh) return StepResult::failed(step, target, why);
    moved = fresh->LASTREC();
  } catch (const std::exception& ex) {
    return StepResult::failed(step, target, ex.what());
  }
  if (StepResult r = index_new_tables(ctx, {name}); !r) return r;
  if (moved > 0) {
    Removal r;
    r.kind = Removal::Kind::DeleteWhere;
    r.file = upper(name);
    r.condition = cond;
    ctx.removals.push_back(r);
  }
  return StepResult::success();
}

StepResult TRANSPCOMPDETAILRECORDS(ClosingContext& ctx, const std::string& header, const std::string& detail,
                                   const std::string& tag) {
  const DetailPair* p = detail_pair(detail);
  const std::string hname = ctx.pfile(header) + ".DBF", dname = ctx.pfile(detail) + ".DBF";
  ctx.SHOWMSG("Deleting Record From File " + detail);
  const std::string step = "Deleting Record From File " + detail;
  std::string why;
  Table h(plain_server(table_path(ctx.OLDDIR, hname)), exclusive(false, Usual(tag)));
  why = why_of(h);
  if (!h) return StepResult::failed(step, ctx.old_path(hname), why);
  Table d(plain_server(table_path(ctx.OLDDIR, dname)), exclusive());
  why = why_of(d);
  if (!d) return StepResult::failed(step, ctx.old_path(dname), why);
  const std::string target = ctx.new_path(upper(dname));
  std::int64_t moved = 0;
  try {
    if (!d->COPYSTRUCTURE(Usual(target)))
      return StepResult::failed(step, target, "the table could not be made");
    Table fresh(plain_server(target), exclusive());
    why = why_of(fresh);
    if (!fresh) return StepResult::failed(step, target, why);
    d->SETORDER(Usual(0));
    for (d->GOTOP(); !d->EOF_(); d->SKIP()) {
      if (header_kept(*h, *d, detail, *p, ctx.MCLOSINGDATE)) continue;
      append_copy(*d, *fresh);
      ++moved;
    }
    if (!fresh->COMMIT()) return StepResult::failed(step, target, "the lines could not be written");
  } catch (const std::exception& ex) {
    return StepResult::failed(step, target, ex.what());
  }
  h.close();
  d.close();
  if (StepResult r = index_new_tables(ctx, {dname}); !r) return r;
  if (moved > 0) {
    Removal r;
    r.kind = Removal::Kind::DeleteDetailsOfMoved;
    r.file = upper(dname);
    r.header_file = upper(hname);
    r.header_tag = tag;
    r.key = detail;
    r.header_number = p->number;
    r.header_date = p->date;
    ctx.removals.push_back(r);
  }
  return StepResult::success();
}

StepResult TRANSFERRECORDS(ClosingContext& ctx, bool& new_year) {
  for (const auto& [file, field] : kMoved)
    if (StepResult r = TRANSRECORDSFROMPCOMPFILE(ctx, file, field); !r) return r;
  for (const DetailPair& p : kDetails)
    if (StepResult r = TRANSPCOMPDETAILRECORDS(ctx, p.header, p.detail, p.tag); !r) return r;
  if (StepResult r = TRANSFERPENDINGCRNOTE(ctx); !r) return r;
  if (StepResult r = TRANSFERPURCHASERETURN(ctx); !r) return r;
  if (StepResult r = TRANSFERPENDINGPKSLIP(ctx, new_year); !r) return r;
  if (StepResult r = TRANSFERPENDINGPURCHORD(ctx); !r) return r;
  if (StepResult r = TRANSFERUNPAIDBILLSOFSALESPERSON(ctx); !r) return r;
  return StepResult::success();
}

StepResult UPDATEBALANCE(ClosingContext& ctx, bool recalc) {
  ctx.STATUS("Update Balances Please Wait.. ");
  ctx.SHOWMSG("Updating Balance in Current Company");
  StepResult r = UPDATEBATCH(ctx, recalc);
  if (r) r = UPDATEEXBATCH(ctx, recalc);
  if (r) r = UPDATEPRODUCT(ctx);
  if (r) r = UPDATESTOCKLOCATION(ctx, recalc);
  ctx.SHOWMSG("");
  ctx.STATUS("");
  return r;
}

// ---------------------------------------------------------------- carried entries

StepResult TRANSFERVATCREDIT(ClosingContext& ctx) {
  const std::string step = "Carrying the VAT input credit";
  std::string why;
  Table old(plain_server(table_path(ctx.OLDDIR, "VATSUM.DBF")), exclusive(true));
  why = why_of(old);
  if (!old) {
    if (old.missing()) return StepResult::success();
    return StepResult::failed(step, ctx.old_path("VATSUM.DBF"), why);
  }
  Table fresh(plain_server(table_path(ctx.NEWDIR, "VATSUM.DBF")), exclusive());
  why = why_of(fresh);
  if (!fresh) return StepResult::failed(step, ctx.new_path("VATSUM.DBF"), why);
  try {
    for (old->GOTOP(); !old->EOF_(); old->SKIP()) {
      if (date_of(old->FIELDGET(Usual("VSDATEUPTO"))) > ctx.MCLOSINGDATE ||
          date_of(old->FIELDGET(Usual("VSDATE"))) > ctx.MCLOSINGDATE)
        append_copy(*old, *fresh);
    }
    if (!fresh->COMMIT())
      return StepResult::failed(step, ctx.new_path("VATSUM.DBF"), "the entries could not be written");
  } catch (const std::exception& ex) {
    return StepResult::failed(step, ctx.new_path("VATSUM.DBF"), ex.what());
  }
  return StepResult::success();
}

StepResult TRANSFERBANKRECN(ClosingContext& ctx) {
  const std::string step = "Carrying the bank reconciliation";
  std::string why;
  Table old(plain_server(table_path(ctx.OLDDIR, "BLEDGER.DBF")), exclusive(true));
  why = why_of(old);
  if (!old) {
    if (old.missing()) return StepResult::success();
    return StepResult::failed(step, ctx.old_path("BLEDGER.DBF"), why);
  }
  Table fresh(plain_server(table_path(ctx.NEWDIR, "BLEDGER.DBF")), exclusive());
  why = why_of(fresh);
  if (!fresh) return StepResult::failed(step, ctx.new_path("BLEDGER.DBF"), why);
  try {
    for (old->GOTOP(); !old->EOF_(); old->SKIP()) {
      const rt::Date bank = date_of(old->FIELDGET(Usual("GLBDATE")));
      if (!bank.empty() && !(bank > ctx.MCLOSINGDATE)) continue;
      append_copy(*old, *fresh);
      std::string no = text_of(old->FIELDGET(Usual("GLVHNO")));
      no.resize(6, ' ');
      fresh->FIELDPUT(Usual("GLVHNO"), Usual(" " + no.substr(1)));
    }
    if (!fresh->COMMIT())
      return StepResult::failed(step, ctx.new_path("BLEDGER.DBF"), "the lines could not be written");
  } catch (const std::exception& ex) {
    return StepResult::failed(step, ctx.new_path("BLEDGER.DBF"), ex.what());
  }
  return StepResult::success();
}

StepResult zero_account_balances(ClosingContext& ctx) {
  const std::string step = "Setting the account balances to zero";
  std::string why;
  Table t(plain_server(table_path(ctx.NEWDIR, "ACCOUNT.DBF")), exclusive());
  why = why_of(t);
  if (!t) return StepResult::failed(step, ctx.new_path("ACCOUNT.DBF"), why);
  try {
    for (t->GOTOP(); !t->EOF_(); t->SKIP()) {
      t->FIELDPUT(Usual("ACOPBAL"), Usual(0.0));
      t->FIELDPUT(Usual("ACCURBAL"), Usual(0.0));
    }
    if (!t->COMMIT())
      return StepResult::failed(step, ctx.new_path("ACCOUNT.DBF"), "the balances could not be written");
  } catch (const std::exception& ex) {
    return StepResult::failed(step, ctx.new_path("ACCOUNT.DBF"), ex.what());
  }
  return StepResult::success();
}

StepResult clean_new_company(ClosingContext& ctx) {
  struct Trim {
    const char* file;
    const char* condition;
    std::initializer_list<const char*> fields;
    bool only_without_discontinued;
  };
  const Trim kTrims[] = {{"CUSTOMER", "CUSTATUS = 'D'", {"CUSTATUS"}, true},
                         {"SUPPLIER", "SUSTATUS = 'D'", {"SUSTATUS"}, true},
                         {"FORMHDR", "FHSTATUS <> 'N'", {"FHSTATUS"}, false},
                         {"INV_DTL", "VERIFY", {"VERIFY"}, false},
                         {"C_FDDTL",
                          "ORDERED .AND. SUPPLIED .AND. !EMPTY(INVSR) .AND. !EMPTY(INVSEQNO)",
                          {"ORDERED", "SUPPLIED", "INVSR", "INVSEQNO"},
                          false}};
  for (const Trim& t : kTrims) {
    if (t.only_without_discontinued && ctx.options.MDISCONTINUED) continue;
    const std::string name = std::string(t.file) + ".DBF";
    ctx.SHOWMSG("Deleting Record From File " + std::string(t.file));
    const std::string step = "Deleting Record From File " + std::string(t.file);
    std::string why;
    Table table(plain_server(table_path(ctx.NEWDIR, name)), exclusive(true));
    why = why_of(table);
    if (!table) {
      if (table.missing()) continue;
      return StepResult::failed(step, ctx.new_path(name), why);
    }
    bool has_fields = true;
    for (const char* f : t.fields) has_fields = has_fields && table->FIELDPOS(Usual(f)) != 0;
    if (!has_fields) continue;
    try {
      if (table->COUNT(Usual(t.condition)) == 0) continue;
      table->DELETE_(Usual(t.condition));
      if (!table->PACK())
        return StepResult::failed(step, ctx.new_path(name), "the table could not be packed");
    } catch (const std::exception& ex) {
      return StepResult::failed(step, ctx.new_path(name), ex.what());
    }
  }
  ctx.SHOWMSG("");
  return StepResult::success();
}

bool receipts_after_closing(const ClosingContext& ctx) {
  std::string why;
  Table t(plain_server(table_path(ctx.OLDDIR, "RCHDR.DBF")), exclusive(true));
  why = why_of(t);
  if (!t) return false;
  if (t->FIELDPOS(Usual("RHDATE")) == 0) return false;
  return t->COUNT(Usual(after_condition("RHDATE", ctx))) > 0;
}

// ---------------------------------------------------------------- the removal phase

std::string journal_path(const std::string& old_dir) { return old_dir + "/" + kJournal; }

namespace {

std::string encode(const Removal& r) {
  std::ostringstream o;
  o << "ENTRY\t" << static_cast<int>(r.kind) << '\t' << r.file << '\t' << r.condition << '\t' << r.header_file
    << '\t' << r.header_tag << '\t' << r.key << '\t' << r.header_number << '\t' << r.header_date << '\t'
    << r.order << '\t' << r.field << '\t' << r.free_field << '\t' << fmt_amount(r.amount) << '\t'
    << fmt_amount(r.free_amount);
  return o.str();
}

bool decode(const std::string& line, Removal& r) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : line) {
    if (c == '\t') {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  parts.push_back(cur);
  if (parts.size() != 14 || parts[0] != "ENTRY") return false;
  const int kind = std::atoi(parts[1].c_str());
  if (kind < 0 || kind > 2) return false;
  r.kind = static_cast<Removal::Kind>(kind);
  r.file = parts[2];
  r.condition = parts[3];
  r.header_file = parts[4];
  r.header_tag = parts[5];
  r.key = parts[6];
  r.header_number = parts[7];
  r.header_date = parts[8];
  r.order = parts[9];
  r.field = parts[10];
  r.free_field = parts[11];
  r.amount = std::strtod(parts[12].c_str(), nullptr);
  r.free_amount = std::strtod(parts[13].c_str(), nullptr);
  return true;
}

}  // namespace

int write_journal(const ClosingContext& ctx) {
  std::string text =
      std::string(kJournalHead) + "\nNEW\t" + ctx.new_id + "\nDATE\t" + ctx.closing_dtos() + "\n";
  for (const Removal& r : ctx.removals) text += encode(r) + "\n";
  return os::write_file_atomic(journal_path(ctx.OLDDIR), text);
}

bool read_journal(const std::string& old_dir, std::vector<Removal>& entries, std::size_t& done,
                  std::string& new_id, rt::Date& closing) {
  const std::optional<std::string> path = os::find_file_ci(old_dir, kJournal);
  if (!path) return false;
  const std::optional<std::string> text = os::read_file(*path);
  if (!text) return false;
  std::istringstream in(*text);
  std::string line;
  entries.clear();
  done = 0;
  if (!std::getline(in, line) || line != kJournalHead) return false;
  while (std::getline(in, line)) {
    if (line.rfind("NEW\t", 0) == 0) {
      new_id = line.substr(4);
    } else if (line.rfind("DATE\t", 0) == 0) {
      closing = rt::Date::stod(line.substr(5));
    } else if (line.rfind("DONE\t", 0) == 0) {
      done = std::max<std::size_t>(done, std::strtoul(line.c_str() + 5, nullptr, 10));
    } else if (Removal r; decode(line, r)) {
      entries.push_back(r);
    }
  }
  if (done > entries.size()) done = entries.size();
  return true;
}

namespace {

// Rebuilds the index of a table of the old company from its declaration
// (an interrupted removal leaves it asking for that); false when no table
// class knows the file or the rebuild failed.
bool rebuild_index(const std::string& old_dir, const std::string& file) {
  std::string base = upper(file);
  if (const auto dot = base.rfind('.'); dot != std::string::npos) base.resize(dot);
  for (const auto& [klass, prefix] :
       {std::pair{base, std::string()},
        std::pair{base.size() > 1 ? base.substr(1) : std::string(), base.substr(0, 1)}}) {
    if (klass.empty()) continue;
    data::InitArgs a;
    a.folder = Usual(old_dir);
    a.principal = Usual(prefix);
    rt::Ref<data::DBFSERVER> s = data::create_table(Symbol(klass), data::unopened(a));
    if (!s || upper(s->full_name()).find(upper(file)) == std::string::npos) continue;
    try {
      return data::CREATEALLINDEX(*s, Usual(prefix));
    } catch (const std::exception&) {
      return false;
    }
  }
  return false;
}

StepResult apply_once(const std::string& old_dir, rt::Date closing, const Removal& r);

}  // namespace

StepResult apply_removal(const std::string& old_dir, rt::Date closing, const Removal& r) {
  StepResult first = apply_once(old_dir, closing, r);
  if (first) return first;
  // A removal stopped midway may have left an index to rebuild.
  bool rebuilt = rebuild_index(old_dir, r.file);
  if (!r.header_file.empty()) rebuilt = rebuild_index(old_dir, r.header_file) || rebuilt;
  if (!rebuilt) return first;
  return apply_once(old_dir, closing, r);
}

namespace {

StepResult apply_once(const std::string& old_dir, rt::Date closing, const Removal& r) {
  const std::string path = table_path(old_dir, r.file);
  const std::string step = "Removing from the old company: " + r.describe();
  std::string why;
  try {
    switch (r.kind) {
      case Removal::Kind::DeleteWhere: {
        Table t(plain_server(path), exclusive(true));
        why = why_of(t);
        if (!t) return t.missing() ? StepResult::success() : StepResult::failed(step, path, why);
        if (t->COUNT(Usual(r.condition)) == 0) return StepResult::success();
        t->DELETE_(Usual(r.condition));
        if (!t->PACK()) return StepResult::failed(step, path, "the table could not be packed");
        return StepResult::success();
      }
      case Removal::Kind::DeleteDetailsOfMoved: {
        const DetailPair* p = detail_pair(r.key);
        if (!p) return StepResult::failed(step, path, "unknown detail table " + r.key);
        Table h(plain_server(table_path(old_dir, r.header_file)), exclusive(false, Usual(r.header_tag)));
        why = why_of(h);
        if (!h) return StepResult::failed(step, table_path(old_dir, r.header_file), why);
        Table d(plain_server(path), exclusive(true));
        why = why_of(d);
        if (!d) return d.missing() ? StepResult::success() : StepResult::failed(step, path, why);
        bool any = false;
        for (d->GOTOP(); !d->EOF_(); d->SKIP()) {
          if (header_kept(*h, *d, r.key, *p, closing)) continue;
          d->DELETE_();
          any = true;
        }
        if (any && !d->PACK()) return StepResult::failed(step, path, "the table could not be packed");
        return StepResult::success();
      }
      case Removal::Kind::AddQuantity: {
        Table t(plain_server(path), exclusive(true, r.order.empty() ? Usual() : Usual(r.order)));
        why = why_of(t);
        if (!t) return t.missing() ? StepResult::success() : StepResult::failed(step, path, why);
        if (!t->SEEK(Usual(r.key)) || t->EOF_()) return StepResult::success();
        if (!r.field.empty())
          t->FIELDPUT(Usual(r.field), Usual(number_of(t->FIELDGET(Usual(r.field))) + r.amount));
        if (!r.free_field.empty())
          t->FIELDPUT(Usual(r.free_field),
                      Usual(number_of(t->FIELDGET(Usual(r.free_field))) + r.free_amount));
        if (!t->COMMIT()) return StepResult::failed(step, path, "the quantities could not be written");
        return StepResult::success();
      }
    }
  } catch (const std::exception& ex) {
    return StepResult::failed(step, path, ex.what());
  }
  return StepResult::success();
}

}  // namespace

StepResult run_removals(const std::string& old_dir, rt::Date closing, const std::vector<Removal>& entries,
                        std::size_t done, const std::function<void(const std::string&)>& progress) {
  const std::string journal = table_path(old_dir, kJournal);
  for (std::size_t i = done; i < entries.size(); ++i) {
    if (progress) progress("Removing Records From File " + entries[i].file);
    if (StepResult r = apply_removal(old_dir, closing, entries[i]); !r) return r;
    if (const int err = os::append_whole(journal, "DONE\t" + std::to_string(i + 1) + "\n", false))
      return StepResult::failed("Noting the removals done", journal, os::error_text(err));
  }
  if (const int err = os::io::remove_file(journal))
    return StepResult::failed("Noting the removals done", journal, os::error_text(err));
  if (progress) progress("");
  return StepResult::success();
}

bool removes_stock_lines(const std::vector<Removal>& removals) {
  for (const Removal& r : removals) {
    const std::string f = upper(r.file);
    if (r.kind != Removal::Kind::AddQuantity && f.size() >= 9 && f.substr(f.size() - 9) == "STOCK.DBF")
      return true;
  }
  return false;
}

}  // namespace quim::accounting::yearend

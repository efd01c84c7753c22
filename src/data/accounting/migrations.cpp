// The migrations of older accounting files: series columns two characters
// wide become three (a document series doubles its letter, a return series
// takes "A"), and narrations once kept in the ledger and header rows move
// into the narration table.
#include <cstdio>

#include "data/accounting/books.h"
#include "data/accounting/fields.h"
#include "data/accounting/glpart.h"
#include "data/accounting/grledger.h"
#include "data/accounting/registers.h"
#include "data/accounting/tables.h"
#include "data/accounting/vntype.h"
#include "data/catalog.h"
#include "data/dbfcheck.h"
#include "data/fieldspecs.h"
#include "data/table_guards.h"
#include "platform/dbf/table.h"
#include "platform/os/files.h"
#include "platform/runtime/error.h"
#include "platform/runtime/symbol.h"
#include "platform/runtime/settings.h"
#include "util/seqno.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::data::accounting {

using inventory::log_line;
using inventory::text_of;
using rt::Symbol;
using rt::Usual;

namespace {

std::string seqno(int n) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%03d", n);
  return buf;
}

// The old copy the check run keeps beside a rebuilt table, opened alone
// and read-only; closed when nothing can be read from it.
bool open_old_copy(dbf::Table& t, const DBFSERVER& s, std::string_view table) {
  const std::string path = os::native_path(s.DBFPATH() + std::string(table) + ".IMP");
  try {
    if (t.open(path, {false, true, false})) return true;
  } catch (const rt::RuntimeError& e) {
    log_line(std::string(table) + ": the old copy could not be read: " + e.info().DESCRIPTION);
    return false;
  }
  log_line(std::string(table) + ": the old copy " + path + " could not be opened");
  return false;
}

// Appends an old narration, as stored, in pieces of 40 characters under
// the key; each piece committed at once.
bool append_pieces(GLPART& parts, const std::string& series, const std::string& voucher, const std::string& item,
                   const std::string& text) {
  bool all = true;
  int n = 1;
  for (std::size_t at = 0; at < text.size(); at += 40, ++n) {
    if (!parts.APPEND()) return false;
    parts.FIELDPUT(Usual("GPVTSERIES"), Usual(series));
    parts.FIELDPUT(Usual("GPVHNO"), Usual(voucher));
    parts.FIELDPUT(Usual("GPISNO"), Usual(item));
    parts.FIELDPUT(Usual("GPSEQNO"), Usual(seqno(n)));
    parts.FIELDPUT(Usual("GPPART"), Usual(text.substr(at, 40)));
    all &= parts.COMMITANDUNLOCK();
  }
  return all;
}

// The narration table beside a server, made first when it is missing.
rt::Ref<GLPART> narration_table(const DBFSERVER& s) {
  if (inventory::file_beside(s, "GLPART").empty()) check_tables({{"GLPART", ""}}, false);
  InitArgs a;
  a.file = Usual(s.DBFPATH() + "GLPART.DBF");
  a.order = Usual("GP_SR");
  try {
    rt::Ref<GLPART> p = open_table<GLPART>(a);
    if (p->USED()) return p;
  } catch (const rt::RuntimeError& e) {
    log_line("GLPART: the narration table could not be opened: " + e.info().DESCRIPTION);
  }
  return {};
}

// Each two-character series item of the packed link text widened.
std::string widened_link_text(std::string_view text, std::string_view documents, std::string_view returns) {
  std::string out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\\', start);
    const bool closed = end != std::string_view::npos;
    if (!closed) end = text.size();
    std::string item(text.substr(start, end - start));
    const std::string wide = item.size() > 2 ? widened_series(item.substr(0, 2), documents, returns) : std::string();
    if (!wide.empty()) item = wide + item.substr(2);
    out += item;
    if (closed) out += '\\';
    start = end + 1;
  }
  return out;
}

// Gives the bill rows of every cheque consecutive item numbers in the
// order they stood, and removes the links of pending cheques, which the
// reposting of cheque links writes again with those item numbers.
bool number_cheque_bills(DECLAREDTABLE& t) {
  rt::Ref<DBFSERVER> cheques = open_existing(t, "PDCHDR", Usual(0L));
  rt::Ref<DBFSERVER> links = open_existing(t, "LINK", Usual("LINK_SR"));
  if (!cheques || !links) {
    if (cheques) cheques->CLOSE();
    if (links) links->CLOSE();
    log_line("PDCDTL: the cheques or their links could not be opened to number the cheque bills");
    return false;
  }
  util::CloseOnExit close_cheques(*cheques);
  util::CloseOnExit close_links(*links);
  HeldAlone held(t, t.share_mode(), Usual("PD2_NO"));
  if (!held.ok()) return false;
  t.SETORDER(Usual("PD2_NO"));
  bool all = true;
  for (cheques->GOTOP(); !cheques->EOF_(); cheques->SKIP(1)) {
    const std::string series = padded(text_at(*cheques, "PDCSR"), 3);
    const long number = static_cast<long>(number_at(*cheques, "PDCSEQNO"));
    const std::string six = util::pad_left(std::to_string(number), 6, '0');
    std::vector<std::int64_t> rows;
    for (t.SEEK(Usual(series + six), Usual(true)); !t.EOF_(); t.SKIP(1)) {
      if (padded(text_at(t, "PD2SR"), 3) != series || static_cast<long>(number_at(t, "PD2SEQNO")) != number) break;
      if (util::trim(text_at(t, "PD2ISNO")).empty()) rows.push_back(t.RECNO());
    }
    std::string item = "\x80\x80";
    for (std::int64_t r : rows) {
      t.GOTO(r);
      all &= inventory::write_row(t, [&] { t.FIELDPUT(Usual("PD2ISNO"), Usual(item)); }, "Numbering a cheque bill");
      item = util::NEXTISNO(item);
    }
    if (inventory::logic_of(cheques->FIELDGET(Usual("PDCPRESENT")))) continue;
    std::vector<std::int64_t> stale;
    for (links->SEEK(Usual(series + six), Usual(true)); !links->EOF_(); links->SKIP(1)) {
      if (padded(text_at(*links, "LINKGLSR"), 3) != series || text_at(*links, "LINKGLVN") != six) break;
      stale.push_back(links->RECNO());
    }
    for (std::int64_t r : stale) {
      links->GOTO(r);
      all &= links->DELETE_() && links->COMMITANDUNLOCK();
    }
  }
  return all;
}

bool bill_details_migration(DECLAREDTABLE& t, const Usual& old) {
  bool all = true;
  // Rebate and interest kept under older names: the check run copied the
  // visible rows of the old copy in order, so the n-th visible old row is
  // record n here.
  if (inventory::has_old_field(old, "PD2IREBATE") && !inventory::has_old_field(old, "PD2REBATE")) {
    dbf::Table copy;
    if (!open_old_copy(copy, t, "PDCDTL")) return false;
    HeldAlone held(t, t.share_mode(), Usual(0));
    if (!held.ok()) return false;
    rt::SettingGuard hide_deleted(&rt::RunSettings::deleted, true);
    copy.go_top();
    for (t.GOTOP(); !t.EOF_() && !copy.eof(); t.SKIP(1), copy.skip(1)) {
      const Usual rebate = copy.field_get("PD2IREBATE");
      const Usual interest = inventory::has_old_field(old, "PD2NTR") ? copy.field_get("PD2NTR") : Usual(0.0);
      all &= inventory::write_row(
          t,
          [&] {
            t.FIELDPUT(Usual("PD2REBATE"), Usual(inventory::number_of(rebate)));
            t.FIELDPUT(Usual("PD2INTR"), Usual(inventory::number_of(interest)));
          },
          "Carrying a cheque bill's rebate and interest");
    }
    copy.close();
  }
  if (!inventory::has_old_field(old, "PD2SR")) {
    HeldAlone held(t, t.share_mode(), Usual(0));
    if (!held.ok()) return false;
    for (t.GOTOP(); !t.EOF_(); t.SKIP(1))
      all &= inventory::write_row(t, [&] { t.FIELDPUT(Usual("PD2SR"), Usual("Rp")); }, "Setting a cheque's series");
  }
  if (!inventory::has_old_field(old, "PD2ISNO")) all &= number_cheque_bills(t);
  if (!inventory::has_old_field(old, "PD2BILLDT")) {
    HeldAlone held(t, t.share_mode(), Usual(0));
    if (!held.ok()) return false;
    rt::Ref<DBFSERVER> ledger = open_existing(t, "GRLEDGER", Usual("GL_SR"));
    for (t.GOTOP(); !t.EOF_(); t.SKIP(1)) {
      const bool found = ledger && ledger->SEEK(
          Usual(line_key(text_at(t, "PD2BILLSR"), text_at(t, "PD2GLVHNO"), text_at(t, "PD2GLISNO"))));
      const double amount = found ? std::abs(number_at(*ledger, "GLAMOUNT")) : 0.0;
      const rt::Date date = found ? date_at(*ledger, "GLDATE") : rt::Date();
      all &= inventory::write_row(
          t,
          [&] {
            t.FIELDPUT(Usual("PD2BILLAMT"), Usual(amount));
            t.FIELDPUT(Usual("PD2BILLDT"), Usual(date));
          },
          "Filling a cheque bill's amount and date");
    }
    if (ledger) ledger->CLOSE();
  }
  return all && widen_series_columns(t, t.share_mode(), old, {"PD2BILLSR"});
}

}  // namespace

bool GRLEDGER::POSTCHANGE(const Usual& old, const Usual& progress) {
  bool all = widen_series_columns(*this, UDBFSHARED, old, {"GLVTSERIES"}, false,
                                  [this](std::string_view, const std::string&, const std::string& wide) {
                                    const std::string reference = util::trim(text_at(*this, "GLREFVNO"));
                                    if (wide.size() < 2 || wide[1] != 'C' || reference.empty()) return;
                                    const long number = static_cast<long>(util::RVAL(reference));
                                    std::string prefix = wide.substr(0, 1) == "1" ? "" : wide.substr(0, 1);
                                    FIELDPUT(Usual("GLREFVNO"),
                                             Usual(prefix + "CC" + util::pad_left(std::to_string(number), 6, '0')));
                                  });
  if (!inventory::has_old_field(old, "GLPART")) return all;
  rt::Ref<GLPART> parts = narration_table(*this);
  if (!parts) return false;
  util::CloseOnExit close_parts(*parts);
  dbf::Table copy;
  if (!open_old_copy(copy, *this, "GRLEDGER")) return false;
  for (copy.go_top(); !copy.eof(); copy.skip(1)) {
    const std::string text = text_of(copy.field_get("GLPART"));
    if (util::trim(text).empty()) continue;
    const std::string series = text_of(copy.field_get("GLVTSERIES"));
    const std::string voucher = text_of(copy.field_get("GLVHNO"));
    const std::string item = text_of(copy.field_get("GLISNO"));
    if (progress.is_object()) {
      try {
        progress.as_object()->send(Symbol("RUNNINGMSG"), {Usual(series + voucher)});
      } catch (const rt::RuntimeError&) {
      }
    }
    auto upper = [](std::string s) {
      for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      return util::trim(s);
    };
    const std::string stored = parts->GETPART(series, voucher, item, true);
    if (util::trim(stored).empty() || upper(stored) != upper(text))
      all &= append_pieces(*parts, series, voucher, item, text);
  }
  copy.close();
  return all;
}

bool GLPART::POSTCHANGE(const Usual& old, const Usual&) {
  return widen_series_columns(*this, UDBFSHARED, old, {"GPVTSERIES"}, false,
                              [this](std::string_view, const std::string&, const std::string& wide) {
                                const std::string part = text_at(*this, "GPPART");
                                if (wide.size() >= 2 && wide[1] == 'C' && part.rfind("Sales Invoice No.", 0) == 0)
                                  FIELDPUT(Usual("GPPART"),
                                           Usual("Sales Invoice No. " + wide + "-" + text_at(*this, "GPVHNO")));
                              });
}

bool VHEADER::POSTCHANGE(const Usual& old, const Usual& progress) {
  if (!inventory::has_old_field(old, "VHPART")) return true;
  rt::Ref<GLPART> parts = narration_table(*this);
  if (!parts) return false;
  util::CloseOnExit close_parts(*parts);
  dbf::Table copy;
  if (!open_old_copy(copy, *this, "VHEADER")) return false;
  bool all = true;
  for (copy.go_top(); !copy.eof(); copy.skip(1)) {
    const std::string text = text_of(copy.field_get("VHPART"));
    if (util::trim(text).empty()) continue;
    const std::string series = text_of(copy.field_get("VHVTSERIES"));
    const std::string voucher = text_of(copy.field_get("VHNO"));
    if (progress.is_object()) {
      try {
        progress.as_object()->send(Symbol("RUNNINGMSG"), {Usual(series + voucher)});
      } catch (const rt::RuntimeError&) {
      }
    }
    all &= append_pieces(*parts, series, voucher, "  ", text);
  }
  copy.close();
  return all;
}

bool LINK::POSTCHANGE(const Usual& old, const Usual&) {
  if (old_width(old, "LINKGLSR") != 2 && old_width(old, "LINKEDGLSR") != 2) return true;
  // The settling series decides whether the file is an old one; the linked
  // series is widened with it.
  const Usual as_old = old_width(old, "LINKGLSR") == 2 ? old : Usual(rt::Array{Usual(rt::Array{"LINKGLSR", "C", 2L, 0L})});
  return widen_series_columns(
      *this, UDBFSHARED, as_old, {"LINKGLSR", "LINKEDGLSR"}, false,
      [this](std::string_view column, const std::string&, const std::string& wide) {
        if (column != "LINKEDGLSR" || wide.size() < 2 || wide[1] != 'C') return;
        const std::string remark = text_at(*this, "LINKREMARK");
        if (remark.rfind("Sales Invoice No.", 0) != 0) return;
        std::string longer = padded(remark, 19) + "C" + (remark.size() > 19 ? remark.substr(19) : std::string());
        FIELDPUT(Usual("LINKREMARK"), Usual(longer.substr(0, 40)));
      });
}

void register_migrations() {
  set_migration("PDCHDR", [](DECLAREDTABLE& t, const Usual& old) {
    if (inventory::has_old_field(old, "PDCSR")) return true;
    HeldAlone held(t, t.share_mode(), Usual(0));
    if (!held.ok()) return false;
    bool all = true;
    for (t.GOTOP(); !t.EOF_(); t.SKIP(1))
      all &= inventory::write_row(t, [&] { t.FIELDPUT(Usual("PDCSR"), Usual("Rp")); }, "Setting a cheque's series");
    return all;
  });
  set_migration("PDCDTL", bill_details_migration);
  for (auto [table, column] : {std::pair{"IDETAIL", "IDGLSERIES"}, std::pair{"VATDTL", "GLVTSERIES"}}) {
    const char* c = column;
    set_migration(table, [c](DECLAREDTABLE& t, const Usual& old) {
      return widen_series_columns(t, t.share_mode(), old, {c}, true);
    });
  }
  set_migration("DXIDTL", [](DECLAREDTABLE& t, const Usual& old) {
    return widen_series_columns(t, t.share_mode(), old, {"BILLSR"});
  });
  set_migration("ITCDTL", [](DECLAREDTABLE& t, const Usual& old) {
    if (old_width(old, "ITCBILLSR") != 2) return true;
    HeldAlone held(t, t.share_mode(), Usual(0));
    if (!held.ok()) return false;
    bool all = true;
    for (t.GOTOP(); !t.EOF_(); t.SKIP(1)) {
      const std::string wide = util::trim(text_at(t, "ITCBILLSR")) + "A";
      all &= inventory::write_row(t, [&] { t.FIELDPUT(Usual("ITCBILLSR"), Usual(wide)); }, "Widening a bill series");
    }
    return all;
  });
  set_migration("GLLINK", [](DECLAREDTABLE& t, const Usual& old) {
    if (old_width(old, "GLVHSR") != 2) return true;
    const std::string documents = text_of(global_setting(Symbol("TRANSERIES")));
    const std::string returns = text_of(global_setting(Symbol("TRANRETSR")));
    bool all = widen_series_columns(t, t.share_mode(), old, {"GLVHSR"});
    HeldAlone held(t, t.share_mode(), Usual(0));
    if (!held.ok()) return false;
    for (t.GOTOP(); !t.EOF_(); t.SKIP(1)) {
      const std::string text = text_at(t, "GLLINKDATA");
      const std::string wide = widened_link_text(util::rtrim(text), documents, returns);
      if (wide == util::rtrim(text)) continue;
      if (wide.size() > 255) log_line("GLLINK: the links of " + text_at(t, "GLVHSR") + text_at(t, "GLVHNO") +
                                      " grew past 255 characters; the LINK table keeps them whole");
      all &= inventory::write_row(t, [&] { t.FIELDPUT(Usual("GLLINKDATA"), Usual(wide.substr(0, 255))); },
                                  "Widening the series of a link text");
    }
    return all;
  });
}

}  // namespace quim::data::accounting

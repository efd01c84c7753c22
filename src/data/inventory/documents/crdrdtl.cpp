#include "data/inventory/documents/crdrdtl.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/exports/crdrexport.h"
#include "data/inventory/exports/exportlayout.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/stock/stockrules.h"
#include "data/table_guards.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "util/notelines.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

// A text field without its trailing blanks.
std::string trimmed(DBFSERVER& s, const char* field) {
  return util::rtrim(text_of(s.FIELDGET(Usual(field))));
}
rt::Date date_of(DBFSERVER& s, const char* field) {
  const Usual v = s.FIELDGET(Usual(field));
  return v.is_date() ? v.as_date() : rt::Date();
}

std::string default_series() {
  return settings::has_sysconst() ? settings::sysconst().DEFAULTSSR : std::string("A");
}
std::string default_location() {
  return settings::has_sysconst() ? settings::sysconst().DEFLOCATION : std::string("01");
}
double first_lot_number() {
  return settings::has_sysconst() ? settings::sysconst().FIRSTLOTNO.value : 999000000001.0;
}

Array line_index(const char* bag, const std::string& p) {
  // The date tag carries only its key text.
  return index_file(
      bag, {tag_row((p + "NO").c_str(), "CDSERIES+CDSSR+PADL(CDSEQNO,6,\"0\")"),
            plain_tag_row((p + "DT").c_str(), "CDPDCODE+DTOS(CDDATE)"),
            tag_row((p + "SINO").c_str(), "CDSICMSR+CDSICMSERI+PADL(CDSICMNO,6,\"0\")"),
            tag_row((p + "ST").c_str(), "CDSTOCKIST+CDSERIES+CDSSR+PADL(CDSEQNO,6,\"0\")")});
}

// Block A: empty locations take DEFLOCATION.
bool fill_locations(DBFSERVER& s) {
  const std::string loc = default_location();
  return rewrite_all(
      s,
      [&]() -> Changes {
        if (!trimmed(s, "CDLOCCODE").empty()) return {};
        return {{"CDLOCCODE", Usual(loc)}};
      },
      "Filling the locations of the note lines");
}

// Block B: sub-series from the series, the converted and adjusted series.
bool fill_series(DBFSERVER& s) {
  const std::string ssr = default_series();
  return rewrite_all(
      s,
      [&]() -> Changes {
        Changes c;
        const std::string series = trimmed(s, "CDSERIES");
        static const std::pair<const char*, const char*> kSub[] = {{"c", "C"}, {"s", "S"}, {"a", "A"},
                                                                   {"u", "O"}, {"e", "P"}, {"i", "I"}};
        for (const auto& [from, to] : kSub)
          if (series == from) c.emplace_back("CDSSR", Usual(to));
        if ((series == "o" || series == "m" || series == "t") && trimmed(s, "CDSSR").empty())
          c.emplace_back("CDSSR", Usual(ssr));
        if (num(s, "CDPHSEQNO") != 0) c.emplace_back("CDPHSSR", Usual(ssr));
        if (num(s, "CDSICMNO") != 0) c.emplace_back("CDSICMSERI", s.FIELDGET(Usual("CDSICMSR")));
        return c;
      },
      "Filling the sub-series of the note lines");
}

// Batches without a lot number are numbered after the highest one, never
// below FIRSTLOTNO, in BH_PB order under the batch file's lock; numbers
// already given stay.
bool number_new_batches(DBFSERVER& batches) {
  FileLock lock(batches);
  if (!lock.ok()) {
    log_line("Note lines: the batch file " + batches.full_name() +
             " could not be locked; no lot number is given");
    return false;
  }
  KeepOrder keep(batches);
  batches.SETORDER(Usual("BH_PB"));
  double highest = 0;
  for (batches.GOTOP(); !batches.EOF_(); batches.SKIP()) highest = std::max(highest, num(batches, "LOTNO"));
  double next = std::max(first_lot_number(), highest + 1);
  bool all = true;
  for (batches.GOTOP(); !batches.EOF_(); batches.SKIP()) {
    if (num(batches, "LOTNO") != 0) continue;
    desc::status("Update Lot No. In Batch ");
    const bool ok = write_row(
        batches, [&] { batches.FIELDPUT(Usual("LOTNO"), Usual::number(next, 15, 0)); },
        "Numbering the lots of the batches");
    if (ok) next += 1;
    all &= ok;
    process_pending_events();
  }
  return all;
}

// Block C: each line takes its batch's lot number.
bool take_lot_numbers(DBFSERVER& s, DBFSERVER& batches, const char* text) {
  KeepOrder keep(batches);
  batches.SETORDER(Usual("BH_PB"));
  return rewrite_all(
      s,
      [&]() -> Changes {
        desc::status(text);
        const std::string code = text_of(s.FIELDGET(Usual("CDPDCODE")));
        const double lot = batches.SEEK(Usual(code + batch_no_key(text_of(s.FIELDGET(Usual("CDBHNO"))))))
                               ? num(batches, "LOTNO")
                               : 0;
        if (lot == num(s, "CDLOTNO")) return {};
        return {{"CDLOTNO", Usual::number(lot, 15, 0)}};
      },
      "Filling the lot numbers of the note lines");
}

// Block D: the stock-adjustment headers' empty series and locations.
bool fill_adjustments(const DBFSERVER& owner) {
  rt::Ref<DBFSERVER> adj = open_beside(owner, "ADJHDR");
  if (!adj) return true;  // no adjustment file: nothing to fill, nothing made
  util::CloseOnExit close(*adj);
  if (adj->FIELDPOS(Usual("ADSERIES")) == 0 || adj->FIELDPOS(Usual("ADLOCCODE")) == 0) return true;
  adj->SETORDER(Usual(0));
  desc::status("Updating Adjustment Please Wait... ");
  const std::string ssr = default_series(), loc = default_location();
  const bool all = rewrite_all(
      *adj,
      [&]() -> Changes {
        Changes c;
        if (trimmed(*adj, "ADSERIES").empty()) c.emplace_back("ADSERIES", Usual(ssr));
        if (trimmed(*adj, "ADLOCCODE").empty()) c.emplace_back("ADLOCCODE", Usual(loc));
        return c;
      },
      "Filling the series and locations of the stock adjustments");
  desc::status("");
  return all;
}

// Blocks A to C of either side.
bool migrate_lines(CRDRDTLSERVER& s, std::optional<bool>& share_mode, const Usual& old_structure,
                   bool customer) {
  const bool locations = !has_old_field(old_structure, "CDLOCCODE");
  const bool series = !has_old_field(old_structure, "CDPHSSR");
  const bool lots = !has_old_field(old_structure, "CDLOTNO");
  if (!locations && !series && !lots) return true;
  HeldAlone held(s, share_mode, Usual(0));
  if (!held.ok()) {
    log_line("Note lines: " + s.full_name() +
             " could not be had exclusively; the new columns are not filled");
    return false;
  }
  s.SETORDER(Usual(0));
  bool all = true;
  if (locations) {
    if (customer) desc::status("Updating Cr/Dr Note Please Wait..");
    all &= fill_locations(s);
    if (customer) desc::status("");
  }
  if (series) {
    desc::status("Updating Cr/Dr Note Please Wait..");
    all &= fill_series(s);
    desc::status("");
  }
  if (lots) {
    rt::Ref<DBFSERVER> batches = open_beside(s, "BATCH");
    if (batches) {
      util::CloseOnExit close(*batches);
      if (customer) all &= number_new_batches(*batches);
      all &= take_lot_numbers(s, *batches,
                              customer ? "Update Lot No. In CrdrNote  " : "Update Lot No. In CrdrNote1  ");
    }
    desc::status("");
  }
  return all;
}

// Adds to the quantity of the first row holding the batch.
void add_to_batch(Array& rows, const std::string& batch, double quantity) {
  for (std::size_t i = 1; i <= rows.size(); ++i) {
    Array row = rows[i].as_array();
    if (util::rtrim(row[1].str()) == batch) {
      row[2] = Usual(row[2].as_double() + quantity);
      return;
    }
  }
}

bool has_batch(const Array& rows, const std::string& batch) {
  for (std::size_t i = 1; i <= rows.size(); ++i)
    if (util::rtrim(rows[i].as_array()[1].str()) == batch) return true;
  return false;
}

// Adds (sign 1) or takes away (-1) the breakage and expiry note lines of
// the product up to the date, walking the date tag.
void add_note_lines(DBFSERVER& lines, const char* tag, const std::string& code, rt::Date as_on, double sign,
                    Array& rows) {
  KeepOrder keep(lines);
  if (!lines.SETORDER(Usual(tag))) return;
  lines.SEEK(Usual(code), Usual(true));
  for (; !lines.EOF_(); lines.SKIP()) {
    process_pending_events();
    if (trimmed(lines, "CDPDCODE") != util::rtrim(code)) break;
    if (date_of(lines, "CDDATE") > as_on) break;
    const std::string type = text_of(lines.FIELDGET(Usual("CDTYPE")));
    if (type != "B" && type != "E") continue;
    add_to_batch(rows, trimmed(lines, "CDBHNO"),
                 sign * util::decimal_boxes(num(lines, "CDQTY"), num(lines, "CDLOWUNIT")));
  }
}

}  // namespace

std::string supplier_line_tag(std::string_view order) {
  std::string t = rt::upper_ascii(util::trim(order));
  if (t == "CD_NO" || t == "CD_DT" || t == "CD_SINO" || t == "CD_ST") t.insert(2, "2");
  return t;
}

// ============================================================ the classes

util::NoteLine NoteLineCursor::current() {
  util::NoteLine l;
  auto text = [this](const char* f) { return text_of(s_.FIELDGET(Usual(f))); };
  l.CDTYPE = text("CDTYPE");
  l.CDSERIES = text("CDSERIES");
  l.CDSSR = text("CDSSR");
  l.CDSEQNO = static_cast<std::int64_t>(num(s_, "CDSEQNO"));
  l.CDQTY = num(s_, "CDQTY");
  l.CDLOWUNIT = num(s_, "CDLOWUNIT");
  l.CDPDCODE = text("CDPDCODE");
  l.CDBHNO = text("CDBHNO");
  l.CDDATE = date_of(s_, "CDDATE");
  l.CDAMOUNT = num(s_, "CDAMOUNT");
  l.CDBASEQTY = num(s_, "CDBASEQTY");
  l.CDFREEQTY = num(s_, "CDFREEQTY");
  l.CDPRICE = num(s_, "CDPRICE");
  l.CDLESSBY = num(s_, "CDLESSBY");
  l.CDDISCOUNT = num(s_, "CDDISCOUNT");
  l.CDBOXSIZE = num(s_, "CDBOXSIZE");
  l.CDTXSEQNO = text("CDTXSEQNO");
  l.CDTXMETHOD = text("CDTXMETHOD");
  l.CDTAXAC = s_.FIELDGET(Usual("CDTAXAC"));
  l.CDRTTYPE = text("CDRTTYPE");
  l.CDMRP = num(s_, "CDMRP");
  l.CDEXTDON = s_.FIELDGET(Usual("CDEXTDON"));
  l.CDTPR = num(s_, "CDTPR");
  l.disc_type = GETDISCTYPE(s_);
  l.sch_disc = GETSCHDISC(s_);
  l.sdisc_type = GETSDISCTYPE(s_);
  l.lot_disc = GETLOTDISC(s_);
  return l;
}

std::string NoteLineCursor::order() {
  const int n = s_.INDEXORD();
  if (n == 0) return {};
  const Usual name = s_.ORDERINFO(5, Usual(n));  // the order's name
  return name.is_string() ? name.str() : std::string();
}

util::CDAMTINFO CRDRDTLSERVER::CALCRECAMT(util::NoteHeaderTable* header, const Usual& tax_types,
                                          const Usual& batches, std::optional<int> option,
                                          util::NoteTaxSummary* summary, const Usual& pminfo,
                                          util::NoteServices& services) {
  NoteLineCursor lines(*this);
  return util::CALCCDRECAMT(lines, header, tax_types, batches, option, summary, pminfo, Usual(), services);
}

const rt::ClassInfo& CRDRDTLSERVER::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("CRDRDTLSERVER", &PDBFSERVER::klass())
          .ivar(
              "LCR2DTL", [](rt::Object& o) { return Usual(static_cast<CRDRDTLSERVER&>(o).LCR2DTL); },
              [](rt::Object& o, const Usual& v) { static_cast<CRDRDTLSERVER&>(o).LCR2DTL = logic_of(v); });
  return c;
}

const rt::ClassInfo& CRDRDTL::klass() {
  static const rt::ClassInfo c =
      table_class<CRDRDTL>("CRDRDTL", CRDRDTLSERVER::klass())
          .method("EXSTOCKARRAYASON", [](rt::Object& o, std::span<const Usual> a) {
            auto server = [&a](std::size_t i) -> DBFSERVER* {
              if (i >= a.size() || !a[i].is_object()) return nullptr;
              return dynamic_cast<DBFSERVER*>(a[i].as_object().get());
            };
            DBFSERVER *sup = server(2), *exb = server(3), *bh = server(4), *st = server(5);
            if (!sup || !exb || !bh || !st) return Usual(Array());
            return Usual(static_cast<CRDRDTL&>(o).EXSTOCKARRAYASON(
                !a.empty() ? text_of(a[0]) : std::string(),
                a.size() > 1 && a[1].is_date() ? a[1].as_date() : rt::Date(), *sup, *exb, *bh, *st));
          });
  return c;
}

Array CRDRDTL::FIELDDESC() const { return note_line_fields(false); }
Array CRDRDTL::INDEXLIST() const { return line_index("CRDRDTL.CDX", "CD_"); }

void CRDRDTL::PREINIT(const Usual& arg) {
  LCR2DTL = false;
  PDBFSERVER::PREINIT(arg);
}

bool CRDRDTL::POSTCHANGE(const Usual& old_structure, const Usual&) {
  bool all = migrate_lines(*this, UDBFSHARED, old_structure, true);
  all &= fill_adjustments(*this);
  return all;
}

Array CRDRDTL::EXSTOCKARRAYASON(std::string_view code_arg, rt::Date as_on, DBFSERVER& supplier_lines,
                                DBFSERVER& expired_batches, DBFSERVER& batches, DBFSERVER& stock) {
  Array rows;
  if (as_on.empty()) {
    const Usual current = global_setting(Symbol("CURRENTDATE"));
    as_on = current.is_date() ? current.as_date() : rt::Date::today();
  }
  // The product code as the keys hold it.
  const std::string code = desc::pad(util::rtrim(code_arg), 12);
  const std::string code_trimmed = util::rtrim(code);

  auto batches_of = [&](DBFSERVER& t, bool expired) {
    KeepOrder keep(t);
    if (!t.SETORDER(Usual("BH_PX"))) return;
    t.SEEK(Usual(code), Usual(true));
    for (; !t.EOF_() && trimmed(t, "BHPDCODE") == code_trimmed; t.SKIP()) {
      process_pending_events();
      const Usual number = t.FIELDGET(Usual("BHNO"));
      if (expired)
        rows.add(Usual(Array{number, Usual(num(t, "BHOPQTY"))}));
      else if (!has_batch(rows, util::rtrim(text_of(number))))
        rows.add(Usual(Array{number, Usual(0.0)}));
    }
  };
  batches_of(expired_batches, true);
  batches_of(batches, false);

  {
    // Godown breakage: every "B" line of the batch up to the date. The tag
    // puts the sub-series before the date, so a later line of one
    // sub-series may stand before an earlier line of the next: such lines
    // are passed over, not taken as the end.
    KeepOrder keep(stock);
    if (stock.SETORDER(Usual("ST_PB"))) {
      for (std::size_t i = 1; i <= rows.size(); ++i) {
        Array row = rows[i].as_array();
        const std::string batch = text_of(row[1]);
        const std::string batch_trimmed = util::rtrim(batch);
        stock.SEEK(Usual(code + batch + "B"), Usual(true));
        double added = 0;
        for (; !stock.EOF_(); stock.SKIP()) {
          process_pending_events();
          if (trimmed(stock, "STPDCODE") != code_trimmed || trimmed(stock, "STBHNO") != batch_trimmed ||
              text_of(stock.FIELDGET(Usual("STSR"))) != "B")
            break;
          if (date_of(stock, "STDATE") > as_on) continue;
          added += num(stock, "STQTYIN") + std::trunc(num(stock, "STFREEQTY")) + num(stock, "STREPLQTY");
        }
        row[2] = Usual(row[2].as_double() + added);
      }
    }
  }

  add_note_lines(*this, "CD_DT", code, as_on, 1, rows);
  add_note_lines(supplier_lines, "CD2_DT", code, as_on, -1, rows);
  return rows;
}

const rt::ClassInfo& CR2DTL::klass() {
  static const rt::ClassInfo c = table_class<CR2DTL>("CR2DTL", CRDRDTLSERVER::klass())
                                     .method("SETORDER", [](rt::Object& o, std::span<const Usual> a) {
                                       return Usual(static_cast<CR2DTL&>(o).SETORDER(
                                           a.empty() ? Usual() : a[0], a.size() > 1 ? a[1] : Usual()));
                                     });
  return c;
}

Array CR2DTL::FIELDDESC() const { return note_line_fields(true); }
Array CR2DTL::INDEXLIST() const { return line_index("CR2DTL.CDX", "CD2_"); }

void CR2DTL::PREINIT(const Usual& arg) {
  LCR2DTL = true;
  PDBFSERVER::PREINIT(arg);
}

bool CR2DTL::SETORDER(const Usual& order, const Usual& file) {
  if (!order.is_string()) return DBFSERVER::SETORDER(order, file);
  return DBFSERVER::SETORDER(Usual(supplier_line_tag(order.str())), file);
}

bool CR2DTL::POSTCHANGE(const Usual& old_structure, const Usual&) {
  return migrate_lines(*this, UDBFSHARED, old_structure, false);
}

}  // namespace quim::data::inventory

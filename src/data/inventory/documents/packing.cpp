#include "data/inventory/documents/packing.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/documents/chlndtl.h"
#include "data/inventory/exports/exportlayout.h"
#include "data/inventory/fieldtypes.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/stock/stockrules.h"
#include "data/table_guards.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::data::inventory {

using layout::spec;
using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

// A text field without its trailing blanks.
std::string trimmed(DBFSERVER& s, const char* field) {
  return util::rtrim(text_of(s.FIELDGET(Usual(field))));
}
std::string default_series() {
  return settings::has_sysconst() ? settings::sysconst().DEFAULTSSR : std::string("A");
}
std::string default_location() {
  return settings::has_sysconst() ? settings::sysconst().DEFLOCATION : std::string("01");
}
double at_least_one(double box) { return std::max(box, 1.0); }

std::string slip_key(std::string_view series, long number) {
  std::string n = std::to_string(number);
  if (n.size() < 6) n.insert(0, 6 - n.size(), '0');
  return std::string(series.empty() ? std::string_view(" ") : series.substr(0, 1)) + n;
}

// Does the stock table stand on a line of the slip (kind "K")?
bool on_slip_line(DBFSERVER& stock, long number, const std::string& series) {
  return !stock.EOF_() && text_of(stock.FIELDGET(Usual("STSR"))) == "K" && num(stock, "STSEQNO") == number &&
         trimmed(stock, "STSERIES") == util::rtrim(series);
}

// Finds the stock line of the slip line (kind "K", series, number, detail
// number) in St_no order; the table's order is put back and it stays on
// the line found.
bool find_stock_line(DBFSERVER& stock, long number, long detail, const std::string& series) {
  KeepOrder keep(stock);
  if (!stock.SETORDER(Usual("St_no"))) return false;
  stock.SEEK(Usual("K" + slip_key(series, number)));
  for (; on_slip_line(stock, number, series); stock.SKIP())
    if (num(stock, "STOSEQNO") == detail) return true;
  return false;
}

}  // namespace

std::function<bool()>& packing_note_conversion() {
  static std::function<bool()> hook;
  return hook;
}

double physical_quantity(double quantity, double free_quantity, double replacement) {
  return quantity + std::trunc(free_quantity) + replacement;
}

// ============================================================ PKHDR

const rt::ClassInfo& PKHDR::klass() {
  static const rt::ClassInfo c = table_class<PKHDR>("PKHDR", PDBFSERVER::klass());
  return c;
}

Array PKHDR::FIELDDESC() const {
  return Array{
      field_row<NUMERIC6>("PHSEQNO", "Entry No."),          field_row<DATEFS>("PHDATE", "Date"),
      field_row<CHARACTER7>("PHSTOCKIST", "Customer Code"), field_row<CHARACTER80>("PHREMARKS", "Remarks"),
      field_row<CHARACTER1>("PHCRDRSR", "Cr/Dr Series"),    field_row<NUMERIC6>("PHCRDRNO", "Cr/Dr No."),
      field_row<NUMERIC10_2>("PHNETAMT", "Net Amount"),     field_row<CHARACTER1>("PHCASHCR", "Cash/Credit"),
      field_row<CHARACTER5>("PHURCODE", "User CODE"),       field_row<CHARACTER5>("PHTIME", "Time"),
      field_row<LOGICALFS>("PHPRINTED", "Printed"),         field_row<CHARACTER5>("PHSPCODE", "Sales Person"),
      field_row<CHARACTER2>("PHLOCCODE", "Location"),       field_row<CHARACTER1>("PHSERIES", "Series"),
      field_row<CHARACTER1>("PHCRDRSSR", "Cr/Dr sSeries"),
  };
}

Array PKHDR::INDEXLIST() const {
  return index_file("PKHDR.CDX",
                            {tag_row("PH_NO", "PHSERIES+PadL(PHSEQNO,6,'0')"),
                             tag_row("PH_ST", "PHSTOCKIST+DTOS(PHDATE)"),
                             tag_row("PH_DT", "DTOS(PHDATE)+PHSERIES+STR(PHSEQNO,6)")});
}

bool PKHDR::POSTCHANGE(const Usual& old_structure, const Usual&) {
  const bool cash_credit = !has_old_field(old_structure, "PHCASHCR");
  const bool defaults =
      !(has_old_field(old_structure, "PHLOCCODE") && has_old_field(old_structure, "PHCRDRSSR"));
  if (!cash_credit && !defaults) return true;
  HeldAlone held(*this, UDBFSHARED, Usual(0));
  if (!held.ok()) {
    log_line("Packing slips: " + full_name() +
             " could not be had exclusively; the new columns are not filled");
    return false;
  }
  SETORDER(Usual(0));
  bool all = true;
  if (cash_credit) {
    QuietTable quiet(*this);
    rt::Ref<DBFSERVER> customers = desc::open_by_file(DBFPATH(), "CUSTOMER", false, true);
    if (customers && !customers->SETORDER(Usual("CU_CD"))) customers = {};
    all &= rewrite_all(
        *this,
        [&]() -> Changes {
          if (!trimmed(*this, "PHCASHCR").empty()) return {};
          const bool credit = customers && customers->SEEK(FIELDGET(Usual("PHSTOCKIST"))) &&
                              num(*customers, "CUCREDITDY") != 0;
          return {{"PHCASHCR", Usual(credit ? "R" : "C")}};
        },
        "Filling cash or credit of the packing slips");
    if (customers) customers->CLOSE();
  }
  if (defaults) {
    desc::status("Updating Packing Please Wait..");
    const std::string ssr = default_series(), loc = default_location();
    all &= rewrite_all(
        *this,
        [&]() -> Changes {
          Changes c;
          if (trimmed(*this, "PHSERIES").empty()) c.emplace_back("PHSERIES", Usual(ssr));
          if (trimmed(*this, "PHLOCCODE").empty()) c.emplace_back("PHLOCCODE", Usual(loc));
          if (num(*this, "PHCRDRNO") != 0) c.emplace_back("PHCRDRSSR", Usual(ssr));
          return c;
        },
        "Filling the series and locations of the packing slips");
    desc::status("");
  }
  return all;
}

// ============================================================ PACKING

const rt::ClassInfo& PACKING::klass() {
  auto self = [](rt::Object& o) -> PACKING& { return static_cast<PACKING&>(o); };
  auto arg = [](std::span<const Usual> a, std::size_t i) { return i < a.size() ? a[i] : Usual(); };
  static const rt::ClassInfo c =
      table_class<PACKING>("PACKING", PDBFSERVER::klass())
          .access("PKAMOUNT", [self](rt::Object& o) { return Usual(self(o).PKAMOUNT()); })
          .access("PKCHARGEDQTY", [self](rt::Object& o) { return Usual(self(o).PKCHARGEDQTY()); })
          .access("PKDISCOUNTEDAMT", [self](rt::Object& o) { return Usual(self(o).PKDISCOUNTEDAMT()); })
          .access("PKBOXLOOSECQTY", [self](rt::Object& o) { return Usual(self(o).PKBOXLOOSECQTY()); })
          .access("PKBOXLOOSEFQTY", [self](rt::Object& o) { return Usual(self(o).PKBOXLOOSEFQTY()); })
          .access("PKRATEDETAIL", [self](rt::Object& o) { return Usual(self(o).PKRATEDETAIL()); })
          .method("PKCALCARRAY",
                  [self, arg](rt::Object& o, std::span<const Usual> a) {
                    return Usual(self(o).PKCALCARRAY(arg(a, 0)));
                  })
          .method("CALCITVALUE",
                  [self, arg](rt::Object& o, std::span<const Usual> a) {
                    const Usual calc = arg(a, 0);
                    if (!calc.is_object() || !calc.as_object()) return Usual();
                    return self(o).CALCITVALUE(*calc.as_object(), arg(a, 1), arg(a, 2), arg(a, 3));
                  })
          .method("SEEKSTREC",
                  [self, arg](rt::Object& o, std::span<const Usual> a) {
                    auto* stock = arg(a, 0).is_object()
                                      ? dynamic_cast<DBFSERVER*>(arg(a, 0).as_object().get())
                                      : nullptr;
                    return Usual(stock ? self(o).SEEKSTREC(*stock) : false);
                  })
          .method("CHECKDUPLICATEPKISEQNO", [self, arg](rt::Object& o, std::span<const Usual> a) {
            auto* stock =
                arg(a, 1).is_object() ? dynamic_cast<DBFSERVER*>(arg(a, 1).as_object().get()) : nullptr;
            if (!stock || !arg(a, 0).is_number()) return Usual(false);
            return Usual(self(o).CHECKDUPLICATEPKISEQNO(static_cast<long>(arg(a, 0).as_long()), *stock,
                                                        text_of(arg(a, 2))));
          });
  return c;
}

Array PACKING::FIELDDESC() const {
  return Array{
      field_row<CHARACTER1>("PKSERIES", "Series"),
      field_row<NUMERIC6>("PKSEQNO", "Entry No."),
      field_row<CHARACTER2>("PKLOCCODE", "Location"),
      field_row<NUMERIC6>("PKISEQNO", "Detail No."),
      field_row<DATEFS>("PKDATE", "Date"),
      field_row<CHARACTER7>("PKSTOCKIST", "Stockist Code"),
      field_row<CHARACTER12>("PKPDCODE", "Product Code"),
      field_row<BNOWIDTHFS>("PKBHNO", "Batch No."),
      field_row<RATEFS>("PKRATE", "Rate"),
      field_row("PKDISCOUNT", layout::spec<STDISCOUNTFS>(), "Discount"),
      field_row("PKDISCTPR", layout::spec<STDISCTPRFS>(), "Net Discount"),
      field_row<CHARACTER1>("PKDISCTYPE", "Discount Type"),
      field_row<CHARACTER1>("PKSDISCTYP", "Scheme Disc Type"),
      field_row<NUMERIC7_2>("PKSDISCOUN", "Scheme Discount"),
      field_row<NUMERIC8_2>("PKLOTDISC", "Lot Discount"),
      field_row("PKQTY", layout::spec<QTYWIDTHFS>(), "Quantity"),
      field_row<NUMERIC8_2>("PKFREEQTY", "Free Qty."),
      field_row<NUMERIC4>("PKSCHBASE", "Scheme Base Qty"),
      field_row<NUMERIC3>("PKSCHFREE", "Scheme Free Qty"),
      field_row("PKBOXSIZE", layout::spec<BOXSIZEFS>(), "Box Size"),
      field_row<NUMERIC5>("PKREPLQTY", "Replacement Qty."),
      field_row<CHARACTER7>("PKTXSEQNO", "Tax Type"),
      field_row<CHARACTER1>("PKSTSR", "Converted Series"),
      field_row<CHARACTER1>("PKSTSERIES", "Converted SSeries"),
      field_row<NUMERIC6>("PKSTSEQNO", "Converted Entry No."),
      field_row("PKPART", layout::spec<STPARTFS>(), layout::remark_caption()),
      field_row("PKCARGO", layout::spec<STCARGOFS>(), "Cargo"),
      field_row<LOGICALFS>("PKTOSALE", "Subject To Sales"),
      field_row<RATEFS>("PKMRP", "M.R.P."),
  };
}

Array PACKING::INDEXLIST() const {
  return index_file(
      "PACKING.CDX", {tag_row("PK_NO", "PKSERIES+padl(PKSEQNO,6,\"0\")+padl(PKISEQNO,6,\"0\")"),
                      tag_row("PK_ST", "PKSTOCKIST+DTOS(PKDATE)"),
                      tag_row("PK_DT", "DTOS(PKDATE)+PKSERIES+STR(PKSEQNO,6)"),
                      plain_tag_row("PK_PD", "PKPDCODE+DTOS(PKDATE)")});
}

bool PACKING::POSTCHANGE(const Usual& old_structure, const Usual&) {
  bool all = fill_after_change(old_structure);
  if (!has_old_field(old_structure, "PKTOSALE")) {
    // The slips' notes become credit/debit notes once, through the
    // company's start-up preparation.
    if (packing_note_conversion()) {
      all &= packing_note_conversion()();
    } else {
      log_line("Packing slip lines: " + full_name() +
               " gained PKTOSALE; the conversion of the slips' Cr/Dr entries into notes has not run");
      all = false;
    }
  }

  return all;
}

bool PACKING::fill_after_change(const Usual& old_structure) {
  HeldAlone held(*this, UDBFSHARED, Usual(0));
  if (!held.ok()) {
    log_line("Packing slip lines: " + full_name() +
             " could not be had exclusively; the new columns are not filled");
    return false;
  }
  SETORDER(Usual(0));
  const std::string ssr = default_series(), loc = default_location();
  bool all = rewrite_all(
      *this,
      [&]() -> Changes {
        Changes c;
        if (trimmed(*this, "PKSERIES").empty()) c.emplace_back("PKSERIES", Usual(ssr));
        if (trimmed(*this, "PKSTSERIES").empty() && !trimmed(*this, "PKSTSR").empty())
          c.emplace_back("PKSTSERIES", FIELDGET(Usual("PKSTSR")));
        if (trimmed(*this, "PKLOCCODE").empty()) c.emplace_back("PKLOCCODE", Usual(loc));
        return c;
      },
      "Filling the series and locations of the packing slip lines");

  if (!has_old_field(old_structure, "PKMRP")) {
    rt::Ref<DBFSERVER> products = open_beside(*this, "PRODUCT");
    rt::Ref<DBFSERVER> batches = open_beside(*this, "BATCH");
    if (products && batches && products->SETORDER(Usual("PD_CD")) && batches->SETORDER(Usual("BH_PB"))) {
      all &= rewrite_all(
          *this,
          [&]() -> Changes {
            const std::string code = text_of(FIELDGET(Usual("PKPDCODE")));
            if (!batches->SEEK(Usual(code + batch_no_key(text_of(FIELDGET(Usual("PKBHNO"))))))) return {};
            if (!products->SEEK(Usual(code))) return {};
            std::string n = std::to_string(static_cast<long>(num(*this, "PKSEQNO")));
            if (n.size() < 6) n.insert(0, 6 - n.size(), '0');
            desc::status("Updating Packing No. " + n);
            const double mrp = line_mrp(num(*this, "PKBOXSIZE"), num(*batches, "BHBOXSIZE"),
                                        num(*batches, "BHMRP"), num(*products, "PDBOXSIZE"));
            return {{"PKMRP", Usual(mrp)}};
          },
          "Filling the M.R.P. of the packing slip lines");
    }
    if (products) products->CLOSE();
    if (batches) batches->CLOSE();
  }
  desc::status("");
  return all;
}

double PACKING::free_fraction() {
  const double free = num(*this, "PKFREEQTY");
  return money::round(free - std::trunc(free), 2);
}

double PACKING::PKAMOUNT() {
  return (num(*this, "PKQTY") - free_fraction()) * num(*this, "PKRATE") /
         at_least_one(num(*this, "PKBOXSIZE"));
}

double PACKING::PKCHARGEDQTY() { return charged_quantity(num(*this, "PKQTY"), num(*this, "PKFREEQTY")); }

double PACKING::PKDISCOUNTEDAMT() {
  const double rate = num(*this, "PKRATE") / at_least_one(num(*this, "PKBOXSIZE"));
  return DISCOUNTEDAMT(num(*this, "PKQTY"), num(*this, "PKFREEQTY"), rate, num(*this, "PKDISCOUNT"),
                       GETDISCTYPE(*this), nullptr, GETSCHDISC(*this), GETSDISCTYPE(*this), nullptr);
}

std::string PACKING::PKBOXLOOSECQTY() {
  return GETBOXLOOSEQTY(num(*this, "PKQTY"), num(*this, "PKBOXSIZE"), 0, 11);
}

std::string PACKING::PKBOXLOOSEFQTY() {
  return GETBOXLOOSEQTY(num(*this, "PKFREEQTY"), num(*this, "PKBOXSIZE"), 2, 13);
}

Array PACKING::PKRATEDETAIL() { return Array{FIELDGET(Usual("PKRATE")), FIELDGET(Usual("PKBOXSIZE"))}; }

Array PACKING::PKCALCARRAY(const Usual& mode) {
  const double box = num(*this, "PKBOXSIZE");
  return Array{FIELDGET(Usual("PKQTY")),
               FIELDGET(Usual("PKFREEQTY")),
               Usual(box == 0 ? 0.0 : num(*this, "PKRATE") / box),
               FIELDGET(Usual("PKDISCOUNT")),
               Usual(GETDISCTYPE(*this)),
               Usual(GETSCHDISC(*this)),
               Usual(GETSDISCTYPE(*this)),
               FIELDGET(Usual("PKPDCODE")),
               FIELDGET(Usual("PKBHNO")),
               FIELDGET(Usual("PKDATE")),
               Usual(GETLOTDISC(*this)),
               mode,
               Usual(num(*this, "PKMRP") / at_least_one(box)),
               Usual(at_least_one(box))};
}

Usual PACKING::CALCITVALUE(rt::Object& calculator, const Usual& taxes, const Usual& batches,
                           const Usual& mode) {
  const Usual args[] = {taxes, batches, FIELDGET(Usual("PKTXSEQNO")), Usual(PKCALCARRAY(mode))};
  return calculator.send(Symbol("SCALCITVALUE"), args);
}

bool PACKING::SEEKSTREC(DBFSERVER& stock) {
  const long number = static_cast<long>(num(*this, "PKSEQNO"));
  const long detail = static_cast<long>(num(*this, "PKISEQNO"));
  const std::string series = text_of(FIELDGET(Usual("PKSERIES")));
  const bool found = find_stock_line(stock, number, detail, series);
  if (found) {
    const bool same_item = trimmed(*this, "PKPDCODE") == trimmed(stock, "STPDCODE") &&
                           trimmed(*this, "PKBHNO") == trimmed(stock, "STBHNO");
    const double mine =
        physical_quantity(num(*this, "PKQTY"), num(*this, "PKFREEQTY"), num(*this, "PKREPLQTY"));
    const double theirs =
        physical_quantity(num(stock, "STQTYIN"), num(stock, "STFREEQTY"), num(stock, "STREPLQTY"));
    if (same_item && money::is_zero(money::round(mine, 0) - money::round(theirs, 0)))
      return true;
  }
  // The stock table's own method fills its row from this line.
  if (!stock.has_method(Symbol("UPDATEFROMPK"))) {
    log_line("Packing slip " + slip_key(series, number) + " line " + std::to_string(detail) + ": " +
             stock.full_name() + " cannot take packing-slip lines; its stock line is not written");
    return false;
  }
  auto fill = [&] {
    const Usual args[] = {Usual(rt::Ref<rt::Object>(this)), Usual("K")};
    stock.send(Symbol("UPDATEFROMPK"), args);
  };
  if (found) {
    if (!stock.RECLOCK()) return true;  // a refused lock leaves the stock line as it was
    return write_row(stock, fill, "Writing the stock line of a packing-slip line", false);
  }
  if (!stock.APPEND()) {
    log_line("Packing slip " + slip_key(series, number) + " line " + std::to_string(detail) +
             ": no stock line could be added to " + stock.full_name());
    return false;
  }
  return write_row(stock, fill, "Adding the stock line of a packing-slip line", false);
}

bool PACKING::CHECKDUPLICATEPKISEQNO(long number, DBFSERVER& stock, std::string_view series_arg) {
  const std::string series(series_arg);
  KeepOrder keep(*this, true);
  if (!SETORDER(Usual("PK_NO"))) return false;
  // The slip's lines first, in PK_NO order: a renumbered line moves within
  // the order, so the walk does not follow the table.
  std::vector<std::pair<std::int64_t, long>> lines;
  std::set<long> taken;
  SEEK(Usual(slip_key(series, number)), Usual(true));
  for (; !EOF_() && num(*this, "PKSEQNO") == number && trimmed(*this, "PKSERIES") == util::rtrim(series);
       SKIP()) {
    const long detail = static_cast<long>(num(*this, "PKISEQNO"));
    lines.emplace_back(RECNO(), detail);
    taken.insert(detail);
  }
  bool all = true;
  long previous = 9999999;
  for (const auto& [recno, detail] : lines) {
    if (detail != previous) {
      previous = detail;
      continue;
    }
    long fresh = detail + 2000;
    while (taken.count(fresh)) fresh += 2000;
    taken.insert(fresh);
    GOTO(recno);
    // Its stock line: the slip's line with this detail number, product,
    // batch and quantities.
    bool matched = false;
    {
      KeepOrder stock_order(stock);
      if (stock.SETORDER(Usual("St_no"))) {
        stock.SEEK(Usual("K" + slip_key(series, number)));
        for (; on_slip_line(stock, number, series); stock.SKIP()) {
          if (num(stock, "STOSEQNO") == detail && trimmed(stock, "STPDCODE") == trimmed(*this, "PKPDCODE") &&
              trimmed(stock, "STBHNO") == trimmed(*this, "PKBHNO") &&
              num(stock, "STQTYIN") == num(*this, "PKQTY") &&
              num(stock, "STFREEQTY") == num(*this, "PKFREEQTY")) {
            matched = true;
            break;
          }
        }
      }
    }
    // The slip line first: when it cannot be renumbered, its stock line
    // keeps its number too, so the two never part.
    const bool renumbered = write_row(
        *this, [&] { FIELDPUT(Usual("PKISEQNO"), Usual(fresh)); },
        "Renumbering a repeated packing-slip line");
    all &= renumbered;
    if (!renumbered) continue;
    if (matched) {
      all &= write_row(
          stock, [&] { stock.FIELDPUT(Usual("STOSEQNO"), Usual(fresh)); },
          "Renumbering the stock line of a repeated packing-slip line");
    } else {
      GOTO(recno);
      all &= SEEKSTREC(stock);
    }
  }
  return all;
}

}  // namespace quim::data::inventory

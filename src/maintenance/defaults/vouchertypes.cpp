// The voucher types of every document series: created with their default
// names and texts when missing, their names written again to the current
// naming (alias, third-invoice and transfer-out names) when they exist.
#include <set>
#include <string>
#include <vector>

#include "data/accounting/vntype.h"
#include "data/inventory/masters/location.h"
#include "data/opened_table.h"
#include "maintenance/defaults/defaults.h"
#include "maintenance/defaults/seeding.h"
#include "maintenance/defaults/steps.h"
#include "maintenance/defaults/texts.h"
#include "settings/constants.h"
#include "util/strings.h"

namespace quim::maintenance::defaults {

using data::accounting::VoucherTypeArgs;
using rt::Usual;

namespace {

constexpr std::size_t kNameWidth = 20;  // VTNAME
constexpr std::size_t kCodeWidth = 3;   // VTSERIES

// What names a voucher type: the settings and the principal's alias.
struct Naming {
  std::string principal;  // one character
  std::string alias;      // trimmed
  std::string third;      // PKINVNAME, trimmed
  std::string transfer;   // TOINVNAME, trimmed
  bool multi_series = false;
};

Naming current_naming() {
  Naming n;
  n.principal = settings::has_vxconst() ? settings::vxconst().PCOMP.substr(0, 1) : std::string("1");
  if (n.principal.empty()) n.principal = "1";
  n.alias = principal_alias();
  if (settings::has_sysconst()) {
    const settings::SYSCONSTCLASS& s = settings::sysconst();
    n.third = util::trim(s.PKINVNAME);
    n.transfer = util::trim(s.TOINVNAME);
    n.multi_series = s.MULTISERIES;
  }
  return n;
}

// The name a kind's voucher type has for the series, cut to the field.
std::string type_name(const Naming& n, std::string_view kind, const std::string& s) {
  const bool a = !n.alias.empty();
  const std::string& al = n.alias;
  std::string name;
  if (kind == "o") name = a ? al + " Cr/Dr NOTES (" + s + ")" : "CREDIT/DEBIT NOTES(" + s + ")";
  else if (kind == "t") name = a ? al + " Purchase Ret.(" + s + ")" : "Purchase Return (" + s + ")";
  else if (kind == "m") name = a ? al + " Repl. Note (" + s + ")" : "Replacement Note (" + s + ")";
  else if (kind == "C") name = a ? al + " WHOLESALE INV. (" + s + ")" : "WHOLESALE INVOICE(" + s + ")";
  else if (kind == "S") name = a ? al + " DIST. INVOICE (" + s + ")" : "DISTRIBUTION INV.(" + s + ")";
  else if (kind == "A") name = a ? al + " " + n.third + " Inv. (" + s + ")" : n.third + " Invoice (" + s + ")";
  else if (kind == "O" && n.transfer.empty()) name = a ? al + " Transfer Out (" + s + ")" : "Transfer Out (" + s + ")";
  else if (kind == "O") name = a ? al + " " + n.transfer : n.transfer;
  else if (kind == "P") name = a ? al + " PURCHASE INV. (" + s + ")" : "PURCHASE INVOICE (" + s + ")";
  else if (kind == "I") name = a ? al + " Transfer In (" + s + ")" : "Transfer In (" + s + ")";
  else if (kind == "Rc") name = "RECEIPT";
  return name.substr(0, std::min(name.size(), kNameWidth));
}

class VoucherTypes {
 public:
  VoucherTypes(data::accounting::VNTYPE& types, Naming naming, SeedReport& report)
      : types_(types), naming_(std::move(naming)), seed_(types, "the voucher types", report), report_(report) {}

  // The type of the kind for the series: created when missing, an existing
  // one's empty texts filled.
  void create(std::string_view kind, const std::string& s) {
    const KindTexts* texts = texts_of(voucher_type_texts(), kind);
    if (!texts) return;
    VoucherTypeArgs a;
    a.series = key_of(code(kind, s), kCodeWidth);
    a.name = type_name(naming_, kind, s);
    a.block = texts->block;
    a.window_block = texts->window;
    const bool upper_prompt = kind == "A" || kind == "Rc" || (kind == "O" && !naming_.transfer.empty());
    a.prompt = upper_prompt ? "REF.V.No." : "Ref.V.No.";
    a.reference_type = "C";
    a.tally_id = kind == "Rc" ? "RCPT" : (kind == "t" || kind == "P" || kind == "I") ? "PURC" : "SALE";
    const Seeded done = seed_.add_when_missing(a.series, [&] {
      types_.APPENDRECORD(a);
      return seek_exact(types_, a.series);
    });
    // An existing type only gets the texts it lacks.
    if (done == Seeded::Present) types_.APPENDRECORD(a);
  }

  // Writes the current name into an existing type of the kind.
  void rename(std::string_view kind, const std::string& s) {
    const std::string key = key_of(code(kind, s), kCodeWidth);
    if (!seek_exact(types_, key)) return;
    const std::string name = type_name(naming_, kind, s);
    if (util::rtrim(data::inventory::text_of(types_.FIELDGET(Usual("VTNAME")))) == util::rtrim(name)) return;
    if (!data::inventory::write_row(types_, [&] { types_.FIELDPUT(Usual("VTNAME"), Usual(name)); },
                                    "Naming the voucher type " + util::trim(key)))
      report_.add("The name of the voucher type " + util::trim(key) + " could not be written.");
  }

  const Naming& naming() const { return naming_; }

 private:
  std::string code(std::string_view kind, const std::string& s) const {
    return kind == "Rc" ? std::string("Rc") : naming_.principal + std::string(kind) + s;
  }

  data::accounting::VNTYPE& types_;
  Naming naming_;
  Seeding seed_;
  SeedReport& report_;
};

}  // namespace

bool update_voucher_types_into(SeedReport& report) {
  data::OpenedTable<data::accounting::VNTYPE> types({.order = Usual("VT_SR"), .optional = true, .quiet = true});
  if (!opened(types, "the voucher types", report)) return report.ok();
  VoucherTypes v(*types, current_naming(), report);

  std::vector<std::string> series;
  {
    data::OpenedTable<data::inventory::SERIES> rows(
        {.access = data::Access::ReadOnly, .order = Usual("SR_SR"), .optional = true, .quiet = true});
    if (opened(rows, "the document series", report))
      for (rows->GOTOP(); !rows->EOF_(); rows->SKIP())
        series.push_back(data::inventory::text_of(rows->FIELDGET(Usual("SRSERIES"))).substr(0, 1));
  }

  // A letter is met once per location; the later meetings change nothing.
  std::set<std::string> seen;
  for (const std::string& s : series) {
    if (util::trim(s).empty() || !seen.insert(s).second) continue;
    if (std::string_view("SCOPI").find(s) == std::string_view::npos) {
      for (const char* k : {"o", "t", "m"}) v.create(k, s);
      for (const char* k : {"o", "t", "m"}) v.rename(k, s);
      if (v.naming().multi_series) {
        for (const char* k : {"C", "S", "A", "O", "P", "I"})
          if (std::string_view(k) != "A" || !v.naming().third.empty()) v.create(k, s);
        for (const char* k : {"C", "S", "A", "O", "P", "I"}) v.rename(k, s);
      }
    } else {
      v.create(s, s);
      v.rename(s, s);
    }
  }
  v.create("Rc", "");
  return report.ok();
}

bool UPDATEVNTYPE() {
  SeedReport report;
  update_voucher_types_into(report);
  return tell_problems(report);
}

}  // namespace quim::maintenance::defaults

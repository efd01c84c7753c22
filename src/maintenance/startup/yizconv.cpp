#include "maintenance/startup/yizconv.h"

#include <cstdio>
#include <set>

#include "data/inventory/documents/invhdr.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/stock.h"
#include "data/opened_table.h"
#include "inventory/taxengine.h"
#include "platform/os/files.h"
#include "settings/constants.h"
#include "util/messages.h"
#include "util/strings.h"
#include "util/server_guards.h"
#include "util/tablestate.h"

namespace quim::maintenance::startup {

using rt::Usual;

namespace {

double num(data::DBFSERVER& t, const char* field) { return util::field_number(t.FIELDGET(Usual(field))); }

std::string path_of(const char* name) { return util::in_default_dir(name); }

// The record numbers of the batches converted by an earlier run that did
// not finish.
std::set<std::int64_t> journalled_batches() {
  std::set<std::int64_t> done;
  const std::optional<std::string> text = os::read_file(os::resolve_path_ci(path_of(kYizJournal)));
  if (!text) return done;
  std::size_t at = 0;
  while (at < text->size()) {
    std::size_t end = text->find('\n', at);
    if (end == std::string::npos) end = text->size();
    const std::string line = util::trim(std::string_view(*text).substr(at, end - at));
    if (!line.empty()) done.insert(static_cast<std::int64_t>(util::read_number(line)));
    at = end + 1;
  }
  return done;
}

// The base of the cash discount by the company's setting.
double cash_discount_base(const inventory::SalesInvoiceTotals& t, double freight, double octroi) {
  const settings::VXCONSTCLASS& vx = settings::vxconst();
  // The calculator's totals 2, 5, 6 and 7: tax, net, surcharge and the
  // additional surcharge.
  double net = t.tax + t.net + t.sc + t.adsc - freight;
  if (!vx.PACKINGOCTROI) net -= octroi;
  net = rt::round_half_away(net, 2);
  const std::string basis = rt::upper_ascii(util::trim(vx.APPLYCASHDISCON));
  if (basis == "N") return net;
  if (basis == "G") return t.net;
  if (basis == "T") return t.discounted;
  return 0;
}

void convert_invoices(YizResult& r) {
  data::OpenedTable<data::inventory::SIHDR> headers({.order = Usual("SI_NO"), .quiet = true});
  data::OpenedTable<data::inventory::STOCK> lines(
      {.access = data::Access::ReadOnly, .order = Usual("ST_NO"), .optional = true, .quiet = true});
  data::OpenedTable<data::inventory::TAXTYPE> taxes(
      {.access = data::Access::ReadOnly, .order = Usual("TX_NO"), .optional = true, .quiet = true});
  data::OpenedTable<data::inventory::BATCH> batches({.order = Usual("BH_PB"), .optional = true, .quiet = true});
  if (!headers) {
    if (!headers.missing()) r.failure = "The sales invoices could not be opened. " + headers.failure();
    return;
  }
  util::NotificationPause quiet_lines(lines.get()), quiet_taxes(taxes.get()), quiet_batches(batches.get());
  // The invoices due, collected first: a converted header keeps its key,
  // but the walk never depends on what it rewrites.
  std::vector<std::int64_t> due;
  for (headers->GOTOP(); !headers->EOF_(); headers->SKIP())
    if (num(*headers, "SIDISCOUNT") != 0 && num(*headers, "SICDISCRT") == 0) due.push_back(headers->RECNO());
  if (due.empty()) return;
  rt::Ref<inventory::SITAXSYSTEM> calc;
  if (taxes) calc = rt::make_ref<inventory::SITAXSYSTEM>(*taxes);
  for (std::int64_t recno : due) {
    headers->GOTO(recno);
    const double discount = num(*headers, "SIDISCOUNT");
    if (discount == 0 || num(*headers, "SICDISCRT") != 0) continue;
    inventory::SalesInvoiceTotals totals;
    if (calc) {
      calc->INITWITHZERO();
      double excise = 0;
      if (lines)
        lines->STOCKTOSTAXSYS(*calc, taxes.get(), batches.get(), "S",
                              static_cast<long>(num(*headers, "SINO")), 1, false, excise,
                              util::trim(rt::text_or_empty(headers->FIELDGET(Usual("SISERIES")))));
      totals = calc->SCALCTAXANDHDDISC(0);
    }
    const double base = cash_discount_base(totals, num(*headers, "SIFREIGHT"), num(*headers, "SIOCTROI"));
    if (!headers->RECLOCK()) {
      r.locked_invoices.push_back(recno);
      continue;
    }
    headers->FIELDPUT(Usual("SICDISCRT"), Usual(discount));
    headers->FIELDPUT(Usual("SICDISCON"), Usual(base));
    headers->FIELDPUT(Usual("SIDISCOUNT"), Usual(0.0));
    headers->COMMITANDUNLOCK();
    ++r.invoices;
  }
}

void convert_batches(YizResult& r) {
  data::OpenedTable<data::inventory::BATCH> batches({.order = Usual("BH_PB"), .optional = true, .quiet = true});
  if (!batches) {
    if (!batches.missing()) r.failure = "The batches could not be opened. " + batches.failure();
    return;
  }
  const std::set<std::int64_t> done = journalled_batches();
  std::vector<std::int64_t> due;
  for (batches->GOTOP(); !batches->EOF_(); batches->SKIP())
    if (!done.count(batches->RECNO())) due.push_back(batches->RECNO());
  const std::string journal = os::resolve_path_ci(path_of(kYizJournal));
  for (std::int64_t recno : due) {
    batches->GOTO(recno);
    if (!batches->RECLOCK()) {
      r.locked_batches.push_back(recno);
      continue;
    }
    const double duty = num(*batches, "BHEXDUTY");
    batches->FIELDPUT(Usual("BHSPRICE"), Usual(num(*batches, "BHSPRICE") + duty));
    batches->FIELDPUT(Usual("BHIPRICE"), Usual(num(*batches, "BHIPRICE") + duty));
    batches->COMMITANDUNLOCK();
    ++r.batches;
    // Journalled at once: a later run must not add the duty again.
    if (os::append_whole(journal, std::to_string(recno) + "\n", true) != 0) {
      r.failure = "The conversion journal " + journal + " could not be written after batch record " +
                  std::to_string(recno) + "; the conversion stopped there.";
      return;
    }
  }
}

}  // namespace

YizResult convert_yiz_data() {
  YizResult r;
  if (!util::find_file(path_of(kYizMarker))) return r;
  r.ran = true;
  convert_invoices(r);
  if (!r.failure.empty()) return r;
  convert_batches(r);
  if (r.complete()) {
    if (auto marker = util::find_file(path_of(kYizMarker))) std::remove(marker->c_str());
    if (auto journal = util::find_file(path_of(kYizJournal))) std::remove(journal->c_str());
  }
  return r;
}

bool CONVYIZFROMDOSTOWIN() {
  const YizResult r = convert_yiz_data();
  if (!r.ran) return false;
  if (!r.complete()) {
    std::string text = r.failure;
    auto list = [&text](const char* what, const std::vector<std::int64_t>& recnos) {
      if (recnos.empty()) return;
      if (!text.empty()) text += "\r\n";
      text += std::to_string(recnos.size()) + " " + what + " could not be locked (records";
      for (std::int64_t n : recnos) text += " " + std::to_string(n);
      text += ")";
    };
    list("sales invoices", r.locked_invoices);
    list("batches", r.locked_batches);
    text += "\r\nThe conversion of the older data is not complete; " + std::string(kYizMarker) + " is kept so that it runs again.";
    util::warning_box("Data Conversion", text);
  }
  return true;
}

}  // namespace quim::maintenance::startup

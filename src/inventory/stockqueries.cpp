#include "inventory/stockqueries.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "data/inventory/common.h"
#include "data/inventory/documents/adjhdr.h"
#include "data/inventory/masters/fieldforce.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/stock/stockrules.h"
#include "inventory/tablewalk.h"
#include "settings/constants.h"
#include "util/dates.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::inventory {

using data::DBFSERVER;
using data::inventory::day;
using data::inventory::num;
using data::inventory::process_pending_events;
using data::inventory::txt;
using rt::Array;
using rt::Usual;

namespace {

std::string pad(std::string_view s, std::size_t w) { return data::inventory::desc::pad(s, w); }

// One letter of a text of letters (xBase `$` on a one-letter field).
bool in_set(const std::string& letter, std::string_view set) {
  return !letter.empty() && set.find(letter) != std::string_view::npos;
}

// Charged quantity + whole free quantity + replacement quantity.
double moved(DBFSERVER& s) {
  return num(s, "STQTYIN") + std::trunc(num(s, "STFREEQTY")) + num(s, "STREPLQTY");
}

constexpr std::string_view kReceipts = "PpTtIRUomscak";
constexpr std::string_view kReceiptsAndBreakage = "PpTtIRUomscakB";

rt::Date working_date() { return util::working_dates().CURRENTDATE; }

}  // namespace

Movements GETLASTTRANS(DBFSERVER& stock, std::string_view kinds, std::string_view code, std::string_view batch,
                       rt::Date from, rt::Date to, rt::Date recent_from, std::string_view series) {
  if (recent_from.empty()) recent_from = working_date();
  Movements m;
  OrderKept order(stock);
  const bool by_batch = !batch.empty();
  stock.SETORDER(Usual(by_batch ? "ST_PB" : "ST_DT"));
  const std::string product = util::trim(code);
  const std::string key_code = pad(code, 12);

  // One walk over the product's rows of a period; `row` sees each row of it.
  auto walk = [&](rt::Date first, const std::string& letter, const auto& row) {
    if (by_batch)
      stock.SEEK(Usual(key_code + pad(batch, data::inventory::desc::batch_width()) + letter), Usual(true));
    else
      stock.SEEK(Usual(key_code + first.dtos()), Usual(true));
    for (; !stock.EOF_() && util::trim(txt(stock, "STPDCODE")) == product; stock.SKIP()) {
      const rt::Date when = day(stock, "STDATE");
      if (!by_batch && when > to) break;
      // Within a batch the rows of one kind are together, sorted by series
      // before the date.
      if (by_batch && (util::rtrim(txt(stock, "STBHNO")) != util::rtrim(batch) || txt(stock, "STSR") != letter))
        break;
      if (when < first || when > to) continue;
      row();
    }
  };
  auto is_issue = [&](const std::string& kind) {
    return in_set(kind, kinds) && !in_set(kind, kReceiptsAndBreakage) && in_set(txt(stock, "STSERIES"), series);
  };

  std::vector<std::string> letters;
  if (by_batch)
    for (char c : kinds) letters.emplace_back(1, c);
  else
    letters.emplace_back();
  for (const std::string& letter : letters) {
    walk(from, letter, [&] {
      const std::string kind = txt(stock, "STSR");
      const double q = moved(stock);
      if (in_set(kind, kinds) && in_set(kind, kReceipts) && in_set(txt(stock, "STSERIES"), series))
        m.receipts += q;
      else if (is_issue(kind))
        m.issues += q;
      else if (kind == "B")
        m.breakage += q;
    });
    walk(recent_from, letter, [&] {
      if (is_issue(txt(stock, "STSR"))) m.recent_issues += moved(stock);
    });
  }
  return m;
}

double GETBHCURQTY(DBFSERVER& batch, DBFSERVER& stock, rt::Date as_on, double& quantity, double& free_quantity,
                   rt::Date today) {
  if (today.empty()) today = working_date();
  if (as_on.empty() || !(as_on < today)) {
    quantity = num(batch, "BHCURQTY");
    free_quantity = num(batch, "BHCURFRQTY");
    return quantity;
  }
  quantity = num(batch, "BHOPQTY");
  free_quantity = num(batch, "BHOPFRQTY");
  const std::string code = txt(batch, "BHPDCODE");
  const std::string number = txt(batch, "BHNO");
  const std::string receipts = settings::VXCONSTCLASS::RECEIPTSERIES();
  OrderKept order(stock);
  stock.SETORDER(Usual("ST_PB"));
  stock.SEEK(Usual(pad(code, 12) + number), Usual(true));
  for (; !stock.EOF_() && util::trim(txt(stock, "STPDCODE")) == util::trim(code) &&
         util::rtrim(txt(stock, "STBHNO")) == util::rtrim(number);
       stock.SKIP()) {
    if (day(stock, "STDATE") > as_on) continue;
    const std::string kind = txt(stock, "STSR");
    if (in_set(kind, "D/N")) continue;
    const double sign = in_set(kind, receipts) ? 1 : -1;
    quantity += sign * moved(stock);
    free_quantity += sign * num(stock, "STFREEQTY");
  }
  return quantity;
}

Array SSLIST(DBFSERVER& products, DBFSERVER& groups, DBFSERVER& master_groups, rt::Date from, rt::Date to) {
  std::vector<Array> rows;
  if (data::OpenedTable<data::inventory::SHORTSTK> shorts(for_reading(nullptr)); shorts) {
    util::NotificationPause quiet(*shorts);
    shorts->SETORDER(Usual(0));
    for (shorts->GOBOTTOM(); !shorts->EOF_() && !shorts->BOF() && !(day(*shorts, "SSDATE") < from);
         shorts->SKIP(-1), process_pending_events()) {
      if (day(*shorts, "SSDATE") > to) continue;
      if (!products.SEEK(shorts->FIELDGET(Usual("SSPDCODE")))) continue;
      const std::string name = txt(products, "PDNAME");
      const double invoiced = num(*shorts, "SSINVQTY");
      const double in_stock = num(*shorts, "SSSTKQTY");
      auto same = std::find_if(rows.begin(), rows.end(), [&](const Array& r) { return r[2].str() == name; });
      if (same != rows.end()) {
        (*same)[4] = Usual((*same)[4].as_double() + invoiced);
        (*same)[5] = Usual((*same)[5].as_double() + in_stock);
        continue;
      }
      // A master group that is not found sorts first, as its blank name.
      std::string master(30, ' ');
      if (groups.SEEK(products.FIELDGET(Usual("PDGPCODE"))) &&
          master_groups.SEEK(groups.FIELDGET(Usual("GPMGPCODE"))))
        master = txt(master_groups, "MGNAME");
      auto* product = dynamic_cast<data::inventory::PRODUCT*>(&products);
      const Usual packing = product ? Usual(product->PACKINGDETAIL()) : Usual(txt(products, "PDPACKING"));
      rows.push_back(Array{Usual(master), Usual(name), packing, Usual(invoiced), Usual(in_stock)});
    }
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const Array& a, const Array& b) { return a[1].str() + a[2].str() < b[1].str() + b[2].str(); });
  Array list;
  for (Array& r : rows) list.add(Usual(r));
  return list;
}

std::string MRNAME(std::string_view customer, std::string_view station, std::string_view master_group, int what,
                   Manager* manager) {
  std::string result(what == 1 ? 30 : 5, ' ');
  data::OpenedTable<data::inventory::MSR> reps(for_reading("MR_CD"));
  const bool by_station = util::trim(customer).empty();
  data::OpenedTable<data::inventory::MS> shares(for_reading(by_station ? "MSSTMG" : "MSCUMG"));
  std::optional<util::NotificationPause> quiet_reps, quiet_shares;
  if (reps) quiet_reps.emplace(*reps);
  if (shares) quiet_shares.emplace(*shares);
  if (!shares) return result;
  const std::string key = by_station ? pad(station, 15) : pad(customer, 7);
  bool found = false;
  if (!util::trim(master_group).empty()) found = shares->SEEK(Usual(key + std::string(master_group)));
  if (!found) found = shares->SEEK(Usual(key));
  if (!found) return result;
  if (reps && reps->SEEK(shares->FIELDGET(Usual("MSMRCODE"))))
    result = what == 1 ? pad(txt(*reps, "MRNAME"), 30) : pad(txt(*reps, "MRCODE"), 5);
  if (manager) {
    manager->assigned = true;
    manager->name = manager->region = manager->regional_manager = {};
    if (data::OpenedTable<data::inventory::DM> dm(for_reading("DM_CD")); dm) {
      if (reps && reps->FOUND() && dm->SEEK(reps->FIELDGET(Usual("MRDM")))) {
        manager->name = txt(*dm, "DMNAME");
        manager->region = txt(*dm, "DMREGION");
        manager->regional_manager = txt(*dm, "DMRM");
      }
    }
  }
  return result;
}

long ADVINT(double number) {
  double n = number;
  if (util::DECPART(number) > 0.5) n += 1;
  return static_cast<long>(std::trunc(n));
}

}  // namespace quim::inventory

// The default stock location with its series, the invoice-lock table's first
// row and the standard product categories.
#include <string>
#include <vector>

#include "data/inventory/masters/invoicelock.h"
#include "data/inventory/masters/location.h"
#include "data/inventory/masters/pdlink.h"
#include "data/opened_table.h"
#include "maintenance/defaults/defaults.h"
#include "maintenance/defaults/seeding.h"
#include "maintenance/defaults/steps.h"
#include "settings/constants.h"
#include "util/messages.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::maintenance::defaults {

using data::accounting::append_row;
using rt::Usual;

namespace {

// The series letters every location gets after the default series.
constexpr const char* kSeriesLetters[] = {"S", "C", "O", "P", "I", "A"};

struct Category {
  const char* code;
  const char* name;
  bool counter_sale;
  const char* colour;
};

constexpr Category kCategories[] = {
    {"M", "MEDICINE", true, ""},         {"S", "SURGICAL", true, ""},
    {"C", "COSMETIC", true, ""},         {"G", "GENERAL", true, ""},
    {"E", "EXEMPTED", true, ""},         {"N", "NARCOTICS", false, "255000000"},
    {"FI", "FOOD ITEMS", true, ""},      {"BD", "BRANDED DRUGS", true, ""},
    {"GD", "GENERIC DRUGS", true, ""},   {"BD3", "DRUGS-DPCO 2013", true, ""},
    {"BDC", "DRUGS-PRICE CONTROLLED", true, ""}, {"BDD", "DRUGS-DECONTROLLED", true, ""},
};

bool company_file(std::string_view name) { return util::find_file(util::in_default_dir(name)).has_value(); }

// The order the seeding stands in; a company whose index file is gone gets
// it made with that single tag first.
bool stand_in_order(data::DBFSERVER& s, const char* tag, const char* index_file, const char* key,
                    SeedReport& report) {
  try {
    if (!company_file(index_file)) s.CREATEORDER(Usual(tag), Usual(index_file), Usual(key));
  } catch (const rt::RuntimeError& e) {
    report.add("The order " + std::string(tag) + " of " + s.full_name() + " could not be made: " + e.what());
    return false;
  }
  return s.SETORDER(Usual(tag));
}

void update_series_location(SeedReport& report) {
  // A company without the location table has no locations to give series.
  if (!company_file("LOCATION.DBF")) return;
  const settings::SYSCONSTCLASS* sys = settings::has_sysconst() ? &settings::sysconst() : nullptr;
  const std::string def_location = sys ? sys->DEFLOCATION : std::string("01");
  const std::string def_series = sys ? sys->DEFAULTSSR : std::string("A");

  data::OpenedTable<data::inventory::LOCATION> locations({.optional = true, .quiet = true});
  if (!opened(locations, "the stock locations", report)) return;
  if (!stand_in_order(*locations, "LC_CD", "LOCATION.CDX", "LOCCODE", report)) return;
  {
    Seeding seed(*locations, "the stock locations", report);
    seed.add_when_missing(key_of(def_location, 2), [&] {
      return append_row(*locations, "The default location could not be appended", [&] {
        locations->FIELDPUT(Usual("LOCCODE"), Usual(def_location));
        locations->FIELDPUT(Usual("LOCNAME"), Usual("Current Billing"));
        locations->FIELDPUT(Usual("LOCREMARK"), Usual("Current Billing Location"));
      }, "Adding the default location");
    });
  }
  if (!company_file("SERIES.DBF")) return;

  std::vector<std::string> codes;
  for (locations->GOTOP(); !locations->EOF_(); locations->SKIP())
    codes.push_back(key_of(data::inventory::text_of(locations->FIELDGET(Usual("LOCCODE"))), 2));

  data::OpenedTable<data::inventory::SERIES> series({.optional = true, .quiet = true});
  if (!opened(series, "the document series", report)) return;
  if (!stand_in_order(*series, "SR_SR", "SERIES.CDX", "SRSERIES+SRLOCCODE", report)) return;
  Seeding seed(*series, "the document series", report);
  for (const std::string& location : codes) {
    if (util::trim(location).empty()) continue;
    std::vector<std::string> letters{def_series.substr(0, 1)};
    for (const char* l : kSeriesLetters) letters.emplace_back(l);
    for (const std::string& letter : letters) {
      if (util::trim(letter).empty()) continue;
      seed.add_when_missing(key_of(letter, 1) + location, [&] {
        const std::string what = "Adding the series " + letter + " of location " + location;
        return append_row(*series, what + ": the row could not be appended", [&] {
          series->FIELDPUT(Usual("SRSERIES"), Usual(letter));
          series->FIELDPUT(Usual("SRLOCCODE"), Usual(location));
        }, what);
      });
    }
  }
}

void create_categories(SeedReport& report) {
  const std::string wild = settings::has_sysconst() ? settings::sysconst().WILDBHNO : std::string("***");
  {
    data::OpenedTable<data::inventory::LOCKDTL> locks({.order = Usual(0), .optional = true, .quiet = true});
    if (opened(locks, "the invoice locks", report)) {
      Seeding seed(*locks, "the invoice locks", report);
      // Only an empty table gets the any-batch row; the count is read again
      // once no other station can add to it.
      if (locks->LASTREC() == 0 && seed.lock() && locks->LASTREC() == 0)
        if (!append_row(*locks, "The first invoice lock could not be appended",
                        [&] { locks->FIELDPUT(Usual("ILBHNO"), Usual(wild)); }, "Adding the first invoice lock"))
          report.add("The first row of the invoice locks (" + locks->full_name() + ") could not be written.");
    }
  }
  data::OpenedTable<data::inventory::CATMST> categories({.order = Usual("CT_CD"), .optional = true, .quiet = true});
  if (!opened(categories, "the product categories", report)) return;
  Seeding seed(*categories, "the product categories", report);
  for (const Category& c : kCategories) {
    seed.add_when_missing(key_of(c.code, 3), [&] {
      const std::string what = std::string("Adding the product category ") + c.code;
      return append_row(*categories, what + ": the row could not be appended", [&] {
        categories->FIELDPUT(Usual("PDCATCD"), Usual(c.code));
        categories->FIELDPUT(Usual("PDCATNAME"), Usual(c.name));
        categories->FIELDPUT(Usual("TXSCD"), Usual(""));
        categories->FIELDPUT(Usual("TXPCD"), Usual(""));
        categories->FIELDPUT(Usual("ALLOWCSALE"), Usual(c.counter_sale));
        if (*c.colour) categories->FIELDPUT(Usual("PDCATCOLOR"), Usual(c.colour));
      }, what);
    });
  }
}

}  // namespace

bool update_series_location_into(SeedReport& report) {
  update_series_location(report);
  return report.ok();
}

bool create_categories_into(SeedReport& report) {
  create_categories(report);
  return report.ok();
}

bool UPDATESERIESLOCATION() {
  SeedReport report;
  update_series_location(report);
  return tell_problems(report);
}

bool CREATEPDCATAGORY() {
  SeedReport report;
  create_categories(report);
  return tell_problems(report);
}

}  // namespace quim::maintenance::defaults

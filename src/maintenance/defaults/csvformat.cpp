// The built-in CSV import layout "QUIM FORMAT": one header row and a line
// per field of the import catalogue (the layout window's own catalogue),
// mapped to the spreadsheet columns in catalogue order within each record
// kind.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "accounting/interchange/csvlayout.h"
#include "data/inventory/masters/imcsv.h"
#include "data/opened_table.h"
#include "maintenance/defaults/defaults.h"
#include "maintenance/defaults/seeding.h"
#include "maintenance/defaults/steps.h"
#include "platform/runtime/symbol.h"
#include "util/strings.h"

namespace quim::maintenance::defaults {

using data::accounting::append_row;
using rt::Usual;

namespace {

constexpr const char* kLayout = "QUIM FORMAT";
constexpr std::size_t kNameWidth = 50;  // FNAME

// The conversion of the fields whose text is not taken as it is.
std::string format_id(std::string_view field) {
  static const std::pair<const char*, const char*> kIds[] = {
      {"Invoice Date", "A"}, {"Order Date", "A"}, {"Payment Due Date", "A"}, {"LR Date", "A"},
      {"Expiry date", "E"},  {"Payment", "K"},
  };
  for (const auto& [name, id] : kIds)
    if (field == name) return id;
  return "Z";
}

struct LayoutLine {
  std::string kind;  // LINEID
  std::string field;  // QUIMFLD
  std::string column;  // MAPFLD
  long position = 0;  // MAPVAL
};

// The layout's lines: every catalogue field but the filler "Un Used", the
// n-th of its record kind in the n-th spreadsheet column.
std::vector<LayoutLine> layout_lines() {
  const std::vector<accounting::interchange::FileColumn> columns = accounting::interchange::READFROMEXCEL();
  std::vector<LayoutLine> out;
  for (const char* kind : {"H", "T", "F"}) {
    long n = 0;
    for (const accounting::interchange::LayoutChoice& c : accounting::interchange::GETQUIMINFO(kind)) {
      if (c.value == "Un Used") continue;
      const std::size_t i = static_cast<std::size_t>(n++);
      out.push_back({kind, c.value, i < columns.size() ? columns[i].name : std::string(), n});
    }
  }
  return out;
}

// The record kinds and positions the layout's lines already hold.
std::set<std::pair<std::string, long>> lines_held(data::DBFSERVER& lines) {
  std::set<std::pair<std::string, long>> held;
  const std::string key = key_of(kLayout, kNameWidth);
  if (!seek_exact(lines, key)) return held;
  for (; !lines.EOF_(); lines.SKIP()) {
    if (rt::upper_ascii(key_of(data::inventory::text_of(lines.FIELDGET(Usual("FNAME"))), kNameWidth)) != key) break;
    held.emplace(data::inventory::text_of(lines.FIELDGET(Usual("LINEID"))),
                 static_cast<long>(data::inventory::number_of(lines.FIELDGET(Usual("MAPVAL")))));
  }
  return held;
}

}  // namespace

bool create_quim_format_into(SeedReport& report) {
  data::OpenedTable<data::inventory::IMCSVHDR> headers({.order = Usual("ICH_FS"), .optional = true, .quiet = true});
  data::OpenedTable<data::inventory::IMCSVDTL> lines({.order = Usual("ICD_FS"), .optional = true, .quiet = true});
  if (!opened(headers, "the CSV import layouts", report) || !opened(lines, "the CSV import layout lines", report))
    return report.ok();

  Seeding seed(*headers, "the CSV import layouts", report);
  const Seeded header = seed.add_when_missing(key_of(kLayout, kNameWidth), [&] {
    return append_row(*headers, "The CSV import layout could not be appended", [&] {
      headers->FIELDPUT(Usual("FNAME"), Usual(kLayout));
      headers->FIELDPUT(Usual("SEPARATOR"), Usual(","));
      headers->FIELDPUT(Usual("FPATH"), Usual("C:\\Export\\QUIMFMT.CSV"));
      headers->FIELDPUT(Usual("HDRDATA"), Usual(true));
      headers->FIELDPUT(Usual("COLHEADING"), Usual(false));
      headers->FIELDPUT(Usual("FOOTDATA"), Usual(true));
    }, "Adding the CSV import layout");
  });
  // A layout already there is the user's to change: its lines are left.
  if (header != Seeded::Added) return report.ok();

  Seeding line_seed(*lines, "the CSV import layout lines", report);
  if (!line_seed.lock()) return report.ok();
  const std::set<std::pair<std::string, long>> held = lines_held(*lines);
  for (const LayoutLine& l : layout_lines()) {
    if (held.count({l.kind, l.position})) continue;
    const std::string what = "Adding the layout line " + l.field;
    if (!append_row(*lines, what + ": the row could not be appended", [&] {
          lines->FIELDPUT(Usual("FNAME"), Usual(kLayout));
          lines->FIELDPUT(Usual("SEPARATOR"), Usual(","));
          lines->FIELDPUT(Usual("LINEID"), Usual(l.kind));
          lines->FIELDPUT(Usual("QUIMFLD"), Usual(l.field));
          lines->FIELDPUT(Usual("MAPFLD"), Usual(l.column));
          lines->FIELDPUT(Usual("MAPVAL"), Usual(l.position));
          lines->FIELDPUT(Usual("FORMATID"), Usual(format_id(l.field)));
          lines->FIELDPUT(Usual("COLWIDTH"), Usual(0L));
        }, what))
      report.add("The line \"" + l.field + "\" of the CSV import layout could not be written.");
  }
  return report.ok();
}

bool CREATEQUIMFORMAT() {
  SeedReport report;
  create_quim_format_into(report);
  return tell_problems(report);
}

}  // namespace quim::maintenance::defaults

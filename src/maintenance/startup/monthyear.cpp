#include "maintenance/startup/monthyear.h"

#include <algorithm>

#include "data/catalog.h"
#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "platform/runtime/error.h"
#include "settings/dialogs/settingsdlg.h"
#include "settings/globalvalues.h"
#include "ui/dialogs/param_boxes.h"
#include "maintenance/startup/preparation.h"
#include "util/strings.h"

namespace quim::maintenance::startup {

using rt::Symbol;
using rt::Usual;

namespace {

void status(gui::Window& shell, const std::string& text) {
  if (!shell.destroyed() && shell.has_method(Symbol("STATUSMESSAGE")))
    shell.send(Symbol("STATUSMESSAGE"), {Usual(text)});
}

// One table rewritten; false when the run must stop (result.failure says why).
bool rewrite_table(gui::Window& shell, const DatedTable& t, int year, MonthYearResult& r) {
  data::OpenedTable<data::DBFSERVER> table(data::create_table(Symbol(t.table), data::unopened()),
                                           {.order = Usual(0), .optional = true, .quiet = true});
  if (!table) {
    if (table.missing()) return true;
    r.failure = std::string("The table ") + t.table + " could not be opened. " + table.failure();
    r.reindexed.push_back(t.table);
    return false;
  }
  status(shell, t.status);
  // Record order: a record whose key moves is never met again, and none is
  // passed over.
  const std::int64_t last = table->LASTREC();
  bool changed = false;
  for (std::int64_t recno = 1; recno <= last; ++recno) {
    if (!table->GOTO(recno) || table->EOF_()) continue;
    std::vector<std::pair<const char*, rt::Date>> writes;
    for (const char* f : t.fields) {
      const Usual v = table->FIELDGET(Usual(f));
      const rt::Date old = v.is_date() ? v.as_date() : rt::Date();
      if (t.expiry && old.empty()) {
        writes.clear();
        break;
      }
      const rt::Date now = t.expiry ? expiry_moved(old) : in_year(old, year);
      if (now != old) writes.emplace_back(f, now);
    }
    if (writes.empty()) continue;
    if (!table->RECLOCK()) {
      r.locked.push_back(std::string(t.table) + " record " + std::to_string(recno));
      continue;
    }
    try {
      for (const auto& [f, d] : writes) table->FIELDPUT(Usual(f), Usual(d));
      table->COMMITANDUNLOCK();
    } catch (const rt::RuntimeError& e) {
      r.failure = std::string("The dates of ") + t.table + " record " + std::to_string(recno) +
                  " could not be written: " + e.what();
      // Its index may hold the interrupted change: rebuilt with the others.
      r.reindexed.push_back(t.table);
      return false;
    }
    changed = true;
    ++r.records;
  }
  if (changed) r.reindexed.push_back(t.table);
  return true;
}

}  // namespace

rt::Date in_year(rt::Date d, int year) {
  if (d.empty()) return d;
  const int day = std::min(d.day(), rt::Date::days_in_month(year, d.month()));
  return rt::Date::from_ymd(year, d.month(), day);
}

rt::Date expiry_moved(rt::Date d) { return d.empty() ? d : in_year(d, d.year() + 4); }

const std::vector<DatedTable>& dated_tables() {
  static const std::vector<DatedTable> tables = {
      {"BATCH", {"BHEXPIRY"}, true, "Generating Batch "},
      {"EXBATCH", {"BHEXPIRY"}, true, "Generating EXBATCH "},
      {"STOCK", {"STDATE"}, false, "Generating Stock "},
      {"PIHDR", {"PIDATE", "PIINVDATE", "PIPACKDATE"}, false, "Generating Purchase "},
      {"TIHDR", {"PIDATE", "PIINVDATE", "PIPACKDATE"}, false, "Generating Purchase "},
      {"SIHDR", {"SIDATE", "SIDUEDATE"}, false, "Generating Sales "},
      {"CMHDR", {"SIDATE", "SIDUEDATE"}, false, "Generating Sales "},
      {"TOHDR", {"SIDATE", "SIDUEDATE"}, false, "Generating Sales "},
      {"SI2HDR", {"SIDATE", "SIDUEDATE"}, false, "Generating Sales "},
      {"PKHDR", {"PHDATE"}, false, "Generating Packing "},
      {"PACKING", {"PKDATE"}, false, "Generating Packing "},
      {"CRDRHDR", {"CHDATE"}, false, "Generating CRDRHDR "},
      {"CRDRDTL", {"CDDATE"}, false, "Generating CRDRDTL "},
      {"CR2HDR", {"CHDATE"}, false, "Generating CR2HDR "},
      {"CR2DTL", {"CDDATE"}, false, "Generating CR2DTL "},
      {"CHLNHDR", {"LHDATE"}, false, "Generating CHLNHDR "},
      {"CHLNDTL", {"LDDATE"}, false, "Generating CHLNDTL "},
      {"RCHDR", {"RHDATE"}, false, "Generating RCHDR "},
      {"FRFMHDR", {"FHDATE"}, false, "Generating FRFMHDR "},
      {"ADJHDR", {"ADDATE"}, false, "Generating ADJHDR "},
      {"GRLEDGER", {"GLDATE"}, false, "Generating GRLEDGER "},
      {"VHEADER", {"VHDATE"}, false, "Generating VHEADER "},
  };
  return tables;
}

MonthYearResult move_dates_into_year(gui::Window& shell, int year) {
  MonthYearResult r;
  for (const DatedTable& t : dated_tables()) {
    try {
      if (!rewrite_table(shell, t, year, r)) break;
    } catch (const rt::RuntimeError& e) {
      r.failure = std::string("The table ") + t.table + " could not be worked through: " + e.what();
      if (std::find(r.reindexed.begin(), r.reindexed.end(), t.table) == r.reindexed.end())
        r.reindexed.push_back(t.table);
      break;
    }
  }
  status(shell, "");
  return r;
}

void reindex_tables(const std::vector<std::string>& tables) {
  if (tables.empty()) return;
  rt::Array list;
  for (const std::string& t : tables) list.add(data::catalogue_entry(t, file_prefix()));
  data::TBFILESYSTEM(Usual(list)).SHOW(Usual("I"), Usual(true), Usual(false));
}

bool UPDATEMONTHYEAR(gui::Window& shell) {
  rt::Ref<gui::Window> owner(&shell);
  if (!ui::CHECKPASSWORD(owner)) return true;
  const rt::Date today = settings::global_date("CURRENTDATE");
  if (today.empty()) {
    ui::boxes::error(&shell, "The working date is not set; no date was moved.");
    return true;
  }
  const int year = today.year();
  if (!ui::boxes::yes_no(&shell, "Transaction Dates",
                         "Move the dates of every document, stock line, ledger line and voucher into the year " +
                             std::to_string(year) + ", and every batch expiry four years later?"))
    return true;
  if (ui::boxes::yes_no(&shell, "Transaction Dates", "Take the daily backup of the data first?") &&
      shell.has_method(Symbol("DAILYBACKUP")))
    shell.send(Symbol("DAILYBACKUP"));
  if (shell.destroyed()) return true;
  MonthYearResult r = move_dates_into_year(shell, year);
  reindex_tables(r.reindexed);
  std::string text = r.failure.empty() ? std::string("Completed") : r.failure;
  if (!r.locked.empty()) {
    text += "\r\n" + std::to_string(r.locked.size()) + " record(s) could not be locked and keep their dates:";
    for (const std::string& l : r.locked) text += "\r\n" + l;
  }
  if (r.failure.empty())
    ui::boxes::info(&shell, "Information", text);
  else
    ui::boxes::error(&shell, text);
  return true;
}

}  // namespace quim::maintenance::startup

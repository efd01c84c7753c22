#include "maintenance/repairs/oldnotes.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "data/opened_table.h"
#include "platform/runtime/error.h"
#include "settings/dialogs/settingsdlg.h"
#include "settings/globalvalues.h"
#include "ui/dialogs/param_boxes.h"
#include "util/strings.h"

namespace quim::maintenance::repairs {

using data::DBFSERVER;
using data::OpenedTable;
using rt::Symbol;
using rt::Usual;

namespace {

std::string padded_number(long n) {
  std::string t = std::to_string(n);
  if (t.size() < 6) t.insert(0, 6 - t.size(), '0');
  return t;
}

// STR(n, 6): right-aligned in six places.
std::string str6(long n) {
  std::string t = std::to_string(n);
  if (t.size() < 6) t.insert(0, 6 - t.size(), ' ');
  return t;
}

struct Note {
  std::int64_t recno;
  rt::Date date;
  std::string sub_series, party, reference;
  long number;
};

using LineKey = std::tuple<std::string, long, std::string>;  // kind, number, party (trimmed)

}  // namespace

rt::Date old_note_cut_off(rt::Date start_of_year) {
  if (start_of_year.empty()) return {};
  return rt::Date::from_ymd(start_of_year.year() - 1, 4, 1) - 1;
}

std::string renumbered_reference(std::string_view kind, long old_number, std::string_view before,
                                 std::size_t width) {
  std::string t = std::string(kind) + padded_number(old_number) + " " + util::trim(before);
  if (t.size() > width) t.resize(width);
  return t;
}

NoteRenumberingCheck check_note_renumbering(
    const std::vector<std::pair<std::string, std::vector<long>>>& old_numbers) {
  NoteRenumberingCheck c;
  bool renumbered = false, left = false;
  for (const auto& [kind, numbers] : old_numbers) {
    long lowest = kRenumberLimit, waiting = 0;
    for (long n : numbers) {
      if (n <= kRenumberLimit) {
        renumbered = true;
        lowest = std::min(lowest, n);
      } else {
        ++waiting;
      }
    }
    if (waiting == 0) continue;
    left = true;
    const long first = std::min(kRenumberLimit - 1, lowest - 1);
    if (first - (waiting - 1) < kLowestNoteNumber) return {NoteRenumbering::TooMany, kind, waiting};
  }
  if (renumbered && !left) c.verdict = NoteRenumbering::AlreadyDone;
  return c;
}

RepairOutcome renumber_old_notes(bool customers, rt::Date cut_off, NoteRenumberingCheck* refusal) {
  RepairOutcome result;
  run_guarded(result, [&](RepairOutcome& out) {
    const std::vector<std::string> kinds =
        customers ? std::vector<std::string>{"o", "m"} : std::vector<std::string>{"t"};
    OpenedTable<DBFSERVER> headers(
        data::create_table(Symbol(customers ? "CRDRHDR" : "CR2HDR"), data::unopened()), {.order = Usual(0L)});
    OpenedTable<DBFSERVER> items(
        data::create_table(Symbol(customers ? "CRDRDTL" : "CR2DTL"), data::unopened()), {.order = Usual(0L)});
    OpenedTable<DBFSERVER> stock(data::create_table(Symbol("STOCK"), data::unopened()), {.order = Usual(0L)});
    if (!headers || !items || !stock) {
      out.failure = "The note, note line or stock table could not be opened.";
      return;
    }
    // The old notes of each kind, and the numbers they hold.
    std::map<std::string, std::vector<Note>> notes;
    std::vector<std::pair<std::string, std::vector<long>>> numbers;
    for (const std::string& k : kinds) numbers.emplace_back(k, std::vector<long>{});
    for (headers->GOTOP(); !headers->EOF_(); headers->SKIP(1)) {
      const Usual d = headers->FIELDGET(Usual("CHDATE"));
      const rt::Date date = d.is_date() ? d.as_date() : rt::Date();
      const std::string kind = text_of(*headers, "CHSERIES");
      const auto k = std::find(kinds.begin(), kinds.end(), kind);
      if (k == kinds.end() || date.empty() || date > cut_off) continue;
      const long number = static_cast<long>(number_of(*headers, "CHSEQNO"));
      numbers[static_cast<std::size_t>(k - kinds.begin())].second.push_back(number);
      notes[kind].push_back({headers->RECNO(), date, text_of(*headers, "CHSSR"),
                             text_of(*headers, "CHSTOCKIST"), text_of(*headers, "CHREFNO"), number});
    }
    const NoteRenumberingCheck check = check_note_renumbering(numbers);
    if (refusal) *refusal = check;
    if (check.verdict != NoteRenumbering::May) return;
    out.ran = true;

    std::map<LineKey, std::vector<std::int64_t>> item_lines, stock_lines;
    for (items->GOTOP(); !items->EOF_(); items->SKIP(1))
      item_lines[{text_of(*items, "CDSERIES"), static_cast<long>(number_of(*items, "CDSEQNO")),
                  util::rtrim(text_of(*items, "CDSTOCKIST"))}]
          .push_back(items->RECNO());
    for (stock->GOTOP(); !stock->EOF_(); stock->SKIP(1))
      stock_lines[{text_of(*stock, "STSR"), static_cast<long>(number_of(*stock, "STSEQNO")),
                   util::rtrim(text_of(*stock, "STSTOCKIST"))}]
          .push_back(stock->RECNO());
    auto lines_of = [](std::map<LineKey, std::vector<std::int64_t>>& m, const LineKey& k) {
      const auto it = m.find(k);
      return it == m.end() ? std::vector<std::int64_t>{} : it->second;
    };

    for (const std::string& kind : kinds) {
      std::vector<Note>& list = notes[kind];
      // Date order; ties by sub-series and number.
      std::stable_sort(list.begin(), list.end(), [](const Note& a, const Note& b) {
        return std::tie(a.date, a.sub_series) < std::tie(b.date, b.sub_series) ||
               (std::tie(a.date, a.sub_series) == std::tie(b.date, b.sub_series) &&
                str6(a.number) < str6(b.number));
      });
      long next = kRenumberLimit - 1;
      for (const Note& n : list)
        if (n.number <= kRenumberLimit) next = std::min(next, n.number - 1);
      for (const Note& n : list) {
        if (n.number <= kRenumberLimit) continue;
        const LineKey key{kind, n.number, util::rtrim(n.party)};
        const std::vector<std::int64_t> own_items = lines_of(item_lines, key),
                                        own_stock = lines_of(stock_lines, key);
        const std::string name =
            "Note " + kind + " " + std::to_string(n.number) + " of " + util::trim(n.party);
        RecordLocks locks;
        bool all = locks.lock(*headers, n.recno);
        for (std::int64_t r : own_items) all = all && locks.lock(*items, r);
        for (std::int64_t r : own_stock) all = all && locks.lock(*stock, r);
        if (!all) {
          out.left.push_back(name);
          continue;
        }
        const Usual new_number = Usual::number(static_cast<double>(next), 6, 0);
        std::vector<SavedField> undo;
        try {
          for (std::int64_t r : own_items) {
            items->GOTO(r);
            const std::string remark = renumbered_reference(kind, n.number, text_of(*items, "CDREMARKS"), 40);
            write_field(*items, r, "CDSEQNO", new_number, undo);
            write_field(*items, r, "CDREMARKS", Usual(remark), undo);
          }
          for (std::int64_t r : own_stock) write_field(*stock, r, "STSEQNO", new_number, undo);
          headers->GOTO(n.recno);
          const std::string reference =
              renumbered_reference(kind, n.number, text_of(*headers, "CHREFNO"), 20);
          write_field(*headers, n.recno, "CHREFNO", Usual(reference), undo);
          write_field(*headers, n.recno, "CHSEQNO", new_number, undo);
        } catch (const rt::RuntimeError& e) {
          const bool back = undo_fields(undo);
          out.failure = name + " could not be renumbered" + (back ? "" : " and could not be put back whole") +
                        ": " + e.what();
          return;
        }
        // The lines now carry the new number: a later note of the same
        // number and party finds none of them.
        item_lines.erase(key);
        stock_lines.erase(key);
        ++out.changed;
        --next;
      }
    }
  });
  return result;
}

bool CHKCRDRDUP(gui::Window& shell, std::string_view kind) {
  ui::boxes::info(&shell, "!!! WARNING !!!", "Please take a proper backup before run this option");
  if (!ui::CHECKPASSWORD(rt::Ref<gui::Window>(&shell))) return false;
  CompanyAlone alone;
  if (!alone.ok()) return false;
  NoteRenumberingCheck check;
  const RepairOutcome r =
      renumber_old_notes(kind == "C", old_note_cut_off(settings::global_date("STARTFY")), &check);
  if (check.verdict == NoteRenumbering::AlreadyDone) {
    ui::boxes::info(&shell, "Info", "Data is corrected ,Can't Continue");
    return false;
  }
  if (check.verdict == NoteRenumbering::TooMany) {
    ui::boxes::error(&shell, "There are " + std::to_string(check.count) + " old notes of kind \"" +
                                 check.kind +
                                 "\" to renumber; the numbers from -90001 to -99999 hold at most 9999.");
    return false;
  }
  if (!r.ok()) {
    ui::boxes::error(&shell, r.failure);
    return true;
  }
  // A run that left notes says which; a complete run ends without a message.
  if (!r.left.empty()) ui::boxes::info(&shell, "Information", completion_text(r));
  return true;
}

}  // namespace quim::maintenance::repairs

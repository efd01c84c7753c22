#include "maintenance/repairs/packinglinks.h"

#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "data/opened_table.h"
#include "platform/os/files.h"
#include "platform/runtime/error.h"
#include "settings/dialogs/settingsdlg.h"
#include "ui/dialogs/param_boxes.h"
#include "util/paths.h"
#include "util/strings.h"

namespace quim::maintenance::repairs {

using data::DBFSERVER;
using data::OpenedTable;
using rt::Symbol;
using rt::Usual;

namespace {

inline constexpr const char* kReportFile = "PackErr.Txt";

using SlipKey = std::tuple<std::string, long long, long long>;  // series, slip, line

long long whole(const Usual& v) { return v.is_number() ? static_cast<long long>(v.as_double()) : 0; }

std::string right(std::string t, std::size_t width) {
  if (t.size() < width) t.insert(0, width - t.size(), ' ');
  return t;
}

std::string number_text(const Usual& v) {
  return v.is_number() ? util::trim(rt::str_number(v)) : std::string();
}

}  // namespace

std::vector<PackingFault> find_packing_faults(std::string* failure) {
  std::vector<PackingFault> faults;
  OpenedTable<DBFSERVER> packing(data::create_table(Symbol("PACKING"), data::unopened()),
                                 {.order = Usual(0L)});
  OpenedTable<DBFSERVER> stock(data::create_table(Symbol("STOCK"), data::unopened()),
                               {.access = data::Access::ReadOnly, .order = Usual(0L)});
  if (!packing || !stock) {
    if (failure) *failure = "The packing-slip or stock table could not be opened.";
    return faults;
  }
  // The first stock line of the invoice and transfer-out kinds that points
  // back at each slip line, in record order.
  std::map<SlipKey, long> back;
  for (stock->GOTOP(); !stock->EOF_(); stock->SKIP(1)) {
    const std::string kind = text_of(*stock, "STSR");
    if (kind != "A" && kind != "S" && kind != "C" && kind != "O") continue;
    back.emplace(SlipKey{text_of(*stock, "STCHSERIES"), whole(stock->FIELDGET(Usual("STCHSEQNO"))),
                         whole(stock->FIELDGET(Usual("STOSEQNO")))},
                 static_cast<long>(number_of(*stock, "STSEQNO")));
  }
  for (packing->GOTOP(); !packing->EOF_(); packing->SKIP(1)) {
    const long recorded = static_cast<long>(number_of(*packing, "PKSTSEQNO"));
    if (recorded == 0) continue;
    const auto it =
        back.find(SlipKey{text_of(*packing, "PKSERIES"), whole(packing->FIELDGET(Usual("PKSEQNO"))),
                          whole(packing->FIELDGET(Usual("PKISEQNO")))});
    const long found = it == back.end() ? 0 : it->second;
    if (found == recorded) continue;
    faults.push_back({packing->RECNO(), static_cast<long>(number_of(*packing, "PKSEQNO")), found, recorded,
                      text_of(*packing, "PKSTOCKIST"), text_of(*packing, "PKPDCODE"),
                      text_of(*packing, "PKBHNO"), packing->FIELDGET(Usual("PKQTY")),
                      packing->FIELDGET(Usual("PKFREEQTY"))});
  }
  return faults;
}

std::string packing_fault_report(const std::vector<PackingFault>& faults) {
  static constexpr std::size_t widths[] = {7, 7, 9, 10, 10, 20, 10, 10};
  auto row = [](const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "  " : "") + right(cells[i], widths[i]);
    return line + "\r\n";
  };
  std::string t = "Following Entries Will Be Update\r\n" + std::string(70, '-') + "\r\n";
  t += row({"PKSEQNO", "STSEQNO", "PKSTSEQNO", "PKStockist", "PKPDCODE", "PKBHNO", "PKQTY", "PKFREEQTY"});
  t += std::string(69, '-') + "\r\n";
  for (const PackingFault& f : faults)
    t += row({std::to_string(f.slip), std::to_string(f.found), std::to_string(f.recorded),
              util::rtrim(f.party), util::rtrim(f.product), util::rtrim(f.batch), number_text(f.quantity),
              number_text(f.free_quantity)});
  return t;
}

RepairOutcome clear_packing_links(const std::vector<PackingFault>& faults) {
  RepairOutcome result;
  run_guarded(result, [&](RepairOutcome& out) {
    OpenedTable<DBFSERVER> packing(data::create_table(Symbol("PACKING"), data::unopened()),
                                   {.order = Usual(0L)});
    if (!packing) {
      out.failure = "The packing-slip table could not be opened.";
      return;
    }
    out.ran = true;
    for (const PackingFault& f : faults) {
      const std::string name =
          "Packing slip " + std::to_string(f.slip) + " product " + util::rtrim(f.product);
      RecordLocks lock;
      if (!lock.lock(*packing, f.recno)) {
        out.left.push_back(name);
        continue;
      }
      packing->GOTO(f.recno);
      if (number_of(*packing, "PKSTSEQNO") != f.recorded) {
        out.left.push_back(name);
        continue;
      }
      std::vector<SavedField> undo;
      try {
        write_field(*packing, f.recno, "PKSTSR", Usual(""), undo);
        write_field(*packing, f.recno, "PKSTSERIES", Usual(""), undo);
        write_field(*packing, f.recno, "PKSTSEQNO", Usual(0L), undo);
      } catch (const rt::RuntimeError& e) {
        undo_fields(undo);
        out.failure = "The link of " + name + " could not be cleared: " + e.what();
        break;
      }
      ++out.changed;
    }
  });
  return result;
}

bool UPDATESTISNO(gui::Window& shell) {
  if (!ui::CHECKPASSWORD(rt::Ref<gui::Window>(&shell))) return true;
  CompanyAlone alone;
  if (!alone.ok()) return true;
  ProgressShown progress(shell, "Update Packing, Please Wait....");
  status_line("Please Wait.......");
  std::string failure;
  const std::vector<PackingFault> faults = find_packing_faults(&failure);
  RepairOutcome r;
  if (failure.empty() && !faults.empty()) {
    // The list is written whole beside the old one and then put in its place.
    const std::string path = util::DEFAULTDIR(kReportFile);
    os::AtomicFile file;
    int err = file.open(path);
    if (err == 0) err = file.write(packing_fault_report(faults));
    if (err == 0)
      err = file.commit();
    else
      file.discard();
    progress.end();
    status_line("");
    if (err != 0) {
      ui::boxes::error(
          &shell, "\"" + path + "\" could not be written: " + std::strerror(err) + ". Nothing was changed.");
      return true;
    }
    util::NOTEPADDISPLAY(kReportFile);
    if (ui::boxes::yes_no(&shell, "Information", "Do you Really want to Change Following Entries ?"))
      r = clear_packing_links(faults);
  }
  progress.end();
  status_line("");
  if (!failure.empty()) r.failure = failure;
  if (!r.ok())
    ui::boxes::error(&shell, r.failure);
  else
    ui::boxes::info(&shell, "Information", completion_text(r));
  return true;
}

}  // namespace quim::maintenance::repairs

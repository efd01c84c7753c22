#include "maintenance/repairs/barcodes.h"

#include <map>
#include <string>
#include <vector>

#include "data/opened_table.h"
#include "platform/runtime/error.h"
#include "settings/constants.h"
#include "settings/dialogs/settingsdlg.h"
#include "settings/sysconst.h"
#include "ui/dialogs/param_boxes.h"
#include "util/strings.h"

namespace quim::maintenance::repairs {

using data::DBFSERVER;
using data::OpenedTable;
using rt::Symbol;
using rt::Usual;

namespace {

std::string batch_key(const std::string& product, const std::string& batch) {
  return util::rtrim(product) + '\x01' + util::rtrim(batch);
}

struct Batch {
  std::int64_t recno;
  std::string product, number;
};

}  // namespace

RepairOutcome resequence_barcodes(double first) {
  RepairOutcome result;
  run_guarded(result, [&](RepairOutcome& out) {
    OpenedTable<DBFSERVER> batches(data::create_table(Symbol("BATCH"), data::unopened()),
                                   {.order = Usual("BH_PB")});
    OpenedTable<DBFSERVER> stock(data::create_table(Symbol("STOCK"), data::unopened()), {.order = Usual(0L)});
    if (!batches || !stock) {
      out.failure = "The batch or stock table could not be opened.";
      return;
    }
    out.ran = true;
    std::vector<Batch> order;
    for (batches->GOTOP(); !batches->EOF_(); batches->SKIP(1))
      order.push_back({batches->RECNO(), text_of(*batches, "BHPDCODE"), text_of(*batches, "BHNO")});
    std::map<std::string, std::vector<std::int64_t>> lines;
    for (stock->GOTOP(); !stock->EOF_(); stock->SKIP(1))
      lines[batch_key(text_of(*stock, "STPDCODE"), text_of(*stock, "STBHNO"))].push_back(stock->RECNO());

    double next = first;
    for (const Batch& b : order) {
      status_line("Resequencing BarCode of Product" + b.product);
      const Usual code = Usual::number(next, 15, 0);
      next += 1;
      const auto found = lines.find(batch_key(b.product, b.number));
      RecordLocks locks;
      bool all = locks.lock(*batches, b.recno);
      if (all && found != lines.end())
        for (std::int64_t r : found->second)
          if (!(all = locks.lock(*stock, r))) break;
      if (!all) {
        out.left.push_back("Product " + util::rtrim(b.product) + " batch " + util::trim(b.number));
        continue;
      }
      std::vector<SavedField> undo;
      try {
        write_field(*batches, b.recno, "LOTNO", code, undo);
        if (found != lines.end())
          for (std::int64_t r : found->second) write_field(*stock, r, "STLOTNO", code, undo);
      } catch (const rt::RuntimeError& e) {
        undo_fields(undo);
        out.failure = "The bar code of product " + util::rtrim(b.product) + " batch " + util::trim(b.number) +
                      " could not be written: " + e.what();
        break;
      }
      ++out.changed;
    }
    status_line("");
  });
  return result;
}

bool RESEQUENCEBARCODE(gui::Window& shell) {
  rt::Ref<gui::Window> owner(&shell);
  if (!ui::CHECKPASSWORD(owner)) return true;
  CompanyAlone alone;
  if (!alone.ok()) return true;
  if (!ui::boxes::yes_no(&shell, "Resequence Barcode", "Are You Sure To Resequence Barcode?")) return true;
  const double first = settings::has_sysconst() ? double(settings::sysconst().FIRSTLOTNO) : 1.0;
  const RepairOutcome r = resequence_barcodes(first);
  if (!r.ok())
    ui::boxes::error(&shell, r.failure);
  else
    ui::boxes::info(&shell, "Information", completion_text(r));
  return true;
}

}  // namespace quim::maintenance::repairs

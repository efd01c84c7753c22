#include "maintenance/batchrates/taxtypes.h"

#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "data/fieldspecs.h"
#include "platform/runtime/symbol.h"
#include "ui/dialogs/paramwindow.h"
#include "util/strings.h"

namespace quim::maintenance::batchrates {

using accounting::open_in;
using data::accounting::text_at;
using reposting::RepairLog;
using reposting::RunProgress;
using rt::Symbol;
using rt::Usual;

TaxPair batch_tax_types(const TaxPair& batch, const TaxPair& product, bool all, bool blank) {
  if (all) return product;
  TaxPair out = batch;
  if (blank) {
    if (util::is_blank(out.purchase)) out.purchase = product.purchase;
    if (util::is_blank(out.sales)) out.sales = product.sales;
  }
  return out;
}

TaxTypeResult update_batch_tax_types(bool all, bool blank, RepairLog& log, RunProgress* progress) {
  TaxTypeResult out;
  Table product(unopened_table("PRODUCT"), open_in("PD_CD", data::Access::ReadOnly));
  Table batch(unopened_table("BATCH"), open_in("BH_PX"));
  Table expired(unopened_table("EXBATCH"), open_in("BH_PX", data::Access::Shared, true));
  if (!product || !batch) {
    out.stopped = "The products or batches could not be opened. " + (product ? batch.failure() : product.failure());
    log.refused("", out.stopped);
    return out;
  }
  long done = 0;
  data::DBFSERVER& pd = *product;
  for (pd.GOTOP(); !pd.EOF_(); pd.SKIP(1)) {
    if (pd.DELETED()) continue;
    if (stop_asked(progress, log)) {
      out.quitted = true;
      break;
    }
    const std::string code = text_at(pd, "PDCODE");
    reposting::show_status("Please Wait.....Checking Product: " + code);
    if (progress) progress->document(util::trim(code), ++done);
    const TaxPair own{text_at(pd, "PDPTXSEQNO"), text_at(pd, "PDSTXSEQNO")};
    const bool went_on = guarded(out, log, util::trim(code), [&] {
      for (Table* t : {&batch, &expired}) {
        if (!*t) continue;
        data::DBFSERVER& bh = **t;
        if (!bh.SEEK(Usual(code))) continue;
        for (; !bh.EOF_() && text_at(bh, "BHPDCODE") == code; bh.SKIP(1)) {
          if (bh.DELETED()) continue;
          const std::string name = (t == &batch ? "" : "expired ") + batch_name(code, text_at(bh, "BHNO"));
          // The batch's own tax types as they are once its record is held.
          TaxPair was, now;
          const std::string why = write_batch(bh, [&] {
            was = {text_at(bh, "BHPTXSEQNO"), text_at(bh, "BHSTXSEQNO")};
            now = batch_tax_types(was, own, all, blank);
            if (now.purchase != was.purchase) bh.FIELDPUT(Usual("BHPTXSEQNO"), Usual(now.purchase));
            if (now.sales != was.sales) bh.FIELDPUT(Usual("BHSTXSEQNO"), Usual(now.sales));
          });
          if (!why.empty()) {
            ++out.skipped;
            log.skipped(name, why);
            continue;
          }
          ++out.written;
          if (now.purchase != was.purchase || now.sales != was.sales)
            log.changed(name, "tax types " + util::trim(now.purchase) + "/" + util::trim(now.sales));
        }
      }
    });
    if (!went_on) break;
  }
  reposting::show_status("");
  return out;
}

// ---------------------------------------------------------------- the task

bool UPDATEBATCH::SHOW(const Usual& owner) {
  ui::PARAMETERWINDOW& w = begin_window(owner);
  const std::string bt = batch_caption();
  const Usual check(Symbol("TBCHECKBOX"));
  w.ADDPARAM(1L, 1L, "Replace All " + bt + " Tax Type With Product Tax Type", 40L, Symbol("MALL"), 1L, Usual(false),
             Usual(rt::Ref<rt::Object>(rt::make_ref<data::LOGICALFS>())), check);
  w.ADDPARAM(2L, 1L, "Replace Only Blank Tax Type in " + bt, 40L, Symbol("MBLANK"), 1L, Usual(false),
             Usual(rt::Ref<rt::Object>(rt::make_ref<data::LOGICALFS>())), check);
  return show_window("Update Batch Tax Type");
}

void UPDATEBATCH::BUTTONCLICK() {
  ui::PARAMETERWINDOW* w = window();
  if (!w || w->destroyed()) return;
  gui::Control* all = w->GETCONTROL(Symbol("MALL"));
  gui::Control* blank = w->GETCONTROL(Symbol("MBLANK"));
  if (!all || !blank) return;
  const bool ticked = all->value().is_logic() && all->value().as_logic();
  if (ticked) blank->set_value(Usual(false));
  blank->set_enabled(!ticked);
}

bool UPDATEBATCH::UPDATEPARAM() {
  if (ui::PARAMETERWINDOW* w = window(); w && !w->destroyed()) {
    const Usual a = w->GETPARAMVALUE(Symbol("MALL")), b = w->GETPARAMVALUE(Symbol("MBLANK"));
    MALL = a.is_logic() && a.as_logic();
    MBLANK = !MALL && b.is_logic() && b.as_logic();
  }
  RepairLog log("Batch Tax Type Update");
  log.note(MALL ? "every batch takes its product's tax types" : MBLANK ? "blank tax types filled" : "nothing chosen");
  RunProgress progress(true, owner_window(), "Update Batch Tax Type");
  result_ = update_batch_tax_types(MALL, MBLANK, log, &progress);
  return finish_run(progress, log, "UPDATEBATCH", result_, "Update " + batch_caption(), "Updation Completed");
}

const rt::ClassInfo& UPDATEBATCH::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> UPDATEBATCH& { return static_cast<UPDATEBATCH&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("UPDATEBATCH")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<UPDATEBATCH>()); })
          .method("SHOW", [self](rt::Object& o, Args a) { return Usual(self(o).SHOW(rt::arg(a, 0))); })
          .method("POSTINIT", [self](rt::Object& o, Args) {
            self(o).BUTTONCLICK();
            return Usual();
          })
          .method("BUTTONCLICK", [self](rt::Object& o, Args) {
            self(o).BUTTONCLICK();
            return Usual();
          })
          .method("UPDATEPARAM", [self](rt::Object& o, Args) { return Usual(self(o).UPDATEPARAM()); });
  return c;
}

void register_batch_tax_type_update() { rt::register_class(UPDATEBATCH::klass()); }

}  // namespace quim::maintenance::batchrates

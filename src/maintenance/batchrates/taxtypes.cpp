#include "maintenance/batchrates/taxtypes.h"

#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "data/fieldspecs.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "ui/dialogs/paramwindow.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::maintenance::batchrates {

using accounting::open_in;
using data::accounting::text_at;
using reposting::DocumentLock;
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
  using Table = data::OpenedTable<data::DBFSERVER>;
  Table product(data::create_table(Symbol("PRODUCT"), data::unopened()), open_in("PD_CD", data::Access::ReadOnly));
  Table batch(data::create_table(Symbol("BATCH"), data::unopened()), open_in("BH_PX"));
  Table expired(data::create_table(Symbol("EXBATCH"), data::unopened()), open_in("BH_PX", data::Access::Shared, true));
  if (!product || !batch) {
    out.stopped = "The products or batches could not be opened. " + (product ? batch.failure() : product.failure());
    log.refused("", out.stopped);
    return out;
  }
  long done = 0;
  data::DBFSERVER& pd = *product;
  for (pd.GOTOP(); !pd.EOF_(); pd.SKIP(1)) {
    if (pd.DELETED()) continue;
    if (progress && progress->quit_requested()) {
      out.quitted = true;
      log.note("stopped by the user");
      break;
    }
    const std::string code = text_at(pd, "PDCODE");
    reposting::show_status("Please Wait.....Checking Product: " + code);
    if (progress) progress->document(util::trim(code), ++done);
    const TaxPair own{text_at(pd, "PDPTXSEQNO"), text_at(pd, "PDSTXSEQNO")};
    for (Table* t : {&batch, &expired}) {
      if (!*t) continue;
      data::DBFSERVER& bh = **t;
      if (!bh.SEEK(Usual(code))) continue;
      for (; !bh.EOF_() && text_at(bh, "BHPDCODE") == code; bh.SKIP(1)) {
        if (bh.DELETED()) continue;
        const std::string name = std::string(t == &batch ? "" : "expired ") + util::trim(code) + "/" +
                                 util::trim(text_at(bh, "BHNO"));
        DocumentLock lock;
        if (!lock.hold(bh)) {
          ++out.skipped;
          log.skipped(name, lock.refusal());
          continue;
        }
        const TaxPair was{text_at(bh, "BHPTXSEQNO"), text_at(bh, "BHSTXSEQNO")};
        const TaxPair now = batch_tax_types(was, own, all, blank);
        if (!reposting::write_held(bh, [&] {
              if (now.purchase != was.purchase) bh.FIELDPUT(Usual("BHPTXSEQNO"), Usual(now.purchase));
              if (now.sales != was.sales) bh.FIELDPUT(Usual("BHSTXSEQNO"), Usual(now.sales));
            })) {
          ++out.skipped;
          log.skipped(name, "the batch could not be written");
          continue;
        }
        ++out.written;
        if (now.purchase != was.purchase || now.sales != was.sales)
          log.changed(name, "tax types " + util::trim(now.purchase) + "/" + util::trim(now.sales));
      }
    }
  }
  reposting::show_status("");
  return out;
}

// ---------------------------------------------------------------- the task

namespace {
std::string batch_caption() {
  return settings::has_sysconst() ? util::trim(settings::sysconst().BTNAME) : std::string("Batch No.");
}
}  // namespace

bool UPDATEBATCH::SHOW(const Usual& owner) {
  rt::Ref<rt::Object> keep(this);
  if (owner.is_object()) owner_ = owner.as_object();
  auto w = rt::make_ref<ui::PARAMETERWINDOW>();
  gui::Window::construct(*w, rt::Ref<gui::Window>(dynamic_cast<gui::Window*>(owner_.get())));
  OPARAMWIN = w;
  const std::string bt = batch_caption();
  const Usual check(Symbol("TBCHECKBOX"));
  w->ADDPARAM(1L, 1L, "Replace All " + bt + " Tax Type With Product Tax Type", 40L, Symbol("MALL"), 1L, Usual(false),
              Usual(rt::Ref<rt::Object>(rt::make_ref<data::LOGICALFS>())), check);
  w->ADDPARAM(2L, 1L, "Replace Only Blank Tax Type in " + bt, 40L, Symbol("MBLANK"), 1L, Usual(false),
              Usual(rt::Ref<rt::Object>(rt::make_ref<data::LOGICALFS>())), check);
  w->DRAWPARAM(Usual("Update Batch Tax Type"), Usual(rt::Array{Usual(0L), Usual(0L)}), Usual(keep), Usual(true));
  if (w->destroyed()) return false;
  const bool ok = w->SHOW(Usual());
  w->OCALLBACKOBJECT = nullptr;
  return ok;
}

void UPDATEBATCH::BUTTONCLICK() {
  auto* w = dynamic_cast<ui::PARAMETERWINDOW*>(OPARAMWIN.get());
  if (!w || w->destroyed()) return;
  gui::Control* all = w->GETCONTROL(Symbol("MALL"));
  gui::Control* blank = w->GETCONTROL(Symbol("MBLANK"));
  if (!all || !blank) return;
  const bool ticked = all->value().is_logic() && all->value().as_logic();
  if (ticked) blank->set_value(Usual(false));
  blank->set_enabled(!ticked);
}

bool UPDATEBATCH::UPDATEPARAM() {
  if (auto* w = dynamic_cast<ui::PARAMETERWINDOW*>(OPARAMWIN.get()); w && !w->destroyed()) {
    const Usual a = w->GETPARAMVALUE(Symbol("MALL")), b = w->GETPARAMVALUE(Symbol("MBLANK"));
    MALL = a.is_logic() && a.as_logic();
    MBLANK = !MALL && b.is_logic() && b.as_logic();
  }
  RepairLog log("Batch Tax Type Update");
  log.note(MALL ? "every batch takes its product's tax types" : MBLANK ? "blank tax types filled" : "nothing chosen");
  RunProgress progress(true, rt::Ref<gui::Window>(dynamic_cast<gui::Window*>(owner_.get())), "Update Batch Tax Type");
  result_ = update_batch_tax_types(MALL, MBLANK, log, &progress);
  progress.close();
  log.close("UPDATEBATCH");
  if (!result_) {
    util::error_box(result_.stopped);
    return false;
  }
  std::string text = std::string("Updation Completed") + (result_.quitted ? " (stopped by the user)" : "");
  text += "\r\n" + log.counts_text();
  if (result_.skipped > 0) text += "\r\nSee " + log.path();
  util::info_box("Update " + batch_caption(), text);
  return true;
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

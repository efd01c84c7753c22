#include "accounting/yearend/pdbal.h"

#include <cmath>

#include "accounting/yearend/opbal_common.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "ui/dialogs/param_boxes.h"
#include "ui/dialogs/paramwindow.h"
#include "ui/dialogs/selectwin.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/strings.h"
#include "util/tablestate.h"

namespace quim::accounting::yearend {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Array;
using rt::Date;
using rt::Ref;
using rt::Symbol;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

std::string batch_word() {
  return settings::has_sysconst() ? util::trim(settings::sysconst().BTNAME) : std::string("Batch No.");
}
std::string stock_control() { return settings::has_sysconst() ? settings::sysconst().STOCKCTRL : std::string("1"); }
bool several_principals() { return settings::has_sysconst() && settings::sysconst().MULTIPCOMP; }
std::string current_principal() {
  const std::string p = settings::has_vxconst() ? util::trim(settings::vxconst().PCOMP) : std::string();
  return p.empty() ? std::string("1") : p;
}

data::OpenedTable<data::DBFSERVER> open_principal_table(const char* table, const std::string& folder,
                                                        const std::string& principal, const char* order,
                                                        data::Access access) {
  data::InitArgs args;
  if (!folder.empty()) args.folder = Usual(folder);
  rt::Ref<data::DBFSERVER> s = data::create_table(Symbol(table), data::unopened(args));
  // The principal's own files, whichever principal the program works for.
  if (s && s->is_instance_of(Symbol("PDBFSERVER"))) s->PCOMP(Usual(principal));
  data::OpenAs how;
  how.access = access;
  how.order = Usual(order);
  how.quiet = true;
  return data::OpenedTable<data::DBFSERVER>(s, how);
}

}  // namespace

bool batch_carried(const BatchFigures& b, Date start_fy, bool nil_balances, bool negative_balances) {
  const bool fresh = b.expiry.empty() || !(b.expiry + 365 < start_fy - 1);
  const bool balance = nil_balances || b.quantity != 0 || b.free_quantity != 0;
  const bool sign = negative_balances || b.quantity >= 0 || b.free_quantity >= 0;
  return fresh && balance && sign;
}

std::string batch_key(std::string_view product, std::string_view batch) {
  const std::size_t width =
      static_cast<std::size_t>(settings::has_sysconst() && settings::sysconst().BHNOWIDTH > 0 ? settings::sysconst().BHNOWIDTH : 10);
  std::string b = util::trim(batch);
  if (b.size() > width) b = b.substr(0, width);
  return padded(product, 12) + std::string(width - b.size(), ' ') + b;
}

ProductBalanceResult import_product_balances(const ProductBalanceRun& run) {
  ProductBalanceResult out;
  auto source = open_principal_table("BATCH", run.old_folder, run.principal, "BH_PB", data::Access::ReadOnly);
  auto products = open_principal_table("PRODUCT", {}, run.principal, "PD_CD", data::Access::ReadOnly);
  auto batches = open_principal_table("BATCH", {}, run.principal, "BH_PB", data::Access::Shared);
  if (!source || !products || !batches) {
    out.failure = "The batch or product tables of principal " + run.principal + " could not be opened. " +
                  source.failure() + products.failure() + batches.failure();
    return out;
  }
  long total = 0;
  for (source->GOTOP(); !source->EOF_(); source->SKIP(1)) ++total;
  for (source->GOTOP(); !source->EOF_(); source->SKIP(1)) {
    ++out.read;
    const BatchFigures f{date_at(*source, "BHEXPIRY"), number_at(*source, "BHCURQTY"), number_at(*source, "BHCURFRQTY")};
    if (!batch_carried(f, run.start_fy, run.nil_balances, run.negative_balances)) continue;
    const std::string product = text_at(*source, "BHPDCODE"), number = text_at(*source, "BHNO");
    if (run.progress) run.progress(out.read, total, number);
    if (batches->SEEK(Usual(batch_key(product, number))) || !products->SEEK(Usual(padded(product, 12)))) continue;
    if (!batches->APPEND()) continue;
    batches->FIELDPUT(Usual("BHPDCODE"), Usual(product));
    batches->FIELDPUT(Usual("BHNO"), Usual(number));
    for (const char* field : {"BHEXPIRY", "BHMFG", "BHLTI", "BHMRP", "BHPPRICE", "BHNPRICE", "BHPART"})
      batches->FIELDPUT(Usual(field), source->FIELDGET(Usual(field)));
    batches->FIELDPUT(Usual("BHOPQTY"), Usual(f.quantity));
    batches->FIELDPUT(Usual("BHOPFRQTY"), Usual(f.free_quantity));
    if (batches->COMMITANDUNLOCK()) ++out.copied;
  }
  return out;
}

// ============================================================ the window

bool IMPPDBAL::SHOW(Ref<gui::Window> owner) {
  Ref<IMPPDBAL> keep(this);
  OWNERWIN = owner;
  OPARAMWINDOW = new_source_window(owner);
  const std::string word = batch_word();
  const Usual text10(Ref<rt::Object>(rt::make_ref<data::CHARACTERFS>(10L)));
  const Usual logic(Ref<rt::Object>(rt::make_ref<data::LOGICALFS>()));
  int row = 1;
  OPARAMWINDOW->ADDPARAM(row++, 2, "Source Company :", 18, Symbol("MCOMPANY"), 30, Usual(std::string()), text10,
                         Symbol("TBCOMBOBOX"), Usual(previous_year_items(true)));
  OPARAMWINDOW->ADDPARAM(row++, 2, "Transfer Nil balance " + word + "?", 25, Symbol("MZEROBALANCE"), 1, Usual(false),
                         logic, Symbol("TBCHECKBOX"));
  if (stock_control() != "1")
    OPARAMWINDOW->ADDPARAM(row++, 2, "Transfer -ve balance " + word + "?", 25, Symbol("MNEGATIVEBAL"), 1, Usual(false),
                           logic, Symbol("TBCHECKBOX"));
  if (several_principals())
    OPARAMWINDOW->ADDPARAM(row++, 2, "Principle List...", 0, Symbol("PBPRINCIPLELIST"), 11, {}, {},
                           Symbol("TBPUSHBUTTON"), {}, {}, {}, {}, Usual("Report Parameters,Principle List"));
  OPARAMWINDOW->ADDPARAM(row++, 2, " ", 40, Symbol("MPROGRESS2"), 40, {}, {}, Symbol("TBFIXEDTEXT"));
  return show_source_window(OPARAMWINDOW, "Import Product Op. Balance", *this);
}

bool IMPPDBAL::POSTINIT(ui::ParamWindowBase*) { return true; }

bool IMPPDBAL::EDITFOCUSCHANGE(ui::ParamWindowBase* w, gui::Control* c, bool got_focus) {
  const std::string code = left_source_box(w, c, got_focus);
  if (code.empty()) return true;
  const std::optional<CompanyRow> row = company_by_code(code);
  MOLDDIR = row ? row->folder : std::string();
  MOLDCOALIAS = row ? row->code : std::string();
  MOLDCOMP = row ? row->name : std::string();
  const std::string principal = current_principal();
  const std::string file = principal == "1" ? std::string("Product.DBF") : principal + "Product.DBF";
  if (!folder_has_file(MOLDDIR, file)) {
    MOLDDIR.clear();
    MOLDCOALIAS.clear();
    MOLDCOMP.clear();
    return refuse_source(w, c, OWNERWIN.get(), "Run Installation", kNoDatabaseText);
  }
  return true;
}

bool IMPPDBAL::PBPRINCIPLELIST() {
  PCARRAY = Array();
  PCRNGARRAY = Array();
  data::OpenedTable<data::DBFSERVER> p = open_year_table("PCOMPANY", {}, "PC_CD", data::Access::ReadOnly, true);
  if (p)
    for (p->GOTOP(); !p->EOF_(); p->SKIP(1)) {
      PCARRAY.add(Usual(Array{Usual(util::rtrim(text_at(*p, "PCNAME")))}));
      PCRNGARRAY.add(Usual(Array{Usual(util::trim(text_at(*p, "PCCODE"))), Usual(true)}));
    }
  auto list = rt::make_ref<ui::SELECTIONWINDOW>();
  gui::Window* owner = OPARAMWINDOW ? static_cast<gui::Window*>(OPARAMWINDOW.get()) : OWNERWIN.get();
  gui::Window::construct(*list, Ref<gui::Window>(owner));
  const Usual at =
      OPARAMWINDOW ? Usual(Array{Usual(static_cast<std::int64_t>(OPARAMWINDOW->size().width)), Usual(0L)}) : Usual();
  list->SHOW(Usual(), Usual(PCARRAY), Usual(PCRNGARRAY), Usual("Principle List"), at);
  return true;
}

bool IMPPDBAL::UPDATEPARAM(ui::ParamWindowBase* w) {
  Ref<IMPPDBAL> keep(this);
  if (!source_confirmed(w, MCOMPANY, [&](gui::Control* box) { return EDITFOCUSCHANGE(w, box, false); })) return false;
  const Usual zero = w ? w->GETPARAMVALUE(Symbol("MZEROBALANCE")) : Usual();
  MZEROBALANCE = zero.is_logic() && zero.as_logic();
  const Usual negative = w ? w->GETPARAMVALUE(Symbol("MNEGATIVEBAL")) : Usual();
  MNEGATIVEBAL = negative.is_logic() && negative.as_logic();
  if (MOLDDIR.empty() || MOLDCOALIAS.empty() || MOLDCOMP.empty()) return false;
  if (util::ok_cancel_box("Import Product Balance",
                           "This Process Will Import Balance,It Will take Quite some time.\r\nDo You want to Continue ?"))
    IMPPDBALRUN();
  return true;
}

bool IMPPDBAL::IMPPDBALRUN() {
  Ref<IMPPDBAL> keep(this);
  if (!several_principals()) PCRNGARRAY = Array{Usual(Array{Usual("1"), Usual(true)})};
  const Date start = settings::global_date("STARTFY", util::working_dates().STARTFY);
  gui::Control* line = OPARAMWINDOW ? OPARAMWINDOW->GETCONTROL(Symbol("MPROGRESS2")) : nullptr;
  const std::string word = batch_word();
  bool any = false;
  std::vector<std::string> failures;
  for (std::size_t i = 1; i <= PCRNGARRAY.size(); ++i) {
    if (!PCRNGARRAY[i].is_array() || PCRNGARRAY[i].as_array().size() < 2) continue;
    const Array& pair = PCRNGARRAY[i].as_array();
    if (!(pair[2].is_logic() && pair[2].as_logic())) continue;
    any = true;
    ProductBalanceRun run;
    run.old_folder = MOLDDIR;
    run.principal = util::trim(rt::text_or_empty(pair[1]));
    if (run.principal.empty()) run.principal = "1";
    run.nil_balances = MZEROBALANCE;
    run.negative_balances = MNEGATIVEBAL;
    run.start_fy = start;
    run.progress = [line, word](long at, long of, const std::string& batch) {
      if (line) line->set_caption("Updating " + word + " " + util::trim(batch) + " (" + std::to_string(at) + " of " +
                                  std::to_string(of) + ")");
    };
    const ProductBalanceResult r = import_product_balances(run);
    if (!r.failure.empty()) failures.push_back(r.failure);
    // The new batches' current quantities follow their opening ones.
    if (rt::find_class(Symbol("BALVALID"))) {
      Ref<rt::Object> v = rt::create_object(Symbol("BALVALID"));
      if (v && v->has_method(Symbol("SHOW")))
        v->send(Symbol("SHOW"), {Usual(OWNERWIN ? Usual(Ref<rt::Object>(OWNERWIN.get())) : Usual()), Usual(false),
                                 Usual(true), Usual(true), Usual(true), Usual(false), Usual(false), Usual(true),
                                 line ? Usual(Ref<rt::Object>(line)) : Usual()});
    }
  }
  if (!failures.empty()) {
    std::string t;
    for (const std::string& f : failures) t += (t.empty() ? "" : "\r\n") + f;
    util::error_box(t);
  } else if (!any) {
    ui::boxes::info(OWNERWIN.get(), "Import Product Balance", "No principal company was chosen: nothing was imported.");
  } else if (line) {
    line->set_caption("Import Product Balances Completed...");
  }
  return true;
}

const rt::ClassInfo& IMPPDBAL::klass() {
  auto task = [](rt::Object& o) -> IMPPDBAL& { return static_cast<IMPPDBAL&>(o); };
  static const rt::ClassInfo c = with_source_window_members<IMPPDBAL>(
      rt::ClassInfo("IMPPDBAL")
          .factory([] { return Ref<rt::Object>(rt::make_ref<IMPPDBAL>()); })
          .method("PBPRINCIPLELIST", [task](rt::Object& o, Args) { return Usual(task(o).PBPRINCIPLELIST()); })
          .method("IMPPDBAL", [task](rt::Object& o, Args) { return Usual(task(o).IMPPDBALRUN()); }));
  return c;
}

void register_product_balance_classes() { rt::register_class(IMPPDBAL::klass()); }

}  // namespace quim::accounting::yearend

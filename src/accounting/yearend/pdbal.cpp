#include "accounting/yearend/pdbal.h"

#include <cmath>

#include "accounting/yearend/opbal_common.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "ui/controls/edits.h"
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

IMPPDBAL& task(rt::Object& o) { return static_cast<IMPPDBAL&>(o); }
// The code of the company chosen in the box (its item's value).
std::string chosen_code(ui::ParamWindowBase* w) {
  if (!w) return {};
  if (auto* box = dynamic_cast<ui::TBCOMBOBOX*>(w->GETCONTROL(Symbol("MCOMPANY"))))
    return util::trim(rt::text_or_empty(box->VALUE()));
  return util::trim(rt::text_or_empty(w->GETPARAMVALUE(Symbol("MCOMPANY"))));
}

ui::ParamWindowBase* window_arg(Args a, std::size_t i) {
  return i < a.size() && a[i].is_object() ? dynamic_cast<ui::ParamWindowBase*>(a[i].as_object().get()) : nullptr;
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
  OPARAMWINDOW = rt::make_ref<ui::PARAMETERWINDOW>();
  gui::Window::construct(*OPARAMWINDOW, owner);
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
  OPARAMWINDOW->DRAWPARAM(Usual("Import Product Op. Balance"), {}, Usual(Ref<rt::Object>(this)), Usual(true));
  if (OPARAMWINDOW->destroyed()) return false;
  const bool ok = OPARAMWINDOW->SHOW(Usual());
  OPARAMWINDOW = {};
  return ok;
}

bool IMPPDBAL::POSTINIT(ui::ParamWindowBase*) { return true; }

bool IMPPDBAL::EDITFOCUSCHANGE(ui::ParamWindowBase* w, gui::Control* c, bool got_focus) {
  if (!w || !c || got_focus || c->name() != Symbol("MCOMPANY")) return true;
  const std::string code = chosen_code(w);
  if (code.empty()) return true;
  const std::optional<CompanyRow> row = company_by_code(code);
  MOLDDIR = row ? row->folder : std::string();
  MOLDCOALIAS = row ? row->code : std::string();
  MOLDCOMP = row ? row->name : std::string();
  const std::string principal = current_principal();
  const std::string file = principal == "1" ? std::string("Product.DBF") : principal + "Product.DBF";
  if (!folder_has_file(MOLDDIR, file)) {
    ui::boxes::info(OWNERWIN.get(), "Run Installation",
                    "No DataBase Exist For This Company\r\n        Run Installation...");
    MOLDDIR.clear();
    MOLDCOALIAS.clear();
    MOLDCOMP.clear();
    c->set_value(Usual(std::string()));
    if (auto* win = dynamic_cast<gui::Window*>(w)) win->set_focus(c);
    return false;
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
  MCOMPANY = w ? chosen_code(w) : std::string();
  if (MCOMPANY.empty()) {
    util::error_box("Select Source Company");
    if (w)
      if (gui::Control* c = w->GETCONTROL(Symbol("MCOMPANY")))
        if (auto* win = dynamic_cast<gui::Window*>(w)) win->set_focus(c);
    return false;
  }
  // The company is checked again: the box may never have lost the focus.
  if (w)
    if (gui::Control* c = w->GETCONTROL(Symbol("MCOMPANY")); c && !EDITFOCUSCHANGE(w, c, false)) return false;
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
  static const rt::ClassInfo c =
      rt::ClassInfo("IMPPDBAL")
          .factory([] { return Ref<rt::Object>(rt::make_ref<IMPPDBAL>()); })
          .method("SHOW",
                  [](rt::Object& o, Args a) {
                    Ref<gui::Window> owner;
                    if (!a.empty() && a[0].is_object()) owner = rt::ref_cast<gui::Window>(a[0].as_object());
                    return Usual(task(o).SHOW(owner));
                  })
          .method("POSTINIT", [](rt::Object& o, Args a) { return Usual(task(o).POSTINIT(window_arg(a, 0))); })
          .method("EDITFOCUSCHANGE",
                  [](rt::Object& o, Args a) {
                    gui::Control* c =
                        a.size() > 1 && a[1].is_object() ? dynamic_cast<gui::Control*>(a[1].as_object().get()) : nullptr;
                    return Usual(task(o).EDITFOCUSCHANGE(window_arg(a, 0), c, rt::arg(a, 2).is_logic() &&
                                                                                  rt::arg(a, 2).as_logic()));
                  })
          .method("PBPRINCIPLELIST", [](rt::Object& o, Args) { return Usual(task(o).PBPRINCIPLELIST()); })
          .method("UPDATEPARAM", [](rt::Object& o, Args a) { return Usual(task(o).UPDATEPARAM(window_arg(a, 0))); })
          .method("IMPPDBAL", [](rt::Object& o, Args) { return Usual(task(o).IMPPDBALRUN()); })
          .method("DESTROY",
                  [](rt::Object& o, Args) {
                    task(o).OPARAMWINDOW = {};
                    return Usual(true);
                  });
  return c;
}

void register_product_balance_classes() { rt::register_class(IMPPDBAL::klass()); }

}  // namespace quim::accounting::yearend

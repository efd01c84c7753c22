#include "maintenance/batchrates/batchrun.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/inventory/stock/stockrules.h"
#include "invreport/invpicklists.h"
#include "maintenance/batchrates/netrate.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "ui/dialogs/paramwindow.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::maintenance::batchrates {

using accounting::open_in;
using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::text_at;
using reposting::RepairLog;
using reposting::RunProgress;
using rt::Symbol;
using rt::Usual;

// ---------------------------------------------------------------- small helpers

rt::Ref<data::DBFSERVER> unopened_table(const char* name) {
  return data::create_table(Symbol(name), data::unopened());
}

std::string upper_text(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string batch_caption() {
  return settings::has_sysconst() ? util::trim(settings::sysconst().BTNAME) : std::string("Batch No.");
}

std::string batch_name(std::string_view product, std::string_view batch) {
  return util::trim(product) + "/" + util::trim(batch);
}

bool stop_asked(RunProgress* progress, RepairLog& log) {
  if (!progress || !progress->quit_requested()) return false;
  log.note("stopped by the user");
  return true;
}

std::string write_batch(data::DBFSERVER& batch, const std::function<void()>& fill) {
  reposting::DocumentLock lock;
  if (!lock.hold(batch)) return lock.refusal();
  bool written = false;
  try {
    written = reposting::write_held(batch, fill);
  } catch (const rt::RuntimeError&) {
    // Nothing half written may reach the file when the lock is released.
    batch.REFRESH();
    throw;
  }
  return written ? std::string() : std::string("the batch could not be written");
}

bool guarded(RunOutcome& out, RepairLog& log, std::string_view unit, const std::function<void()>& work) {
  try {
    work();
    return true;
  } catch (const rt::RuntimeError& e) {
    log.refused(unit, std::string("stopped by an error: ") + e.what());
    out.stopped = "The run stopped at " + std::string(unit) + ": " + e.what();
    return false;
  }
}

// ---------------------------------------------------------------- pricing from purchase lines

namespace {

// The purchase-invoice header's key of a stock line: series + entry number
// zero-padded to 6.
std::string entry_key(data::DBFSERVER& stock) {
  const Usual v = stock.FIELDGET(Usual("STSEQNO"));
  const std::string n =
      v.is_number() ? std::to_string(std::lround(v.as_double())) : util::trim(text_at(stock, "STSEQNO"));
  return text_at(stock, "STSERIES") + util::pad_left(n, 6, '0');
}

rt::Ref<data::inventory::PURMAS> unopened_methods() {
  return rt::Ref<data::inventory::PURMAS>(dynamic_cast<data::inventory::PURMAS*>(unopened_table("PURMAS").get()));
}

Usual obj(rt::Ref<rt::Object> o) { return Usual(std::move(o)); }

}  // namespace

PricingTables::PricingTables(bool with_groups)
    : pihdr(unopened_table("PIHDR"), open_in("PI_NO", data::Access::ReadOnly)),
      product(unopened_table("PRODUCT"), open_in("PD_GP", data::Access::ReadOnly)),
      batch(unopened_table("BATCH"), open_in("BH_PB")),
      taxtype(unopened_table("TAXTYPE"), open_in("TX_NO", data::Access::ReadOnly)),
      stock(unopened_table("STOCK"), open_in("ST_PB", data::Access::ReadOnly)),
      purmas(unopened_methods(), open_in("PM_NM", data::Access::ReadOnly)) {
  if (with_groups) group.emplace(unopened_table("GROUP"), open_in("GP_CD", data::Access::ReadOnly));
}

bool PricingTables::ready(RepairLog& log, std::string& why) const {
  std::vector<const Table*> tables{&pihdr, &product, &batch, &taxtype, &stock};
  if (group) tables.push_back(&*group);
  for (const Table* t : tables)
    if (!*t) {
      why = "A table of the run could not be opened. " + t->failure();
      log.refused("", why);
      return false;
    }
  if (!purmas) {
    why = "The purchase methods could not be opened. " + purmas.failure();
    log.refused("", why);
    return false;
  }
  return true;
}

LineInvoice invoice_of_line(PricingTables& t) {
  data::DBFSERVER& st = *t.stock;
  LineInvoice out;
  out.found = t.pihdr->SEEK(Usual(entry_key(st)));
  out.method = t.purmas->GETPMINFO(out.found ? text_at(*t.pihdr, "PIPMNAME") : std::string());
  if (out.found) {
    out.date = date_at(*t.pihdr, "PIDATE");
    out.discount = number_at(*t.pihdr, "PIDISCOUNT");
  }
  t.taxtype->SEEK(st.FIELDGET(Usual("STTXSEQNO")));
  return out;
}

double purchase_line_rate(PricingTables& t, const LineInvoice& invoice, bool institution) {
  data::DBFSERVER &st = *t.stock, &bh = *t.batch;
  double qty = number_at(st, "STQTYIN");
  if (qty == 0) qty = number_at(st, "STREPLQTY");
  const double box = std::max(number_at(st, "STBOXSIZE"), 1.0);
  const double excise = invoice.method && invoice.method->MTDFLAG == "A" ? number_at(st, "STEXTDON")
                                                                         : number_at(st, "STEXTDON") / box;
  return batch_net_rate({obj(rt::Ref<rt::Object>(&*t.taxtype)),
                         obj(rt::Ref<rt::Object>(&bh)),
                         st.FIELDGET(Usual("STTXSEQNO")),
                         Usual(qty),
                         Usual(number_at(st, "STFREEQTY")),
                         Usual(number_at(st, "STRATE") / box),
                         Usual(institution ? number_at(st, "STBOXSIZE") : number_at(bh, "BHBOXSIZE")),
                         Usual(excise),
                         Usual(number_at(st, "STDISCOUNT")),
                         Usual("%"),
                         Usual(institution ? 0.0 : data::inventory::GETSCHDISC(st)),
                         Usual(institution ? std::string("%") : data::inventory::GETSDISCTYPE(st)),
                         Usual(0.0),
                         Usual(number_at(st, "STDISCTPR") / box),
                         Usual(invoice.discount),
                         st.FIELDGET(Usual("STPDCODE")),
                         st.FIELDGET(Usual("STBHNO")),
                         Usual(),
                         Usual(),
                         obj(invoice.method),
                         Usual(true),
                         Usual(institution),
                         Usual(1.0)});
}

void for_each_group_product(data::DBFSERVER& pd, const std::vector<std::string>& groups, RunProgress* progress,
                            RepairLog& log, const std::function<void(std::string_view)>& on_group, RunOutcome& out,
                            const std::function<void(const std::string&)>& each) {
  long done = 0;
  for (const std::string& group : groups) {
    if (on_group) on_group(group);
    const std::string wanted = util::trim(group);
    for (pd.SEEK(Usual(group), Usual(true)); !pd.EOF_() && util::trim(text_at(pd, "PDGPCODE")) == wanted;
         pd.SKIP(1)) {
      if (pd.DELETED()) continue;
      if (stop_asked(progress, log)) {
        out.quitted = true;
        return;
      }
      const std::string code = text_at(pd, "PDCODE");
      if (progress) progress->document(util::trim(code), ++done);
      if (!guarded(out, log, util::trim(code), [&] { each(code); })) return;
    }
  }
}

// ---------------------------------------------------------------- the tasks

ui::PARAMETERWINDOW& BatchRateTask::begin_window(const Usual& owner) {
  if (owner.is_object()) owner_ = owner.as_object();
  auto w = rt::make_ref<ui::PARAMETERWINDOW>();
  gui::Window::construct(*w, owner_window());
  OPARAMWIN = w;
  return *w;
}

bool BatchRateTask::show_window(std::string_view title) {
  rt::Ref<rt::Object> keep(this);
  rt::Ref<ui::PARAMETERWINDOW> w(window());
  if (!w) return false;
  w->DRAWPARAM(Usual(std::string(title)), Usual(rt::Array{Usual(0L), Usual(0L)}), Usual(keep), Usual(true));
  if (w->destroyed()) return false;
  const bool ok = w->SHOW(Usual());
  w->OCALLBACKOBJECT = nullptr;
  return ok;
}

ui::PARAMETERWINDOW* BatchRateTask::window() const { return dynamic_cast<ui::PARAMETERWINDOW*>(OPARAMWIN.get()); }

rt::Ref<gui::Window> BatchRateTask::owner_window() const {
  return rt::Ref<gui::Window>(dynamic_cast<gui::Window*>(owner_.get()));
}

std::string closing_text(std::string_view head, const RunOutcome& r, const RepairLog& log, std::string_view extra,
                         bool see_journal) {
  std::string text(head);
  if (r.quitted) text += " (stopped by the user)";
  text += "\r\n" + log.counts_text();
  if (!extra.empty()) text += "\r\n" + std::string(extra);
  if (r.skipped > 0 || r.quitted || see_journal || !log.failure().empty()) text += "\r\nSee " + log.path();
  if (!log.failure().empty()) text += "\r\n" + log.failure();
  return text;
}

bool BatchRateTask::finish_run(RunProgress& progress, RepairLog& log, std::string_view trn_id, const RunOutcome& r,
                               std::string_view caption, std::string_view head, std::string_view extra,
                               bool see_journal) {
  progress.close();
  log.close(trn_id);
  if (!r) {
    std::string text = r.stopped + "\r\n" + log.counts_text() + "\r\nSee " + log.path();
    if (!log.failure().empty()) text += "\r\n" + log.failure();
    util::error_box(text);
    return false;
  }
  util::info_box(caption, closing_text(head, r, log, extra, see_journal));
  return true;
}

bool GroupRateTask::show_groups_window(const Usual& owner, long row, long col, std::string_view title) {
  rt::Ref<rt::Object> keep(this);
  ui::PARAMETERWINDOW& w = begin_window(owner);
  GROUPTBL = unopened_table("GROUP");
  if (auto* g = dynamic_cast<data::DBFSERVER*>(GROUPTBL.get()))
    data::open_as(*g, open_in("GP_CD", data::Access::ReadOnly), nullptr, nullptr);
  w.ADDPARAM(Usual(row), Usual(col), "Select Group", 10L, Symbol("PBGPLIST"), 10L, {}, {}, Symbol("TBPUSHBUTTON"));
  w.ADDPARAM(Usual(row + 1), Usual(col), "", 30L, Symbol("UPDATE"), 30L, {}, {}, Symbol("TBFIXEDTEXT"));
  const bool ok = show_window(title);
  close_groups();
  return ok;
}

void GroupRateTask::POSTINIT() {
  if (ui::PARAMETERWINDOW* w = window())
    if (gui::Control* c = w->GETCONTROL(Symbol("UPDATE"))) c->set_font(gui::Font{"MS Sans Serif", 8, true});
}

bool GroupRateTask::PBGPLIST() {
  auto* groups = dynamic_cast<data::DBFSERVER*>(GROUPTBL.get());
  if (!groups || !groups->USED()) return false;
  rt::Array display, range;
  invreport::ListWindow lw;
  lw.caption = "Group List";
  lw.show = true;
  if (ui::PARAMETERWINDOW* w = window()) {
    lw.origin = Usual(rt::Array{Usual(long(w->size().width)), Usual(0L)});
    lw.owner = rt::Ref<gui::Window>(w);
  }
  invreport::GETMGLIST(*groups, display, range, 1, lw);
  GPARRAY = display;
  GPRNGARRAY = range;
  return true;
}

std::vector<std::string> GroupRateTask::chosen_groups() const {
  std::vector<std::string> groups = invreport::selected_keys(GPRNGARRAY);
  if (groups.empty()) util::error_box("Select Group From Group List");
  return groups;
}

bool GroupRateTask::confirm(std::string_view caption, std::string_view text) {
  if (util::yes_no_box(caption, text)) return true;
  close_groups();
  if (ui::PARAMETERWINDOW* w = window(); w && !w->destroyed()) w->DESTROY();
  return false;
}

void GroupRateTask::set_progress_line(std::string_view text) {
  if (ui::PARAMETERWINDOW* w = window(); w && !w->destroyed())
    if (gui::Control* c = w->GETCONTROL(Symbol("UPDATE"))) c->set_caption(std::string(text));
}

void GroupRateTask::close_groups() {
  if (auto* g = dynamic_cast<data::DBFSERVER*>(GROUPTBL.get()); g && g->USED()) g->CLOSE();
}

rt::ClassInfo&& with_group_task_members(rt::ClassInfo&& c) {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> GroupRateTask& { return static_cast<GroupRateTask&>(o); };
  auto array = [](const Usual& v) { return v.is_array() ? v.as_array() : rt::Array{}; };
  return std::move(c)
      .method("SHOW", [self](rt::Object& o, Args a) { return Usual(self(o).SHOW(rt::arg(a, 0))); })
      .method("POSTINIT",
              [self](rt::Object& o, Args) {
                self(o).POSTINIT();
                return Usual();
              })
      .method("PBGPLIST", [self](rt::Object& o, Args) { return Usual(self(o).PBGPLIST()); })
      .method("UPDATEPARAM", [self](rt::Object& o, Args) { return Usual(self(o).UPDATEPARAM()); })
      .ivar(
          "GPRNGARRAY", [self](rt::Object& o) { return Usual(self(o).GPRNGARRAY); },
          [self, array](rt::Object& o, const Usual& v) { self(o).GPRNGARRAY = array(v); })
      .ivar(
          "GPARRAY", [self](rt::Object& o) { return Usual(self(o).GPARRAY); },
          [self, array](rt::Object& o, const Usual& v) { self(o).GPARRAY = array(v); });
}

}  // namespace quim::maintenance::batchrates

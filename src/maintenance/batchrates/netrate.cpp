#include "maintenance/batchrates/netrate.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "accounting/postingtools.h"
#include "accounting/purchaseline.h"
#include "data/accounting/fields.h"
#include "data/dbfserver.h"
#include "data/inventory/masters/purmas.h"
#include "data/inventory/stock/stockrules.h"
#include "data/opened_table.h"
#include "invreport/invpicklists.h"
#include "platform/gui/window.h"
#include "platform/runtime/functions.h"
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
using data::accounting::padded;
using data::accounting::text_at;
using reposting::DocumentLock;
using reposting::RepairLog;
using reposting::RunProgress;
using rt::Symbol;
using rt::Usual;

namespace {

using Table = data::OpenedTable<data::DBFSERVER>;

rt::Ref<data::DBFSERVER> unopened(const char* name) { return data::create_table(Symbol(name), data::unopened()); }

std::string upper_text(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

double div0(double a, double b) { return b == 0 ? 0.0 : a / b; }

std::string entry_key(data::DBFSERVER& stock) {
  const Usual v = stock.FIELDGET(Usual("STSEQNO"));
  std::string n = v.is_number() ? std::to_string(std::lround(v.as_double())) : util::trim(text_at(stock, "STSEQNO"));
  return text_at(stock, "STSERIES") + util::pad_left(n, 6, '0');
}

struct Reference {
  std::string batch;
  double mrp = 0, rate = 0, box = 1;
  rt::Date date;
};

}  // namespace

bool last_purchase_line(data::DBFSERVER& stock, const std::string& product, const std::string& batch) {
  stock.SEEK(Usual(product + batch + "Q"), Usual(true));
  if (stock.EOF_())
    stock.GOBOTTOM();
  else
    stock.SKIP(-1);
  if (stock.EOF_() || stock.BOF() || stock.DELETED()) return false;
  return text_at(stock, "STSR") == "P" && text_at(stock, "STPDCODE") == product && text_at(stock, "STBHNO") == batch;
}

double batch_net_rate(std::vector<Usual> a) {
  const rt::FunctionInfo* f = rt::find_function(Symbol("CALCBHNETRT"), rt::Trust::Program);
  if (!f) {
    accounting::register_purchase_line_functions();
    f = rt::find_function(Symbol("CALCBHNETRT"), rt::Trust::Program);
  }
  if (!f) return 0;
  const Usual r = f->fn(std::span<Usual>(a));
  return r.is_number() ? std::round(r.as_double() * 100.0) / 100.0 : 0.0;
}

namespace {

double net_rate_of_line(data::DBFSERVER& taxtype, data::DBFSERVER& batch, data::DBFSERVER& stock,
                        data::DBFSERVER& pihdr, data::inventory::PURMAS& purmas, rt::Date& invoice_date) {
  const bool header = pihdr.SEEK(Usual(entry_key(stock)));
  rt::Ref<data::inventory::PMINFO> method = purmas.GETPMINFO(header ? text_at(pihdr, "PIPMNAME") : std::string());
  invoice_date = header ? date_at(pihdr, "PIDATE") : rt::Date();
  taxtype.SEEK(stock.FIELDGET(Usual("STTXSEQNO")));
  double qty = number_at(stock, "STQTYIN");
  if (qty == 0) qty = number_at(stock, "STREPLQTY");
  const double box = std::max(number_at(stock, "STBOXSIZE"), 1.0);
  const double excise = method && method->MTDFLAG == "A" ? number_at(stock, "STEXTDON") : number_at(stock, "STEXTDON") / box;
  std::vector<Usual> a{Usual(rt::Ref<rt::Object>(&taxtype)),
                       Usual(rt::Ref<rt::Object>(&batch)),
                       stock.FIELDGET(Usual("STTXSEQNO")),
                       Usual(qty),
                       Usual(number_at(stock, "STFREEQTY")),
                       Usual(number_at(stock, "STRATE") / box),
                       Usual(number_at(batch, "BHBOXSIZE")),
                       Usual(excise),
                       Usual(number_at(stock, "STDISCOUNT")),
                       Usual("%"),
                       Usual(data::inventory::GETSCHDISC(stock)),
                       Usual(data::inventory::GETSDISCTYPE(stock)),
                       Usual(0.0),
                       Usual(number_at(stock, "STDISCTPR") / box),
                       Usual(header ? number_at(pihdr, "PIDISCOUNT") : 0.0),
                       stock.FIELDGET(Usual("STPDCODE")),
                       stock.FIELDGET(Usual("STBHNO")),
                       Usual(),
                       Usual(),
                       Usual(rt::Ref<rt::Object>(method)),
                       Usual(true),
                       Usual(false),
                       Usual(1.0)};
  return batch_net_rate(std::move(a));
}

// Writes the batch's net price under its own lock; false (journaled) when
// another station holds it.
bool write_net_price(data::DBFSERVER& batch, double price, RepairLog& log, const std::string& name) {
  DocumentLock lock;
  if (!lock.hold(batch)) {
    log.skipped(name, lock.refusal());
    return false;
  }
  if (!reposting::write_held(batch, [&] { batch.FIELDPUT(Usual("BHNPRICE"), Usual(price)); })) {
    log.skipped(name, "the batch could not be written");
    return false;
  }
  log.changed(name, "net price " + util::NTOCDEC(price));
  return true;
}

}  // namespace

bool UPDPDATTRIB(std::string_view product, std::string_view attribute, std::string_view name,
                 std::string_view description, bool remove) {
  Table list(unopened("ATLIST"), open_in("AL_ATPD"));
  if (!list) return true;
  const std::string key = padded(attribute, 3) + padded(product, 12);
  const bool found = list->SEEK(Usual(key)) && !list->DELETED();
  if (!found && !remove) {
    {
      Table master(unopened("ATTRIBS"), open_in("AT_CD"));
      if (master && !master->SEEK(Usual(padded(attribute, 3))))
        data::accounting::append_row(*master, "The attribute could not be added.", [&] {
          master->FIELDPUT(Usual("ATCODE"), Usual(std::string(attribute)));
          master->FIELDPUT(Usual("ATNAME"), Usual(std::string(name)));
          master->FIELDPUT(Usual("ATDESC"), Usual(std::string(description.empty() ? name : description)));
        }, "ATTRIBS");
      if (master) master->COMMITANDUNLOCK();
    }
    data::accounting::append_row(*list, "The product could not be listed.", [&] {
      list->FIELDPUT(Usual("ALATCODE"), Usual(std::string(attribute)));
      list->FIELDPUT(Usual("ALPDCODE"), Usual(std::string(product)));
    }, "ATLIST");
    list->COMMITANDUNLOCK();
  } else if (found && remove) {
    DocumentLock lock;
    if (lock.hold(*list)) list->DELETE_();
  }
  return true;
}

NetRateResult update_net_rates(const std::vector<std::string>& groups, RepairLog& log, RunProgress* progress,
                               const std::function<void(std::string_view)>& on_group) {
  NetRateResult out;
  Table pihdr(unopened("PIHDR"), open_in("PI_NO", data::Access::ReadOnly));
  Table product(unopened("PRODUCT"), open_in("PD_GP", data::Access::ReadOnly));
  Table batch(unopened("BATCH"), open_in("BH_PB"));
  Table taxtype(unopened("TAXTYPE"), open_in("TX_NO", data::Access::ReadOnly));
  Table stock(unopened("STOCK"), open_in("ST_PB", data::Access::ReadOnly));
  data::OpenedTable<data::inventory::PURMAS> purmas(
      rt::Ref<data::inventory::PURMAS>(dynamic_cast<data::inventory::PURMAS*>(unopened("PURMAS").get())),
      open_in("PM_NM", data::Access::ReadOnly));
  for (auto* t : {&pihdr, &product, &batch, &taxtype, &stock})
    if (!*t) {
      out.stopped = "A table of the run could not be opened. " + t->failure();
      log.refused("", out.stopped);
      return out;
    }
  if (!purmas) {
    out.stopped = "The purchase methods could not be opened. " + purmas.failure();
    log.refused("", out.stopped);
    return out;
  }
  data::DBFSERVER &pd = *product, &bh = *batch, &st = *stock;
  long done = 0;
  for (const std::string& group : groups) {
    if (on_group) on_group(group);
    for (pd.SEEK(Usual(group), Usual(true));
         !pd.EOF_() && util::trim(text_at(pd, "PDGPCODE")) == util::trim(group); pd.SKIP(1)) {
      if (pd.DELETED()) continue;
      if (progress && progress->quit_requested()) {
        out.quitted = true;
        log.note("stopped by the user");
        return out;
      }
      const std::string code = text_at(pd, "PDCODE");
      if (progress) progress->document(util::trim(code), ++done);
      std::vector<Reference> refs;
      bool undirected = false;
      for (bh.SEEK(Usual(code), Usual(true)); !bh.EOF_() && text_at(bh, "BHPDCODE") == code; bh.SKIP(1)) {
        if (bh.DELETED()) continue;
        const std::string no = text_at(bh, "BHNO");
        bool priced = false;
        if (last_purchase_line(st, code, no)) {
          rt::Date date;
          const double rate = net_rate_of_line(*taxtype, bh, st, *pihdr, *purmas, date);
          if (rate > 0 && write_net_price(bh, rate, log, util::trim(code) + "/" + util::trim(no))) {
            refs.push_back({no, number_at(bh, "BHMRP"), rate, std::max(number_at(bh, "BHBOXSIZE"), 1.0), date});
            priced = true;
            ++out.direct;
          }
        }
        if (!priced) undirected = true;
      }
      // The reference: the latest invoice among the directly priced batches
      // that carry an MRP (a batch without one gives no ratio).
      const Reference* ref = nullptr;
      for (const Reference& r : refs)
        if (r.mrp > 0 && (!ref || ref->date < r.date)) ref = &r;
      if (undirected && ref) {
        const double ratio = div0(div0(ref->rate, ref->box), div0(ref->mrp, ref->box));
        for (bh.SEEK(Usual(code), Usual(true)); !bh.EOF_() && text_at(bh, "BHPDCODE") == code; bh.SKIP(1)) {
          if (bh.DELETED()) continue;
          const std::string no = text_at(bh, "BHNO");
          if (std::any_of(refs.begin(), refs.end(), [&](const Reference& r) { return r.batch == no; })) continue;
          if (write_net_price(bh, std::round(number_at(bh, "BHMRP") * ratio * 100.0) / 100.0, log,
                              util::trim(code) + "/" + util::trim(no)))
            ++out.by_ratio;
          else
            ++out.skipped;
        }
      }
      const bool listed = undirected && !ref;
      if (listed) {
        out.not_updated.push_back(util::trim(code));
        log.note(util::trim(code) + ": no batch priced from a purchase line; net prices kept, listed as \"BNR\"");
      }
      UPDPDATTRIB(code, "BNR", "Net Rate Not Updated", "", !listed);
    }
  }
  return out;
}

// ---------------------------------------------------------------- the task

bool UPDATENETRATE::SHOW(const Usual& owner) {
  rt::Ref<rt::Object> keep(this);
  if (owner.is_object()) owner_ = owner.as_object();
  auto w = rt::make_ref<ui::PARAMETERWINDOW>();
  gui::Window::construct(*w, rt::Ref<gui::Window>(dynamic_cast<gui::Window*>(owner_.get())));
  OPARAMWIN = w;
  GROUPTBL = unopened("GROUP");
  if (auto* g = dynamic_cast<data::DBFSERVER*>(GROUPTBL.get())) data::open_as(*g, open_in("GP_CD", data::Access::ReadOnly), nullptr, nullptr);
  w->ADDPARAM(2L, 2L, "Select Group", 10L, Symbol("PBGPLIST"), 10L, {}, {}, Symbol("TBPUSHBUTTON"));
  w->ADDPARAM(3L, 2L, "", 30L, Symbol("UPDATE"), 30L, {}, {}, Symbol("TBFIXEDTEXT"));
  w->DRAWPARAM(Usual("Update Net Rate In Batch On Basis Of Last Purchase"), Usual(rt::Array{Usual(0L), Usual(0L)}),
               Usual(keep), Usual(true));
  if (w->destroyed()) return false;
  const bool ok = w->SHOW(Usual());
  w->OCALLBACKOBJECT = nullptr;
  close_groups();
  return ok;
}

void UPDATENETRATE::POSTINIT() {
  auto* w = dynamic_cast<ui::PARAMETERWINDOW*>(OPARAMWIN.get());
  if (!w) return;
  if (gui::Control* c = w->GETCONTROL(Symbol("UPDATE"))) c->set_font(gui::Font{"MS Sans Serif", 8, true});
}

bool UPDATENETRATE::PBGPLIST() {
  auto* groups = dynamic_cast<data::DBFSERVER*>(GROUPTBL.get());
  if (!groups || !groups->USED()) return false;
  rt::Array display, range;
  invreport::ListWindow lw;
  lw.caption = "Group List";
  lw.show = true;
  auto* w = dynamic_cast<gui::Window*>(OPARAMWIN.get());
  if (w) {
    lw.origin = Usual(rt::Array{Usual(long(w->size().width)), Usual(0L)});
    lw.owner = rt::Ref<gui::Window>(w);
  }
  invreport::GETMGLIST(*groups, display, range, 1, lw);
  GPARRAY = display;
  GPRNGARRAY = range;
  return true;
}

void UPDATENETRATE::close_groups() {
  if (auto* g = dynamic_cast<data::DBFSERVER*>(GROUPTBL.get()); g && g->USED()) g->CLOSE();
}

bool UPDATENETRATE::UPDATEPARAM() {
  const std::vector<std::string> groups = invreport::selected_keys(GPRNGARRAY);
  if (groups.empty()) {
    util::error_box("Select Group From Group List");
    return false;
  }
  const std::string bt = settings::has_sysconst() ? upper_text(util::trim(settings::sysconst().BTNAME)) : "BATCH NO.";
  if (!util::yes_no_box("UPDATING NET RATE IN " + bt,
                        "This Process Will Take\r\n   Quiet Some Time\r\nDo You Want To Continue ?")) {
    close_groups();
    if (auto* w = dynamic_cast<gui::Window*>(OPARAMWIN.get()); w && !w->destroyed()) w->DESTROY();
    return false;
  }
  RepairLog log("Batch Net Rate Update");
  RunProgress progress(true, rt::Ref<gui::Window>(dynamic_cast<gui::Window*>(owner_.get())), "Update Net Rate");
  auto* pw = dynamic_cast<ui::PARAMETERWINDOW*>(OPARAMWIN.get());
  result_ = update_net_rates(groups, log, &progress, [&](std::string_view g) {
    if (pw && !pw->destroyed())
      if (gui::Control* c = pw->GETCONTROL(Symbol("UPDATE"))) c->set_caption("Updating Net Rate for " + std::string(g));
  });
  progress.close();
  log.close("UPDATENETRATE");
  close_groups();
  if (!result_) {
    util::error_box(result_.stopped);
    return false;
  }
  std::string text = "Updation Completed";
  if (result_.quitted) text += " (stopped by the user)";
  text += "\r\n" + log.counts_text();
  if (!result_.not_updated.empty())
    text += "\r\n" + std::to_string(result_.not_updated.size()) + " product(s) listed as \"Net Rate Not Updated\"";
  if (result_.skipped > 0 || !result_.not_updated.empty()) text += "\r\nSee " + log.path();
  util::info_box("Update Net Rate", text);
  return true;
}

const rt::ClassInfo& UPDATENETRATE::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> UPDATENETRATE& { return static_cast<UPDATENETRATE&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("UPDATENETRATE")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<UPDATENETRATE>()); })
          .method("SHOW", [self](rt::Object& o, Args a) { return Usual(self(o).SHOW(rt::arg(a, 0))); })
          .method("POSTINIT", [self](rt::Object& o, Args) {
            self(o).POSTINIT();
            return Usual();
          })
          .method("PBGPLIST", [self](rt::Object& o, Args) { return Usual(self(o).PBGPLIST()); })
          .method("UPDATEPARAM", [self](rt::Object& o, Args) { return Usual(self(o).UPDATEPARAM()); })
          .method("UPDPDATTRIB", [](rt::Object&, Args a) {
            auto t = [&](std::size_t i) { return rt::arg(a, i).is_string() ? rt::arg(a, i).str() : std::string(); };
            return Usual(UPDPDATTRIB(t(0), t(1), t(2), t(3), rt::arg(a, 4).is_logic() && rt::arg(a, 4).as_logic()));
          })
          .ivar("GPRNGARRAY", [](rt::Object& o) { return Usual(static_cast<UPDATENETRATE&>(o).GPRNGARRAY); },
                [self](rt::Object& o, const Usual& v) { self(o).GPRNGARRAY = v.is_array() ? v.as_array() : rt::Array{}; })
          .ivar("GPARRAY", [](rt::Object& o) { return Usual(static_cast<UPDATENETRATE&>(o).GPARRAY); },
                [self](rt::Object& o, const Usual& v) { self(o).GPARRAY = v.is_array() ? v.as_array() : rt::Array{}; });
  return c;
}

void register_net_rate_update() { rt::register_class(UPDATENETRATE::klass()); }

}  // namespace quim::maintenance::batchrates

#include "maintenance/batchrates/instrate.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/dbfserver.h"
#include "data/inventory/masters/purmas.h"
#include "data/opened_table.h"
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
using data::accounting::number_at;
using data::accounting::text_at;
using reposting::DocumentLock;
using reposting::RepairLog;
using reposting::RunProgress;
using rt::Symbol;
using rt::Usual;

double price_from_other_batches(double mrp, const std::vector<PricedBatch>& batches) {
  double scaled = 0;
  for (const PricedBatch& b : batches) {
    if (b.mrp == mrp && b.price != 0) return b.price;
    if (scaled == 0 && b.mrp != 0) scaled = b.price * (mrp / b.mrp);
  }
  return scaled;
}

namespace {

using Table = data::OpenedTable<data::DBFSERVER>;
rt::Ref<data::DBFSERVER> unopened(const char* name) { return data::create_table(Symbol(name), data::unopened()); }
Usual obj(rt::Ref<rt::Object> o) { return Usual(std::move(o)); }

std::string entry_key(data::DBFSERVER& stock) {
  const Usual v = stock.FIELDGET(Usual("STSEQNO"));
  const std::string n = v.is_number() ? std::to_string(std::lround(v.as_double())) : util::trim(text_at(stock, "STSEQNO"));
  return text_at(stock, "STSERIES") + util::pad_left(n, 6, '0');
}

std::string other_price() {
  return settings::has_sysconst() ? util::trim(settings::sysconst().OTHPRICE) : std::string("INST.");
}
std::string batch_caption() {
  return settings::has_sysconst() ? util::trim(settings::sysconst().BTNAME) : std::string("Batch No.");
}
std::string upper_text(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

InstRateResult update_institution_rates(const std::vector<std::string>& groups, RepairLog& log, RunProgress* progress,
                                        const std::function<void(std::string_view)>& on_group) {
  InstRateResult out;
  Table pihdr(unopened("PIHDR"), open_in("PI_NO", data::Access::ReadOnly));
  Table product(unopened("PRODUCT"), open_in("PD_GP", data::Access::ReadOnly));
  Table batch(unopened("BATCH"), open_in("BH_PB"));
  Table taxtype(unopened("TAXTYPE"), open_in("TX_NO", data::Access::ReadOnly));
  Table stock(unopened("STOCK"), open_in("ST_PB", data::Access::ReadOnly));
  Table group(unopened("GROUP"), open_in("GP_CD", data::Access::ReadOnly));
  data::OpenedTable<data::inventory::PURMAS> purmas(
      rt::Ref<data::inventory::PURMAS>(dynamic_cast<data::inventory::PURMAS*>(unopened("PURMAS").get())),
      open_in("PM_NM", data::Access::ReadOnly));
  for (Table* t : {&pihdr, &product, &batch, &taxtype, &stock, &group})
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
  data::DBFSERVER &pd = *product, &bh = *batch, &st = *stock, &tx = *taxtype;
  long done = 0;
  for (const std::string& g : groups) {
    if (on_group) on_group(g);
    for (pd.SEEK(Usual(g), Usual(true)); !pd.EOF_() && util::trim(text_at(pd, "PDGPCODE")) == util::trim(g); pd.SKIP(1)) {
      if (pd.DELETED()) continue;
      if (progress && progress->quit_requested()) {
        out.quitted = true;
        log.note("stopped by the user");
        return out;
      }
      const std::string code = text_at(pd, "PDCODE");
      if (progress) progress->document(util::trim(code), ++done);
      for (bh.SEEK(Usual(code), Usual(true)); !bh.EOF_() && text_at(bh, "BHPDCODE") == code; bh.SKIP(1)) {
        if (bh.DELETED()) continue;
        const std::string no = text_at(bh, "BHNO");
        double price = 0;
        bool write = false;
        // The last purchase line, when the batch has stock.
        if (number_at(bh, "BHCURQTY") > 0 && last_purchase_line(st, code, no)) {
          const bool header = pihdr->SEEK(Usual(entry_key(st)));
          rt::Ref<data::inventory::PMINFO> m = purmas->GETPMINFO(header ? text_at(*pihdr, "PIPMNAME") : std::string());
          tx.SEEK(st.FIELDGET(Usual("STTXSEQNO")));
          if (m && m->MIPFLAG) {
            double qty = number_at(st, "STQTYIN");
            if (qty == 0) qty = number_at(st, "STREPLQTY");
            const double box = std::max(number_at(st, "STBOXSIZE"), 1.0);
            const double excise = m->MTDFLAG == "A" ? number_at(st, "STEXTDON") : number_at(st, "STEXTDON") / box;
            price = batch_net_rate({obj(rt::Ref<rt::Object>(&tx)), obj(rt::Ref<rt::Object>(&bh)),
                                    st.FIELDGET(Usual("STTXSEQNO")), Usual(qty), Usual(number_at(st, "STFREEQTY")),
                                    Usual(number_at(st, "STRATE") / box), Usual(number_at(st, "STBOXSIZE")),
                                    Usual(excise), Usual(number_at(st, "STDISCOUNT")), Usual("%"), Usual(0.0),
                                    Usual("%"), Usual(0.0), Usual(number_at(st, "STDISCTPR") / box),
                                    Usual(header ? number_at(*pihdr, "PIDISCOUNT") : 0.0), st.FIELDGET(Usual("STPDCODE")),
                                    st.FIELDGET(Usual("STBHNO")), Usual(), Usual(), obj(m), Usual(true), Usual(true),
                                    Usual(1.0)});
            if (price > 0) write = true;
          }
        }
        // The batch's own master values, when its group's method allows.
        if (price == 0) {
          const bool found = group->SEEK(pd.FIELDGET(Usual("PDGPCODE")));
          tx.SEEK(bh.FIELDGET(Usual("BHPTXSEQNO")));
          rt::Ref<data::inventory::PMINFO> m = purmas->GETPMINFO(found ? text_at(*group, "GPPMNAME") : std::string());
          if (!m || !m->MIPFLAG) continue;
          const double box = std::max(number_at(bh, "BHBOXSIZE"), 1.0);
          double qty = number_at(bh, "BHOPQTY") - number_at(bh, "BHOPFRQTY"), free = number_at(bh, "BHOPFRQTY");
          if (qty == 0) {
            qty = 1;
            free = 0;
          } else if (qty < 0) {
            qty = 0;
            free = 0;
          }
          const double excise = m->MTDFLAG == "A" ? number_at(bh, "BHEXDUTY") : number_at(bh, "BHEXDUTY") / box;
          price = batch_net_rate({obj(rt::Ref<rt::Object>(&tx)), obj(rt::Ref<rt::Object>(&bh)),
                                  bh.FIELDGET(Usual("BHPTXSEQNO")), Usual(qty), Usual(free),
                                  Usual(number_at(bh, "BHPPRICE") / box), Usual(box), Usual(excise),
                                  Usual(number_at(pd, "PDPDISC")), Usual("%"), Usual(0.0), Usual("%"), Usual(0.0),
                                  Usual(number_at(bh, "BHTPR") / box), Usual(0.0), Usual(), Usual(),
                                  Usual(number_at(bh, "BHMRP") / box), bh.FIELDGET(Usual("BHLTI")), obj(m), Usual(true),
                                  Usual(true), Usual(1.0)});
          if (price == 0) {
            // Another batch of the product, the table put back after.
            const std::int64_t here = bh.RECNO();
            std::vector<PricedBatch> others;
            for (bh.SEEK(Usual(code), Usual(true)); !bh.EOF_() && text_at(bh, "BHPDCODE") == code; bh.SKIP(1))
              if (!bh.DELETED()) others.push_back({number_at(bh, "BHMRP"), number_at(bh, "BHIPRICE")});
            bh.GOTO(here);
            price = price_from_other_batches(number_at(bh, "BHMRP"), others);
          }
          write = true;
        }
        if (!write) continue;
        const std::string name = util::trim(code) + "/" + util::trim(no);
        DocumentLock lock;
        if (!lock.hold(bh)) {
          ++out.skipped;
          log.skipped(name, lock.refusal());
          continue;
        }
        if (!reposting::write_held(bh, [&] { bh.FIELDPUT(Usual("BHIPRICE"), Usual(price)); })) {
          ++out.skipped;
          log.skipped(name, "the batch could not be written");
          continue;
        }
        ++out.written;
        log.changed(name, other_price() + " price " + util::NTOCDEC(price));
      }
    }
  }
  return out;
}

// ---------------------------------------------------------------- the task

bool UPDATEINSTRATE::SHOW(const Usual& owner) {
  rt::Ref<rt::Object> keep(this);
  if (owner.is_object()) owner_ = owner.as_object();
  auto w = rt::make_ref<ui::PARAMETERWINDOW>();
  gui::Window::construct(*w, rt::Ref<gui::Window>(dynamic_cast<gui::Window*>(owner_.get())));
  OPARAMWIN = w;
  GROUPTBL = unopened("GROUP");
  if (auto* g = dynamic_cast<data::DBFSERVER*>(GROUPTBL.get()))
    data::open_as(*g, open_in("GP_CD", data::Access::ReadOnly), nullptr, nullptr);
  w->ADDPARAM(1L, 1L, "Select Group", 10L, Symbol("PBGPLIST"), 10L, {}, {}, Symbol("TBPUSHBUTTON"));
  w->ADDPARAM(2L, 1L, "", 30L, Symbol("UPDATE"), 30L, {}, {}, Symbol("TBFIXEDTEXT"));
  w->DRAWPARAM(Usual("Update " + other_price() + " Price In " + batch_caption()),
               Usual(rt::Array{Usual(0L), Usual(0L)}), Usual(keep), Usual(true));
  if (w->destroyed()) return false;
  const bool ok = w->SHOW(Usual());
  w->OCALLBACKOBJECT = nullptr;
  close_groups();
  return ok;
}

void UPDATEINSTRATE::POSTINIT() {
  if (auto* w = dynamic_cast<ui::PARAMETERWINDOW*>(OPARAMWIN.get()))
    if (gui::Control* c = w->GETCONTROL(Symbol("UPDATE"))) c->set_font(gui::Font{"MS Sans Serif", 8, true});
}

bool UPDATEINSTRATE::PBGPLIST() {
  auto* groups = dynamic_cast<data::DBFSERVER*>(GROUPTBL.get());
  if (!groups || !groups->USED()) return false;
  rt::Array display, range;
  invreport::ListWindow lw;
  lw.caption = "Group List";
  if (auto* w = dynamic_cast<gui::Window*>(OPARAMWIN.get())) {
    lw.origin = Usual(rt::Array{Usual(long(w->size().width)), Usual(0L)});
    lw.owner = rt::Ref<gui::Window>(w);
  }
  invreport::GETMGLIST(*groups, display, range, 1, lw);
  GPARRAY = display;
  GPRNGARRAY = range;
  return true;
}

void UPDATEINSTRATE::close_groups() {
  if (auto* g = dynamic_cast<data::DBFSERVER*>(GROUPTBL.get()); g && g->USED()) g->CLOSE();
}

bool UPDATEINSTRATE::UPDATEPARAM() {
  const std::vector<std::string> groups = invreport::selected_keys(GPRNGARRAY);
  if (groups.empty()) {
    util::error_box("Select Group From Group List");
    return false;
  }
  if (!util::yes_no_box("UPDATING " + other_price() + " RATE IN " + upper_text(batch_caption()),
                        "THIS Process Will Take\r\n   Quiet Some Time\r\nDO You Want TO Continue ?")) {
    close_groups();
    if (auto* w = dynamic_cast<gui::Window*>(OPARAMWIN.get()); w && !w->destroyed()) w->DESTROY();
    return false;
  }
  RepairLog log("Batch Institution Rate Update");
  RunProgress progress(true, rt::Ref<gui::Window>(dynamic_cast<gui::Window*>(owner_.get())),
                       "Update " + other_price() + " Rate");
  auto* pw = dynamic_cast<ui::PARAMETERWINDOW*>(OPARAMWIN.get());
  result_ = update_institution_rates(groups, log, &progress, [&](std::string_view g) {
    if (pw && !pw->destroyed())
      if (gui::Control* c = pw->GETCONTROL(Symbol("UPDATE")))
        c->set_caption("Updating " + other_price() + " Rate FOR " + std::string(g));
  });
  progress.close();
  log.close("UPDATEINSTRATE");
  close_groups();
  if (!result_) {
    util::error_box(result_.stopped);
    return false;
  }
  std::string text = std::string("Updation Completed") + (result_.quitted ? " (stopped by the user)" : "");
  text += "\r\n" + log.counts_text();
  if (result_.skipped > 0) text += "\r\nSee " + log.path();
  util::info_box("Update " + other_price() + " Rate", text);
  return true;
}

const rt::ClassInfo& UPDATEINSTRATE::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> UPDATEINSTRATE& { return static_cast<UPDATEINSTRATE&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("UPDATEINSTRATE")
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<UPDATEINSTRATE>()); })
          .method("SHOW", [self](rt::Object& o, Args a) { return Usual(self(o).SHOW(rt::arg(a, 0))); })
          .method("POSTINIT", [self](rt::Object& o, Args) {
            self(o).POSTINIT();
            return Usual();
          })
          .method("PBGPLIST", [self](rt::Object& o, Args) { return Usual(self(o).PBGPLIST()); })
          .method("UPDATEPARAM", [self](rt::Object& o, Args) { return Usual(self(o).UPDATEPARAM()); })
          .ivar("GPRNGARRAY", [](rt::Object& o) { return Usual(static_cast<UPDATEINSTRATE&>(o).GPRNGARRAY); },
                [self](rt::Object& o, const Usual& v) { self(o).GPRNGARRAY = v.is_array() ? v.as_array() : rt::Array{}; });
  return c;
}

void register_institution_rate_update() { rt::register_class(UPDATEINSTRATE::klass()); }

}  // namespace quim::maintenance::batchrates

#include "inventory/taxview.h"

#include <cmath>

#include "data/fieldspecs.h"
#include "platform/gui/dialog_template.h"
#include "platform/runtime/transform.h"
#include "ui/grid/arrayserver.h"
#include "ui/grid/grid.h"
#include "ui/windows/dlgtemplate.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::inventory {

using rt::Symbol;
using rt::Usual;

namespace {

bool shows(double v) { return money::significant(v); }

std::string money(double v, const char* picture) { return rt::transform(Usual(v), picture); }

double prop(rt::Object& o, const char* name) {
  const Symbol s(name);
  if (!o.has_access(s)) return 0;
  const Usual v = o.get(s);
  return v.is_number() ? v.as_double() : 0.0;
}

// The value of a control the header object names.
double control_value(rt::Object& o, const char* name) {
  const Symbol s(name);
  if (!o.has_access(s)) return 0;
  const Usual v = o.get(s);
  if (v.is_number()) return v.as_double();
  if (!v.is_object()) return 0;
  if (auto* c = dynamic_cast<gui::Control*>(v.as_object().get())) {
    const Usual x = c->value();
    return x.is_number() ? x.as_double() : 0.0;
  }
  return 0;
}

struct Column {
  const char* caption;
  const char* field;
  int width;
  int align;
};

constexpr Column kSalesColumns[] = {
    {"TaxType", "TAXTYPE", 8, 1},        {"Sales Amt", "SALEAMT", 13, 2},  {"Prod.Disc.", "PRODDISC", 10, 2},
    {"Cr/Dr Amt", "CRNOTEAMT", 10, 2},   {"Balance Amt", "BALAMT", 13, 2}, {"Inv.Disc", "INVDISCAMT", 10, 2},
    {"Taxable Amt", "TAXABLE", 10, 2},   {"Tax Amt", "TAXAMT", 10, 2},     {"S.C.Amt", "SCAMT", 10, 2},
    {"Lot Disc", "LOTDISC", 10, 2},      {"Total Amt", "TOTALAMT", 13, 2},
};

constexpr Column kPurchaseColumns[] = {
    {"TaxType", "TAXTYPE", 8, 1},        {"Gross Amt", "GAMT", 13, 2},          {"Prod.Disc.", "DDAMT", 10, 2},
    {"Cr/Dr Amt", "CDAMT", 10, 2},       {"Discount", "DISCAMT", 10, 2},        {"Taxable Amt", "TAXABLEAMT", 13, 2},
    {"Tax Amt", "TAXAMT", 10, 2},        {"SC Amt", "SCAMT", 10, 2},            {"LotDisc", "LOTDISC", 10, 2},
    {"Net Amt", "NETAMT", 13, 2},
};

const gui::Font& footer_font() {
  static const gui::Font f{"MS Sans Serif", 10, true};
  return f;
}

const gui::DialogTemplate& view_template() {
  static const gui::ControlTemplate controls[] = {
      {"TBPUSHBUTTON", "DESTROY", "E&XIT", {150, 155, 53, 13}, gui::tpl::DefaultButton, 0, -1, &ui::bold_label_font()},
      {"TBFIXEDTEXT", "TXTFOOTER", "", {8, 140, 342, 13}, 0, 0, -1, &footer_font()},
      {"TBFIXEDTEXT", "TXTCDACAMT", "", {0, 156, 146, 13}, 0, 0, -1, &footer_font()},
  };
  static const gui::DialogTemplate t{"TaxCalcWindow", 356, 169, ui::dialog_font(), "Tax Calculation BreakUp",
                                     controls};
  return t;
}

}  // namespace

SalesHeader SalesHeader::of(rt::Object& h) {
  SalesHeader s;
  s.MINVSALEAMT = prop(h, "MINVSALEAMT");
  s.MINVCDAMT = prop(h, "MINVCDAMT");
  s.MINVTOTAMT = prop(h, "MINVTOTAMT");
  s.MINVGROSSAMT = prop(h, "MINVGROSSAMT");
  s.MINVLOTDISC = prop(h, "MINVLOTDISC");
  s.MINVTAXAMT = prop(h, "MINVTAXAMT");
  s.MINVSCAMT = prop(h, "MINVSCAMT");
  s.MINVADSCAMT = prop(h, "MINVADSCAMT");
  return s;
}

PurchaseHeader PurchaseHeader::of(rt::Object& h) {
  PurchaseHeader p;
  p.discount_per = control_value(h, "ODCMPIDISCOUNT");
  p.freight = control_value(h, "ODCMPIFREIGHT");
  p.other_adj = control_value(h, "ODCMPIOTHADJ");
  p.net = control_value(h, "ODCMPINETAMT");
  return p;
}

TaxView sales_tax_view(SITAXSYSTEM& sys, const SalesHeader& h) {
  TaxView v;
  double taxable = 0, on_account = 0;
  for (std::size_t n = 1; n <= sys.ITEMCOUNT(); ++n) {
    sys.CURITEMNO(static_cast<long>(n));
    const SITAXSYSITEM& i = sys.item(n);
    on_account += i.ITXCDACAMT();
    if (shows(i.WODISCVAL) || shows(i.DISCTVAL) || shows(i.CDVAL) || shows(i.ITXCDNOTVAL()) || shows(i.TAXVAL)) {
      v.rows.push_back({i.TAXCD,
                        {i.WODISCVAL, i.WODISCVAL - i.DISCTVAL, i.CDVAL, i.DISCTVAL - i.CDVAL,
                         (i.DISCTVAL - i.CDVAL - i.DISTDISC) - (i.LOTDISC - i.CDLOTDISC), i.STAXABLE(), i.TAXVAL,
                         i.SCVAL + i.ADSCVAL, i.LOTDISC - i.CDLOTDISC, i.DISTDISC + i.TAXVAL + i.SCVAL + i.ADSCVAL}});
    }
    const double a = i.ITXCDNOTAMT();
    if (shows(a)) v.rows.push_back({"  Rtn", {0, 0, a, -a, -(a - i.ITXCDNOTVAL()), 0, 0, 0, 0, -i.ITXCDNOTVAL()}});
    taxable += i.STAXABLE();
  }
  v.totals = {h.MINVSALEAMT + h.MINVCDAMT,
              h.MINVSALEAMT + h.MINVCDAMT - h.MINVTOTAMT,
              h.MINVCDAMT - on_account,
              h.MINVTOTAMT - h.MINVCDAMT,
              h.MINVTOTAMT - h.MINVCDAMT - h.MINVGROSSAMT - h.MINVLOTDISC,
              taxable,
              h.MINVTAXAMT,
              h.MINVSCAMT + h.MINVADSCAMT,
              h.MINVLOTDISC,
              h.MINVGROSSAMT + h.MINVTAXAMT + h.MINVSCAMT + h.MINVADSCAMT + on_account};
  if (shows(on_account)) v.on_account = "On Ac==" + money(on_account, "99999999.99");
  return v;
}

TaxView purchase_tax_view(PITAXSYSTEM& sys, const PurchaseHeader& h) {
  TaxView v;
  PurchaseInvoiceTotals t;
  sys.PCALCPINETAMT(h.discount_per, 0, 0, t);
  for (std::size_t n = 1; n <= sys.ITEMCOUNT(); ++n) {
    sys.CURITEMNO(static_cast<long>(n));
    const PITAXSYSITEM& i = sys.item(n);
    if (shows(i.PIGAMT - i.CDVAL - i.ITXCDNOTVAL()) || shows(i.PITAXABLE)) {
      v.rows.push_back({i.TAXCD,
                        {i.PIGAMT + i.PIDDAMT, i.PIDDAMT - i.PILOTDIS, i.CDVAL, i.PIHDAMT, i.PTAXABLE(h.discount_per),
                         i.PITXAMT, i.PISCAMT + i.PIADSCAMT, i.PILOTDIS,
                         i.PIGAMT - i.CDVAL - i.PIHDAMT + i.PITXAMT + i.PISCAMT + i.PIADSCAMT}});
    }
    const double r = i.ITXCDNOTVAL();
    if (shows(r)) v.rows.push_back({"  Rtn", {0, 0, r, 0, 0, 0, 0, 0, -r}});
  }
  v.totals = {t.gross + t.disc, t.disc - t.lot_disc, t.notes - t.note_ac, t.hd_disc, t.taxable,
              t.tax,            t.sc + t.adsc,       t.lot_disc,          t.net_amt + t.note_ac};
  if (shows(t.note_ac)) v.on_account = "On Ac==" + money(t.note_ac, "99999999.99");
  const double k = t.net_amt - h.freight + h.other_adj;
  if (shows(k - h.net))
    v.footer = "Difference in Calculation == " + money(h.net, "99999999.99") + " - " + money(k, "99999999.99") +
               " = " + money(h.net - k, "99999999.99");
  else
    v.footer = util::NPADC(Usual("No Difference in Calculation"), 58);
  return v;
}

// ============================================================ the window

TAXCALCWINDOW::TAXCALCWINDOW() : TBDIALOGWINDOW(true) {}

void TAXCALCWINDOW::INIT() {
  TBDIALOGWINDOW::INIT();
  const gui::DialogUnits u = ui::build_template(*this, view_template());
  set_caption("Tax Calculation BreakUp");
  for (const char* name : {"TXTFOOTER", "TXTCDACAMT"})
    control(Symbol(name))->set_alignment(gui::TextAlignment::Centre);
  auto grid = rt::make_ref<ui::TBBROWSER>("TAXBREAKUPBROWSER");
  const auto [origin, size] = u.place({7, 7, 343, 128}, u.y(169));
  grid->INIT(*this, origin, size);
}

bool TAXCALCWINDOW::INITSITAXLIST() {
  if (!OHDR || !OHDR->has_access(Symbol("TAXSYSTEM"))) return false;
  const Usual s = OHDR->get(Symbol("TAXSYSTEM"));
  auto* sys = s.is_object() ? dynamic_cast<SITAXSYSTEM*>(s.as_object().get()) : nullptr;
  if (!sys) return false;
  show_view(sales_tax_view(*sys, SalesHeader::of(*OHDR)), true);
  return true;
}

bool TAXCALCWINDOW::INITPITAXLIST() {
  if (!OHDR || !OHDR->has_access(Symbol("TAXSYSTEM"))) return false;
  const Usual s = OHDR->get(Symbol("TAXSYSTEM"));
  auto* sys = s.is_object() ? dynamic_cast<PITAXSYSTEM*>(s.as_object().get()) : nullptr;
  if (!sys) return false;
  show_view(purchase_tax_view(*sys, PurchaseHeader::of(*OHDR)), false);
  return true;
}

void TAXCALCWINDOW::show_view(const TaxView& v, bool sales) {
  view_ = v;
  const std::span<const Column> columns = sales ? std::span<const Column>(kSalesColumns)
                                                : std::span<const Column>(kPurchaseColumns);
  rt::Array structure;
  for (const Column& c : columns)
    structure.add(Usual(rt::Array{Usual(c.field), Usual(std::string(c.field) == "TAXTYPE" ? "C" : "N"),
                                  Usual(std::string(c.field) == "TAXTYPE" ? 5L : 13L),
                                  Usual(std::string(c.field) == "TAXTYPE" ? 0L : 2L)}));
  rt::Array rows;
  auto add = [&rows](const std::string& code, const std::vector<double>& amounts) {
    rt::Array r;
    r.add(Usual(code));
    for (double a : amounts) r.add(Usual(a));
    rows.add(Usual(r));
  };
  for (const TaxViewRow& r : v.rows) add(r.TAXTYPE, r.amounts);
  add("Total ->", v.totals);
  auto server = rt::make_ref<ui::BARRAYSERVER>(structure);
  server->USE(rows);
  rows_server_ = server;
  rt::Array cols;
  for (const Column& c : columns)
    cols.add(Usual(rt::Array{Usual(c.caption), Usual(Symbol(c.field)), Usual(static_cast<long>(c.width)),
                             Usual(static_cast<long>(c.align))}));
  auto* grid = dynamic_cast<ui::TBBROWSER*>(control(Symbol("TAXBREAKUPBROWSER")));
  if (grid) {
    grid->USEWITHFS(rt::Ref<util::TableServer>(server), {}, {}, {}, Usual(cols));
    grid->SETCOLUMNWIDTHTOFIT(sales);
  }
  control(Symbol("TXTCDACAMT"))->set_caption(v.on_account);
  control(Symbol("TXTFOOTER"))->set_caption(v.footer);
}

void TAXCALCWINDOW::RESIZEBROWSER() {
  auto* grid = dynamic_cast<ui::TBBROWSER*>(control(Symbol("TAXBREAKUPBROWSER")));
  if (!grid) return;
  const int w = static_cast<int>(grid->TOTALCOLUMNWIDTH()) + 22;
  set_geometry(origin(), {w + 26, size().height});
  grid->set_geometry(grid->origin(), {w, grid->size().height});
  if (gui::Control* exit = control(Symbol("DESTROY")))
    exit->set_geometry({(w + 26 - exit->size().width) / 2, exit->origin().y}, exit->size());
}

long TAXCALCWINDOW::SHOWVIEW() {
  rt::Ref<gui::Window> keep(this);
  if (destroyed()) return RTNVAL;
  set_focus(control(Symbol("DESTROY")));
  RESIZEBROWSER();
  SHOWINCENTER();
  TBDIALOGWINDOW::SHOW();
  return RTNVAL;
}

void TAXCALCWINDOW::DESTROY() {
  if (auto* s = dynamic_cast<ui::BARRAYSERVER*>(rows_server_.get())) RTNVAL = static_cast<long>(s->RECNO());
  TBDIALOGWINDOW::DESTROY();
}

const rt::ClassInfo& TAXCALCWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> TAXCALCWINDOW& { return static_cast<TAXCALCWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("TAXCALCWINDOW", &TBDIALOGWINDOW::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<TAXCALCWINDOW>()); })
          .method("INITSITAXLIST", [self](rt::Object& o, Args) { return Usual(self(o).INITSITAXLIST()); })
          .method("INITPITAXLIST", [self](rt::Object& o, Args) { return Usual(self(o).INITPITAXLIST()); })
          .method("RESIZEBROWSER", [self](rt::Object& o, Args) {
            self(o).RESIZEBROWSER();
            return Usual(true);
          })
          .ivar(
              "OHDR", [self](rt::Object& o) { return self(o).OHDR ? Usual(self(o).OHDR) : Usual(); },
              [self](rt::Object& o, const Usual& v) {
                self(o).OHDR = v.is_object() ? v.as_object() : rt::Ref<rt::Object>();
              })
          .access("RTNVAL", [self](rt::Object& o) { return Usual(self(o).RTNVAL); });
  return c;
}

void register_tax_view_classes() {
  static const bool once = [] {
    rt::register_class(TAXCALCWINDOW::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::inventory

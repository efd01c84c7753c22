#include "inventory/batches/newbatch.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/fieldspecs.h"
#include "data/inventory/fieldtypes.h"
#include "inventory/batches/dialoginit.h"
#include "inventory/lookupfields.h"
#include "inventory/quantities.h"
#include "platform/gui/dialog_template.h"
#include "settings/constants.h"
#include "ui/controls/edits.h"
#include "ui/controls/smallcontrols.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/navigation.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::inventory::batches {

using gui::ControlTemplate;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

using money::round2;
bool same(double a, double b) { return std::fabs(a - b) < 0.0005; }

}  // namespace

std::optional<BatchFigures> rates_after_mrp(const BatchFigures& given, double entered_with, const BatchFigures& now,
                                            bool follow_mrp, bool change_net) {
  const double m = now.mrp;
  if (same(m, entered_with)) return std::nullopt;
  if (given.mrp == 0 && m != 0) {
    BatchFigures f;
    f.mrp = m;
    return f;
  }
  if (m == 0 || same(m, given.mrp)) return given;
  if (!follow_mrp) return std::nullopt;
  const double u = m / std::max(given.mrp, 1.0);
  BatchFigures f = now;
  f.trade = round2(given.trade * u);
  f.sales = round2(given.sales * u);
  f.institution = round2(given.institution * u);
  if (change_net) f.net = round2(given.net * u);
  f.purchase = round2(given.purchase * u);
  return f;
}

namespace {

using namespace gui::tpl;

const gui::DialogTemplate& new_batch_template() {
  static const std::vector<ControlTemplate> controls = [] {
    const gui::Font* bold = &ui::bold_label_font();
    std::vector<ControlTemplate> v;
    v.push_back({"TBSINGLELINEEDIT", "MBHNO", "", {53, 5, 51, 12}, Disabled | UpperCase});
    v.push_back({"TBRADIOBUTTONGROUP", "MBHBOXLOOSE", "", {110, 2, 82, 18}});
    v.push_back({"TBRADIOBUTTON", "MBHBOX", "Box", {117, 8, 30, 9}, 0, 0, -1, bold});
    v.push_back({"TBRADIOBUTTON", "MBHLOOSE", "Loose", {150, 8, 36, 9}, 0, 0, -1, bold});
    v.push_back({"TBRADIOBUTTONGROUP", "MBHLTI", "Local Tax", {220, 0, 110, 23}, 0, 0, -1, bold});
    v.push_back({"TBRADIOBUTTON", "MLTI", "Inclusive", {228, 9, 48, 9}, 0, 0, -1, bold});
    v.push_back({"TBRADIOBUTTON", "MLTE", "Exclusive", {277, 9, 49, 9}, 0, 0, -1, bold});
    v.push_back({"TBDATESLE", "MBHSTOCKDT", "", {399, 5, 45, 12}, Disabled});
    v.push_back({"TBSINGLELINEEDIT", "MBHMRP", "", {8, 43, 43, 13}});
    v.push_back({"TBSINGLELINEEDIT", "MBHPPRICE", "", {53, 43, 43, 13}});
    v.push_back({"TBSINGLELINEEDIT", "MBHTPRICE", "", {98, 43, 44, 13}});
    v.push_back({"TBSINGLELINEEDIT", "MBHSPRICE", "", {144, 43, 43, 13}});
    v.push_back({"TBSINGLELINEEDIT", "MBHIPRICE", "", {189, 43, 35, 13}});
    v.push_back({"TBSINGLELINEEDIT", "MBHNPRICE", "", {228, 44, 43, 12}});
    v.push_back({"TBEXPIRYSLE", "MBHMFG", "", {272, 44, 40, 12}});
    v.push_back({"EGROUPSLE", "MBHMFGCD", "", {332, 7, 16, 13}, Hidden | Disabled});
    v.push_back({"TBEXPIRYSLE", "MBHEXPIRY", "", {328, 43, 39, 13}});
    v.push_back({"TBSINGLELINEEDIT", "MBHEXDUTY", "", {368, 43, 38, 13}});
    v.push_back({"TBSINGLELINEEDIT", "MBHTPR", "", {407, 43, 37, 13}});
    v.push_back({"TBPUSHBUTTON", "RETURNTOOWNER", "&OK", {187, 64, 53, 12}, 0, 0, -1, bold});
    v.push_back({"TBSINGLELINEEDIT", "MBHBOXSIZE", "", {196, 6, 16, 12}, Hidden});
    v.push_back({"TBGROUPBOX", "MGPBATCHDETAIL", "Batch Detail", {6, 24, 442, 35}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "SC_BHSTOCKDT", "Stock Date:", {348, 8, 48, 9}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "SC_BHNPRICE", "Net Rate", {236, 33, 36, 10}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "SC_BHNO", "Batch No.:", {6, 6, 46, 11}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "SC_BHEXPIRY", "Expiry", {336, 33, 29, 10}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "SC_BHMRP", "M.R.P.", {15, 33, 29, 10}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "SC_BHPPRICE", "Purch. Rate", {50, 33, 46, 10}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "SC_BHSPRICE", "Sales Rate", {144, 33, 43, 10}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "SC_BHIPRICE", "INST. Rate", {187, 33, 45, 10}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "SC_BHTPRICE", "Trade Rate", {99, 33, 43, 10}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "SC_BHEXDUTY", "Excise Duty", {368, 33, 47, 10}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "SC_BHTPR", "TPR", {420, 33, 24, 10}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "SC_BHMFG", "MFG.Date", {272, 33, 40, 10}, 0, 0, -1, bold});
    return v;
  }();
  static const gui::DialogTemplate t{"NewBatchWindow", 452, 82, ui::dialog_font(), "New Batch Entry", controls};
  return t;
}

// Field spec, label and help of each edit.
struct EditSpec {
  const char* name;
  const char* caption;
  const char* help;
  Ref<data::FIELDSPEC> (*spec)();
};

using data::spec_of;

const EditSpec kEdits[] = {
    {"MBHNO", "Batch No.:", "batch_BHNO", &spec_of<data::BNOWIDTHFS>},
    {"MBHSTOCKDT", "Stock Date:", "batch_BHSTOCKDT", &spec_of<data::DATEFS>},
    {"MBHMRP", "MRP:", "MRP", &spec_of<data::RATEFS>},
    {"MBHPPRICE", "Purchase Rate:", "Purchase Rate", &spec_of<data::inventory::RATEFS3DEC>},
    {"MBHTPRICE", "Trade Rate:", "Trade Rate", &spec_of<data::RATEFS>},
    {"MBHSPRICE", "Sales Rate:", "Sales Rate", &spec_of<data::RATEFS>},
    {"MBHIPRICE", "INST. Rate:", "Institution Rate", &spec_of<data::RATEFS>},
    {"MBHNPRICE", "Net Rate:", "Net Rate ", &spec_of<data::RATEFS>},
    {"MBHMFG", "MFG Date", "Mfg. Date", nullptr},
    {"MBHMFGCD", "", "Group-Batch Master", nullptr},
    {"MBHEXPIRY", "Expiry:", "Expiry Date-Product Master", nullptr},
    {"MBHEXDUTY", "Excise Duty:", "Excise Duty", &spec_of<data::NUMERIC9_4>},
    {"MBHTPR", "", "Tax Paid Recovery", &spec_of<data::NUMERIC7_2>},
    {"MBHBOXSIZE", "Box Size", "Box Size-Product Master", &spec_of<data::inventory::BOXSIZEFS>},
};

const EditSpec* edit_spec(std::string_view name) {
  for (const EditSpec& e : kEdits)
    if (name == e.name) return &e;
  return nullptr;
}

// The eight figure fields, in the order of BatchFigures.
constexpr const char* kFigureFields[] = {"MBHMRP",    "MBHTPRICE", "MBHSPRICE", "MBHIPRICE",
                                         "MBHPPRICE", "MBHEXDUTY", "MBHNPRICE", "MBHTPR"};

double& figure(BatchFigures& f, int i) {
  double* all[] = {&f.mrp, &f.trade, &f.sales, &f.institution, &f.purchase, &f.excise, &f.net, &f.tpr};
  return *all[i];
}

int figure_index(Symbol name) {
  for (int i = 0; i < 8; ++i)
    if (name == Symbol(kFigureFields[i])) return i;
  return -1;
}

bool flag_on(const Usual& v) { return v.is_logic() && v.as_logic(); }
bool given_true(const Usual& v, bool when_nil) { return v.is_nil() ? when_nil : flag_on(v); }
double number_in_usual(const Usual& v) { return v.is_number() ? v.as_double() : 0.0; }
rt::Date date_of(const Usual& v) { return v.is_date() ? v.as_date() : rt::Date(); }
std::string text_in(const Usual& v) { return v.is_string() ? std::string(v.str()) : std::string(); }

}  // namespace

NEWBATCHWINDOW::NEWBATCHWINDOW() : TBDATADIALOG(true) {}

Ref<NEWBATCHWINDOW> NEWBATCHWINDOW::make(Ref<gui::Window> parent, Ref<rt::Object> owner, Ref<rt::Object> server) {
  auto w = rt::make_ref<NEWBATCHWINDOW>();
  w->OWNERWINDOW = std::move(owner);
  if (server) w->USE(server);
  gui::Window::construct(*w, std::move(parent));
  return w;
}

void NEWBATCHWINDOW::INIT() {
  TBDATADIALOG::INIT();
  if (!SERVER()) {
    data::OpenAs how;
    how.optional = true;
    how.quiet = true;
    if (own_batch_.open(how)) USE(own_batch_.ref());
  }
  ui::build_template(*this, new_batch_template(), [](const ControlTemplate& t) -> Ref<gui::Control> {
    const EditSpec* e = edit_spec(t.name);
    Ref<ui::TEXTCONTROL> c;
    if (t.klass == "TBEXPIRYSLE") {
      c = rt::make_ref<ui::TBEXPIRYSLE>(t.name);
    } else if (t.klass == "EGROUPSLE") {
      auto g = rt::make_ref<EGROUPSLE>(t.name);
      g->PREINIT();
      c = g;
    } else if (e) {
      c = rt::ref_cast<ui::TEXTCONTROL>(ui::make_template_control(t));
      if (c && e->spec) c->FIELDSPEC(e->spec());
    }
    if (c && e) c->HYPERLABEL(data::make_label(Symbol(t.name), e->caption, e->help));
    return c;
  });
  if (auto* g = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(ctl("MBHBOXLOOSE"))) {
    g->FILLUSING(Usual(rt::Array{Usual(rt::Array{Usual("MBHBOX"), Usual("B")}),
                                 Usual(rt::Array{Usual("MBHLOOSE"), Usual("L")})}));
    g->FIELDSPEC(rt::make_ref<data::CHARACTER1>());
  }
  if (auto* g = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(ctl("MBHLTI"))) {
    g->FILLUSING(Usual(rt::Array{Usual(rt::Array{Usual("MLTI"), Usual("I")}),
                                 Usual(rt::Array{Usual("MLTE"), Usual("E")})}));
    g->FIELDSPEC(rt::make_ref<data::CHARACTER1>());
  }
  set_caption("New Batch Entry");
}

void NEWBATCHWINDOW::POSTINIT() {
  const bool have = settings::has_sysconst();
  const std::string term = have ? util::trim(settings::sysconst().BTNAME) : std::string("Batch No.");
  set_caption("New " + term + " Entry");
  if (have && !settings::sysconst().USEEXPIRY)
    for (const char* n : {"MBHEXPIRY", "SC_BHEXPIRY"})
      if (gui::Control* c = ctl(n)) c->set_visible(false);
  if (!have || !(settings::sysconst().SALESINBOX || settings::sysconst().PURCHINBOX)) {
    for (const char* n : {"MBHBOX", "MBHLOOSE", "MBHBOXLOOSE"})
      if (gui::Control* c = ctl(n)) c->set_visible(false);
    put("MBHBOXLOOSE", Usual(GETBOXLOOSEFLAG(std::nullopt)));
  }
  if (gui::Control* c = ctl("SC_BHNO")) c->set_caption(term);
  if (gui::Control* c = ctl("SC_BHIPRICE"))
    c->set_caption((have ? util::trim(settings::sysconst().OTHPRICE) : std::string("INST.")) + " Rate");
  if (auto* g = dynamic_cast<EGROUPSLE*>(ctl("MBHMFGCD"))) g->CREATETABLE({}, {}, true);
  TBDATADIALOG::POSTINIT();
}

void NEWBATCHWINDOW::put(const char* name, const Usual& v) {
  if (auto* c = dynamic_cast<ui::TEXTCONTROL*>(ctl(name)))
    c->VALUE(v);
  else if (gui::Control* g = ctl(name))
    g->set_value(v);
}

double NEWBATCHWINDOW::number_in(const char* name) const {
  if (auto* c = dynamic_cast<ui::TEXTCONTROL*>(ctl(name))) return number_in_usual(c->VALUE());
  return 0;
}

BatchFigures NEWBATCHWINDOW::shown() const {
  BatchFigures f;
  for (int i = 0; i < 8; ++i) figure(f, i) = number_in(kFigureFields[i]);
  return f;
}

void NEWBATCHWINDOW::show_figures(const BatchFigures& f) {
  BatchFigures copy = f;
  for (int i = 0; i < 8; ++i) put(kFigureFields[i], Usual(figure(copy, i)));
}

bool NEWBATCHWINDOW::INITRATES(const NewBatchValues& v) {
  put("MBHNO", Usual(v.batch_no));
  put("MBHLTI", Usual("I"));
  given = v.figures;
  show_figures(given);
  put("MBHEXPIRY", Usual(v.expiry));
  put("MBHMFG", Usual(v.manufactured));
  put("MBHSTOCKDT", Usual(v.stock_date));
  put("MBHBOXLOOSE", Usual(v.box_loose.empty() ? std::string("L") : v.box_loose));
  put("MBHMFGCD", Usual(v.group));
  return true;
}

bool NEWBATCHWINDOW::SHOW(const NewBatchShow& how) {
  ENABLESYSTEMMENU(false);
  LCHANGENPRICE = how.change_net_rate;
  const std::pair<const char*, bool> edits[] = {
      {"MBHMRP", how.mrp},          {"MBHTPRICE", how.trade},    {"MBHSPRICE", how.sales},
      {"MBHIPRICE", how.institution}, {"MBHPPRICE", how.purchase}, {"MBHEXDUTY", how.excise},
      {"MBHNPRICE", how.net},       {"MBHEXPIRY", how.expiry},   {"MBHMFG", how.manufactured},
      {"MBHTPR", how.tpr},          {"MBHSTOCKDT", how.stock_date}};
  for (const auto& [name, on] : edits)
    if (!on)
      if (gui::Control* c = ctl(name)) c->set_enabled(false);
  if (settings::has_sysconst() && settings::sysconst().EDTEXDUTY)
    if (gui::Control* c = ctl("MBHEXDUTY")) c->set_enabled(true);
  LUPDATEMRPRATIO = how.update_mrp_ratio;
  if (!how.show_box_loose)
    for (const char* n : {"MBHBOXLOOSE", "MBHBOX", "MBHLOOSE"})
      if (gui::Control* c = ctl(n)) c->set_visible(false);
  TBDATADIALOG::SHOW(0);
  return true;
}

void NEWBATCHWINDOW::on_focus_gained(gui::Control& c) {
  TBDATADIALOG::on_focus_gained(c);
  if (destroyed()) return;
  const int i = figure_index(c.name());
  if (i >= 0) figure(on_focus, i) = number_in(kFigureFields[i]);
}

void NEWBATCHWINDOW::on_focus_lost(gui::Control& c) {
  Ref<gui::Window> keep(this);
  TBDATADIALOG::on_focus_lost(c);
  if (destroyed() || c.name() != Symbol("MBHMRP")) return;
  if (const auto f = rates_after_mrp(given, on_focus.mrp, shown(), LUPDATEMRPRATIO, LCHANGENPRICE)) show_figures(*f);
}

void NEWBATCHWINDOW::on_button_click(gui::Control& c) {
  Ref<gui::Window> keep(this);
  TBDATADIALOG::on_button_click(c);
  if (destroyed()) return;
  const Symbol n = c.name();
  if ((n == Symbol("MBHBOX") || n == Symbol("MBHLOOSE")) && OWNERWINDOW) {
    Usual letter;
    if (auto* g = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(ctl("MBHBOXLOOSE"))) letter = g->VALUE();
    if (OWNERWINDOW->has_method(Symbol("ASSIGNRATES")))
      OWNERWINDOW->send(Symbol("ASSIGNRATES"), {Usual(true), letter, Usual(Ref<rt::Object>(this))});
  }
}

gui::Control* prefixed_control(const gui::Window& w, Symbol name) {
  const std::string& n = name.name();
  if (n.size() <= 3 || (n.compare(0, 3, "ODC") != 0 && n.compare(0, 3, "OCC") != 0)) return nullptr;
  return w.control(Symbol(n.substr(3)));
}

Usual NEWBATCHWINDOW::no_ivar_get(Symbol name) {
  if (gui::Control* c = prefixed_control(*this, name)) return Usual(Ref<rt::Object>(c));
  return TBDATADIALOG::no_ivar_get(name);
}

void NEWBATCHWINDOW::DESTROY() {
  Ref<gui::Window> keep(this);
  TBDATADIALOG::DESTROY();
  own_batch_.reset();
}

bool NEWBATCHWINDOW::RETURNTOOWNER() {
  Ref<gui::Window> keep(this);
  if (OWNERWINDOW && OWNERWINDOW->has_method(Symbol("INITFROMBHWINDOW")))
    OWNERWINDOW->send(Symbol("INITFROMBHWINDOW"), {Usual(Ref<rt::Object>(this))});
  if (!destroyed()) DESTROY();
  return true;
}

const rt::ClassInfo& NEWBATCHWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> NEWBATCHWINDOW& { return static_cast<NEWBATCHWINDOW&>(o); };
  static const rt::ClassInfo c = [&] {
    rt::ClassInfo ci = rt::ClassInfo("NEWBATCHWINDOW", &ui::TBDATADIALOG::klass())
                           .factory([] { return Ref<rt::Object>(rt::make_ref<NEWBATCHWINDOW>()); })
                           // (parent, control id, batch server, owner)
                           .method("INIT",
                                   [self](rt::Object& o, Args a) {
                                     NEWBATCHWINDOW& w = self(o);
                                     if (rt::arg(a, 3).is_object()) w.OWNERWINDOW = rt::arg(a, 3).as_object();
                                     return init_entry_dialog(w, a);
                                   })
                           .method("INITRATES",
                                   [self](rt::Object& o, Args a) {
                                     NewBatchValues v;
                                     v.batch_no = text_in(rt::arg(a, 0));
                                     v.stock_date = date_of(rt::arg(a, 1));
                                     if (rt::arg(a, 2).is_string()) v.box_loose = rt::arg(a, 2).str();
                                     v.figures = {number_in_usual(rt::arg(a, 3)),  number_in_usual(rt::arg(a, 4)),
                                                  number_in_usual(rt::arg(a, 5)),  number_in_usual(rt::arg(a, 6)),
                                                  number_in_usual(rt::arg(a, 7)),  number_in_usual(rt::arg(a, 11)),
                                                  number_in_usual(rt::arg(a, 8)),  number_in_usual(rt::arg(a, 12))};
                                     v.expiry = date_of(rt::arg(a, 9));
                                     v.manufactured = date_of(rt::arg(a, 10));
                                     v.group = text_in(rt::arg(a, 13));
                                     return Usual(self(o).INITRATES(v));
                                   })
                           .method("SHOW",
                                   [self](rt::Object& o, Args a) {
                                     NewBatchShow h;
                                     h.update_mrp_ratio = given_true(rt::arg(a, 0), true);
                                     h.show_box_loose = flag_on(rt::arg(a, 1));
                                     h.mrp = flag_on(rt::arg(a, 2));
                                     h.trade = flag_on(rt::arg(a, 3));
                                     h.sales = flag_on(rt::arg(a, 4));
                                     h.institution = flag_on(rt::arg(a, 5));
                                     h.purchase = flag_on(rt::arg(a, 6));
                                     h.net = flag_on(rt::arg(a, 7));
                                     h.expiry = flag_on(rt::arg(a, 8));
                                     h.manufactured = flag_on(rt::arg(a, 9));
                                     h.excise = flag_on(rt::arg(a, 10));
                                     h.tpr = flag_on(rt::arg(a, 11));
                                     h.stock_date = flag_on(rt::arg(a, 12));
                                     h.change_net_rate = given_true(rt::arg(a, 13), true);
                                     return Usual(self(o).SHOW(h));
                                   })
                           .method("RETURNTOOWNER", [self](rt::Object& o, Args) { return Usual(self(o).RETURNTOOWNER()); })
                           .ivar("OWNERWINDOW", [self](rt::Object& o) { return Usual(self(o).OWNERWINDOW); },
                                 [self](rt::Object& o, const Usual& v) {
                                   self(o).OWNERWINDOW = v.is_object() ? v.as_object() : Ref<rt::Object>();
                                 })
                           .access("LUPDATEMRPRATIO", [self](rt::Object& o) { return Usual(self(o).LUPDATEMRPRATIO); })
                           .access("LCHANGENPRICE", [self](rt::Object& o) { return Usual(self(o).LCHANGENPRICE); });
    return ci;
  }();
  return c;
}

void register_new_batch_window() { rt::register_class(NEWBATCHWINDOW::klass()); }

}  // namespace quim::inventory::batches

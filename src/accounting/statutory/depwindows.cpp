#include "accounting/statutory/depwindows.h"

#include <cmath>

#include "accounting/masters/lookupfields.h"
#include "accounting/masters/masterprotocol.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/nodetable.h"
#include "platform/gui/dialog_template.h"
#include "platform/runtime/codeblock.h"
#include "settings/globalvalues.h"
#include "ui/controls/edits.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/param_boxes.h"
#include "ui/grid/grid.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/navigation.h"
#include "util/dates.h"
#include "util/server_guards.h"
#include "util/strings.h"
#include "ui/browse/columns.h"

namespace quim::accounting::statutory {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using gui::ControlTemplate;
using rt::Array;
using rt::Date;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace tpl = gui::tpl;

namespace {

using Args = std::span<const Usual>;

using ui::whole;
using ui::column;

std::string chart_key(std::string_view series, long number) {
  return padded(series, 2) + util::pad_left(std::to_string(number), 6, '0');
}

// The working date, moved into the company's year, so that a new chart
// starts on a date its form accepts.
Date today() { return util::day_in_financial_year(settings::global_date("CURRENTDATE", Date::today())); }

std::string short_date(Date d) { return util::DTOC2(d); }

// ------------------------------------------------------------ the templates

const gui::DialogTemplate& chart_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      {"TBSINGLELINEEDIT", "MDPSEQNO", "", {80, 7, 49, 13}, 0, 6, -1, nullptr, {}, {}, nullptr, "Entry No."},
      {"TBDATESLE", "MDPDATE", "", {157, 7, 45, 13}, 0, 10, -1, nullptr, {}, {}, nullptr, "Date"},
      {"TBDATESLE", "MDPFROMDATE", "", {266, 7, 46, 13}, 0, 10, -1, nullptr, {}, {}, nullptr, "Start of the Year"},
      {"TBDATESLE", "MDPTODATE", "", {350, 7, 46, 13}, 0, 10, -1, nullptr, {}, {}, nullptr, "End of the Year"},
      {"TBSINGLELINEEDIT", "MDEPACNAME", "", {48, 195, 168, 13}, tpl::Disabled, 35, -1, nullptr, {}, {}, nullptr,
       "Depreciation Account"},
      {"TBSINGLELINEEDIT", "MBALAMT", "", {124, 210, 72, 12}, tpl::Disabled, 18, -1, nullptr, {}, {}, nullptr,
       "Balance at the Year End"},
      {"TBSINGLELINEEDIT", "MDEPTOTAMT", "", {344, 195, 72, 13}, tpl::Disabled, 18, -1, nullptr, {}, {}, nullptr,
       "Depreciation up to the Year End"},
      {"TBSINGLELINEEDIT", "MCURWDV", "", {344, 210, 72, 12}, tpl::Disabled, 18, -1, nullptr, {}, {}, nullptr,
       "Written-Down Value at the Year End"},
      {"TBSINGLELINEEDIT", "MLASTWDV", "", {344, 225, 72, 12}, tpl::Disabled, 18, -1, nullptr, {}, {}, nullptr,
       "Written-Down Value before the Year"},
      {"TBFIXEDTEXT", "SC_DPSEQNO", "Entry No.:", {12, 7, 66, 13}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_DPDATE", "Date:", {132, 7, 24, 13}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_DPFROMDATE", "Start-(FY)", {212, 7, 52, 13}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_DPTODATE", "End-(FY)", {313, 7, 37, 13}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_DEPACNAME", "Dep.A/C", {4, 195, 43, 13}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_BALAMT", "Balance As ON", {4, 210, 67, 12}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_DEPTOTAMT", "Total Dep.UpTo", {220, 195, 71, 13}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_CURWDV", "WDV As On", {220, 210, 71, 12}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_LASTWDV", "WDV As On", {220, 225, 71, 12}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "MDATE1", "", {72, 210, 48, 12}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "MDATE2", "", {292, 195, 48, 13}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "MDATE3", "", {292, 210, 48, 12}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "MDATE4", "", {292, 225, 48, 12}, 0, 0, -1, bold},
  };
  static const gui::DialogTemplate t{"DepWindow", 464, 255, ui::dialog_font(), "Depreciation Chart", controls};
  return t;
}

constexpr gui::TopLeftRect kLineGrid{4, 33, 456, 159};

const gui::DialogTemplate& line_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      {"EACCOUNTCODESLE", "MASACISNO", "", {0, 14, 44, 13}, tpl::UpperCase, 7, -1, nullptr, {}, {}, nullptr,
       "Assets Account"},
      {"EACCOUNTNAMESLE", "MASACNAME", "", {44, 14, 144, 13}, tpl::UpperCase, 40, -1, nullptr, {}, {}, nullptr,
       "Assets Account"},
      {"EACCOUNTCODESLE", "MDPACISNO", "", {192, 14, 52, 13}, tpl::UpperCase, 7, -1, nullptr, {}, {}, nullptr,
       "Depreciation Account"},
      {"EACCOUNTNAMESLE", "MDPACNAME", "", {244, 14, 156, 13}, tpl::UpperCase, 40, -1, nullptr, {}, {}, nullptr,
       "Depreciation Account"},
      {"TBSINGLELINEEDIT", "MOPBAL", "", {400, 14, 56, 13}, 0, 18, -1, nullptr, {}, {}, nullptr, "Opening Balance"},
      {"TBSINGLELINEEDIT", "MADDITION", "", {0, 48, 44, 12}, 0, 16, -1, nullptr, {}, {}, nullptr,
       "Additions during the Year"},
      {"TBSINGLELINEEDIT", "MDEDUCTION", "", {44, 48, 44, 12}, 0, 16, -1, nullptr, {}, {}, nullptr,
       "Deductions during the Year"},
      {"TBSINGLELINEEDIT", "MIT", "", {88, 48, 44, 12}, 0, 18, -1, nullptr, {}, {}, nullptr,
       "Depreciation before the Year"},
      {"TBSINGLELINEEDIT", "MDEPRATE", "", {132, 48, 44, 12}, 0, 6, -1, nullptr, {}, {}, nullptr,
       "Depreciation Rate"},
      {"TBSINGLELINEEDIT", "MDEPAMT", "", {176, 48, 48, 12}, 0, 18, -1, nullptr, {}, {}, nullptr,
       "Depreciation of the Year"},
      {"TBSINGLELINEEDIT", "MDEDADJ", "", {224, 48, 44, 12}, 0, 18, -1, nullptr, {}, {}, nullptr,
       "Deduction or Adjustment"},
      {"TBSINGLELINEEDIT", "MBALAMT", "", {268, 48, 44, 12}, tpl::Disabled, 16, -1, nullptr, {}, {}, nullptr,
       "Balance at the Year End"},
      {"TBSINGLELINEEDIT", "MDEPTOTAMT", "", {316, 48, 44, 12}, tpl::Disabled, 16, -1, nullptr, {}, {}, nullptr,
       "Depreciation up to the Year End"},
      {"TBSINGLELINEEDIT", "MCURWDV", "", {364, 48, 44, 12}, tpl::Disabled, 16, -1, nullptr, {}, {}, nullptr,
       "Written-Down Value at the Year End"},
      {"TBSINGLELINEEDIT", "MLASTWDV", "", {412, 48, 44, 12}, tpl::Disabled, 16, -1, nullptr, {}, {}, nullptr,
       "Written-Down Value before the Year"},
      {"TBFIXEDTEXT", "SC_ASACISNO", "Assets A/c ", {0, 3, 44, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_ASACNAME", "Assets A/c Name", {68, 3, 100, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_DPACISNO", "Dep. A/c", {200, 3, 40, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_DPACNAME", "Dep. A/c Name", {292, 3, 70, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_OPBAL", "I.T. Op Bal", {368, 3, 44, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "MDATEOP", "", {412, 3, 48, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_ADDITION", "Add. Dur. The Year", {0, 29, 40, 19}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_DEDUCTION", "Ded.Dur. The Year", {40, 29, 48, 19}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_IT", "I.T.UpTo", {88, 27, 44, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "MITDATE", "", {88, 36, 44, 11}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_DEPRATE", "I.T. Dep. Rate", {132, 29, 44, 19}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_DEPAMT", "I.T. Dep Amt", {176, 29, 44, 19}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_DEDADJ", "Deduction /Adj", {220, 29, 48, 19}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_BALAMT", "Bal As On", {268, 29, 44, 11}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "MDATE1", "", {268, 40, 44, 8}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_DEPTOTAMT", "Tot Dep Upto", {312, 29, 52, 11}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "MDATE2", "", {312, 40, 52, 8}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_CURWDV", "Wdv As On", {364, 29, 48, 11}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "MDATE3", "", {364, 40, 48, 8}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_LASTWDV", "Wdv As On", {412, 29, 48, 11}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "MDATE4", "", {412, 40, 48, 8}, 0, 0, -1, bold},
  };
  static const gui::DialogTemplate t{"DepDetailWindow", 462, 73, ui::dialog_font(), "EDIT DETAIL INFORMATION",
                                     controls};
  return t;
}

struct EditSpec {
  const char* name;
  const char* caption;
  Ref<data::FIELDSPEC> (*spec)();
};

using data::spec_of;

const EditSpec kEdits[] = {
    {"MDPSEQNO", "Entry No.:", spec_of<data::NUMERIC6>},
    {"MDPDATE", "Date:", nullptr},
    {"MDPFROMDATE", "Start-(FY)", nullptr},
    {"MDPTODATE", "End-(FY)", nullptr},
    {"MDEPACNAME", "Dep.A/C", spec_of<data::CHARACTER35>},
    {"MASACISNO", "Assets A/c", spec_of<data::CHARACTER7>},
    {"MASACNAME", "Assets A/c Name", nullptr},
    {"MDPACISNO", "Dep. A/c", spec_of<data::CHARACTER7>},
    {"MDPACNAME", "Dep. A/c Name", nullptr},
    {"MOPBAL", "I.T. Op Bal", spec_of<data::NUMERIC15_2>},
    {"MADDITION", "Add. Dur. The Year", spec_of<data::NUMERIC13_2>},
    {"MDEDUCTION", "Ded.Dur. The Year", spec_of<data::NUMERIC13_2>},
    {"MIT", "I.T.UpTo", spec_of<data::NUMERIC15_2>},
    {"MDEPRATE", "I.T. Dep. Rate", spec_of<data::NUMERIC6_2>},
    {"MDEPAMT", "I.T. Dep Amt", spec_of<data::NUMERIC15_2>},
    {"MDEDADJ", "Deduction /Adj", spec_of<data::NUMERIC15_2>},
};

// The panel's and line form's computed figures: the chart form shows them
// wide (15 digits), the line form as its narrower fields.
const EditSpec kChartFigures[] = {
    {"MBALAMT", "Balance As ON", spec_of<data::NUMERIC15_2>},
    {"MDEPTOTAMT", "Total Dep.UpTo", spec_of<data::NUMERIC15_2>},
    {"MCURWDV", "WDV As On", spec_of<data::NUMERIC15_2>},
    {"MLASTWDV", "WDV As On", spec_of<data::NUMERIC15_2>},
};
const EditSpec kLineFigures[] = {
    {"MBALAMT", "Bal As On", spec_of<data::NUMERIC13_2>},
    {"MDEPTOTAMT", "Tot Dep Upto", spec_of<data::NUMERIC13_2>},
    {"MCURWDV", "Wdv As On", spec_of<data::NUMERIC13_2>},
    {"MLASTWDV", "Wdv As On", spec_of<data::NUMERIC13_2>},
};

bool is_date_text(std::string_view n) { return n.starts_with("MDATE") || n == "MITDATE"; }

const EditSpec* find_spec(std::string_view name, std::span<const EditSpec> figures) {
  for (const EditSpec& e : figures)
    if (name == e.name) return &e;
  for (const EditSpec& e : kEdits)
    if (name == e.name) return &e;
  return nullptr;
}

Ref<gui::Control> make_control(const ControlTemplate& t, std::span<const EditSpec> figures) {
  const std::string_view name = t.name;
  if (t.klass == "TBFIXEDTEXT") {
    Ref<gui::Control> c = ui::make_template_control(t);
    if (c && is_date_text(name)) c->set_alignment(gui::TextAlignment::Centre);
    return c;
  }
  const EditSpec* e = find_spec(name, figures);
  if (!e) return {};
  Ref<gui::Control> c;
  if (t.klass == "EACCOUNTCODESLE" || t.klass == "EACCOUNTNAMESLE") c = masters::make_lookup_field(t.klass, t.name);
  if (!c) {
    ControlTemplate plain = t;
    if (plain.klass != "TBDATESLE") plain.klass = "TBSINGLELINEEDIT";
    c = ui::make_template_control(plain);
  }
  if (auto* edit = dynamic_cast<ui::TBSINGLELINEEDIT*>(c.get())) {
    if (e->spec) edit->FIELDSPEC(e->spec());
    if (t.styles & tpl::UpperCase) edit->set_upper_case(true);
  }
  if (e->spec && std::string_view(e->name) != "MDPSEQNO" && name.starts_with("M") &&
      !dynamic_cast<ui::TBTABLESLE*>(c.get()) && name != "MDEPACNAME" && t.klass != "TBDATESLE")
    c->set_alignment(gui::TextAlignment::Right);
  if (name == "MDEPACNAME") c->set_alignment(gui::TextAlignment::Right);
  c->set_caption(e->caption);
  if (!t.description.empty() && !dynamic_cast<ui::TBTABLESLE*>(c.get()))
    if (auto* text = dynamic_cast<ui::TEXTCONTROL*>(c.get()))
      text->HYPERLABEL(data::make_label(Symbol(std::string(t.name)), e->caption, {}, std::string(t.description)));
  return c;
}

// The text of one of the date captions.
void set_caption_of(gui::Window& w, const char* name, const std::string& text) {
  if (gui::Control* c = w.control(Symbol(name))) c->set_caption(text);
}

Usual value_of(const gui::Window& w, const char* name) {
  gui::Control* c = w.control(Symbol(name));
  if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(c)) return t->VALUE();
  return c ? c->value() : Usual();
}

// The chart's line grid: a move of its cursor by key brings the panel
// under it to the new line.
class DepLineGrid final : public ui::TBBROWSER {
 public:
  using ui::TBBROWSER::TBBROWSER;
  bool handle_key(const gui::Event& e) override {
    const bool taken = ui::TBBROWSER::handle_key(e);
    if (auto* form = dynamic_cast<DEPWINDOW*>(owner()); form && !form->destroyed()) form->show_panel();
    return taken;
  }
};

DEPWINDOW& chart_of(rt::Object& o) { return static_cast<DEPWINDOW&>(o); }
DEPDETAILWINDOW& line_of(rt::Object& o) { return static_cast<DEPDETAILWINDOW&>(o); }

}  // namespace

// ============================================================ the lists

bool DEPBROWSER::POSTINIT(Ref<gui::Window> owner, const Usual& id, const Ref<util::TableServer>&, const Usual& extra,
                          ui::ListOptions options) {
  TBWINDOWSYM = Symbol("DEPWINDOW");
  MSR = series();
  set_caption("Depreciation Window");
  // A company without charts yet gets its empty tables.
  if (auto made = masters::open_master_table("DEPDTL", "DPD_NO"); made && made->USED()) made->CLOSE();
  headers_ = masters::open_master_table("DEPHDR", "DPH_NO", READONLY);
  if (ODCBROWSER && headers_ && headers_->USED())
    ODCBROWSER->USEWITHFS(Ref<util::TableServer>(headers_), {}, {}, {},
                          Usual(Array{column("Entry No.", "DPHNO", 6), column("Date", "DPHDATE", 12),
                                      column("Start-(FY)", "DPHFRDATE", 12), column("End-(FY)", "DPHTODATE", 12)}));
  if (headers_ && headers_->USED()) {
    headers_->SETORDER(Usual("DPH_NO"));
    headers_->ORDERSCOPE(0, Usual(MSR));
    headers_->ORDERSCOPE(1, Usual(MSR));
    // The scope holds the order it was set on; the filter keeps the list to
    // its series in the other order as well. The series is compared as a
    // value, never made part of the filter's text.
    data::DBFSERVER* s = headers_.get();
    const std::string sr = MSR;
    headers_->SETFILTER(Usual(rt::make_block([s, sr](Args) { return Usual(padded(text_at(*s, "DPHSR"), 2) == sr); },
                                             "DPHSR==\"" + sr + "\"")));
    headers_->GOBOTTOM();
  }
  TBDIRECTADDFLAG = rt::is_true(data::global_setting(Symbol("DIRECTADDMODE")));
  const bool ok = ui::TBTABLE::POSTINIT(std::move(owner), id, headers_, extra, options);
  // The list opens on the series' highest chart.
  if (headers_ && headers_->USED()) headers_->GOBOTTOM();
  if (ODCBROWSER) ODCBROWSER->FOLLOWSERVER();
  return ok;
}

bool DEPBROWSER::TBPRINT() {
  data::DBFSERVER* s = headers();
  long number = 0;
  std::string sr;
  if (s && s->USED()) {
    if (auto* g = dynamic_cast<gui::Grid*>(ODCBROWSER.get()))
      if (const Usual pos = g->current_position(); pos.is_number() && pos.as_long() > 0) s->GOTO(pos.as_long());
    if (!s->EOF_()) {
      number = static_cast<long>(number_at(*s, "DPHNO"));
      sr = padded(text_at(*s, "DPHSR"), 2);
    }
  }
  Ref<rt::Object> r = rt::create_object(Symbol("DEPPRINT"));
  if (!r) {
    ui::boxes::info(this, "Depreciation Window", "The depreciation chart print is not available in this version.");
    return true;
  }
  printing_ = r;
  r->send(Symbol("INIT"), {Usual(Ref<rt::Object>(this)), Usual(false), Usual(false)});
  r->send(Symbol("EXPOSE"), {whole(number), Usual(sr)});
  return true;
}

void DEPBROWSER::DESTROY() {
  Ref<DEPBROWSER> keep(this);
  printing_ = {};
  ui::TBTABLE::DESTROY();
  if (headers_ && headers_->USED()) headers_->CLOSE();
}

const rt::ClassInfo& DEPBROWSER::klass() {
  auto self = [](rt::Object& o) -> DEPBROWSER& { return static_cast<DEPBROWSER&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("DEPBROWSER", &ui::TBTABLE::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<DEPBROWSER>()); })
          .method("TBPRINT", [self](rt::Object& o, Args) { return Usual(self(o).TBPRINT()); })
          .ivar("MSR", [self](rt::Object& o) { return Usual(self(o).MSR); },
                [self](rt::Object& o, const Usual& v) { self(o).MSR = rt::text_or_empty(v); });
  return c;
}

const rt::ClassInfo& DEPBOOKSBROWSER::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("DEPBOOKSBROWSER", &DEPBROWSER::klass()).factory([] {
    return Ref<rt::Object>(rt::make_ref<DEPBOOKSBROWSER>());
  });
  return c;
}

const rt::ClassInfo& DEPITBROWSER::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("DEPITBROWSER", &DEPBROWSER::klass()).factory([] {
    return Ref<rt::Object>(rt::make_ref<DEPITBROWSER>());
  });
  return c;
}

// ============================================================ the chart form

Usual DEPWINDOW::value(const char* name) const { return value_of(*this, name); }
void DEPWINDOW::value(const char* name, const Usual& v) { ui::set_control_value(*this, name, v); }
long DEPWINDOW::number() const { return static_cast<long>(rt::number_or_zero(value("MDPSEQNO"))); }

void DEPWINDOW::INIT() {
  const gui::DialogUnits u = ui::build_template(*this, chart_template(), [](const ControlTemplate& t) {
    return make_control(t, kChartFigures);
  });
  auto grid = rt::make_ref<DepLineGrid>("DEPDETAILBROWSER");
  const auto [origin, size] = u.place(kLineGrid, u.y(chart_template().height));
  grid->INIT(*this, origin, size);
  grid->set_caption("Depreciation Chart");
  TBDETAILBROWSER = Ref<gui::Control>(grid);
  set_caption("Depreciation Chart");
  HYPERLABEL(data::make_label(Symbol("DEPWINDOW"), "Depreciation Chart", {}, "Depreciation Chart"));
}

Ref<data::DBFSERVER> DEPWINDOW::open_own_server() { return masters::open_master_table("DEPHDR", "DPH_NO"); }

bool DEPWINDOW::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<data::DBFSERVER>& server, const Usual& extra) {
  ISDETAIL = true;
  ACCOUNTTBL = masters::open_master_table("ACCOUNT", "AC_SR", true);
  GRLEDGER = masters::open_master_table("GRLEDGER", "GL_AC", true);
  lines_ = masters::open_master_table("DEPDTLSERVER", "DPD_NO");
  if (lines_ && lines_->USED() && ACCOUNTTBL && ACCOUNTTBL->USED() && lines_->has_assign(Symbol("OACCOUNT")))
    lines_->set(Symbol("OACCOUNT"), Usual(Ref<rt::Object>(ACCOUNTTBL)));
  if (extra.is_object() && extra.as_object())
    if (auto* list = dynamic_cast<DEPBROWSER*>(extra.as_object().get())) series_ = padded(list->MSR, 2);
  TBDETAILWINDOWSYM = Symbol("DEPDETAILWINDOW");
  if (auto* grid = dynamic_cast<ui::TBBROWSER*>(TBDETAILBROWSER.get()); grid && lines_ && lines_->USED())
    grid->USEWITHFS(Ref<util::TableServer>(lines_), {}, {}, {},
                    Usual(Array{column("Code", "DPDACISNO", 7), column("Name", "DPACNAME", 20),
                                column("Dep Ac", "DEPACISNO", 7), column("Bal as On", "DPDOPBAL", 12),
                                column("Addition", "DPDDR", 12), column("Deduction", "DPDCR", 12),
                                column("Dep Upto", "DPDDPOPBAL", 10), column("Ded.Rate", "DPDDPRATE", 10),
                                column("Provide", "DPDDPPROV", 10), column("Adjust", "DPDDEDADJ", 10)}));
  const bool ok = ui::TBFORM::POSTINIT(std::move(owner), id, server, extra);
  // The grid holds exactly the lines of the chart on the form.
  if (data::DBFSERVER* h = SERVER(); h && h->USED() && lines_ && lines_->USED())
    h->SETSELECTIVERELATION(lines_, Usual("DPHSR+PADL(DPHNO,6,\"0\")"));
  if (gui::Control* n = control(Symbol("MDPSEQNO"))) GLOBALNOCTRL(n);
  return ok;
}

void DEPWINDOW::DESTROY() {
  Ref<DEPWINDOW> keep(this);
  if (data::DBFSERVER* h = SERVER(); h && h->USED()) h->CLEARRELATION();
  ui::TBFORM::DESTROY();
  for (data::DBFSERVER* s : {ACCOUNTTBL.get(), GRLEDGER.get(), lines_.get()})
    if (s && s->USED()) s->CLOSE();
}

bool DEPWINDOW::QUERYCLOSE() {
  Ref<DEPWINDOW> keep(this);
  if (ISAPPENDMODE() && APPENDRECORD && NDETAILCOUNT == 0 && !TBDETAILVISIBLE()) {
    TBCANCEL();
    return false;
  }
  return ui::TBFORM::QUERYCLOSE();
}

void DEPWINDOW::TBINIT() {
  if (gui::Control* n = control(Symbol("MDPSEQNO"))) n->set_enabled(true);
  value("MDPSEQNO", whole(GENDEPNO(series_)));
  value("MDPDATE", Usual(today()));
  value("MDPFROMDATE", Usual(util::working_dates().STARTFY));
  value("MDPTODATE", Usual(util::working_dates().ENDFY));
  value("MDEPACNAME", Usual(std::string(35, ' ')));
  for (const char* d : {"MDATE1", "MDATE2", "MDATE3", "MDATE4"}) set_caption_of(*this, d, "");
  for (const char* n : {"MBALAMT", "MDEPTOTAMT", "MCURWDV", "MLASTWDV"}) value(n, Usual(0.0));
}

void DEPWINDOW::TBREAD() {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED() || s->EOF_()) return;
  series_ = padded(text_at(*s, "DPHSR"), 2);
  value("MDPSEQNO", whole(static_cast<long>(number_at(*s, "DPHNO"))));
  if (gui::Control* n = control(Symbol("MDPSEQNO"))) n->set_enabled(false);
  value("MDPDATE", Usual(date_at(*s, "DPHDATE")));
  value("MDPFROMDATE", Usual(date_at(*s, "DPHFRDATE")));
  value("MDPTODATE", Usual(date_at(*s, "DPHTODATE")));
}

void DEPWINDOW::show_panel() {
  double balance = 0, total = 0, wdv = 0, last = 0;
  std::string name(35, ' ');
  // Only a line of this chart counts: a new chart's grid may stand nowhere.
  auto on_own_line = [&] {
    return lines_ && lines_->USED() && !lines_->EOF_() && padded(text_at(*lines_, "DPDSR"), 2) == series_ &&
           static_cast<long>(number_at(*lines_, "DPDNO")) == number();
  };
  // A chart just read: its lines follow the header once the relation is
  // brought up to date.
  if (!on_own_line() && !ISAPPENDMODE())
    if (data::DBFSERVER* h = SERVER(); h && h->USED() && !h->EOF_()) h->SKIP(0);
  if (on_own_line()) {
    balance = number_at(*lines_, "DPDBALAMT");
    total = number_at(*lines_, "DPDTDPAMT");
    wdv = number_at(*lines_, "DPDCURBAL");
    last = number_at(*lines_, "DPDLCURBAL");
    if (lines_->has_access(Symbol("DEPACNAME"))) name = padded(rt::text_or_empty(lines_->get(Symbol("DEPACNAME"))), 35);
  }
  value("MBALAMT", Usual(balance));
  value("MDEPTOTAMT", Usual(total));
  value("MCURWDV", Usual(wdv));
  value("MLASTWDV", Usual(last));
  value("MDEPACNAME", Usual(name));
  const util::WorkingDates& y = util::working_dates();
  for (const char* d : {"MDATE1", "MDATE2", "MDATE3"}) set_caption_of(*this, d, short_date(y.ENDFY));
  set_caption_of(*this, "MDATE4", short_date(y.STARTFY.empty() ? Date() : y.STARTFY - 1));
}

void DEPWINDOW::TBFORMAT() {
  // By now the grid stands on the line it shows first.
  show_panel();
}

void DEPWINDOW::TBSHOW() {
  show_panel();
  ui::TBFORM::TBSHOW();
}

void DEPWINDOW::on_cell_event(const gui::Event& e) {
  Ref<DEPWINDOW> keep(this);
  ui::TBFORM::on_cell_event(e);
  if (!destroyed() && e.control && e.control == TBDETAILBROWSER.get()) show_panel();
}

void DEPWINDOW::TBUPDATE(bool commit) {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return;
  s->FIELDPUT(Usual("DPHSR"), Usual(series_));
  s->FIELDPUT(Usual("DPHNO"), whole(number()));
  s->FIELDPUT(Usual("DPHDATE"), Usual(rt::date_or_empty(value("MDPDATE"))));
  s->FIELDPUT(Usual("DPHFRDATE"), Usual(rt::date_or_empty(value("MDPFROMDATE"))));
  s->FIELDPUT(Usual("DPHTODATE"), Usual(rt::date_or_empty(value("MDPTODATE"))));
  ui::TBFORM::TBUPDATE(commit);
}

bool DEPWINDOW::TBSETFOCUS() {
  gui::Control* c = control(Symbol(ISAPPENDMODE() ? "MDPSEQNO" : "MDPDATE"));
  if (c && c->enabled() && c->visible()) set_focus(c);
  return true;
}

bool DEPWINDOW::GLOBALUNIQUECHECK(const Usual& v, gui::Control* c, bool message, const Usual&) {
  const long n = static_cast<long>(rt::number_or_zero(v));
  return ui::TBFORM::GLOBALUNIQUECHECK(Usual(chart_key(series_, n)), c, message, Usual("DPH_NO"));
}

bool DEPWINDOW::TBFORMLOAD() {
  data::GLOBALTABLE* g = data::global_table();
  gui::Control* n = control(Symbol("MDPSEQNO"));
  if (!g || !g->USED() || !n) return true;
  if (ISAPPENDMODE()) return g->GENERATENO(Usual(MACHINEID), *n, Usual(GLOBALSR()));
  return g->ADDREC(Usual(MACHINEID), Usual(false), Usual(GLOBALSR()), whole(number()), n);
}

bool DEPWINDOW::TBFORMUNLOAD(bool saved) {
  if (data::GLOBALTABLE* g = data::global_table(); g && g->USED())
    g->DELREC(Usual(MACHINEID), Usual(ISAPPENDMODE()), Usual(GLOBALSR()), whole(number()), Usual(saved), Usual("T"));
  return true;
}

const rt::ClassInfo& DEPWINDOW::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("DEPWINDOW", &ui::TBFORM::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<DEPWINDOW>()); })
          .access("GLOBALSR", [](rt::Object& o) { return Usual(chart_of(o).GLOBALSR()); })
          .ivar("ACCOUNTTBL", [](rt::Object& o) { return Usual(Ref<rt::Object>(chart_of(o).ACCOUNTTBL)); },
                [](rt::Object&, const Usual&) {})
          .ivar("GRLEDGER", [](rt::Object& o) { return Usual(Ref<rt::Object>(chart_of(o).GRLEDGER)); },
                [](rt::Object&, const Usual&) {});
  return c;
}

// ============================================================ the line form

Usual DEPDETAILWINDOW::value(const char* name) const { return value_of(*this, name); }
void DEPDETAILWINDOW::value(const char* name, const Usual& v) { ui::set_control_value(*this, name, v); }

void DEPDETAILWINDOW::INIT() {
  ui::build_template(*this, line_template(), [](const ControlTemplate& t) { return make_control(t, kLineFigures); });
  set_caption("EDIT DETAIL INFORMATION");
  HYPERLABEL(data::make_label(Symbol("DEPDETAILWINDOW"), "EDIT DETAIL INFORMATION", {}, "Depreciation Chart"));
}

Ref<data::DBFSERVER> DEPDETAILWINDOW::open_own_server() { return masters::open_master_table("DEPDTL", "DPD_NO"); }

bool DEPDETAILWINDOW::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<data::DBFSERVER>& server,
                               const Usual& extra) {
  const bool ok = ui::TBFORM::POSTINIT(std::move(owner), id, server, extra);
  for (auto [code_name, name_name] : {std::pair{"MASACISNO", "MASACNAME"}, std::pair{"MDPACISNO", "MDPACNAME"}}) {
    gui::Control* code = control(Symbol(code_name));
    gui::Control* name = control(Symbol(name_name));
    if (code && code->has_method(Symbol("CREATETABLE"))) {
      code->send(Symbol("CREATETABLE"), {Usual(), Usual(), Usual()});
      if (name && name->has_method(Symbol("CREATETABLE")) && code->has_access(Symbol("TBTABLE")))
        name->send(Symbol("CREATETABLE"), {code->get(Symbol("TBTABLE")), Usual(), Usual(true)});
    }
  }
  // The look-up fields find this form's "TbSLEValid_" checks once they sit on it.
  for (const char* n : {"MASACISNO", "MASACNAME", "MDPACISNO", "MDPACNAME"})
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol(n))))
      f->HYPERLABEL(data::make_label(Symbol(n), find_spec(n, kLineFigures)->caption, f->description()));
  return ok;
}

std::string DEPDETAILWINDOW::code(const char* name) const {
  return padded(util::trim(rt::text_or_empty(value(name))), 7);
}

std::string DEPDETAILWINDOW::account_name(const std::string& c) const {
  DEPWINDOW* m = chart();
  if (!m || !m->ACCOUNTTBL || !m->ACCOUNTTBL->USED() || util::trim(c).empty()) return {};
  m->ACCOUNTTBL->SETORDER(Usual("AC_SR"));
  return m->ACCOUNTTBL->SEEK(Usual(c), Usual(false)) ? util::rtrim(text_at(*m->ACCOUNTTBL, "ACNAME")) : std::string();
}

double DEPDETAILWINDOW::opening_of(const std::string& c) const {
  DEPWINDOW* m = chart();
  if (!m || !m->ACCOUNTTBL || !m->ACCOUNTTBL->USED() || util::trim(c).empty()) return 0;
  m->ACCOUNTTBL->SETORDER(Usual("AC_SR"));
  return m->ACCOUNTTBL->SEEK(Usual(c), Usual(false)) ? std::fabs(number_at(*m->ACCOUNTTBL, "ACOPBAL")) : 0;
}

DepFigures DEPDETAILWINDOW::figures() const {
  auto n = [&](const char* name) { return rt::number_or_zero(value(name)); };
  DepFigures f;
  f.opening = n("MOPBAL");
  f.addition = n("MADDITION");
  f.deduction = n("MDEDUCTION");
  f.upto = n("MIT");
  f.rate = n("MDEPRATE");
  f.depreciation = n("MDEPAMT");
  f.adjustment = n("MDEDADJ");
  f.balance = n("MBALAMT");
  f.total = n("MDEPTOTAMT");
  f.wdv = n("MCURWDV");
  f.last_wdv = n("MLASTWDV");
  return f;
}

void DEPDETAILWINDOW::show(const DepFigures& f) {
  value("MOPBAL", Usual(f.opening));
  value("MADDITION", Usual(f.addition));
  value("MDEDUCTION", Usual(f.deduction));
  value("MIT", Usual(f.upto));
  value("MDEPRATE", Usual(f.rate));
  value("MDEPAMT", Usual(f.depreciation));
  value("MDEDADJ", Usual(f.adjustment));
  value("MBALAMT", Usual(f.balance));
  value("MDEPTOTAMT", Usual(f.total));
  value("MCURWDV", Usual(f.wdv));
  value("MLASTWDV", Usual(f.last_wdv));
}

void DEPDETAILWINDOW::TBINIT() {
  value("MASACISNO", Usual(std::string(7, ' ')));
  value("MDPACISNO", Usual(std::string(7, ' ')));
  value("MASACNAME", Usual(std::string(30, ' ')));
  value("MDPACNAME", Usual(std::string(30, ' ')));
  show(DepFigures{});
}

void DEPDETAILWINDOW::TBREAD() {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED() || s->EOF_()) return;
  const std::string asset = padded(text_at(*s, "DPDACISNO"), 7), dep = padded(text_at(*s, "DEPACISNO"), 7);
  value("MASACISNO", Usual(asset));
  value("MDPACISNO", Usual(dep));
  value("MASACNAME", Usual(account_name(asset)));
  value("MDPACNAME", Usual(account_name(dep)));
  DepFigures f;
  f.opening = number_at(*s, "DPDOPBAL");
  f.addition = number_at(*s, "DPDDR");
  f.deduction = number_at(*s, "DPDCR");
  f.balance = number_at(*s, "DPDBALAMT");
  f.upto = number_at(*s, "DPDDPOPBAL");
  f.depreciation = number_at(*s, "DPDDPPROV");
  f.adjustment = number_at(*s, "DPDDEDADJ");
  f.total = number_at(*s, "DPDTDPAMT");
  f.wdv = number_at(*s, "DPDCURBAL");
  f.last_wdv = number_at(*s, "DPDLCURBAL");
  f.rate = number_at(*s, "DPDDPRATE");
  show(f);
}

void DEPDETAILWINDOW::TBFORMAT() {
  const util::WorkingDates& y = util::working_dates();
  const Date before = y.STARTFY.empty() ? Date() : y.STARTFY - 1;
  set_caption_of(*this, "MDATEOP", short_date(y.STARTFY));
  set_caption_of(*this, "MITDATE", short_date(before));
  for (const char* d : {"MDATE1", "MDATE2", "MDATE3"}) set_caption_of(*this, d, short_date(y.ENDFY));
  set_caption_of(*this, "MDATE4", short_date(before));
}

bool DEPDETAILWINDOW::TBSETFOCUS() {
  if (gui::Control* c = control(Symbol("MASACISNO")); c && c->enabled()) set_focus(c);
  return true;
}

bool DEPDETAILWINDOW::TBSLEVALID_MASACISNO() {
  value("MASACNAME", Usual(account_name(code("MASACISNO"))));
  return GETACDTL();
}

bool DEPDETAILWINDOW::TBSLEVALID_MDPACISNO() {
  value("MDPACNAME", Usual(account_name(code("MDPACISNO"))));
  return GETACDTL();
}

namespace {

// The code of the account a name look-up has accepted.
std::string accepted_code(gui::Window& w, const char* name) {
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(w.control(Symbol(name))))
    if (auto* acc = dynamic_cast<data::DBFSERVER*>(f->TBSERVER.get()); acc && acc->USED() && !acc->EOF_())
      return padded(text_at(*acc, "ACISNO"), 7);
  return {};
}

}  // namespace

bool DEPDETAILWINDOW::TBSLEVALID_MASACNAME() {
  if (const std::string c = accepted_code(*this, "MASACNAME"); !util::trim(c).empty()) value("MASACISNO", Usual(c));
  return GETACDTL();
}

bool DEPDETAILWINDOW::TBSLEVALID_MDPACNAME() {
  if (const std::string c = accepted_code(*this, "MDPACNAME"); !util::trim(c).empty()) value("MDPACISNO", Usual(c));
  return GETACDTL();
}

bool DEPDETAILWINDOW::GETACDTL() {
  DepFigures f = figures();
  f.opening = opening_of(code("MASACISNO"));
  f.upto = opening_of(code("MDPACISNO"));
  double debit = 0, credit = 0, on_credits = 0;
  if (DEPWINDOW* m = chart(); m && m->GRLEDGER && m->GRLEDGER->USED()) {
    util::PreservedServer keep(*m->GRLEDGER);
    GETACCRDRAMT(*m->GRLEDGER, code("MASACISNO"), code("MDPACISNO"), debit, credit, 0, on_credits);
  }
  f.addition = debit;
  f.deduction = credit;
  show(f);
  return CALCBALAMT();
}

bool DEPDETAILWINDOW::CALCBALAMT() {
  DepFigures f = figures();
  double on_additions = 0;
  if (f.rate >= kEpsilonRate)
    if (DEPWINDOW* m = chart(); m && m->GRLEDGER && m->GRLEDGER->USED()) {
      // Only the depreciation on the ledger's additions is taken: the
      // totals it builds are not the form's.
      double debit = f.addition, credit = f.deduction, on_credits = 0;
      util::PreservedServer keep(*m->GRLEDGER);
      on_additions = GETACCRDRAMT(*m->GRLEDGER, code("MASACISNO"), code("MDPACISNO"), debit, credit, f.rate, on_credits);
    }
  recompute(f, on_additions);
  show(f);
  return true;
}

std::string DEPDETAILWINDOW::TBVALIDATERECORD(bool) {
  if (const FigureRefusal r = too_large_figure(figures())) {
    if (gui::Control* c = control(Symbol(r.control)); c && c->enabled()) set_focus(c);
    return r.text;
  }
  return {};
}

void DEPDETAILWINDOW::TBUPDATE(bool commit) {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return;
  const DepFigures f = figures();
  DEPWINDOW* m = chart();
  s->FIELDPUT(Usual("DPDSR"), Usual(m ? m->GLOBALSR() : std::string("  ")));
  s->FIELDPUT(Usual("DPDNO"), whole(m ? m->number() : 0));
  s->FIELDPUT(Usual("DPDACISNO"), Usual(code("MASACISNO")));
  s->FIELDPUT(Usual("DEPACISNO"), Usual(code("MDPACISNO")));
  s->FIELDPUT(Usual("DPDOPBAL"), Usual(f.opening));
  s->FIELDPUT(Usual("DPDDR"), Usual(f.addition));
  s->FIELDPUT(Usual("DPDCR"), Usual(f.deduction));
  s->FIELDPUT(Usual("DPDBALAMT"), Usual(f.balance));
  s->FIELDPUT(Usual("DPDDPOPBAL"), Usual(f.upto));
  s->FIELDPUT(Usual("DPDDPPROV"), Usual(f.depreciation));
  s->FIELDPUT(Usual("DPDDEDADJ"), Usual(f.adjustment));
  s->FIELDPUT(Usual("DPDTDPAMT"), Usual(f.total));
  s->FIELDPUT(Usual("DPDCURBAL"), Usual(f.wdv));
  s->FIELDPUT(Usual("DPDLCURBAL"), Usual(f.last_wdv));
  s->FIELDPUT(Usual("DPDDPRATE"), Usual(f.rate));
  ui::TBFORM::TBUPDATE(commit);
  if (m && !m->destroyed()) m->show_panel();
}

void DEPDETAILWINDOW::TBDELETE(bool move) {
  Ref<DEPDETAILWINDOW> keep(this);
  ui::TBFORM::TBDELETE(move);
  if (DEPWINDOW* m = chart(); m && !m->destroyed()) m->show_panel();
}

const rt::ClassInfo& DEPDETAILWINDOW::klass() {
  auto cmd = [](bool (DEPDETAILWINDOW::*m)()) {
    return [m](rt::Object& o, Args) { return Usual((line_of(o).*m)()); };
  };
  auto calc = [](rt::Object& o, Args) { return Usual(line_of(o).CALCBALAMT()); };
  static const rt::ClassInfo c =
      rt::ClassInfo("DEPDETAILWINDOW", &ui::TBFORM::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<DEPDETAILWINDOW>()); })
          .method("TBSLEVALID_MASACISNO", cmd(&DEPDETAILWINDOW::TBSLEVALID_MASACISNO))
          .method("TBSLEVALID_MASACNAME", cmd(&DEPDETAILWINDOW::TBSLEVALID_MASACNAME))
          .method("TBSLEVALID_MDPACNAME", cmd(&DEPDETAILWINDOW::TBSLEVALID_MDPACNAME))
          .method("TBSLEVALID_MDPACISNO", cmd(&DEPDETAILWINDOW::TBSLEVALID_MDPACISNO))
          .method("GETACDTL", cmd(&DEPDETAILWINDOW::GETACDTL))
          .method("CALCBALAMT", cmd(&DEPDETAILWINDOW::CALCBALAMT))
          .method("TBVALID_MOPBAL", calc)
          .method("TBVALID_MADDITION", calc)
          .method("TBVALID_MDEDUCTION", calc)
          .method("TBVALID_MDEPRATE", calc)
          .method("TBVALID_MDEPAMT", calc)
          .method("TBVALID_MDEDADJ", calc);
  return c;
}

void register_depreciation_windows() {
  for (const rt::ClassInfo* c : {&DEPBROWSER::klass(), &DEPBOOKSBROWSER::klass(), &DEPITBROWSER::klass(),
                                 &DEPWINDOW::klass(), &DEPDETAILWINDOW::klass()})
    rt::register_class(*c);
}

}  // namespace quim::accounting::statutory

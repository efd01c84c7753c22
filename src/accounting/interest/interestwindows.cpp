#include "accounting/interest/interestwindows.h"

#include <algorithm>

#include "accounting/masters/lookupfields.h"
#include "accounting/masters/masterprotocol.h"
#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/dbfcreate.h"
#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/nodetable.h"
#include "platform/gui/dialog_template.h"
#include "settings/globalvalues.h"
#include "ui/controls/edits.h"
#include "ui/controls/lookupedit.h"
#include "ui/controls/smallcontrols.h"
#include "ui/dialogs/param_boxes.h"
#include "ui/grid/grid.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/navigation.h"
#include "util/dates.h"
#include "util/server_guards.h"
#include "util/strings.h"
#include "ui/browse/columns.h"

namespace quim::accounting::interest {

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

gui::Control* control_arg(Args a, std::size_t i) {
  const Usual v = rt::arg(a, i);
  return v.is_object() ? dynamic_cast<gui::Control*>(v.as_object().get()) : nullptr;
}

std::string calc_key(long number) { return util::pad_left(std::to_string(number), 5, '0'); }

Date books_start() {
  const Usual s = data::global_setting(Symbol("SDATE"));
  return s.is_date() ? s.as_date() : Date();
}

// The working date, moved into the company's year when it lies outside it,
// so that a new calculation starts on dates its form accepts.
Date today() { return util::day_in_financial_year(settings::global_date("CURRENTDATE", Date::today())); }

std::string totals_text(double v) { return util::ACTTRANS(v, "9999999999.99"); }

bool is_mark(std::string_view v, std::string_view m) { return util::trim(v) == m; }

// The lines of one calculation in a line table (in ID_SR): their record
// numbers, found before anything moves.
std::vector<std::int64_t> line_records(data::DBFSERVER& lines, long number) {
  std::vector<std::int64_t> out;
  lines.SETORDER(Usual("ID_SR"));
  lines.SEEK(Usual(calc_key(number)), Usual(true));
  for (; !lines.EOF_() && static_cast<long>(number_at(lines, "IDIHNO")) == number; lines.SKIP(1))
    out.push_back(lines.RECNO());
  return out;
}

Line line_of(data::DBFSERVER& s) {
  Line l;
  l.series = text_at(s, "IDGLSERIES");
  l.voucher = text_at(s, "IDGLVHNO");
  l.reference = text_at(s, "IDREFVNO");
  l.posted = date_at(s, "IDGLDATE");
  l.posted_amount = number_at(s, "IDGLAMOUNT");
  l.date = date_at(s, "IDDATE");
  l.particulars = text_at(s, "IDPART");
  l.amount = number_at(s, "IDAMOUNT");
  l.balance = number_at(s, "IDBALANCE");
  l.days = static_cast<long>(number_at(s, "IDDAYS"));
  l.rate = number_at(s, "IDRATE");
  return l;
}

// ------------------------------------------------------------ the templates

const gui::DialogTemplate& form_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "TXTLINE", "_", {97, 31, 7, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "TXTLINE1", "_", {97, 49, 7, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MIHNO", "", {51, 11, 45, 13}, 0, 5, -1, nullptr, {}, {}, nullptr, "Entry No"},
      {"TBDATESLE", "MIHDATE", "", {187, 11, 45, 13}, 0, 10, -1, nullptr, {}, {}, nullptr, "Entry No"},
      {"TBSINGLELINEEDIT", "MIHSCISNO", "", {51, 31, 45, 12}, 0, 3, -1, nullptr, {}, {}, nullptr,
       "Schedule Name-Interest Calculation"},
      {"ESCHEDULENAMESLE", "MIHSCNAME", "", {104, 31, 133, 13}, tpl::UpperCase, 40, -1, nullptr, {}, {}, nullptr,
       "Schedule Name-Interest Calculation"},
      {"EACCOUNTCODESLE", "MIHACISNO", "", {51, 50, 45, 12}, tpl::UpperCase, 7, -1, nullptr, {}, {}, nullptr,
       "Account Name-Interest Calculation"},
      {"EACCOUNTNAMESLE", "MIHACNAME", "", {104, 50, 133, 13}, tpl::UpperCase, 40, -1, nullptr, {}, {}, nullptr,
       "Account Name-Interest Calculation"},
      {"TBRADIOBUTTON", "RBMONTHLY", "Monthly", {242, 17, 43, 9}, 0, 0, -1, bold},
      {"TBRADIOBUTTON", "RBANNUAL", "Annual", {285, 17, 40, 9}, 0, 0, -1, bold},
      {"TBRADIOBUTTON", "CRTYPE", "Credit Balances", {329, 16, 72, 11}, 0, 0, -1, bold},
      {"TBRADIOBUTTON", "DRTYPE", "Debit Balances", {402, 16, 68, 11}, 0, 0, -1, bold},
      {"TBRADIOBUTTON", "ALLTYPE", "All", {471, 16, 24, 11}, 0, 0, -1, bold},
      {"TBDATESLE", "MIHDATEFROM", "", {283, 33, 45, 13}, 0, 10, -1, nullptr, {}, {}, nullptr, "Date Range"},
      {"TBDATESLE", "MIHDATEUPTO", "", {370, 33, 46, 13}, 0, 10, -1, nullptr, {}, {}, nullptr, "Date Range"},
      {"TBSINGLELINEEDIT", "MIHRATE", "", {449, 33, 46, 13}, 0, 7, -1, nullptr, {}, {}, nullptr, "Interest Rate"},
      {"TBFIXEDTEXT", "SC_IHNO", "Entry No.:", {10, 14, 40, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_IHDATE", "Date :", {152, 14, 33, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_IHSCISNO", "Schedule:", {13, 34, 38, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_IHACISNO", "Name:", {26, 51, 24, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_IHDATEFROM", "Date From:", {241, 33, 42, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_IHDATEUPTO", "UpTo:", {343, 34, 25, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_IHRATE", "Rate:", {422, 35, 24, 11}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_IHPRODUCT", "Total Product:", {265, 246, 58, 13}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_IHINTEREST", "Total Interest:", {393, 248, 55, 9}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "TIHPRODUCT", "", {328, 246, 58, 12}, tpl::Disabled, 17, -1, nullptr, {}, {}, nullptr,
       "Total Product"},
      {"TBSINGLELINEEDIT", "TIHINTEREST", "", {450, 247, 49, 12}, tpl::Disabled, 17, -1, nullptr, {}, {}, nullptr,
       "Total Interest"},
      {"TBFIXEDTEXT", "FTSTATION", "Station:", {250, 52, 32, 10}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "MPLACE", "", {282, 51, 65, 12}, tpl::Disabled, 20, -1, nullptr, {}, {}, nullptr,
       "Station"},
      {"TBGROUPBOX", "GROUPBOX1", "", {5, 3, 495, 65}},
      {"TBSINGLELINEEDIT", "MIHPRODUCT", "", {112, 11, 12, 12}, tpl::Hidden, 14, -1, nullptr, {}, {}, nullptr,
       "Iheader_IHPRODUCT"},
      {"TBSINGLELINEEDIT", "MIHINTEREST", "", {99, 11, 11, 12}, tpl::Hidden, 14, -1, nullptr, {}, {}, nullptr,
       "Iheader_IHINTEREST"},
      {"TBFIXEDTEXT", "SC_IDINTEREST", "Interest:", {414, 233, 34, 12}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_IDPRODUCT", "Product:", {288, 233, 40, 12}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "IDINTEREST", "", {450, 233, 49, 12}, tpl::Disabled, 17, -1, nullptr, {}, {}, nullptr,
       "Total Interest"},
      {"TBSINGLELINEEDIT", "IDPRODUCT", "", {328, 232, 58, 12}, tpl::Disabled, 17, -1, nullptr, {}, {}, nullptr,
       "Total Product"},
      {"TBRADIOBUTTONGROUP", "MIHBASIS", "Basis", {240, 8, 86, 20}},
      {"TBRADIOBUTTONGROUP", "MIHETYPE", "Calculate Interest On", {327, 8, 168, 22}},
  };
  static const gui::DialogTemplate t{"InterestCalcWindow", 507, 264, ui::dialog_font(),
                                     "Interest Calculation Statement", controls};
  return t;
}

constexpr gui::TopLeftRect kLineGrid{5, 75, 495, 154};

const gui::DialogTemplate& line_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      {"TBSINGLELINEEDIT", "MIDREFVNO", "", {10, 9, 36, 12}, 0, 10, -1, nullptr, {}, {}, nullptr,
       "Reference Voucher No & Date "},
      {"TBDATESLE", "MIDDATE", "", {63, 9, 46, 12}, 0, 10, -1, nullptr, {}, {}, nullptr,
       "Effective Date-Voucher Entry"},
      {"TBSINGLELINEEDIT", "MIDAMOUNT", "", {128, 9, 54, 12}, 0, 15, -1, nullptr, {}, {}, nullptr,
       "Effective Amount"},
      {"TBSINGLELINEEDIT", "MIDRATE", "", {200, 9, 44, 12}, 0, 7, -1, nullptr, {}, {}, nullptr, "Interest Rate"},
      {"TBSINGLELINEEDIT", "MIDPART", "", {254, 9, 228, 12}, 0, 80, -1, nullptr, {}, {}, nullptr, "Remarks"},
      {"TBFIXEDTEXT", "SC_IDDATE", "Eff. Date:", {70, 0, 38, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_IDPART", "Particulars:", {337, 0, 43, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_IDAMOUNT", "Eff. Amount:", {134, 0, 48, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_IDRATE", "Interest Rate:", {199, 0, 53, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "SC_IDREFVNO", "Ref. V. No.:", {10, 0, 45, 9}, 0, 0, -1, bold},
  };
  static const gui::DialogTemplate t{"InterestCalcDetailWindow", 502, 22, ui::dialog_font(),
                                     "EDIT DETAIL INFORMATION", controls};
  return t;
}

const gui::DialogTemplate& date_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      {"TBSINGLELINEEDIT", "MIHSERIES", "", {53, 1, 42, 12}, tpl::UpperCase, 3, -1, nullptr, {}, {}, nullptr,
       "Enter Series-Interest Calculation"},
      {"TBSINGLELINEEDIT", "MIHDAYS", "", {164, 1, 54, 12}, 0, 3, -1, nullptr, {}, {}, nullptr,
       "Enter No. of Days-Interest Calculation"},
      {"TBFIXEDTEXT", "TXTSERIES", "Enter Series", {1, 2, 50, 10}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "TXTDAYS", "Enter No. of Days", {96, 2, 68, 10}, 0, 0, -1, bold},
      {"TBPUSHBUTTON", "PBOK", "&OK", {72, 22, 38, 12}, 0, 0, -1, bold},
      {"TBPUSHBUTTON", "PBEXIT", "E&xit", {111, 22, 38, 12}, 0, 0, -1, bold},
  };
  static const gui::DialogTemplate t{"InterestDateWindow", 220, 36, ui::dialog_font(),
                                     "Interest Calculation Date \xB1", controls};
  return t;
}

// A field of one of the forms: its field spec and caption.
struct EditSpec {
  const char* name;
  const char* caption;
  Ref<data::FIELDSPEC> (*spec)();
};

using data::spec_of;

const EditSpec kEdits[] = {
    {"MIHNO", "Entry No.:", spec_of<data::NUMERIC5>},
    {"MIHDATE", "Date :", nullptr},
    {"MIHSCISNO", "Schedule:", spec_of<data::NUMERIC3>},
    {"MIHSCNAME", "Schedule", spec_of<data::CHARACTER40>},
    {"MIHACISNO", "Name:", spec_of<data::CHARACTER7>},
    {"MIHACNAME", "Account Name", spec_of<data::CHARACTER40>},
    {"MIHDATEFROM", "Date From:", nullptr},
    {"MIHDATEUPTO", "UpTo:", nullptr},
    {"MIHRATE", "Rate:", spec_of<data::NUMERIC7_2>},
    {"MIHPRODUCT", "", spec_of<data::NUMERIC14>},
    {"MIHINTEREST", "", spec_of<data::NUMERIC14_2>},
    {"TIHPRODUCT", "Total Product:", spec_of<data::CHARACTER17>},
    {"TIHINTEREST", "Total Interest:", spec_of<data::CHARACTER17>},
    {"MPLACE", "Station:", spec_of<data::CHARACTER20>},
    {"IDPRODUCT", "Product:", spec_of<data::CHARACTER17>},
    {"IDINTEREST", "Interest:", spec_of<data::CHARACTER17>},
    {"MIDREFVNO", "Ref. V. No.:", spec_of<data::CHARACTER10>},
    {"MIDDATE", "Eff. Date:", nullptr},
    {"MIDAMOUNT", "Eff. Amount:", spec_of<data::NUMERIC15_2>},
    {"MIDRATE", "Interest Rate:", spec_of<data::NUMERIC7_2>},
    {"MIDPART", "Particulars:", spec_of<data::CHARACTER80>},
    {"MIHSERIES", "Enter Series", spec_of<data::CHARACTER3>},
    {"MIHDAYS", "Enter No. of Days", nullptr},
};

const EditSpec* edit_spec(std::string_view name) {
  for (const EditSpec& e : kEdits)
    if (name == e.name) return &e;
  return nullptr;
}

// The controls of the templates: look-up fields where the program has
// them, else plain edits, each with its field spec and caption.
Ref<gui::Control> make_control(const ControlTemplate& t) {
  const EditSpec* e = edit_spec(t.name);
  if (!e) return {};
  Ref<gui::Control> c;
  if (t.klass == "EACCOUNTCODESLE" || t.klass == "EACCOUNTNAMESLE" || t.klass == "ESCHEDULENAMESLE")
    c = masters::make_lookup_field(t.klass, t.name);
  if (!c) {
    ControlTemplate plain = t;
    if (plain.klass != "TBDATESLE") plain.klass = "TBSINGLELINEEDIT";
    c = ui::make_template_control(plain);
  }
  if (auto* edit = dynamic_cast<ui::TBSINGLELINEEDIT*>(c.get())) {
    if (e->spec) edit->FIELDSPEC(e->spec());
    if (t.styles & tpl::UpperCase) edit->set_upper_case(true);
    if (std::string_view(t.name) == "MIHDAYS") edit->PICTURE("999");
  }
  if (*e->caption) c->set_caption(e->caption);
  if (!t.description.empty() && !dynamic_cast<ui::TBTABLESLE*>(c.get()))
    if (auto* text = dynamic_cast<ui::TEXTCONTROL*>(c.get()))
      text->HYPERLABEL(data::make_label(Symbol(std::string(t.name)), e->caption, {}, std::string(t.description)));
  return c;
}

Usual value_of(const gui::Window& w, const char* name) {
  gui::Control* c = w.control(Symbol(name));
  if (auto* group = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(c)) return group->VALUE();
  if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(c)) return t->VALUE();
  return c ? c->value() : Usual();
}

INTERESTCALCWINDOW& form(rt::Object& o) { return static_cast<INTERESTCALCWINDOW&>(o); }

}  // namespace

// ============================================================ the list

bool INTERESTCALCBROWSER::POSTINIT(Ref<gui::Window> owner, const Usual& id, const Ref<util::TableServer>&,
                                   const Usual& extra, ui::ListOptions options) {
  TBWINDOWSYM = Symbol("INTERESTCALCWINDOW");
  set_caption("Interest Calculation");
  // A company without calculations yet gets its empty tables.
  if (auto made = masters::open_master_table("IDETAIL", "ID_SR"); made && made->USED()) made->CLOSE();
  headers_ = masters::open_master_table("IHEADER", "IH_SR", READONLY);
  if (headers_ && headers_->USED()) headers_->GOBOTTOM();
  if (ODCBROWSER && headers_ && headers_->USED())
    ODCBROWSER->USEWITHFS(Ref<util::TableServer>(headers_), {}, {}, {},
                          Usual(Array{column("No.", "IHNO", 10), column("Date", "IHDATE", 15),
                                      column("S.No.", "IHSCISNO", 10), column("Code", "IHACISNO", 11),
                                      column("Rate", "IHRATE", 10), column("Date From", "IHDATEFROM", 12),
                                      column("UpTo", "IHDATEUPTO", 12), column("Total Product", "IHPRODUCT", 15),
                                      column("Total Interest", "IHINTEREST", 15)}));
  TBDIRECTADDFLAG = rt::is_true(data::global_setting(Symbol("DIRECTADDMODE")));
  if (extra.is_logic()) LBANKRECON = extra.as_logic();
  const bool ok = ui::TBTABLE::POSTINIT(std::move(owner), id, headers_, extra.is_logic() ? Usual() : extra, options);
  if (ODCBROWSER) ODCBROWSER->FOLLOWSERVER();
  return ok;
}

bool INTERESTCALCBROWSER::TBPRINT() {
  data::DBFSERVER* s = headers();
  if (!s || !s->USED()) return true;
  if (auto* g = dynamic_cast<gui::Grid*>(ODCBROWSER.get()))
    if (const Usual pos = g->current_position(); pos.is_number() && pos.as_long() > 0) s->GOTO(pos.as_long());
  const long number = s->EOF_() ? 0 : static_cast<long>(number_at(*s, "IHNO"));
  Ref<rt::Object> r = rt::create_object(Symbol("INTRPRINT"));
  if (!r) {
    ui::boxes::info(this, "Interest Calculation", "The interest statement is not available in this version.");
    return true;
  }
  printing_ = r;
  r->send(Symbol("INIT"), {Usual(Ref<rt::Object>(this)), Usual(false), Usual(false)});
  r->send(Symbol("EXPOSE"), {whole(number)});
  return true;
}

void INTERESTCALCBROWSER::DESTROY() {
  Ref<INTERESTCALCBROWSER> keep(this);
  printing_ = {};
  ui::TBTABLE::DESTROY();
  if (headers_ && headers_->USED()) headers_->CLOSE();
}

const rt::ClassInfo& INTERESTCALCBROWSER::klass() {
  auto self = [](rt::Object& o) -> INTERESTCALCBROWSER& { return static_cast<INTERESTCALCBROWSER&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("INTERESTCALCBROWSER", &ui::TBTABLE::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<INTERESTCALCBROWSER>()); })
          .method("TBPRINT", [self](rt::Object& o, Args) { return Usual(self(o).TBPRINT()); })
          .ivar("LBANKRECON", [self](rt::Object& o) { return Usual(self(o).LBANKRECON); },
                [self](rt::Object& o, const Usual& v) { self(o).LBANKRECON = rt::is_true(v); });
  return c;
}

// ============================================================ the form: building

void INTERESTCALCWINDOW::INIT() {
  const gui::DialogUnits u = ui::build_template(*this, form_template(), make_control);
  if (auto* g = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(control(Symbol("MIHBASIS")))) {
    g->FILLUSING(Usual(Array{Usual(Array{Usual(Symbol("RBMONTHLY")), Usual("M")}),
                             Usual(Array{Usual(Symbol("RBANNUAL")), Usual("A")})}));
    g->FIELDSPEC(rt::make_ref<data::CHARACTER1>());
    g->HYPERLABEL(data::make_label(Symbol("MIHBASIS"), "Basis", {}, "Interest Basis"));
  }
  if (auto* g = dynamic_cast<ui::TBRADIOBUTTONGROUP*>(control(Symbol("MIHETYPE")))) {
    g->FILLUSING(Usual(Array{Usual(Array{Usual(Symbol("CRTYPE")), Usual("C")}),
                             Usual(Array{Usual(Symbol("DRTYPE")), Usual("D")}),
                             Usual(Array{Usual(Symbol("ALLTYPE")), Usual("B")})}));
    g->FIELDSPEC(rt::make_ref<data::CHARACTER1>());
    g->HYPERLABEL(data::make_label(Symbol("MIHETYPE"), "Calculate Interest On", {}, "Entry Type"));
  }
  for (const char* n : {"TIHPRODUCT", "TIHINTEREST", "IDPRODUCT", "IDINTEREST"})
    if (gui::Control* e = control(Symbol(n))) e->set_alignment(gui::TextAlignment::Right);
  auto grid = rt::make_ref<ui::TBBROWSER>("INTERESTCALCDETAILBROWSER");
  const auto [origin, size] = u.place(kLineGrid, u.y(form_template().height));
  grid->INIT(*this, origin, size);
  grid->set_caption("Interest Calculation");
  TBDETAILBROWSER = Ref<gui::Control>(grid);
  set_caption("Interest Calculation Statement");
  HYPERLABEL(data::make_label(Symbol("INTERESTCALCWINDOW"), "Interest Calculation Statement", {},
                              "Interest Calculation"));
}

Ref<data::DBFSERVER> INTERESTCALCWINDOW::open_own_server() {
  return masters::open_master_table("IHEADER", "IH_SR");
}

bool INTERESTCALCWINDOW::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<data::DBFSERVER>& server,
                                  const Usual& extra) {
  ISDETAIL = true;
  if (extra.is_object() && extra.as_object()) {
    if (auto* list = dynamic_cast<INTERESTCALCBROWSER*>(extra.as_object().get())) LBANKRECON = list->LBANKRECON;
  }
  ACCOUNT = masters::open_master_table("ACCOUNT", "AC_SR", true);
  SCHEDULE = masters::open_master_table("SCHEDULE", "SC_SR", true);
  GRLEDGER = LBANKRECON ? masters::open_master_table("BLEDGER", "BGL_AC", true)
                        : masters::open_master_table("GRLEDGER", "GL_AC", true);
  IDETAIL = masters::open_master_table("IDETAIL", "ID_SR");
  work_ = masters::open_master_table("IDETAIL", "ID_SR");
  for (data::DBFSERVER* s : {ACCOUNT.get(), SCHEDULE.get(), GRLEDGER.get(), IDETAIL.get()})
    if (s && s->USED()) s->GOTOP();
  TBDETAILWINDOWSYM = Symbol("INTERESTCALCDETAILWINDOW");
  if (auto* grid = dynamic_cast<ui::TBBROWSER*>(TBDETAILBROWSER.get()); grid && IDETAIL && IDETAIL->USED())
    grid->USEWITHFS(Ref<util::TableServer>(IDETAIL), {}, {}, {},
                    Usual(Array{column("Sr.", "IDGLSERIES", 5), column("V.No.", "IDGLVHNO", 8),
                                column("Ref.V.No.", "IDREFVNO", 9), column("Date", "IDGLDATE", 11),
                                column("Eff.Date", "IDDATE", 11), column("Amount", "IDGLAMOUNT", 10),
                                column("Eff.Amount", "IDAMOUNT", 12), column("Intr.Rate", "IDRATE", 10),
                                column("Particulars", "IDPART", 23), column("Balance Amt.", "IDBALANCE", 14),
                                column("Days", "IDDAYS", 6)}));
  const bool ok = ui::TBFORM::POSTINIT(std::move(owner), id, server, extra);
  // The grid holds exactly the lines of the calculation on the form.
  if (data::DBFSERVER* h = SERVER(); h && h->USED() && IDETAIL && IDETAIL->USED())
    h->SETSELECTIVERELATION(IDETAIL, Usual("PADL(IHNO,5,\"0\")"));
  gui::Control* code = control(Symbol("MIHACISNO"));
  gui::Control* name = control(Symbol("MIHACNAME"));
  if (code && code->has_method(Symbol("CREATETABLE"))) {
    code->send(Symbol("CREATETABLE"), {Usual(), Usual(), Usual()});
    if (name && name->has_method(Symbol("CREATETABLE")) && code->has_access(Symbol("TBTABLE")))
      name->send(Symbol("CREATETABLE"), {code->get(Symbol("TBTABLE")), Usual(), Usual()});
  }
  if (gui::Control* s = control(Symbol("MIHSCNAME")); s && s->has_method(Symbol("CREATETABLE")))
    s->send(Symbol("CREATETABLE"), {Usual(), Usual(), Usual()});
  // The look-up fields find this form's "TbSLEValid_" checks once they sit on it.
  for (const char* n : {"MIHACISNO", "MIHACNAME", "MIHSCNAME"})
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol(n))))
      f->HYPERLABEL(data::make_label(Symbol(n), edit_spec(n)->caption, f->description()));
  if (gui::Control* n = control(Symbol("MIHNO"))) GLOBALNOCTRL(n);
  return ok;
}

void INTERESTCALCWINDOW::DESTROY() {
  Ref<INTERESTCALCWINDOW> keep(this);
  if (data::DBFSERVER* h = SERVER(); h && h->USED()) h->CLEARRELATION();
  ui::TBFORM::DESTROY();
  for (data::DBFSERVER* s : {ACCOUNT.get(), SCHEDULE.get(), GRLEDGER.get(), IDETAIL.get(), work_.get()})
    if (s && s->USED()) s->CLOSE();
}

bool INTERESTCALCWINDOW::QUERYCLOSE() {
  Ref<INTERESTCALCWINDOW> keep(this);
  // A new calculation of which nothing is written yet closes as Cancel
  // does: there is nothing to ask about.
  if (ISAPPENDMODE() && APPENDRECORD && NDETAILCOUNT == 0 && !TBDETAILVISIBLE()) {
    TBCANCEL();
    return false;
  }
  return ui::TBFORM::QUERYCLOSE();
}

// ============================================================ small helpers

Usual INTERESTCALCWINDOW::value(const char* name) const { return value_of(*this, name); }
void INTERESTCALCWINDOW::value(const char* name, const Usual& v) { ui::set_control_value(*this, name, v); }
std::string INTERESTCALCWINDOW::text(const char* name) const { return rt::text_or_empty(value(name)); }
long INTERESTCALCWINDOW::number() const { return static_cast<long>(rt::number_or_zero(value("MIHNO"))); }
std::string INTERESTCALCWINDOW::account() const { return padded(util::trim(text("MIHACISNO")), 7); }
std::string INTERESTCALCWINDOW::basis() const { return util::trim(text("MIHBASIS")) == "A" ? "A" : "M"; }

void INTERESTCALCWINDOW::focus(const char* name) {
  if (gui::Control* c = control(Symbol(name)); c && c->enabled() && c->visible()) set_focus(c);
}

void INTERESTCALCWINDOW::enable(const char* name, bool on) {
  if (gui::Control* c = control(Symbol(name))) c->set_enabled(on);
}

void INTERESTCALCWINDOW::show_totals(double product, double interest) {
  value("MIHPRODUCT", Usual(product));
  value("MIHINTEREST", Usual(interest));
  value("TIHPRODUCT", Usual(totals_text(product)));
  value("TIHINTEREST", Usual(totals_text(interest)));
}

void INTERESTCALCWINDOW::refresh_lines(bool to_last) {
  if (data::DBFSERVER* h = SERVER(); h && h->USED()) h->SKIP(0);
  if (IDETAIL && IDETAIL->USED()) {
    IDETAIL->REFRESH();
    if (to_last) IDETAIL->GOBOTTOM();
  }
  if (auto* grid = dynamic_cast<gui::Grid*>(TBDETAILBROWSER.get())) {
    grid->refresh();
    if (to_last) grid->go_bottom();
  }
}

// ============================================================ new and saved calculations

void INTERESTCALCWINDOW::TBINIT() {
  long next = 1;
  if (data::DBFSERVER* s = SERVER(); s && s->USED()) {
    util::PreservedServer keep(*s);
    s->SETORDER(Usual("IH_SR"));
    s->GOBOTTOM();
    if (!s->EOF_()) next = std::max(1L, static_cast<long>(number_at(*s, "IHNO")) + 1);
  }
  enable("MIHNO", true);
  value("MIHNO", whole(next));
  value("MIHDATE", Usual(today()));
  value("MIHBASIS", Usual("M"));
  value("MIHSCISNO", whole(0));
  value("MIHSCNAME", Usual(std::string(40, ' ')));
  value("MIHACISNO", Usual(std::string(7, ' ')));
  value("MIHACNAME", Usual(std::string(30, ' ')));
  value("MPLACE", Usual(std::string()));
  value("MIHDATEFROM", Usual(books_start()));
  value("MIHDATEUPTO", Usual(today()));
  value("MIHRATE", Usual(0.0));
  show_totals(0, 0);
  value("MIHETYPE", Usual("B"));
  FILTERACCOUNT();
}

void INTERESTCALCWINDOW::TBREAD() {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return;
  enable("MIHNO", false);
  value("MIHNO", whole(static_cast<long>(number_at(*s, "IHNO"))));
  value("MIHDATE", Usual(date_at(*s, "IHDATE")));
  value("MIHBASIS", Usual(util::trim(text_at(*s, "IHBASIS")) == "A" ? "A" : "M"));
  value("MIHACISNO", Usual(padded(text_at(*s, "IHACISNO"), 7)));
  const long schedule = static_cast<long>(number_at(*s, "IHSCISNO"));
  value("MIHSCISNO", whole(schedule));
  value("MIHDATEFROM", Usual(date_at(*s, "IHDATEFROM")));
  value("MIHDATEUPTO", Usual(date_at(*s, "IHDATEUPTO")));
  value("MIHRATE", Usual(number_at(*s, "IHRATE")));
  const std::string type = util::trim(text_at(*s, "IHETYPE"));
  value("MIHETYPE", Usual(type == "C" || type == "D" ? type : std::string("B")));
  std::string name, schedule_name;
  if (ACCOUNT && ACCOUNT->USED()) {
    util::PreservedServer keep(*ACCOUNT);
    ACCOUNT->SETORDER(Usual("AC_SR"));
    if (ACCOUNT->SEEK(Usual(account()), Usual(false))) name = text_at(*ACCOUNT, "ACNAME");
  }
  if (SCHEDULE && SCHEDULE->USED() && schedule != 0) {
    util::PreservedServer keep(*SCHEDULE);
    SCHEDULE->SETORDER(Usual("SC_SR"));
    if (SCHEDULE->SEEK(Usual(static_cast<double>(schedule)), Usual(false))) schedule_name = text_at(*SCHEDULE, "SCNAME");
  }
  value("MIHACNAME", Usual(util::rtrim(name)));
  value("MIHSCNAME", Usual(util::rtrim(schedule_name)));
  GETCUSTDTLS();
  FILTERACCOUNT();
  show_totals(number_at(*s, "IHPRODUCT"), number_at(*s, "IHINTEREST"));
}

void INTERESTCALCWINDOW::TBUPDATE(bool commit) {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return;
  s->FIELDPUT(Usual("IHNO"), whole(number()));
  s->FIELDPUT(Usual("IHDATE"), Usual(rt::date_or_empty(value("MIHDATE"))));
  s->FIELDPUT(Usual("IHBASIS"), Usual(basis()));
  s->FIELDPUT(Usual("IHSCISNO"), whole(static_cast<long>(rt::number_or_zero(value("MIHSCISNO")))));
  s->FIELDPUT(Usual("IHACISNO"), Usual(account()));
  s->FIELDPUT(Usual("IHDATEFROM"), Usual(rt::date_or_empty(value("MIHDATEFROM"))));
  s->FIELDPUT(Usual("IHDATEUPTO"), Usual(rt::date_or_empty(value("MIHDATEUPTO"))));
  s->FIELDPUT(Usual("IHRATE"), Usual(rt::number_or_zero(value("MIHRATE"))));
  s->FIELDPUT(Usual("IHPRODUCT"), Usual(rt::number_or_zero(value("MIHPRODUCT"))));
  s->FIELDPUT(Usual("IHINTEREST"), Usual(rt::number_or_zero(value("MIHINTEREST"))));
  const std::string type = util::trim(text("MIHETYPE"));
  s->FIELDPUT(Usual("IHETYPE"), Usual(type.empty() ? std::string("B") : type));
  ui::TBFORM::TBUPDATE(commit);
}

void INTERESTCALCWINDOW::TBSHOW() {
  double product = 0, interest = 0;
  if (NDETAILCOUNT > 0 && IDETAIL && IDETAIL->USED() && !IDETAIL->EOF_()) {
    product = line_product(number_at(*IDETAIL, "IDBALANCE"), static_cast<long>(number_at(*IDETAIL, "IDDAYS")), basis());
    interest = line_interest(product, number_at(*IDETAIL, "IDRATE"), basis());
  }
  value("IDPRODUCT", Usual(util::TRANS(Usual(product), "99999999999999")));
  value("IDINTEREST", Usual(util::TRANS(Usual(interest), "99999999999.99")));
  ui::TBFORM::TBSHOW();
}

bool INTERESTCALCWINDOW::TBSETFOCUS() {
  focus(ISAPPENDMODE() ? "MIHNO" : "MIHDATE");
  return true;
}

std::string INTERESTCALCWINDOW::TBVALIDATERECORD(bool) {
  if (util::trim(account()).empty()) {
    focus("MIHACISNO");
    return "Empty Account";
  }
  bool found = false;
  if (ACCOUNT && ACCOUNT->USED()) {
    util::PreservedServer keep(*ACCOUNT);
    ACCOUNT->SETORDER(Usual("AC_SR"));
    found = ACCOUNT->SEEK(Usual(account()), Usual(false));
  }
  if (!found) {
    focus("MIHACISNO");
    return "Invalid Account";
  }
  if (rt::number_or_zero(value("MIHRATE")) == 0) {
    focus("MIHRATE");
    return "Empty Interest Rate";
  }
  return {};
}

// ============================================================ number reservation

bool INTERESTCALCWINDOW::TBFORMLOAD() {
  data::GLOBALTABLE* g = data::global_table();
  gui::Control* n = control(Symbol("MIHNO"));
  if (!g || !g->USED() || !n) return true;
  if (ISAPPENDMODE()) return g->GENERATENO(Usual(MACHINEID), *n, Usual(GLOBALSR()));
  return g->ADDREC(Usual(MACHINEID), Usual(false), Usual(GLOBALSR()), whole(number()), n);
}

bool INTERESTCALCWINDOW::TBFORMUNLOAD(bool saved) {
  if (data::GLOBALTABLE* g = data::global_table(); g && g->USED())
    g->DELREC(Usual(MACHINEID), Usual(ISAPPENDMODE()), Usual(GLOBALSR()), whole(number()), Usual(saved), Usual("T"));
  return true;
}

bool INTERESTCALCWINDOW::TBVALID_MIHNO(const Usual& v, gui::Control* c) {
  if (!GLOBALUNIQUECHECK(v, c, true)) return false;
  data::GLOBALTABLE* g = data::global_table();
  if (!g || !g->USED()) return true;
  return g->ADDREC(Usual(MACHINEID), Usual(ISAPPENDMODE()), Usual(GLOBALSR()), v, c);
}

// ============================================================ schedule and account

bool INTERESTCALCWINDOW::TBVALID_MIHSCISNO() {
  const long schedule = static_cast<long>(rt::number_or_zero(value("MIHSCISNO")));
  if (schedule == 0) {
    value("MIHSCNAME", Usual(std::string(40, ' ')));
    FILTERACCOUNT();
    return true;
  }
  std::string name;
  bool found = false;
  if (SCHEDULE && SCHEDULE->USED()) {
    util::PreservedServer keep(*SCHEDULE);
    SCHEDULE->SETORDER(Usual("SC_SR"));
    found = SCHEDULE->SEEK(Usual(static_cast<double>(schedule)), Usual(false));
    if (found) name = text_at(*SCHEDULE, "SCNAME");
  }
  if (found) {
    value("MIHSCNAME", Usual(util::rtrim(name)));
  } else {
    ui::boxes::error(this, "Schedule Code Doesn't Exist");
    value("MIHSCISNO", whole(0));
    value("MIHSCNAME", Usual(std::string(40, ' ')));
  }
  FILTERACCOUNT();
  return true;
}

bool INTERESTCALCWINDOW::TBSLEVALID_MIHSCNAME() {
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MIHSCNAME")))) {
    const Usual n = f->RETURNVALUE();
    value("MIHSCISNO", whole(n.is_number() ? static_cast<long>(n.as_double()) : 0));
  }
  FILTERACCOUNT();
  return true;
}

void INTERESTCALCWINDOW::FILTERACCOUNT() {
  auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MIHACNAME")));
  if (!f) return;
  if (!f->TBTABLE) f->CREATETABLE();
  const long schedule = static_cast<long>(rt::number_or_zero(value("MIHSCISNO")));
  auto* s = dynamic_cast<data::DBFSERVER*>(f->TBSERVER.get());
  if (schedule == 0 || !s) {
    f->TBFILTER(Usual());
    return;
  }
  // The schedule is compared as a value, never made part of the filter's text.
  f->TBFILTER(Usual(rt::make_block(
      [s, schedule](Args) { return Usual(static_cast<long>(number_at(*s, "ACSCISNO")) == schedule); },
      "ACSCISNO==" + std::to_string(schedule))));
}

bool INTERESTCALCWINDOW::TBSLEVALID_MIHACISNO() {
  std::string name;
  if (ACCOUNT && ACCOUNT->USED() && !util::trim(account()).empty()) {
    util::PreservedServer keep(*ACCOUNT);
    ACCOUNT->SETORDER(Usual("AC_SR"));
    if (ACCOUNT->SEEK(Usual(account()), Usual(false))) name = text_at(*ACCOUNT, "ACNAME");
  }
  value("MIHACNAME", Usual(util::rtrim(name)));
  GETCUSTDTLS();
  return true;
}

bool INTERESTCALCWINDOW::TBSLEVALID_MIHACNAME() {
  if (util::trim(text("MIHACNAME")).empty()) {
    value("MPLACE", Usual(std::string()));
    return true;
  }
  std::string code, station;
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MIHACNAME"))))
    if (auto* acc = dynamic_cast<data::DBFSERVER*>(f->TBSERVER.get()); acc && acc->USED() && !acc->EOF_()) {
      code = text_at(*acc, "ACISNO");
      station = text_at(*acc, "ACSTATION");
    }
  if (!util::trim(code).empty()) value("MIHACISNO", Usual(padded(code, 7)));
  value("MPLACE", Usual(util::rtrim(station)));
  return true;
}

void INTERESTCALCWINDOW::GETCUSTDTLS() {
  std::string station;
  if (!util::trim(account()).empty()) {
    data::OpenAs how = open_in("AC_SR", data::Access::ReadOnly, true);
    how.quiet = true;
    data::OpenedTable<data::DBFSERVER> accounts(data::create_table(Symbol("ACCOUNT"), data::unopened()), how);
    if (accounts && accounts->SEEK(Usual(account()), Usual(false))) station = text_at(*accounts, "ACSTATION");
  }
  value("MPLACE", Usual(util::rtrim(station)));
}

// ============================================================ the toolbar

void INTERESTCALCWINDOW::ADDTOOLBAR() {
  TBTBWIDTH = 50;
  ui::TBFORM::ADDTOOLBAR();
  if (LDELETEMODE || LVIEWMODE) return;
  TBTOOLBARADDGAP();
  TBTOOLBARADD("Refresh", Symbol("INTEREST_REFRESH"), Usual("Build and calculate the lines"));
  TBTOOLBARADD("Recreate", Symbol("INTEREST_RECREATE"), Usual("Remove the lines to build them afresh"));
  TBTOOLBARADD("Date \xB1", Symbol("INTEREST_CHANGEDATE"), Usual("Move the effective dates of a series"));
  TBTOOLBARSHOW();
}

// ============================================================ the lines

std::vector<std::pair<std::int64_t, Line>> INTERESTCALCWINDOW::stored_lines() {
  std::vector<std::pair<std::int64_t, Line>> out;
  if (!work_ || !work_->USED()) return out;
  work_->REFRESH();
  for (std::int64_t rec : line_records(*work_, number())) {
    work_->GOTO(rec);
    out.emplace_back(rec, line_of(*work_));
  }
  return out;
}

bool INTERESTCALCWINDOW::INTEREST_DETAIL() {
  Ref<INTERESTCALCWINDOW> keep(this);
  if (number() == 0 || util::trim(account()).empty() || !work_ || !work_->USED()) return true;
  util::NotificationPause quiet(work_.get());
  if (!line_records(*work_, number()).empty()) {
    // The lines stay as they are; the totals are those last calculated.
    value("TIHPRODUCT", Usual(totals_text(rt::number_or_zero(value("MIHPRODUCT")))));
    value("TIHINTEREST", Usual(totals_text(rt::number_or_zero(value("MIHINTEREST")))));
    return true;
  }
  double opening_balance = 0;
  if (ACCOUNT && ACCOUNT->USED()) {
    util::PreservedServer kept(*ACCOUNT);
    ACCOUNT->SETORDER(Usual("AC_SR"));
    if (ACCOUNT->SEEK(Usual(account()), Usual(false))) opening_balance = number_at(*ACCOUNT, "ACOPBAL");
  }
  const Date from = rt::date_or_empty(value("MIHDATEFROM")), upto = rt::date_or_empty(value("MIHDATEUPTO"));
  std::vector<Posting> postings;
  if (GRLEDGER && GRLEDGER->USED()) postings = read_postings(*GRLEDGER, account(), upto);
  const std::vector<Line> built =
      build_lines(opening_balance, postings, from, upto, books_start(), rt::number_or_zero(value("MIHRATE")));
  // A new calculation is saved first: its lines are written under its number.
  if (APPENDRECORD) {
    if (!TBAPPEND()) return true;
    if (data::DBFSERVER* h = SERVER(); h && h->USED()) h->COMMITANDUNLOCK();
  }
  std::size_t failed = 0;
  for (const Line& l : built) {
    const bool ok = work_->APPEND() && data::inventory::write_row(
                                           *work_,
                                           [&] {
                                             work_->FIELDPUT(Usual("IDIHNO"), whole(number()));
                                             work_->FIELDPUT(Usual("IDDATE"), Usual(l.date));
                                             work_->FIELDPUT(Usual("IDPART"), Usual(padded(l.particulars, 80)));
                                             work_->FIELDPUT(Usual("IDAMOUNT"), Usual(l.amount));
                                             work_->FIELDPUT(Usual("IDRATE"), Usual(l.rate));
                                             work_->FIELDPUT(Usual("IDGLSERIES"), Usual(padded(l.series, 3)));
                                             work_->FIELDPUT(Usual("IDGLVHNO"), Usual(padded(l.voucher, 6)));
                                             work_->FIELDPUT(Usual("IDREFVNO"), Usual(padded(l.reference, 10)));
                                             work_->FIELDPUT(Usual("IDGLAMOUNT"), Usual(l.posted_amount));
                                             work_->FIELDPUT(Usual("IDGLDATE"), Usual(l.posted));
                                           },
                                           "Adding an interest line", false);
    if (ok)
      ++NDETAILCOUNT;
    else
      ++failed;
  }
  if (failed)
    ui::boxes::error(this, std::to_string(failed) + " line(s) of the calculation could not be written.");
  if (data::DBFSERVER* h = SERVER(); h && h->USED()) h->SKIP(0);
  return true;
}

bool INTERESTCALCWINDOW::INTR_CALC() {
  Ref<INTERESTCALCWINDOW> keep(this);
  if (!work_ || !work_->USED()) return true;
  util::NotificationPause quiet(work_.get());
  std::vector<std::pair<std::int64_t, Line>> stored = stored_lines();
  if (stored.empty()) return true;
  std::vector<Line> lines;
  lines.reserve(stored.size());
  for (const auto& [rec, l] : stored) lines.push_back(l);
  const Totals t = calculate(lines, basis(), util::trim(text("MIHETYPE")), rt::date_or_empty(value("MIHDATEUPTO")));
  std::size_t failed = 0;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    const Line& l = lines[i];
    const Line& before = stored[i].second;
    if (l.balance == before.balance && l.days == before.days && l.rate == before.rate) continue;
    work_->GOTO(stored[i].first);
    const bool ok = data::inventory::write_row(
        *work_,
        [&] {
          work_->FIELDPUT(Usual("IDBALANCE"), Usual(l.balance));
          work_->FIELDPUT(Usual("IDDAYS"), whole(l.days));
          work_->FIELDPUT(Usual("IDRATE"), Usual(l.rate));
        },
        "Calculating an interest line");
    if (!ok) ++failed;
  }
  if (failed)
    ui::boxes::error(this, std::to_string(failed) +
                               " line(s) of the calculation are in use elsewhere and were not recalculated.");
  show_totals(t.product, t.interest);
  return true;
}

bool INTERESTCALCWINDOW::INTEREST_REFRESH() {
  Ref<INTERESTCALCWINDOW> keep(this);
  INTEREST_DETAIL();
  INTR_CALC();
  if (NDETAILCOUNT > 0) DISABLECANCELBUTTON();
  refresh_lines(true);
  TBSHOW();
  return true;
}

bool INTERESTCALCWINDOW::INTEREST_RECREATE() {
  Ref<INTERESTCALCWINDOW> keep(this);
  if (!ui::boxes::yes_no(this, "Interest Calculation",
                         "Remove every line of this calculation? The next Refresh builds them afresh from the ledger."))
    return true;
  if (work_ && work_->USED()) {
    util::NotificationPause quiet(work_.get());
    work_->REFRESH();
    std::size_t failed = 0;
    for (std::int64_t rec : line_records(*work_, number())) {
      work_->GOTO(rec);
      if (!work_->RECLOCK()) {
        ++failed;
        continue;
      }
      work_->DELETE_();
      work_->COMMITANDUNLOCK();
    }
    if (failed) ui::boxes::error(this, std::to_string(failed) + " line(s) are in use elsewhere and were kept.");
    NDETAILCOUNT = static_cast<long>(line_records(*work_, number()).size());
  }
  value("IDPRODUCT", Usual(util::TRANS(Usual(0.0), "99999999999999")));
  value("IDINTEREST", Usual(util::TRANS(Usual(0.0), "99999999999.99")));
  value("TIHPRODUCT", Usual(totals_text(0)));
  value("TIHINTEREST", Usual(totals_text(0)));
  refresh_lines(false);
  return true;
}

bool INTERESTCALCWINDOW::shift_dates(const std::string& series, long days) {
  if (!work_ || !work_->USED()) return false;
  util::NotificationPause quiet(work_.get());
  work_->REFRESH();
  // Every line of the series is found before any date changes: a moved
  // line changes its place in the order and would otherwise be met again.
  std::vector<std::int64_t> moving;
  for (std::int64_t rec : line_records(*work_, number())) {
    work_->GOTO(rec);
    if (shift_applies(text_at(*work_, "IDGLSERIES"), series)) moving.push_back(rec);
  }
  std::size_t failed = 0;
  for (std::int64_t rec : moving) {
    work_->GOTO(rec);
    const Date d = date_at(*work_, "IDDATE");
    if (d.empty()) continue;
    if (!data::inventory::write_row(
            *work_, [&] { work_->FIELDPUT(Usual("IDDATE"), Usual(d + days)); }, "Moving an interest line"))
      ++failed;
  }
  if (failed) ui::boxes::error(this, std::to_string(failed) + " line(s) are in use elsewhere and were not moved.");
  return failed == 0;
}

bool INTERESTCALCWINDOW::INTEREST_CHANGEDATE() {
  Ref<INTERESTCALCWINDOW> keep(this);
  auto d = rt::make_ref<INTERESTDATEWINDOW>();
  gui::Window::construct(*d, Ref<Window>(this));
  d->SHOW();
  const bool ok = d->OKPRESSED;
  const std::string series = d->series(), days = d->days();
  if (!d->destroyed()) d->DESTROY();
  if (ok) shift_dates(series, shift_days(days));
  refresh_lines(false);
  return true;
}

// ============================================================ class

const rt::ClassInfo& INTERESTCALCWINDOW::klass() {
  auto cmd = [](bool (INTERESTCALCWINDOW::*m)()) { return [m](rt::Object& o, Args) { return Usual((form(o).*m)()); }; };
  static const rt::ClassInfo c =
      rt::ClassInfo("INTERESTCALCWINDOW", &ui::TBFORM::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<INTERESTCALCWINDOW>()); })
          .method("ADDTOOLBAR",
                  [](rt::Object& o, Args) {
                    form(o).ADDTOOLBAR();
                    return Usual(true);
                  })
          .method("TBVALID_MIHNO",
                  [](rt::Object& o, Args a) { return Usual(form(o).TBVALID_MIHNO(rt::arg(a, 0), control_arg(a, 1))); })
          .method("TBVALID_MIHSCISNO", cmd(&INTERESTCALCWINDOW::TBVALID_MIHSCISNO))
          .method("TBSLEVALID_MIHSCNAME", cmd(&INTERESTCALCWINDOW::TBSLEVALID_MIHSCNAME))
          .method("TBSLEVALID_MIHACISNO", cmd(&INTERESTCALCWINDOW::TBSLEVALID_MIHACISNO))
          .method("TBSLEVALID_MIHACNAME", cmd(&INTERESTCALCWINDOW::TBSLEVALID_MIHACNAME))
          .method("FILTERACCOUNT",
                  [](rt::Object& o, Args) {
                    form(o).FILTERACCOUNT();
                    return Usual(true);
                  })
          .method("GETCUSTDTLS",
                  [](rt::Object& o, Args) {
                    form(o).GETCUSTDTLS();
                    return Usual(true);
                  })
          .method("INTEREST_DETAIL", cmd(&INTERESTCALCWINDOW::INTEREST_DETAIL))
          .method("INTR_CALC", cmd(&INTERESTCALCWINDOW::INTR_CALC))
          .method("INTEREST_REFRESH", cmd(&INTERESTCALCWINDOW::INTEREST_REFRESH))
          .method("INTEREST_RECREATE", cmd(&INTERESTCALCWINDOW::INTEREST_RECREATE))
          .method("INTEREST_CHANGEDATE", cmd(&INTERESTCALCWINDOW::INTEREST_CHANGEDATE))
          .access("GLOBALSR", [](rt::Object& o) { return Usual(form(o).GLOBALSR()); })
          .access("TBDETAILWINDOWATTOP", [](rt::Object&) { return Usual(true); })
          .ivar("LBANKRECON", [](rt::Object& o) { return Usual(form(o).LBANKRECON); },
                [](rt::Object& o, const Usual& v) { form(o).LBANKRECON = rt::is_true(v); });
  return c;
}

// ============================================================ the line form

Usual INTERESTCALCDETAILWINDOW::value(const char* name) const { return value_of(*this, name); }
void INTERESTCALCDETAILWINDOW::value(const char* name, const Usual& v) { ui::set_control_value(*this, name, v); }

void INTERESTCALCDETAILWINDOW::INIT() {
  ui::build_template(*this, line_template(), make_control);
  built_ = size();
  set_caption("EDIT DETAIL INFORMATION");
  HYPERLABEL(data::make_label(Symbol("INTERESTCALCDETAILWINDOW"), "EDIT DETAIL INFORMATION", {},
                              "Interest Calculation"));
}

bool INTERESTCALCDETAILWINDOW::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<data::DBFSERVER>& server,
                                        const Usual& extra) {
  const bool ok = ui::TBFORM::POSTINIT(std::move(owner), id, server, extra);
  // Over the calculation's grid the line form has no caption: its two rows
  // of labels and fields are the whole window.
  if (TBTBHEIGHT == 0 && size().height < built_.height) set_geometry(origin(), built_);
  return ok;
}

Ref<data::DBFSERVER> INTERESTCALCDETAILWINDOW::open_own_server() {
  return masters::open_master_table("IDETAIL", "ID_SR");
}

void INTERESTCALCDETAILWINDOW::TBINIT() {
  Date last;
  if (data::DBFSERVER* s = SERVER(); s && s->USED() && calculation()) {
    util::PreservedServer keep(*s);
    const long number = calculation()->number();
    s->SETORDER(Usual("ID_SR"));
    s->SEEK(Usual(calc_key(number)), Usual(true));
    for (; !s->EOF_() && static_cast<long>(number_at(*s, "IDIHNO")) == number; s->SKIP(1)) last = date_at(*s, "IDDATE");
  }
  if (!last.empty()) value("MIDDATE", Usual(last));
  value("MIDREFVNO", Usual(std::string(10, ' ')));
  value("MIDAMOUNT", Usual(0.0));
  value("MIDRATE", Usual(calculation() ? rt::number_or_zero(calculation()->value("MIHRATE")) : 0.0));
  value("MIDPART", Usual(std::string(80, ' ')));
}

void INTERESTCALCDETAILWINDOW::TBREAD() {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return;
  value("MIDREFVNO", Usual(padded(text_at(*s, "IDREFVNO"), 10)));
  value("MIDDATE", Usual(date_at(*s, "IDDATE")));
  value("MIDAMOUNT", Usual(number_at(*s, "IDAMOUNT")));
  value("MIDRATE", Usual(number_at(*s, "IDRATE")));
  value("MIDPART", Usual(padded(text_at(*s, "IDPART"), 80)));
}

bool INTERESTCALCDETAILWINDOW::TBSETFOCUS() {
  if (gui::Control* c = control(Symbol("MIDREFVNO")); c && c->enabled()) set_focus(c);
  return true;
}

std::string INTERESTCALCDETAILWINDOW::TBVALIDATERECORD(bool) {
  auto refuse = [&](const char* name, const char* text) {
    if (gui::Control* c = control(Symbol(name)); c && c->enabled()) set_focus(c);
    return std::string(text);
  };
  if (rt::date_or_empty(value("MIDDATE")).empty()) return refuse("MIDDATE", "Empty Date");
  if (util::trim(rt::text_or_empty(value("MIDREFVNO"))).empty()) return refuse("MIDREFVNO", "Empty Ref.V.NO.");
  if (rt::number_or_zero(value("MIDAMOUNT")) == 0) return refuse("MIDAMOUNT", "Empty Amount");
  return {};
}

void INTERESTCALCDETAILWINDOW::TBUPDATE(bool commit) {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return;
  const Date d = rt::date_or_empty(value("MIDDATE"));
  s->FIELDPUT(Usual("IDIHNO"), whole(calculation() ? calculation()->number() : 0));
  s->FIELDPUT(Usual("IDREFVNO"), Usual(padded(rt::text_or_empty(value("MIDREFVNO")), 10)));
  s->FIELDPUT(Usual("IDDATE"), Usual(d));
  s->FIELDPUT(Usual("IDAMOUNT"), Usual(rt::number_or_zero(value("MIDAMOUNT"))));
  s->FIELDPUT(Usual("IDRATE"), Usual(rt::number_or_zero(value("MIDRATE"))));
  s->FIELDPUT(Usual("IDPART"), Usual(padded(rt::text_or_empty(value("MIDPART")), 80)));
  if (ISAPPENDMODE()) s->FIELDPUT(Usual("IDGLDATE"), Usual(d));
  ui::TBFORM::TBUPDATE(commit);
}

const rt::ClassInfo& INTERESTCALCDETAILWINDOW::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("INTERESTCALCDETAILWINDOW", &ui::TBFORM::klass()).factory([] {
        return Ref<rt::Object>(rt::make_ref<INTERESTCALCDETAILWINDOW>());
      });
  return c;
}

// ============================================================ the date-shift dialog

INTERESTDATEWINDOW::INTERESTDATEWINDOW() : ui::TBDIALOGWINDOW(true) {}

void INTERESTDATEWINDOW::INIT() {
  ui::TBDIALOGWINDOW::INIT();
  ui::build_template(*this, date_template(), make_control);
  set_caption("Interest Calculation Date \xB1");
  HYPERLABEL(data::make_label(Symbol("INTERESTDATEWINDOW"), "Interest Calculation Date \xB1", {}, "Accounts.hlp"));
}

std::string INTERESTDATEWINDOW::series() const {
  if (OKPRESSED) return series_;
  gui::Control* c = control(Symbol("MIHSERIES"));
  return c ? rt::text_or_empty(value_of(*this, "MIHSERIES")) : std::string();
}

std::string INTERESTDATEWINDOW::days() const {
  if (OKPRESSED) return days_;
  const Usual v = value_of(*this, "MIHDAYS");
  if (v.is_number()) return std::to_string(static_cast<long>(v.as_double()));
  return rt::text_or_empty(v);
}

void INTERESTDATEWINDOW::SHOW() {
  OKPRESSED = false;
  ui::TBDIALOGWINDOW::SHOW();
}

bool INTERESTDATEWINDOW::PBOK() {
  if (destroyed()) return true;
  const std::string s = series(), d = days();
  if (const std::string why = shift_refusal(s, d); !why.empty()) {
    ui::boxes::error(this, why);
    if (gui::Control* c = control(Symbol(util::trim(s).empty() ? "MIHSERIES" : "MIHDAYS"))) set_focus(c);
    return false;
  }
  series_ = s;
  days_ = d;
  OKPRESSED = true;
  ENDDIALOG(Usual(true));
  return true;
}

bool INTERESTDATEWINDOW::PBEXIT() {
  OKPRESSED = false;
  if (!destroyed()) ENDDIALOG(Usual(false));
  return true;
}

const rt::ClassInfo& INTERESTDATEWINDOW::klass() {
  auto self = [](rt::Object& o) -> INTERESTDATEWINDOW& { return static_cast<INTERESTDATEWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("INTERESTDATEWINDOW", &ui::TBDIALOGWINDOW::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<INTERESTDATEWINDOW>()); })
          .method("PBOK", [self](rt::Object& o, Args) { return Usual(self(o).PBOK()); })
          .method("PBEXIT", [self](rt::Object& o, Args) { return Usual(self(o).PBEXIT()); })
          .ivar("OKPRESSED", [self](rt::Object& o) { return Usual(self(o).OKPRESSED); },
                [self](rt::Object& o, const Usual& v) { self(o).OKPRESSED = rt::is_true(v); });
  return c;
}

void register_interest_windows() {
  for (const rt::ClassInfo* c : {&INTERESTCALCBROWSER::klass(), &INTERESTCALCWINDOW::klass(),
                                 &INTERESTCALCDETAILWINDOW::klass(), &INTERESTDATEWINDOW::klass()})
    rt::register_class(*c);
}

}  // namespace quim::accounting::interest

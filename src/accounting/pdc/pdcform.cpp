#include "accounting/pdc/pdcform.h"

#include <cmath>

#include "accounting/masters/lookupfields.h"
#include "accounting/pdc/pdcrules.h"
#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/nodetable.h"
#include "data/opened_table.h"
#include "platform/gui/host.h"
#include "settings/globalvalues.h"
#include "ui/controls/edits.h"
#include "ui/controls/smallcontrols.h"
#include "ui/grid/grid.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::pdc {

using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using gui::ControlTemplate;
using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

constexpr gui::TopLeftRect kGrid{8, 80, 384, 102};

const gui::DialogTemplate& header_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "FT_SEQNO", "Entry No.", {5, 6, 50, 9}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "PDCSEQNO", "", {57, 4, 40, 12}, 0, 6, -1, nullptr, {}, {}, nullptr, "Entry No "},
      {"TBFIXEDTEXT", "FT_DATE", "Date", {106, 6, 22, 9}, 0, 0, -1, bold},
      {"TBDATESLE", "PDCDATE", "", {130, 4, 52, 12}, 0, 10, -1, nullptr, {}, {}, nullptr, "Entry No "},
      {"TBFIXEDTEXT", "FT_ACISNO", "Account Code", {5, 22, 50, 9}, 0, 0, -1, bold},
      {"EACCOUNTCODESLE", "PDCACISNO", "", {57, 20, 48, 12}, gui::tpl::UpperCase, 7, -1, nullptr, {}, {}, nullptr,
       "Particular"},
      {"TBFIXEDTEXT", "FT_ACNAME", "Account Name", {110, 22, 54, 9}, 0, 0, -1, bold},
      {"EACCOUNTNAMESLE", "PDCACNAME", "", {166, 20, 226, 12}, gui::tpl::UpperCase, 40, -1, nullptr, {}, {}, nullptr,
       "Particular"},
      {"TBFIXEDTEXT", "FT_AMTRECD", "Amount Rcpt", {5, 38, 50, 9}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "PDCAMTRECD", "", {57, 36, 60, 12}, 0, 13, -1, nullptr, {}, {}, nullptr,
       "Receipt Entry-Amount Received"},
      {"TBFIXEDTEXT", "FT_TYPE", "Type", {124, 38, 22, 9}, 0, 0, -1, bold},
      {"TBCOMBOBOX", "PDCTYPE", "", {148, 36, 70, 40}, 0, 0, -1, nullptr, {}, {}, nullptr, "Receipt Entry-Category"},
      {"TBFIXEDTEXT", "FT_CHQNO", "Cheque No.", {5, 54, 50, 9}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "PDCCHQNO", "", {57, 52, 60, 12}, 0, 10, -1, nullptr, {}, {}, nullptr,
       "Receipt Entry-Cheque Details"},
      {"CHEQUEISSUESLE", "MCHEQUELIST", "", {57, 52, 60, 12}, 0, 10, -1, nullptr, {}, {}, nullptr,
       "Receipt Entry-Cheque Details"},
      {"TBFIXEDTEXT", "FT_CHQDT", "Date", {124, 54, 22, 9}, 0, 0, -1, bold},
      {"TBDATESLE", "PDCCHQDT", "", {148, 52, 52, 12}, 0, 10, -1, nullptr, {}, {}, nullptr,
       "Receipt Entry-Cheque Details"},
      {"TBFIXEDTEXT", "FT_BANK", "Bank Name & Branch", {204, 54, 76, 9}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "PDCBANK", "", {280, 52, 112, 12}, 0, 40, -1, nullptr, {}, {}, nullptr,
       "Receipt Entry-Cheque Details"},
      {"TBGROUPBOX", "GB_DETAIL", "Cheque Detail", {4, 70, 392, 128}},
      {"TBFIXEDTEXT", "FT_TOTALS", "Totals", {8, 185, 384, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "FT_REBATE", "Rebate:", {5, 206, 32, 9}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "PDCREBATE", "", {39, 204, 50, 12}, 0, 11, -1, nullptr, {}, {}, nullptr,
       "Receipt Entry-Rebate Amount"},
      {"TBFIXEDTEXT", "FT_INTR", "Interest:", {96, 206, 34, 9}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "PDCINTR", "", {132, 204, 50, 12}, 0, 11, -1, nullptr, {}, {}, nullptr,
       "Receipt Entry-Interest Amount"},
      {"TBFIXEDTEXT", "FT_AMTCR", "Amt. Credited:", {190, 206, 54, 9}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "PDCAMTCR", "", {246, 204, 60, 12}, 0, 13, -1, nullptr, {}, {}, nullptr,
       "Receipt Entry-Amount Credited"},
      {"TBCHECKBOX", "PDCPRESENT", "Presented", {318, 204, 60, 12}, 0, 0, -1, bold},
  };
  static const gui::DialogTemplate t{"PDCHDRWindow", 400, 224, ui::dialog_font(), "Post Dated Cheque ", controls};
  return t;
}

Ref<data::FIELDSPEC> spec_of(std::string_view name) {
  if (name == "PDCSEQNO") return rt::make_ref<data::NUMERIC6>();
  if (name == "PDCAMTRECD" || name == "PDCAMTCR") return rt::make_ref<data::NUMERIC10_2>();
  if (name == "PDCREBATE" || name == "PDCINTR") return rt::make_ref<data::NUMERIC8_2>();
  if (name == "PDCCHQNO") return rt::make_ref<data::CHARACTER10>();
  if (name == "PDCBANK") return rt::make_ref<data::CHARACTER40>();
  return {};
}

const char* caption_of(std::string_view name) {
  if (name == "PDCSEQNO") return "Entry No.";
  if (name == "PDCDATE") return "Date";
  if (name == "PDCACISNO") return "Account Code";
  if (name == "PDCACNAME") return "Account Name";
  if (name == "PDCAMTRECD") return "Amount Rcpt";
  if (name == "PDCCHQNO" || name == "MCHEQUELIST") return "Cheque No.";
  if (name == "PDCCHQDT") return "Cheque Date";
  if (name == "PDCBANK") return "Bank Name & Branch";
  if (name == "PDCREBATE") return "Rebate:";
  if (name == "PDCINTR") return "Interest:";
  if (name == "PDCAMTCR") return "Amt. Credited:";
  if (name == "PDCTYPE") return "Type";
  return "";
}

PDCHDRWINDOW& hdr(rt::Object& o) { return static_cast<PDCHDRWINDOW&>(o); }

gui::Control* control_arg(std::span<const Usual> a, std::size_t i) {
  const Usual v = rt::arg(a, i);
  return v.is_object() ? dynamic_cast<gui::Control*>(v.as_object().get()) : nullptr;
}

// An information box owned by the main window.
void info_box(std::string_view caption, std::string_view text) {
  if (gui::has_host())
    gui::host().message_box(nullptr, text, caption, gui::mb::OK | gui::mb::ICONINFORMATION);
  else
    util::info_box(caption, text);
}

void error_box(std::string_view text) {
  if (gui::has_host())
    gui::host().message_box(nullptr, text, "Error", gui::mb::OK | gui::mb::ICONSTOP);
  else
    util::error_box(text);
}

}  // namespace

// ============================================================ building

void PDCHDRWINDOW::INIT() {
  const gui::DialogUnits u = ui::build_template(*this, header_template(), [](const ControlTemplate& t) -> Ref<gui::Control> {
    if (t.klass == "EACCOUNTCODESLE" || t.klass == "EACCOUNTNAMESLE" || t.klass == "CHEQUEISSUESLE") {
      if (Ref<gui::Control> look_up = masters::make_lookup_field(t.klass, t.name)) {
        look_up->set_caption(caption_of(t.name));
        return look_up;
      }
      ControlTemplate plain = t;
      plain.klass = "TBSINGLELINEEDIT";
      auto e = rt::ref_cast<ui::TBSINGLELINEEDIT>(ui::make_template_control(plain));
      e->FIELDSPEC(t.name == "PDCACNAME" ? Ref<data::FIELDSPEC>(rt::make_ref<data::CHARACTER40>())
                   : t.name == "PDCACISNO" ? Ref<data::FIELDSPEC>(rt::make_ref<data::CHARACTER7>())
                                           : Ref<data::FIELDSPEC>(rt::make_ref<data::CHARACTER10>()));
      e->set_caption(caption_of(t.name));
      return e;
    }
    Ref<data::FIELDSPEC> spec = spec_of(t.name);
    if (!spec && t.klass != "TBDATESLE") return {};
    auto e = rt::ref_cast<ui::TBSINGLELINEEDIT>(ui::make_template_control(t));
    if (!e) return {};
    if (spec) e->FIELDSPEC(spec);
    e->set_caption(caption_of(t.name));
    return e;
  });
  if (auto* type = dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol("PDCTYPE")))) {
    type->fill({{"Bill by Bill", Usual("B")}, {"Others", Usual("O")}});
    type->set_caption("Type");
  }
  auto grid = rt::make_ref<ui::TBBROWSER>("PDCBROWSER");
  const auto [origin, size] = u.place(kGrid, u.y(header_template().height));
  grid->INIT(*this, origin, size);
  grid->set_caption("Receipt Entry");
  TBDETAILBROWSER = Ref<gui::Control>(grid);
  set_caption("Post Dated Cheque ");
}

bool PDCHDRWINDOW::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<data::DBFSERVER>& server,
                            const Usual& extra) {
  ISDETAIL = true;
  TBDETAILWINDOWSYM = Symbol("PDCDTLWINDOW");
  // The opening register: its series and whether saved cheques may get lines.
  if (extra.is_object() && extra.as_object()) {
    Ref<rt::Object> reg = extra.as_object();
    if (reg->has_access(Symbol("MPDCSR"))) MPDCSR = padded(rt::text_or_empty(reg->get(Symbol("MPDCSR"))), 3);
    if (reg->has_access(Symbol("LALLOWMODIFY"))) LALLOWMODIFY = rt::is_true(reg->get(Symbol("LALLOWMODIFY")));
  }
  // The tables the cheque works on; one missing or locked away is reported
  // when the form needs it, never thrown.
  auto open_quietly = [](const char* table, const char* order, bool read_only) {
    Ref<data::DBFSERVER> t = data::create_table(Symbol(table), data::unopened());
    if (!t) return t;
    data::OpenAs how;
    how.access = read_only ? data::Access::ReadOnly : data::Access::Shared;
    how.order = Usual(order);
    how.optional = true;
    how.quiet = true;
    bool missing = false;
    std::string why;
    data::open_as(*t, how, &missing, &why);
    return t;
  };
  GRLEDGER = rt::ref_cast<data::accounting::GRLEDGER>(open_quietly("GRLEDGER", "GL_SR", false));
  LINK = open_quietly("LINK", "LINK_SR", false);
  accounts_ = rt::ref_cast<data::accounting::ACCOUNT>(open_quietly("ACCOUNT", "AC_SR", true));

  set_caption(is_receipt(MPDCSR) ? "Post Dated Cheque Receipt" : "Post Dated Cheque Issue");
  // The discount column stays out of this form's bill lists; the program's
  // setting is left as it is.
  lines_ = rt::make_ref<BILLARRAYSERVER>();
  if (auto* grid = dynamic_cast<ui::TBBROWSER*>(TBDETAILBROWSER.get())) {
    auto c = [](const char* caption, const char* field, long width) {
      return Usual(Array{Usual(caption), Usual(Symbol(field)), Usual(width)});
    };
    grid->USEWITHFS(Ref<util::TableServer>(lines_), {}, {}, {},
                    Usual(Array{c("Bill No.", "PRNBILLNO", 16), c("Bill Date", "VHDATE", 11),
                                c("Bill Amt.", "ABSAMOUNT", 15), c("Due Amt.", "ABSDUEAMT", 13),
                                c("Amt.Recd.", "AMTRECD", 13), c("Rebate", "REBATE", 13), c("Interest", "INTR", 13)}));
  }
  LPREPBLARRAY = true;
  ABILLARRAY = Array();
  for (const char* name : {"PDCACISNO", "MCHEQUELIST"})
    if (gui::Control* f = control(Symbol(name)); f && f->has_method(Symbol("CREATETABLE"))) f->send(Symbol("CREATETABLE"));
  // The look-up fields find this form's "TbSLEValid_" checks once they sit on it.
  for (const char* name : {"PDCACISNO", "PDCACNAME", "MCHEQUELIST"})
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol(name))))
      f->HYPERLABEL(data::make_label(Symbol(name), caption_of(name), f->description()));
  if (gui::Control* code = control(Symbol("PDCACISNO")); code && code->has_access(Symbol("TBTABLE")))
    if (gui::Control* name = control(Symbol("PDCACNAME")); name && name->has_method(Symbol("CREATETABLE")))
      name->send(Symbol("CREATETABLE"), {code->get(Symbol("TBTABLE")), Usual(), Usual(true)});
  MFACTOR = factor_of(MPDCSR);
  if (!is_receipt(MPDCSR))
    if (gui::Control* f = control(Symbol("MCHEQUELIST")); f && f->has_method(Symbol("SETFILTER"))) f->send(Symbol("SETFILTER"));
  if (gui::Control* number = control(Symbol("PDCSEQNO"))) GLOBALNOCTRL(number);
  UPDATEFOOTER(0, 0, 0, 0, 0);
  return ui::TBFORM::POSTINIT(std::move(owner), id, server, extra);
}

void PDCHDRWINDOW::DESTROY() {
  Ref<PDCHDRWINDOW> keep(this);
  held_.reset();
  ui::TBFORM::DESTROY();
  if (GRLEDGER && GRLEDGER->USED()) GRLEDGER->CLOSE();
  if (LINK && LINK->USED()) LINK->CLOSE();
  if (accounts_ && accounts_->USED()) accounts_->CLOSE();
  lines_ = nullptr;
}

// ============================================================ small helpers

Usual PDCHDRWINDOW::value(const char* name) const {
  gui::Control* c = control(Symbol(name));
  if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(c)) return t->VALUE();
  return c ? c->value() : Usual();
}

void PDCHDRWINDOW::value(const char* name, const Usual& v) {
  gui::Control* c = control(Symbol(name));
  if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(c))
    t->VALUE(v);
  else if (c)
    c->set_value(v);
}

void PDCHDRWINDOW::enable(const char* name, bool on) {
  if (gui::Control* c = control(Symbol(name))) c->set_enabled(on);
}

void PDCHDRWINDOW::show(const char* name, bool on) {
  if (gui::Control* c = control(Symbol(name))) c->set_visible(on);
}

void PDCHDRWINDOW::focus(const char* name) {
  if (gui::Control* c = control(Symbol(name)); c && c->enabled() && c->visible()) set_focus(c);
}

long PDCHDRWINDOW::entry_no() const { return static_cast<long>(rt::number_or_zero(value("PDCSEQNO"))); }
double PDCHDRWINDOW::amount_received() const { return rt::number_or_zero(value("PDCAMTRECD")); }
double PDCHDRWINDOW::amount_left() const { return round2(amount_received() - TOTRECDAMT); }
std::string PDCHDRWINDOW::party() const { return padded(rt::text_or_empty(value("PDCACISNO")), 7); }

std::string PDCHDRWINDOW::account_name(std::string_view code) {
  if (util::is_blank(code) || !accounts_ || !accounts_->USED()) return {};
  util::PreservedServer keep(*accounts_);
  accounts_->SETORDER(Usual("AC_SR"));
  if (!accounts_->SEEK(Usual(padded(code, 7)), Usual(false))) return {};
  return text_at(*accounts_, "ACNAME");
}

void PDCHDRWINDOW::recompute_credited() {
  value("PDCAMTCR", Usual(round2(amount_received() - rt::number_or_zero(value("PDCINTR")) + rt::number_or_zero(value("PDCREBATE")))));
}

// ============================================================ new and existing cheques

void PDCHDRWINDOW::TBINIT() {
  long next = 1;
  if (data::DBFSERVER* s = SERVER(); s && s->USED()) {
    util::PreservedServer keep(*s);
    s->SETORDER(Usual("PDC_NO"));
    // The register's highest entry number: the last key of its series.
    s->SEEK(Usual(MPDCSR + "999999~"), Usual(true));
    if (s->EOF_()) s->GOBOTTOM(); else s->SKIP(-1);
    if (!s->EOF_() && !s->BOF() && padded(text_at(*s, "PDCSR"), 3) == MPDCSR)
      next = std::max(1L, static_cast<long>(number_at(*s, "PDCSEQNO")) + 1);
  }
  value("PDCSEQNO", Usual(next));
  value("PDCDATE", Usual(settings::global_date("CURRENTDATE", rt::Date::today())));
  value("PDCACISNO", Usual(std::string(7, ' ')));
  MACISNO = std::string(7, ' ');
  value("PDCACNAME", Usual(std::string(40, ' ')));
  value("PDCCHQNO", Usual(std::string(10, ' ')));
  value("PDCBANK", Usual(std::string(40, ' ')));
  for (const char* n : {"PDCAMTRECD", "PDCREBATE", "PDCINTR", "PDCAMTCR"}) value(n, Usual(0.0));
  value("PDCCHQDT", Usual(rt::Date()));
  value("PDCTYPE", Usual("B"));
  value("PDCPRESENT", Usual(false));
  for (const char* n : {"PDCSEQNO", "PDCACISNO", "PDCACNAME", "PDCAMTRECD"}) enable(n, true);
  if (!is_receipt(MPDCSR)) {
    enable("MCHEQUELIST", true);
    value("MCHEQUELIST", Usual(std::string(10, ' ')));
    if (gui::Control* f = control(Symbol("MCHEQUELIST")); f && f->has_method(Symbol("SETFILTER"))) f->send(Symbol("SETFILTER"));
  }
  lines_->USE(Array());
}

void PDCHDRWINDOW::TBREAD() {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return;
  value("PDCSEQNO", Usual(static_cast<long>(number_at(*s, "PDCSEQNO"))));
  value("PDCDATE", s->FIELDGET(Usual("PDCDATE")));
  MACISNO = padded(text_at(*s, "PDCACISNO"), 7);
  value("PDCACISNO", Usual(MACISNO));
  value("PDCACNAME", Usual(padded(account_name(MACISNO), 40)));
  for (const char* n : {"PDCAMTRECD", "PDCREBATE", "PDCINTR"}) value(n, Usual(number_at(*s, n)));
  value("PDCCHQNO", Usual(padded(text_at(*s, "PDCCHQNO"), 10)));
  value("PDCCHQDT", s->FIELDGET(Usual("PDCCHQDT")));
  value("PDCBANK", Usual(padded(text_at(*s, "PDCBANK"), 40)));
  value("PDCTYPE", Usual(util::is_blank(text_at(*s, "PDCTYPE")) ? std::string("B") : text_at(*s, "PDCTYPE")));
  value("PDCPRESENT", Usual(data::inventory::logic_of(s->FIELDGET(Usual("PDCPRESENT")))));
  value("PDCAMTCR", Usual(round2(number_at(*s, "PDCAMTRECD") - number_at(*s, "PDCINTR") + number_at(*s, "PDCREBATE"))));
  if (!is_receipt(MPDCSR)) {
    value("MCHEQUELIST", Usual(padded(text_at(*s, "PDCCHQNO"), 10)));
    enable("MCHEQUELIST", false);
  }
  for (const char* n : {"PDCSEQNO", "PDCACISNO", "PDCACNAME", "PDCAMTRECD"}) enable(n, false);
}

void PDCHDRWINDOW::TBFORMAT() {
  LPREPBLARRAY = true;
  HIDESHOW();
  PACISNO = MACISNO;
  const bool fixed = !ISAPPENDMODE() && !LALLOWMODIFY;
  enable("PDCTYPE", !fixed);
  if (fixed && rt::text_or_empty(value("PDCTYPE")) != "O") FILLPDCBROWSER();
  if (!ISAPPENDMODE() && LALLOWMODIFY) lines_->USE(Array());
  enable("PDCBANK", is_receipt(MPDCSR));
  CALCPD2TOTAL();
  // A stored "Others" cheque has no lines to total: its rebate and interest
  // stay as stored.
  if (fixed && rt::text_or_empty(value("PDCTYPE")) == "O")
    show_footer();
  else
    UPDATEFOOTER(0, 0, 0, 0, 0);
  if (ISAPPENDMODE()) NDETAILCOUNT = 0;
  focus("PDCDATE");
  ui::TBFORM::TBFORMAT();
}

void PDCHDRWINDOW::HIDESHOW() {
  enable("PDCREBATE", false);
  enable("PDCINTR", false);
  enable("PDCAMTCR", false);
  enable("PDCPRESENT", false);
  const bool others = rt::text_or_empty(value("PDCTYPE")) == "O";
  if (others) {
    LISDETAILOPTIONAL = true;
    DISABLEADDBUTTON();
    if (TBDETAILBROWSER) TBDETAILBROWSER->set_enabled(false);
    // An "Others" cheque has no bill lines; rows the form still shows from
    // the cheque before go.
    lines_->USE(Array());
    if (ISAPPENDMODE() || LALLOWMODIFY) {
      // Bills allocated before the switch do not come back.
      ABILLARRAY = Array();
      LPREPBLARRAY = true;
      TOTBILLAMT = TOTDUEAMT = TOTRECDAMT = TOTREBATE = TOTINTR = 0;
      NDETAILCOUNT = 0;
      UPDATEFOOTER(0, 0, 0, 0, 0);
      recompute_credited();
    }
  } else {
    LISDETAILOPTIONAL = false;
    if (ISAPPENDMODE() || LALLOWMODIFY)
      ENABLEADDBUTTON();
    else
      DISABLEADDBUTTON();
    if (TBDETAILBROWSER) TBDETAILBROWSER->set_enabled(true);
  }
  show("PDCCHQNO", is_receipt(MPDCSR));
  show("MCHEQUELIST", !is_receipt(MPDCSR));
  DISABLEMODIFYBUTTON();
  DISABLEREMOVEBUTTON();
}

bool PDCHDRWINDOW::TBSETFOCUS() {
  focus("PDCDATE");
  return true;
}

// ============================================================ entry number

bool PDCHDRWINDOW::GLOBALUNIQUECHECK(const Usual& value_, gui::Control* control_, bool message, const Usual&) {
  const long n = static_cast<long>(rt::number_or_zero(value_));
  if (ISAPPENDMODE() && n == 0) {
    if (message) info_box("Generate No", "Empty " + (control_ ? control_->caption() : std::string("Entry No.")) + " Not Allowed");
    return false;
  }
  return ui::TBFORM::GLOBALUNIQUECHECK(Usual(MPDCSR + entry_key(n)), control_, message, Usual("PDC_NO"));
}

bool PDCHDRWINDOW::TBFORMLOAD() {
  data::GLOBALTABLE* g = data::global_table();
  gui::Control* number = control(Symbol("PDCSEQNO"));
  if (!g || !g->USED() || !number) return true;
  if (ISAPPENDMODE()) return g->GENERATENO(Usual(MACHINEID), *number, Usual(GLOBALSR()));
  return g->ADDREC(Usual(MACHINEID), Usual(false), Usual(GLOBALSR()), Usual(entry_no()), number);
}

bool PDCHDRWINDOW::TBFORMUNLOAD(bool saved) {
  held_.reset();
  if (data::GLOBALTABLE* g = data::global_table(); g && g->USED())
    g->DELREC(Usual(MACHINEID), Usual(ISAPPENDMODE()), Usual(GLOBALSR()), Usual(entry_no()), Usual(saved), Usual("T"));
  return true;
}

bool PDCHDRWINDOW::TBVALID_PDCSEQNO(const Usual& v, gui::Control* c) {
  if (!GLOBALUNIQUECHECK(v, c, true)) return false;
  data::GLOBALTABLE* g = data::global_table();
  if (!g || !g->USED()) return true;
  return g->ADDREC(Usual(MACHINEID), Usual(ISAPPENDMODE()), Usual(GLOBALSR()), v, c);
}

// ============================================================ party and amounts

bool PDCHDRWINDOW::TBSLEVALID_PDCACISNO() {
  const std::string code = rt::text_or_empty(value("PDCACISNO"));
  value("PDCACNAME", Usual(padded(util::is_blank(code) ? std::string() : account_name(code), 40)));
  TBVALID_MACISNO();
  return true;
}

bool PDCHDRWINDOW::TBSLEVALID_PDCACNAME() {
  std::string code;
  if (gui::Control* f = control(Symbol("PDCACNAME")); f && f->has_access(Symbol("TBSERVER"))) {
    Usual s = f->get(Symbol("TBSERVER"));
    if (s.is_object())
      if (auto* acc = dynamic_cast<data::DBFSERVER*>(s.as_object().get()); acc && acc->USED() && !acc->EOF_())
        code = text_at(*acc, "ACISNO");
  }
  if (!util::is_blank(code)) value("PDCACISNO", Usual(padded(code, 7)));
  TBVALID_MACISNO();
  return true;
}

bool PDCHDRWINDOW::TBVALID_MACISNO() {
  MACISNO = party();
  if (util::is_blank(MACISNO)) return false;
  if (MACISNO != PACISNO) LPREPBLARRAY = true;
  enable("PDCAMTRECD", ISAPPENDMODE());
  return true;
}

bool PDCHDRWINDOW::TBVALID_PDCAMTRECD() {
  if (util::is_blank(party())) return true;
  if (round2(amount_received()) == 0) {
    info_box("PDC Entry", "Empty Amount Received Not Allowed");
    return false;
  }
  value("PDCAMTCR", Usual(amount_received() - rt::number_or_zero(value("PDCINTR")) + rt::number_or_zero(value("PDCREBATE"))));
  return true;
}

bool PDCHDRWINDOW::TBVALID_PDCREBATE() {
  recompute_credited();
  return true;
}

bool PDCHDRWINDOW::TBSLEVALID_MCHEQUELIST() {
  gui::Control* f = control(Symbol("MCHEQUELIST"));
  if (!f || !f->has_access(Symbol("TBSERVER"))) return true;
  Usual s = f->get(Symbol("TBSERVER"));
  auto* leaf = s.is_object() ? dynamic_cast<data::DBFSERVER*>(s.as_object().get()) : nullptr;
  if (!leaf || !leaf->USED() || leaf->EOF_()) return true;
  value("PDCCHQDT", leaf->FIELDGET(Usual("CHQDATE")));
  value("PDCBANK", Usual(padded(account_name(text_at(*leaf, "CHQBACISNO")), 40)));
  value("PDCCHQNO", Usual(padded(text_at(*leaf, "CHQNO"), 10)));
  return true;
}

// ============================================================ bills and totals

void PDCHDRWINDOW::PREPBLARRAY() {
  if (!ISAPPENDMODE() && !LALLOWMODIFY) {
    ABILLARRAY = Array();
    PREPBILLARRAYBYPDCDTL();
    return;
  }
  if (!LPREPBLARRAY || !GRLEDGER || !GRLEDGER->USED()) return;
  Array bills;
  {
    util::PreservedServer keep(*GRLEDGER);
    GRLEDGER->SETORDER(Usual("GL_AC"));
    GRLEDGER->PREPBILLARRAY(bills, "", party(), util::rtrim(rt::text_or_empty(value("PDCACNAME"))));
  }
  ABILLARRAY = bills;
  LPREPBLARRAY = false;
}

void PDCHDRWINDOW::PREPBILLARRAYBYPDCDTL() {
  data::OpenAs how;
  how.order = Usual("PD2_NO");
  how.optional = true;
  how.access = data::Access::ReadOnly;
  data::OpenedTable<data::DBFSERVER> details(data::create_table(Symbol("PDCDTL"), data::unopened()), how);
  if (!details || !GRLEDGER || !GRLEDGER->USED()) return;
  util::PreservedServer keep(*GRLEDGER);
  GRLEDGER->SETORDER(Usual("GL_SR"));
  const std::string prefix = MPDCSR + entry_key(entry_no());
  const std::string name = util::rtrim(rt::text_or_empty(value("PDCACNAME")));
  long count = 0;
  for (bool found = details->SEEK(Usual(prefix), Usual(true)); found && !details->EOF_(); details->SKIP(1)) {
    if (padded(text_at(*details, "PD2SR"), 3) != MPDCSR ||
        static_cast<long>(number_at(*details, "PD2SEQNO")) != entry_no())
      break;
    const std::string key = padded(text_at(*details, "PD2BILLSR"), 3) + padded(text_at(*details, "PD2GLVHNO"), 6) +
                            padded(text_at(*details, "PD2GLISNO"), 2);
    Array row;
    if (GRLEDGER->SEEK(Usual(key), Usual(false))) {
      row = GRLEDGER->PREPRECARRAY(name, number_at(*details, "PD2DUEAMT"), number_at(*details, "PD2AMTRECD"),
                                   number_at(*details, "PD2REBATE"), number_at(*details, "PD2INTR"), true);
    } else {
      // The bill's line is gone: the row is made from the cheque line itself.
      row = Array{Usual(key.substr(0, 3)), Usual(key.substr(3, 6)), Usual(key.substr(9, 2)),
                  details->FIELDGET(Usual("PD2BILLDT")), Usual(number_at(*details, "PD2DUEAMT")),
                  Usual(number_at(*details, "PD2BILLAMT")), Usual(std::string(12, ' ')), Usual(party()), Usual(name),
                  Usual(static_cast<long>(number_at(*details, "PD2BILLNO"))), Usual(number_at(*details, "PD2AMTRECD")),
                  Usual(number_at(*details, "PD2REBATE")), Usual(number_at(*details, "PD2INTR")), Usual(true),
                  Usual(0.0), Usual(rt::Date())};
    }
    ABILLARRAY.add(Usual(row));
    ++count;
  }
  NDETAILCOUNT += count;
}

void PDCHDRWINDOW::FILLPDCBROWSER() {
  PREPBLARRAY();
  lines_->USE(ABILLARRAY);
  if (TBDETAILBROWSER && TBDETAILBROWSER->has_method(Symbol("REFRESH"))) TBDETAILBROWSER->send(Symbol("REFRESH"));
}

void PDCHDRWINDOW::CALCPD2TOTAL() {
  TOTBILLAMT = TOTDUEAMT = TOTRECDAMT = TOTREBATE = TOTINTR = 0;
  const std::int64_t at = lines_->RECNO();
  util::NotificationPause quiet(lines_.get());
  for (lines_->GOTOP(); !lines_->EOF_(); lines_->SKIP(1)) {
    TOTBILLAMT += std::fabs(lines_->number(kAmount));
    TOTDUEAMT += lines_->number(kDueAmt);
    TOTRECDAMT += lines_->number(kAmtRecd);
    TOTREBATE += lines_->number(kRebate);
    TOTINTR += lines_->number(kIntr);
  }
  lines_->GOTO(at);
}

void PDCHDRWINDOW::show_footer() {
  // The totals of the bill, due, received, rebate and interest columns.
  const double totals[] = {TOTBILLAMT, TOTDUEAMT, TOTRECDAMT, TOTREBATE, TOTINTR};
  const char* names[] = {"Bill Amt. ", "Due Amt. ", "Amt.Recd. ", "Rebate ", "Interest "};
  std::string line = "Totals:";
  for (std::size_t i = 0; i < 5; ++i)
    line += "   " + std::string(names[i]) + util::trim(util::TRANS(Usual(round2(totals[i])), i < 3 ? "99999999.99" : "999999.99"));
  if (gui::Control* t = control(Symbol("FT_TOTALS"))) t->set_caption(line);
}

void PDCHDRWINDOW::UPDATEFOOTER(double bill, double due, double received, double rebate, double interest) {
  const bool adding = bill != 0;
  if (adding) {
    TOTBILLAMT += bill;
    TOTDUEAMT += due;
    TOTRECDAMT += received;
    TOTREBATE += rebate;
    TOTINTR += interest;
  }
  show_footer();
  value("PDCREBATE", Usual(round2(TOTREBATE)));
  value("PDCINTR", Usual(round2(TOTINTR)));
  if (adding) recompute_credited();
}

// ============================================================ lines

bool PDCHDRWINDOW::add_line() {
  if (rt::text_or_empty(value("PDCTYPE")) == "O") return false;
  if (!(ISAPPENDMODE() || LALLOWMODIFY)) return false;
  if (!TBVALID(false, CDEFMSGSTRING())) return false;
  if (round2(TOTRECDAMT) == round2(amount_received())) return false;
  return rt::is_true(ui::TBFORM::TBADD());
}

bool PDCHDRWINDOW::remove_line() {
  if (!ISAPPENDMODE() || !lines_ || lines_->EOF_()) return false;
  if (auto* g = dynamic_cast<gui::Grid*>(TBDETAILBROWSER.get()))
    if (const Usual pos = g->current_position(); pos.is_number()) lines_->GOTO(pos.as_long());
  if (lines_->EOF_()) return false;
  const std::string series = lines_->text(kVtSeries), number = lines_->text(kVhNo), line = lines_->text(kIsNo);
  UPDATEFOOTER(-lines_->number(kAmount), -lines_->number(kDueAmt), -lines_->number(kAmtRecd),
               -lines_->number(kRebate), -lines_->number(kIntr));
  lines_->DELETE_();
  lines_->REFRESH();
  // The bill is offered again.
  for (std::size_t i = 1; i <= ABILLARRAY.size(); ++i) {
    if (!ABILLARRAY[i].is_array()) continue;
    Array row = ABILLARRAY[i].as_array();
    if (rt::text_or_empty(row[kVtSeries]) == series && rt::text_or_empty(row[kVhNo]) == number && rt::text_or_empty(row[kIsNo]) == line)
      row[kSelected] = Usual(false);
  }
  NDETAILCOUNT = std::max(0L, NDETAILCOUNT - 1);
  if (TBDETAILBROWSER && TBDETAILBROWSER->has_method(Symbol("REFRESH"))) TBDETAILBROWSER->send(Symbol("REFRESH"));
  return true;
}

std::vector<ChequeLine> PDCHDRWINDOW::lines_to_write() {
  std::vector<ChequeLine> out;
  if (!(ISAPPENDMODE() || LALLOWMODIFY) || rt::text_or_empty(value("PDCTYPE")) == "O" || !lines_) return out;
  const std::int64_t at = lines_->RECNO();
  util::NotificationPause quiet(lines_.get());
  for (lines_->GOTOP(); !lines_->EOF_(); lines_->SKIP(1)) {
    if (!rt::is_true(lines_->at(kSelected))) continue;
    ChequeLine l;
    l.bill_series = padded(lines_->text(kVtSeries), 3);
    l.bill_number = padded(lines_->text(kVhNo), 6);
    l.bill_line = padded(lines_->text(kIsNo), 2);
    l.bill_no = static_cast<long>(lines_->number(kBillNo));
    l.bill_date = rt::date_or_empty(lines_->at(kVhDate));
    l.bill_amount = lines_->number(kAmount);
    l.due = lines_->number(kDueAmt);
    l.received = lines_->number(kAmtRecd);
    l.rebate = lines_->number(kRebate);
    l.interest = lines_->number(kIntr);
    out.push_back(l);
  }
  lines_->GOTO(at);
  return out;
}

// ============================================================ saving

std::string PDCHDRWINDOW::TBVALIDATERECORD(bool detail_check) {
  const ChequeEntry e{rt::date_or_empty(value("PDCDATE")),    party(),
                      amount_received(),            rt::text_or_empty(value(is_receipt(MPDCSR) ? "PDCCHQNO" : "MCHEQUELIST")),
                      rt::date_or_empty(value("PDCCHQDT")),   rt::text_or_empty(value("PDCBANK")),
                      rt::number_or_zero(value("PDCAMTCR"))};
  EntryFault f = entry_fault(e);
  if (f.refused()) {
    if (f.control == "PDCCHQNO" && !is_receipt(MPDCSR)) f.control = "MCHEQUELIST";
    focus(f.control.c_str());
    return f.message;
  }
  if (detail_check && (ISAPPENDMODE() || LALLOWMODIFY) && rt::text_or_empty(value("PDCTYPE")) != "O" &&
      over_allocated(amount_received(), TOTRECDAMT)) {
    focus("PDCAMTRECD");
    return over_allocation_message(amount_received(), TOTRECDAMT);
  }
  return {};
}

bool PDCHDRWINDOW::ok_cheque() {
  Ref<PDCHDRWINDOW> keep(this);
  held_.reset();
  const std::vector<ChequeLine> lines = lines_to_write();
  if (!lines.empty() && GRLEDGER && GRLEDGER->USED()) {
    std::vector<std::string> keys;
    for (const ChequeLine& l : lines) keys.push_back(bill_key(l));
    held_ = std::make_unique<BillHold>(*GRLEDGER);
    if (std::string why = held_->take(keys); !why.empty()) {
      held_.reset();
      error_box(why + " The cheque was not saved.");
      return false;
    }
  }
  const bool saved = ui::TBFORM::TBOK();
  held_.reset();
  return saved;
}

void PDCHDRWINDOW::TBUPDATE(bool commit) {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED()) return;
  if (commit) {
    if (rt::text_or_empty(value("PDCTYPE")) != "O")
      if (const std::string t = excess_text(amount_received(), TOTRECDAMT); !t.empty()) info_box("ALERT", t);
    const std::vector<ChequeLine> lines = lines_to_write();
    if (!lines.empty()) {
      if (!held_ || !GRLEDGER || !LINK || !LINK->USED()) {
        error_box("The bills of the cheque are not held. The bill lines were not saved.");
      } else if (Posted p = write_cheque_lines(MPDCSR, entry_no(), lines, *GRLEDGER, *held_, *LINK); !p) {
        error_box(p.reason);
      }
    }
  }
  PDCHDRPOST();
  if (!commit) return;
  ui::TBFORM::TBUPDATE(true);
  if (!is_receipt(MPDCSR)) CHQINFOUPD(false);
}

void PDCHDRWINDOW::PDCHDRPOST() {
  data::DBFSERVER* s = SERVER();
  s->FIELDPUT(Usual("PDCSR"), Usual(MPDCSR));
  s->FIELDPUT(Usual("PDCSEQNO"), Usual(entry_no()));
  s->FIELDPUT(Usual("PDCDATE"), Usual(rt::date_or_empty(value("PDCDATE"))));
  s->FIELDPUT(Usual("PDCACISNO"), Usual(party()));
  s->FIELDPUT(Usual("PDCAMTRECD"), Usual(amount_received()));
  const std::string cheque = is_receipt(MPDCSR) ? rt::text_or_empty(value("PDCCHQNO")) : rt::text_or_empty(value("MCHEQUELIST"));
  s->FIELDPUT(Usual("PDCCHQNO"), Usual(padded(cheque, 10)));
  s->FIELDPUT(Usual("PDCCHQDT"), Usual(rt::date_or_empty(value("PDCCHQDT"))));
  s->FIELDPUT(Usual("PDCBANK"), Usual(padded(rt::text_or_empty(value("PDCBANK")), 40)));
  s->FIELDPUT(Usual("PDCTYPE"), Usual(rt::text_or_empty(value("PDCTYPE"))));
  s->FIELDPUT(Usual("PDCREBATE"), Usual(rt::number_or_zero(value("PDCREBATE"))));
  s->FIELDPUT(Usual("PDCINTR"), Usual(rt::number_or_zero(value("PDCINTR"))));
  s->FIELDPUT(Usual("PDCPRESENT"), Usual(rt::is_true(value("PDCPRESENT"))));
}

void PDCHDRWINDOW::CHQINFOUPD(bool clear) {
  const std::string cheque = rt::text_or_empty(value("MCHEQUELIST"));
  if (clear) {
    release_leaf(cheque);
    return;
  }
  std::string print_name;
  if (accounts_ && accounts_->USED()) {
    util::PreservedServer keep(*accounts_);
    accounts_->SETORDER(Usual("AC_SR"));
    if (accounts_->SEEK(Usual(party()), Usual(false))) print_name = text_at(*accounts_, "ACPNAME");
  }
  mark_leaf({cheque, rt::date_or_empty(value("PDCCHQDT")), rt::number_or_zero(value("PDCAMTCR")), party(), account_name(party()),
             print_name, MPDCSR, entry_key(entry_no())});
}

void PDCHDRWINDOW::TBDELETE(bool move) {
  data::DBFSERVER* s = SERVER();
  if (!s || !s->USED() || s->EOF_()) return;
  if (data::inventory::logic_of(s->FIELDGET(Usual("PDCPRESENT")))) {
    info_box("Error", "Can Not Delete ,Entry Exist");
    return;
  }
  const std::int64_t rec = s->RECNO();
  if (GRLEDGER && GRLEDGER->USED()) {
    if (Posted p = remove_cheque_lines(MPDCSR, static_cast<long>(number_at(*s, "PDCSEQNO")), *GRLEDGER); !p) {
      s->GOTO(rec);
      error_box(p.reason + " Nothing was deleted.");
      return;
    }
  }
  s->GOTO(rec);
  if (!is_receipt(MPDCSR)) release_leaf(text_at(*s, "PDCCHQNO"));
  ui::TBFORM::TBDELETE(move);
}

// ============================================================ class

const rt::ClassInfo& PDCHDRWINDOW::klass() {
  using Args = std::span<const Usual>;
  static const rt::ClassInfo c =
      rt::ClassInfo("PDCHDRWINDOW", &ui::TBFORM::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<PDCHDRWINDOW>()); })
          .method("TBOK", [](rt::Object& o, Args) { return Usual(hdr(o).ok_cheque()); })
          .method("TBADD", [](rt::Object& o, Args) { return Usual(hdr(o).add_line()); })
          .method("TBREMOVE", [](rt::Object& o, Args) { return Usual(hdr(o).remove_line()); })
          .method("TBVALID_PDCSEQNO",
                  [](rt::Object& o, Args a) { return Usual(hdr(o).TBVALID_PDCSEQNO(rt::arg(a, 0), control_arg(a, 1))); })
          .method("TBSLEVALID_PDCACISNO", [](rt::Object& o, Args) { return Usual(hdr(o).TBSLEVALID_PDCACISNO()); })
          .method("TBSLEVALID_PDCACNAME", [](rt::Object& o, Args) { return Usual(hdr(o).TBSLEVALID_PDCACNAME()); })
          .method("TBVALID_MACISNO", [](rt::Object& o, Args) { return Usual(hdr(o).TBVALID_MACISNO()); })
          .method("TBVALID_PDCAMTRECD", [](rt::Object& o, Args) { return Usual(hdr(o).TBVALID_PDCAMTRECD()); })
          .method("TBVALID_PDCREBATE", [](rt::Object& o, Args) { return Usual(hdr(o).TBVALID_PDCREBATE()); })
          .method("TBVALID_PDCINTR", [](rt::Object& o, Args) { return Usual(hdr(o).TBVALID_PDCREBATE()); })
          .method("TBSLEVALID_MCHEQUELIST", [](rt::Object& o, Args) { return Usual(hdr(o).TBSLEVALID_MCHEQUELIST()); })
          .method("LISTBOXSELECT",
                  [](rt::Object& o, Args a) {
                    gui::Control* c = control_arg(a, 0);
                    if (!c && rt::arg(a, 0).is_object() && rt::arg(a, 0).as_object()->has_access(Symbol("CONTROL"))) {
                      const Usual v = rt::arg(a, 0).as_object()->get(Symbol("CONTROL"));
                      c = v.is_object() ? dynamic_cast<gui::Control*>(v.as_object().get()) : nullptr;
                    }
                    if (c && c->name() == Symbol("PDCTYPE")) hdr(o).HIDESHOW();
                    return Usual(true);
                  })
          .method("HIDESHOW", [](rt::Object& o, Args) {
            hdr(o).HIDESHOW();
            return Usual();
          })
          .method("PREPBLARRAY", [](rt::Object& o, Args) {
            hdr(o).PREPBLARRAY();
            return Usual();
          })
          .method("UPDATEFOOTER", [](rt::Object& o, Args a) {
            auto n = [&](std::size_t i) { return rt::number_or_zero(rt::arg(a, i)); };
            hdr(o).UPDATEFOOTER(n(0), n(1), n(2), n(3), n(4));
            return Usual();
          })
          .access("GLOBALSR", [](rt::Object& o) { return Usual(hdr(o).GLOBALSR()); })
          .access("MPDCSR", [](rt::Object& o) { return Usual(hdr(o).MPDCSR); })
          .access("TOTRECDAMT", [](rt::Object& o) { return Usual(hdr(o).TOTRECDAMT); })
          .access("ABILLARRAY", [](rt::Object& o) { return Usual(hdr(o).ABILLARRAY); });
  return c;
}

}  // namespace quim::accounting::pdc

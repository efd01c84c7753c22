// The bill-line form of a post-dated cheque: one bill of the party picked
// from its pending bills, with the amount of the cheque allocated to it, a
// rebate and an interest. The line lives in the entry form's list until
// the whole cheque is saved; this form writes no table.
#include <cmath>

#include "accounting/pdc/pdcform.h"
#include "accounting/pdc/pdcrules.h"
#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "ui/controls/edits.h"
#include "ui/windows/dlgtemplate.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting::pdc {

using data::accounting::padded;
using gui::ControlTemplate;
using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

const gui::DialogTemplate& line_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "FT_BILLNO", "Bill No. ", {5, 3, 62, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "FT_DATE", "Date", {84, 3, 44, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "FT_BILLAMT", "Bill Amt ", {130, 3, 55, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "FT_DUEAMT", "Due Amt. ", {187, 3, 66, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "FT_AMTRECD", "Amount Recd. ", {255, 3, 62, 9}, 0, 0, -1, bold},
      {"TBFIXEDTEXT", "FT_LEFT", "Amount Left. ", {319, 3, 62, 9}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "PD2BILLSR", "", {5, 13, 20, 12}, 0, 3},
      {"BILLNOARRAYSLE", "PD2BILLNO", "", {27, 13, 55, 12}, 0, 6},
      {"TBDATESLE", "MDATE", "", {84, 13, 44, 12}, 0, 10},
      {"TBSINGLELINEEDIT", "BILLAMT", "", {130, 13, 55, 12}, 0, 13},
      {"TBSINGLELINEEDIT", "PD2DUEAMTDISP", "", {187, 13, 66, 12}, 0, 14},
      {"TBSINGLELINEEDIT", "PD2AMTRECDDISP", "", {255, 13, 62, 12}, 0, 13},
      {"TBSINGLELINEEDIT", "PD2AMTRECDLEFT", "", {319, 13, 62, 12}, 0, 13},
      {"TBFIXEDTEXT", "FT_REBATE", "Rebate           :", {5, 31, 62, 9}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "PD2REBATE", "", {69, 29, 55, 12}, 0, 11},
      {"TBFIXEDTEXT", "FT_INTR", "Interest           :", {130, 31, 66, 9}, 0, 0, -1, bold},
      {"TBSINGLELINEEDIT", "PD2INTR", "", {198, 29, 55, 12}, 0, 11},
      {"TBSINGLELINEEDIT", "PD2DUEAMT", "", {255, 29, 10, 12}, gui::tpl::Hidden, 17},
      {"TBSINGLELINEEDIT", "PD2AMTRECD", "", {267, 29, 10, 12}, gui::tpl::Hidden, 17},
      {"TBSINGLELINEEDIT", "PD2GLVHNO", "", {279, 29, 10, 12}, gui::tpl::Hidden, 6},
      {"TBSINGLELINEEDIT", "PD2GLISNO", "", {291, 29, 10, 12}, gui::tpl::Hidden, 2},
      {"TBSINGLELINEEDIT", "PD2GLREFVNO", "", {303, 29, 10, 12}, gui::tpl::Hidden, 12},
  };
  static const gui::DialogTemplate t{"PDCDTLWindow", 386, 46, ui::dialog_font(), "Bill Detail", controls};
  return t;
}

struct LineField {
  const char* name;
  const char* caption;
  Ref<data::FIELDSPEC> (*spec)();
};

template <class T>
Ref<data::FIELDSPEC> make() {
  return rt::make_ref<T>();
}

const LineField kLineFields[] = {
    {"PD2BILLSR", "Series:", &make<data::CHARACTER3>},
    {"PD2BILLNO", "Bill No.:", &make<data::CHARACTER6>},
    {"MDATE", "Date", nullptr},
    {"BILLAMT", "Bill Amt ", &make<data::NUMERIC10_2>},
    {"PD2DUEAMTDISP", "Due Amount:", &make<data::CHARACTER14>},
    {"PD2AMTRECDDISP", "Amount Received:", &make<data::NUMERIC10_2>},
    {"PD2DUEAMT", "Due Amount:", &make<data::NUMERIC14_2>},
    {"PD2AMTRECD", "Amount Received:", &make<data::NUMERIC14_2>},
    {"PD2REBATE", "Rebate:", &make<data::NUMERIC8_2>},
    {"PD2INTR", "Interest:", &make<data::NUMERIC8_2>},
    {"PD2AMTRECDLEFT", "Amount Left. ", &make<data::NUMERIC10_2>},
    {"PD2GLVHNO", "Voucher No.", &make<data::CHARACTER6>},
    {"PD2GLISNO", "Item No.", &make<data::CHARACTER2>},
    {"PD2GLREFVNO", "Reference No.", &make<data::CHARACTER12>},
};

const LineField* line_field(std::string_view name) {
  for (const LineField& f : kLineFields)
    if (name == f.name) return &f;
  return nullptr;
}

PDCDTLWINDOW& dtl(rt::Object& o) { return static_cast<PDCDTLWINDOW&>(o); }

std::string due_display(double due) { return util::ACTTRANS(due, "9999999.99"); }

}  // namespace

void PDCDTLWINDOW::INIT() {
  ui::build_template(*this, line_template(), [](const ControlTemplate& t) -> Ref<gui::Control> {
    const LineField* f = line_field(t.name);
    if (!f) return {};
    if (t.klass == "BILLNOARRAYSLE") {
      auto b = rt::make_ref<BILLNOARRAYSLE>(t.name);
      b->PREINIT();
      b->set_caption(f->caption);
      return b;
    }
    auto e = rt::ref_cast<ui::TBSINGLELINEEDIT>(ui::make_template_control(t));
    if (!e) return {};
    if (f->spec) e->FIELDSPEC(f->spec());
    e->set_caption(f->caption);
    return e;
  });
  set_caption("Bill Detail");
}

bool PDCDTLWINDOW::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<data::DBFSERVER>& server,
                            const Usual& extra) {
  if (auto* field = dynamic_cast<BILLNOARRAYSLE*>(control(Symbol("PD2BILLNO")))) {
    field->CREATETABLE();
    // The field finds this form's "TbSLEValid_" check once it sits on it.
    field->HYPERLABEL(data::make_label(Symbol("PD2BILLNO"), "Bill No.:", field->description()));
  }
  const bool ok = ui::TBFORM::POSTINIT(std::move(owner), id, server, extra);
  for (const char* n : {"PD2BILLSR", "MDATE", "BILLAMT", "PD2DUEAMTDISP", "PD2AMTRECDLEFT", "PD2DUEAMT"})
    if (gui::Control* c = control(Symbol(n))) c->set_enabled(false);
  set_caption("Bill Detail");
  return ok;
}

bool PDCDTLWINDOW::receipt() const { return is_receipt(MPDCSR); }

double PDCDTLWINDOW::num(const char* name) const {
  gui::Control* c = control(Symbol(name));
  if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(c)) return rt::number_or_zero(t->VALUE());
  return c ? rt::number_or_zero(c->value()) : 0.0;
}

void PDCDTLWINDOW::put(const char* name, const Usual& v) {
  gui::Control* c = control(Symbol(name));
  if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(c))
    t->VALUE(v);
  else if (c)
    c->set_value(v);
}

void PDCDTLWINDOW::amount_left() {
  if (PDCHDRWINDOW* h = OHDR()) put("PD2AMTRECDLEFT", Usual(h->amount_left()));
}

void PDCDTLWINDOW::TBINIT() {
  PDCHDRWINDOW* h = OHDR();
  if (!h) return;
  MPDCSR = h->MPDCSR;
  row_ = 0;
  old_series_.clear();
  old_number_.clear();
  old_line_.clear();
  credit_item_ = false;
  for (const char* n : {"PD2BILLSR", "PD2BILLNO", "PD2GLVHNO", "PD2GLISNO", "PD2GLREFVNO"}) put(n, Usual(""));
  put("MDATE", Usual(rt::Date()));
  for (const char* n : {"BILLAMT", "PD2DUEAMT", "PD2AMTRECD", "PD2REBATE", "PD2INTR", "PD2AMTRECDDISP"}) put(n, Usual(0.0));
  put("PD2DUEAMTDISP", Usual(due_display(0)));
  amount_left();
  h->PREPBLARRAY();
  if (auto* field = dynamic_cast<BILLNOARRAYSLE*>(control(Symbol("PD2BILLNO")))) {
    field->ABILLARRAY = h->ABILLARRAY;
    field->FILLARRAYSERVER();
    set_focus(field);
  }
}

void PDCDTLWINDOW::TBREAD() {
  PDCHDRWINDOW* h = OHDR();
  if (!h || !h->lines()) return;
  MPDCSR = h->MPDCSR;
  BILLARRAYSERVER& s = *h->lines();
  if (auto* g = dynamic_cast<gui::Grid*>(h->TBDETAILBROWSER.get()))
    if (const Usual pos = g->current_position(); pos.is_number()) s.GOTO(pos.as_long());
  row_ = s.RECNO();
  old_series_ = s.text(kVtSeries);
  old_number_ = s.text(kVhNo);
  old_line_ = s.text(kIsNo);
  const double received = s.number(kAmtRecd);
  credit_item_ = saved_as_credit_item(receipt(), received);
  put("PD2BILLSR", Usual(old_series_));
  put("PD2BILLNO", Usual(entry_key(static_cast<long>(s.number(kBillNo)))));
  put("MDATE", s.at(kVhDate));
  put("BILLAMT", Usual(s.number(kAmount)));
  put("PD2DUEAMT", Usual(s.number(kDueAmt)));
  put("PD2DUEAMTDISP", Usual(due_display(s.number(kDueAmt))));
  put("PD2AMTRECDDISP", Usual(std::fabs(received)));
  put("PD2AMTRECD", Usual(received));
  put("PD2REBATE", Usual(s.number(kRebate)));
  put("PD2INTR", Usual(s.number(kIntr)));
  put("PD2GLVHNO", Usual(old_number_));
  put("PD2GLISNO", Usual(old_line_));
  put("PD2GLREFVNO", Usual(s.text(kRefVNo)));
  amount_left();
}

bool PDCDTLWINDOW::TBSETFOCUS() {
  auto* field = dynamic_cast<BILLNOARRAYSLE*>(control(Symbol("PD2BILLNO")));
  if (!field) return true;
  set_focus(field);
  // A new line opens the pick list at once, once the form is up.
  if (ISAPPENDMODE())
    post([keep = Ref<BILLNOARRAYSLE>(field)] {
      if (keep->owner() && keep->owner()->focused() == keep.get()) keep->OPENTABLE(true);
    });
  return true;
}

bool PDCDTLWINDOW::TBSLEVALID_PD2BILLNO() {
  auto* field = dynamic_cast<BILLNOARRAYSLE*>(control(Symbol("PD2BILLNO")));
  BILLARRAYSERVER* picked = field ? field->list_server() : nullptr;
  if (!picked || picked->EOF_()) return true;
  const double due = picked->number(kDueAmt);
  put("PD2BILLSR", Usual(picked->text(kVtSeries)));
  put("MDATE", picked->at(kVhDate));
  put("BILLAMT", Usual(std::fabs(picked->number(kAmount))));
  double left = 0;
  if (PDCHDRWINDOW* h = OHDR()) left = h->amount_left();
  const double proposal = proposed_amount(receipt(), due, left);
  put("PD2DUEAMT", Usual(receipt() ? due : std::fabs(due)));
  put("PD2DUEAMTDISP", Usual(due_display(due)));
  // A receipt against a credit item (due zero or above) carries the sign.
  credit_item_ = receipt() && due >= 0;
  put("PD2AMTRECD", Usual(proposal));
  put("PD2AMTRECDDISP", Usual(std::fabs(proposal)));
  put("PD2GLVHNO", Usual(picked->text(kVhNo)));
  put("PD2GLISNO", Usual(picked->text(kIsNo)));
  put("PD2INTR", Usual(0.0));
  put("PD2REBATE", Usual(0.0));
  amount_left();
  const double d = num("PD2DUEAMT");
  const bool settled = round2(proposal) < round2(d) || round2(proposal) == round2(left);
  gui::Control* next = control(Symbol(settled ? "PD2REBATE" : "PD2AMTRECDDISP"));
  if (next) set_focus(next);
  return true;
}

void PDCDTLWINDOW::take_entered() {
  const double e = num("PD2AMTRECDDISP");
  put("PD2AMTRECD", Usual(line_amounts(receipt(), credit_item_, e, 0, 0).received));
}

bool PDCDTLWINDOW::TBVALID_PD2AMTRECDDISP() {
  const double e = num("PD2AMTRECDDISP");
  take_entered();
  const double left = OHDR() ? OHDR()->amount_left() : 0.0;
  if (!receipt() || round2(left) >= round2(e)) {
    put("PD2REBATE", Usual(0.0));
    put("PD2INTR", Usual(0.0));
  }
  return true;
}

bool PDCDTLWINDOW::TBVALID_PD2INTR() {
  take_entered();
  const double d = num("PD2DUEAMT");
  return interest_accepted(receipt(), d, num("PD2AMTRECD"), num("PD2INTR"), num("PD2REBATE"));
}

bool PDCDTLWINDOW::TBVALID_PD2REBATE() {
  take_entered();
  const double d = num("PD2DUEAMT");
  return rebate_accepted(receipt(), d, num("PD2AMTRECD"), num("PD2INTR"), num("PD2REBATE"));
}

std::string PDCDTLWINDOW::TBVALIDATERECORD(bool) {
  gui::Control* c = control(Symbol("PD2BILLNO"));
  const std::string bill = c ? rt::text_or_empty(c->value()) : std::string();
  if (util::is_blank(bill) || util::is_blank(rt::text_or_empty(control(Symbol("PD2GLVHNO"))->value()))) return "Invalid Bill No.";
  return {};
}

void PDCDTLWINDOW::TBUPDATE(bool commit) {
  PDCHDRWINDOW* h = OHDR();
  if (!h || !h->lines()) return;
  BILLARRAYSERVER& s = *h->lines();
  const bool adding = ISAPPENDMODE() || row_ == 0;
  if (!adding) {
    s.GOTO(row_);
    if (commit)
      h->UPDATEFOOTER(-s.number(kAmount), -s.number(kDueAmt), -s.number(kAmtRecd), -s.number(kRebate),
                      -s.number(kIntr));
  } else {
    s.APPEND();
  }
  const LineAmounts a = line_amounts(receipt(), credit_item_, num("PD2AMTRECDDISP"), num("PD2REBATE"), num("PD2INTR"));
  const std::string series = padded(rt::text_or_empty(control(Symbol("PD2BILLSR"))->value()), 3);
  const std::string number = padded(rt::text_or_empty(control(Symbol("PD2GLVHNO"))->value()), 6);
  const std::string line = padded(rt::text_or_empty(control(Symbol("PD2GLISNO"))->value()), 2);
  const double bill_amount = num("BILLAMT");
  const double due = std::fabs(num("PD2DUEAMT"));
  auto set = [&](BillColumn c, const Usual& v) { s.FIELDPUT(Usual(static_cast<long>(c)), v); };
  set(kVtSeries, Usual(series));
  set(kVhNo, Usual(number));
  set(kIsNo, Usual(line));
  gui::Control* date = control(Symbol("MDATE"));
  set(kVhDate, date ? date->value() : Usual(rt::Date()));
  set(kAmount, Usual(bill_amount));
  set(kDueAmt, Usual(due));
  set(kRefVNo, Usual(rt::text_or_empty(control(Symbol("PD2GLREFVNO"))->value())));
  set(kBillNo, Usual(static_cast<long>(util::RVAL(rt::text_or_empty(control(Symbol("PD2BILLNO"))->value())))));
  set(kAmtRecd, Usual(a.received));
  set(kRebate, Usual(a.rebate));
  set(kIntr, Usual(a.interest));
  set(kSelected, Usual(true));
  s.COMMIT();
  if (!commit) return;
  h->UPDATEFOOTER(bill_amount, due, a.received, a.rebate, a.interest);
  // The bill is chosen now; a line moved to another bill frees its old one.
  Array& bills = h->ABILLARRAY;
  for (std::size_t i = 1; i <= bills.size(); ++i) {
    if (!bills[i].is_array()) continue;
    Array row = bills[i].as_array();
    const std::string rs = rt::text_or_empty(row[kVtSeries]), rn = rt::text_or_empty(row[kVhNo]), rl = rt::text_or_empty(row[kIsNo]);
    if (padded(rs, 3) == series && padded(rn, 6) == number && padded(rl, 2) == line)
      row[kSelected] = Usual(true);
    else if (!adding && rs == old_series_ && rn == old_number_ && rl == old_line_)
      row[kSelected] = Usual(false);
  }
  if (auto* field = dynamic_cast<BILLNOARRAYSLE*>(control(Symbol("PD2BILLNO")))) {
    field->ABILLARRAY = bills;
    field->FILLARRAYSERVER();
  }
  if (h->amount_left() < money::kTolerance) CONTINUE = false;
}

bool PDCDTLWINDOW::ok_line() {
  Ref<PDCDTLWINDOW> keep(this);
  Ref<PDCHDRWINDOW> h(OHDR());
  if (!h) return false;
  set_focus(nullptr);
  if (!LASTCONTROLOK()) return false;
  if (!TBVALID(true, CDEFMSGSTRING())) return false;
  const bool adding = ISAPPENDMODE() || row_ == 0;
  TBUPDATE(true);
  TBFORMUNLOAD(true);
  if (adding) h->NDETAILCOUNT += 1;
  if (h->TBDETAILBROWSER && h->TBDETAILBROWSER->has_method(Symbol("REFRESH"))) h->TBDETAILBROWSER->send(Symbol("REFRESH"));
  if (adding && CONTINUE) {
    LASTCONTROLOK(false);
    STOPEDITCHANGE();
    TBINIT();
    TBFORMAT();
    STARTEDITCHANGE();
    LASTCONTROLOK(true);
    TBSETFOCUS();
    return true;
  }
  TBCANCEL();
  return true;
}

const rt::ClassInfo& PDCDTLWINDOW::klass() {
  using Args = std::span<const Usual>;
  static const rt::ClassInfo c =
      rt::ClassInfo("PDCDTLWINDOW", &ui::TBFORM::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<PDCDTLWINDOW>()); })
          .method("TBOK", [](rt::Object& o, Args) { return Usual(dtl(o).ok_line()); })
          .method("TBSLEVALID_PD2BILLNO", [](rt::Object& o, Args) { return Usual(dtl(o).TBSLEVALID_PD2BILLNO()); })
          .method("TBVALID_PD2AMTRECDDISP", [](rt::Object& o, Args) { return Usual(dtl(o).TBVALID_PD2AMTRECDDISP()); })
          .method("TBVALID_PD2REBATE", [](rt::Object& o, Args) { return Usual(dtl(o).TBVALID_PD2REBATE()); })
          .method("TBVALID_PD2INTR", [](rt::Object& o, Args) { return Usual(dtl(o).TBVALID_PD2INTR()); })
          .method("TBDELETEALL", [](rt::Object&, Args) { return Usual(); })
          .access("MPDCSR", [](rt::Object& o) { return Usual(dtl(o).MPDCSR); });
  return c;
}

void register_cheque_form_classes() {
  register_bill_array_classes();
  for (const rt::ClassInfo* c : {&PDCHDRWINDOW::klass(), &PDCDTLWINDOW::klass()}) rt::register_class(*c);
}

}  // namespace quim::accounting::pdc

#include "accounting/vouchers/voucherlineform.h"

#include <cmath>

#include "accounting/accounts/masterfields.h"
#include "accounting/engine/journal.h"
#include "accounting/masters/lookupfields.h"
#include "accounting/vouchers/voucherlines.h"
#include "accounting/vouchers/numbering.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/grledger.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "platform/gui/dialog_template.h"
#include "platform/runtime/error.h"
#include "platform/runtime/codeblock.h"
#include "settings/globalvalues.h"
#include "ui/controls/edits.h"
#include "ui/controls/lookupedit.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/navigation.h"
#include "util/messages.h"
#include "util/seqno.h"
#include "util/strings.h"

namespace quim::accounting::vouchers {

using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using gui::ControlTemplate;
using rt::Symbol;
using rt::Usual;

namespace {

namespace tpl = gui::tpl;


const gui::DialogTemplate& line_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      {"TBFIXEDTEXT", "TXTLINE1", "_", {0, 2, 4, 10}, 0, 0, -1, bold},
      {"EACCOUNTCODESLE", "MGLACISNO", "", {4, 1, 50, 12}, tpl::UpperCase, 7},
      {"EACCOUNTNAMESLE", "MGLACNAME", "", {56, 1, 140, 12}, tpl::UpperCase, 40},
      {"TBSINGLELINEEDIT", "MDRAMT", "", {198, 1, 56, 12}},
      {"TBSINGLELINEEDIT", "MCRAMT", "", {256, 1, 56, 12}},
      {"TBSINGLELINEEDIT", "MGLCREFVNO", "", {314, 1, 56, 12}, 0, 10},
      {"TBSINGLELINEEDIT", "MGLNREFVNO", "", {314, 1, 56, 12}, tpl::Hidden},
      {"CHEQUEISSUESLE", "MCHEQUELIST", "", {314, 1, 56, 12}, tpl::Hidden, 10},
      {"TBDATESLE", "MGLDUEDATE", "", {372, 1, 60, 12}},
  };
  static const gui::DialogTemplate t{"VoucherDetailWindow", 436, 14, ui::dialog_font(), "EDIT DETAIL INFORMATION",
                                     controls};
  return t;
}

rt::Ref<gui::Control> line_control(const ControlTemplate& t) {
  if (t.klass == "TBFIXEDTEXT" || t.klass == "TBGROUPBOX" || t.klass == "TBPUSHBUTTON") return {};
  rt::Ref<gui::Control> c;
  if (t.klass == "EACCOUNTCODESLE" || t.klass == "EACCOUNTNAMESLE" || t.klass == "CHEQUEISSUESLE")
    c = masters::make_lookup_field(t.klass, t.name);
  if (!c) {
    ControlTemplate plain = t;
    if (t.klass != "TBDATESLE") plain.klass = "TBSINGLELINEEDIT";
    c = ui::make_template_control(plain);
  }
  auto* e = dynamic_cast<ui::TBSINGLELINEEDIT*>(c.get());
  if (!e) return c;
  if (t.name == "MDRAMT" || t.name == "MCRAMT") {
    e->FIELDSPEC(rt::make_ref<data::NUMERIC13_2>());
    c->set_caption(t.name == "MDRAMT" ? "Debit Amount" : "Credit Amount");
  } else if (t.name == "MGLCREFVNO") {
    e->FIELDSPEC(rt::make_ref<data::CHARACTER10>());
    c->set_caption("Glrefvno:");
  } else if (t.name == "MGLNREFVNO") {
    e->FIELDSPEC(rt::make_ref<data::NUMERIC10>());
    c->set_caption("Glrefvno:");
  } else if (t.name == "MGLACISNO") {
    c->set_caption("Glacisno:");
  } else if (t.name == "MGLACNAME") {
    c->set_caption("Particular");
  } else if (t.name == "MCHEQUELIST") {
    c->set_caption("Cheque No.:");
  } else if (t.name == "MGLDUEDATE") {
    c->set_caption("Glduedate:");
  }
  if (t.styles & tpl::UpperCase) e->set_upper_case(true);
  return c;
}

void show(gui::Control* c, bool on) {
  if (c) c->set_visible(on);
}

}  // namespace

// ============================================================ values

Usual VOUCHERDETAILWINDOW::value(const char* name) const {
  gui::Control* c = ctl(name);
  return c ? c->value() : Usual();
}

void VOUCHERDETAILWINDOW::set_value(const char* name, const Usual& v) {
  ui::set_control_value(*this, name, v);
}

double VOUCHERDETAILWINDOW::amount(const char* name) const { return rt::number_or_zero(value(name)); }

bool VOUCHERDETAILWINDOW::cheque_mode() const {
  VOUCHERWINDOW* h = header();
  return h && h->LCHQPRMPT;
}

gui::Control* VOUCHERDETAILWINDOW::ODCMGLREFVNO() const {
  VOUCHERWINDOW* h = header();
  return ctl(h && h->MRVTYPE != "C" ? "MGLNREFVNO" : "MGLCREFVNO");
}

std::string VOUCHERDETAILWINDOW::reference_text() const {
  if (cheque_mode()) return padded(util::trim(rt::text_or_empty(value("MCHEQUELIST"))), 10);
  VOUCHERWINDOW* h = header();
  gui::Control* r = ODCMGLREFVNO();
  if (!r) return {};
  if (h && h->MRVTYPE != "C") return util::TRANS(r->value(), h->MRVPICT);
  return rt::text_or_empty(r->value());
}

// ============================================================ building

void VOUCHERDETAILWINDOW::INIT() {
  ui::build_template(*this, line_template(), line_control);
  set_caption("EDIT DETAIL INFORMATION");
  HYPERLABEL(data::make_label(Symbol("VOUCHERDETAILWINDOW"), "EDIT DETAIL INFORMATION", {}, "Voucher Entry"));
}

bool VOUCHERDETAILWINDOW::POSTINIT(rt::Ref<Window> owner, const Usual& id, const rt::Ref<data::DBFSERVER>& server,
                                   const Usual& extra) {
  const bool ok = ui::TBFORM::POSTINIT(std::move(owner), id, server, extra);
  VOUCHERWINDOW* h = header();
  auto share = [h, this](const char* mine, const char* theirs, bool by_enter) {
    gui::Control* c = ctl(mine);
    if (!c || !c->has_method(Symbol("CREATETABLE"))) return;
    Usual table;
    if (h)
      if (gui::Control* t = h->control(Symbol(theirs)); t && t->has_access(Symbol("TBTABLE"))) table = t->get(Symbol("TBTABLE"));
    c->send(Symbol("CREATETABLE"), {table, Usual(), Usual(by_enter)});
  };
  share("MGLACISNO", "MVHMACISNO", false);
  share("MGLACNAME", "MVHMACNAME", true);
  if (!settings::global_logic("WITHCODES"))
    if (gui::Control* c = ctl("MGLACISNO")) c->set_enabled(false);
  if (auto* cheque = dynamic_cast<CHEQUEISSUESLE*>(ctl("MCHEQUELIST"))) {
    cheque->CREATETABLE();
    cheque->SETFILTER();
  }
  return ok;
}

bool VOUCHERDETAILWINDOW::SETREFVNO() {
  VOUCHERWINDOW* h = header();
  const bool character = !h || h->MRVTYPE == "C";
  show(ctl("MGLCREFVNO"), character && !cheque_mode());
  show(ctl("MGLNREFVNO"), !character && !cheque_mode());
  if (!character)
    if (auto* n = dynamic_cast<ui::TBSINGLELINEEDIT*>(ctl("MGLNREFVNO"))) {
      n->FIELDSPEC(h->reference_spec());
      n->PICTURE(h->MRVPICT);
    }
  return true;
}

// ============================================================ a new line, a stored one

void VOUCHERDETAILWINDOW::TBINIT() {
  VOUCHERWINDOW* h = header();
  if (!h) return;
  if (!h->has_master()) {
    const LineProposal p = proposed_line(h->totals);
    set_value("MDRAMT", Usual(p.debit));
    set_value("MCRAMT", Usual(p.credit));
    if (gui::Control* c = ctl("MDRAMT")) c->set_enabled(true);
    if (gui::Control* c = ctl("MCRAMT")) c->set_enabled(true);
  } else {
    set_value("MDRAMT", Usual(0.0));
    set_value("MCRAMT", Usual(0.0));
    if (gui::Control* c = ctl("MCRAMT")) c->set_enabled(h->MACDRFLAG);
    if (gui::Control* c = ctl("MDRAMT")) c->set_enabled(!h->MACDRFLAG);
  }
  set_value("MGLACISNO", Usual(std::string(7, ' ')));
  set_value("MGLACNAME", Usual(std::string(30, ' ')));
  if (gui::Control* c = ctl("MGLDUEDATE")) c->set_enabled(true);
  narration.clear();
  SETREFVNO();
  if (gui::Control* r = ODCMGLREFVNO()) {
    if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(r))
      t->VALUE(h->REFVALUE(std::string(10, ' ')));
    else
      r->set_value(h->REFVALUE(std::string(10, ' ')));
  }
  set_value("MGLDUEDATE", Usual(rt::Date()));
  show(ctl("MCHEQUELIST"), cheque_mode());
  if (cheque_mode()) {
    if (gui::Control* c = ctl("MCHEQUELIST")) c->set_enabled(true);
    set_value("MCHEQUELIST", Usual(std::string(10, ' ')));
  }
}

void VOUCHERDETAILWINDOW::TBREAD() {
  VOUCHERWINDOW* h = header();
  data::DBFSERVER* s = SERVER();
  if (!h || !s) return;
  const std::string code = text_at(*s, "GLACISNO");
  set_value("MGLACISNO", Usual(code));
  std::string name(40, ' ');
  if (data::accounting::ACCOUNT* a = h->accounts(); a && a->USED() && a->SEEK(Usual(padded(code, 7))))
    name = text_at(*a, "ACNAME");
  set_value("MGLACNAME", Usual(name));
  if (gui::Control* c = ctl("MGLDUEDATE")) c->set_enabled(false);
  const double amt = number_at(*s, "GLAMOUNT");
  set_value("MDRAMT", Usual(amt < 0 ? -amt : 0.0));
  set_value("MCRAMT", Usual(amt < 0 ? 0.0 : amt));
  const bool journal = !h->has_master();
  if (gui::Control* c = ctl("MCRAMT")) c->set_enabled(journal || h->MACDRFLAG);
  if (gui::Control* c = ctl("MDRAMT")) c->set_enabled(journal || !h->MACDRFLAG);
  if (auto* g = dynamic_cast<data::accounting::GRLEDGER*>(s)) narration = g->GLNARRATIONDTL();
  SETREFVNO();
  const std::string ref = text_at(*s, "GLREFVNO");
  if (gui::Control* r = ODCMGLREFVNO()) {
    const Usual v = cheque_mode() ? h->REFVALUE(std::string(10, ' ')) : h->REFVALUE(ref);
    if (auto* t = dynamic_cast<ui::TEXTCONTROL*>(r))
      t->VALUE(v);
    else
      r->set_value(v);
  }
  set_value("MGLDUEDATE", s->FIELDGET(Usual("GLDUEDATE")));
  show(ctl("MCHEQUELIST"), cheque_mode());
  if (cheque_mode()) set_value("MCHEQUELIST", Usual(padded(util::trim(ref), 10)));
}

void VOUCHERDETAILWINDOW::TBFORMAT() {
  const bool codes = settings::global_logic("WITHCODES");
  if (gui::Control* c = ctl(codes ? "MGLACISNO" : "MGLACNAME"); c && c->enabled()) set_focus(c);
  if (cheque_mode()) {
    show(ctl("MCHEQUELIST"), true);
    if (gui::Control* r = ODCMGLREFVNO()) r->set_visible(false);
    if (gui::Control* c = ctl("MCHEQUELIST")) c->set_enabled(ISAPPENDMODE());
    if (ISAPPENDMODE()) {
      set_value("MCHEQUELIST", Usual(std::string(10, ' ')));
      if (auto* cheque = dynamic_cast<CHEQUEISSUESLE*>(ctl("MCHEQUELIST"))) cheque->SETFILTER();
    }
  } else {
    show(ctl("MCHEQUELIST"), false);
    if (gui::Control* r = ODCMGLREFVNO()) r->set_visible(true);
  }
}

bool VOUCHERDETAILWINDOW::TBSETFOCUS() {
  const bool codes = settings::global_logic("WITHCODES");
  if (gui::Control* c = ctl(codes ? "MGLACISNO" : "MGLACNAME"); c && c->enabled()) set_focus(c);
  return true;
}

// ============================================================ fields

bool VOUCHERDETAILWINDOW::VALIDACISNO() {
  VOUCHERWINDOW* h = header();
  if (!h) return true;
  int days = 0;
  if (data::accounting::ACCOUNT* a = h->accounts();
      a && a->USED() && a->SEEK(Usual(padded(rt::text_or_empty(value("MGLACISNO")), 7))))
    days = static_cast<int>(number_at(*a, "ACCREDITDY"));
  const Usual d = value("MGLDUEDATE");
  const rt::Date due = line_due_date(days, static_cast<int>(h->MVTCRDAYS), h->date(),
                                     d.is_date() ? d.as_date() : rt::Date());
  set_value("MGLDUEDATE", Usual(due));
  if (gui::Control* c = ctl("MGLDUEDATE")) c->set_enabled(days > 0);
  return true;
}

bool VOUCHERDETAILWINDOW::code_picked() {
  VOUCHERWINDOW* h = header();
  std::string name(40, ' ');
  if (data::accounting::ACCOUNT* a = h ? h->accounts() : nullptr;
      a && a->USED() && a->SEEK(Usual(padded(rt::text_or_empty(value("MGLACISNO")), 7))))
    name = text_at(*a, "ACNAME");
  set_value("MGLACNAME", Usual(name));
  return VALIDACISNO();
}

bool VOUCHERDETAILWINDOW::name_picked() {
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(ctl("MGLACNAME"))) {
    const std::string code = rt::text_or_empty(f->RETURNVALUE());
    if (!util::trim(code).empty()) set_value("MGLACISNO", Usual(padded(code, 7)));
  }
  return VALIDACISNO();
}

bool VOUCHERDETAILWINDOW::cheque_picked() {
  set_value("MGLCREFVNO", Usual(padded(util::trim(rt::text_or_empty(value("MCHEQUELIST"))), 10)));
  return true;
}

bool VOUCHERDETAILWINDOW::GETBANK(const std::string& bank) {
  auto* cheque = dynamic_cast<CHEQUEISSUESLE*>(ctl("MCHEQUELIST"));
  if (!cheque) return true;
  if (!cheque->TBTABLE) cheque->CREATETABLE();
  auto* s = dynamic_cast<data::DBFSERVER*>(cheque->TBSERVER.get());
  if (!s) return true;
  // The bank's code is compared as a value, never made part of the filter's
  // text. The server belongs to the field, which owns the filter.
  const std::string code = padded(util::trim(bank), 7);
  cheque->PFILTER = " CHQBACISNO== '" + code + "'";
  cheque->TBFILTER(Usual(rt::make_block(
      [s, code](std::span<const Usual>) { return Usual(padded(text_at(*s, "CHQBACISNO"), 7) == code); },
      cheque->PFILTER)));
  return true;
}

void VOUCHERDETAILWINDOW::on_focus_lost(gui::Control& c) {
  ui::TBFORM::on_focus_lost(c);
  if (!visible() || destroyed()) return;
  // A name the list handed back, or one typed in full, names the line's
  // account however the field was left.
  if (c.name() == Symbol("MGLACNAME"))
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(&c)) {
      const std::string code = util::trim(rt::text_or_empty(f->RETURNVALUE()));
      if (!code.empty() && code != util::trim(rt::text_or_empty(value("MGLACISNO")))) name_picked();
    }
  if (c.name() == Symbol("MDRAMT") && amount("MDRAMT") > 0) set_value("MCRAMT", Usual(0.0));
  if (c.name() == Symbol("MCRAMT") && amount("MCRAMT") > 0) set_value("MDRAMT", Usual(0.0));
}

void VOUCHERDETAILWINDOW::on_key_down(const gui::Event& e) {
  rt::Ref<VOUCHERDETAILWINDOW> keep(this);
  ui::TBFORM::on_key_down(e);
  if (destroyed()) return;
  const bool shift = e.modifiers & gui::ModShift;
  const bool other = e.modifiers & (gui::ModAlt | gui::ModControl);
  if (e.key == gui::vk::F2 && shift && !other) EDITNARRATION();
}

// ============================================================ narration

bool VOUCHERDETAILWINDOW::EDITNARRATION() {
  auto d = rt::make_ref<VOUCHERDETAILWINDOWNARRATION>();
  gui::Window::construct(*d, rt::Ref<Window>(this));
  const gui::Dimension mine = size();
  d->set_geometry({origin().x - 3, origin().y + mine.height + 3}, {mine.width, d->size().height});
  d->text(narration);
  if (d->SHOW(Usual())) narration = d->text();
  if (!d->destroyed()) d->DESTROY();
  return true;
}

bool VOUCHERDETAILWINDOW::CREATEPART() {
  VOUCHERWINDOW* h = header();
  if (!h) return true;
  data::OpenAs how;
  how.order = Usual("LINK_SR");
  how.optional = true;
  how.quiet = true;
  data::OpenedTable<data::DBFSERVER> links(data::create_table(Symbol("LINK"), data::unopened()), how);
  if (!links) return true;
  const std::string head = h->series() + h->number_text();
  std::string text;
  for (links->SEEK(Usual(head)); !links->EOF_(); links->SKIP(1)) {
    if (padded(text_at(*links, "LINKGLSR"), 3) + padded(text_at(*links, "LINKGLVN"), 6) != head) break;
    if (text.empty()) text = " Against ";
    text += padded(text_at(*links, "LINKEDGLSR"), 3) + text_at(*links, "LINKEDGLVN") + ",";
  }
  if (!util::trim(text).empty()) narration = util::trim(narration) + text;
  return true;
}

// ============================================================ checks, saving, removing

std::string VOUCHERDETAILWINDOW::TBVALIDATERECORD(bool final_check) {
  if (util::trim(rt::text_or_empty(value("MGLACISNO"))).empty()) {
    if (gui::Control* c = ctl("MGLACNAME")) set_focus(c);
    return "Blank A/c not allowed";
  }
  if (amount("MDRAMT") == 0 && amount("MCRAMT") == 0) {
    gui::Control* cr = ctl("MCRAMT");
    if (gui::Control* c = cr && cr->enabled() ? cr : ctl("MDRAMT")) set_focus(c);
    return "Amount not specified";
  }
  if (final_check) EDITNARRATION();
  return {};
}

void VOUCHERDETAILWINDOW::TBUPDATE(bool commit) {
  VOUCHERWINDOW* h = header();
  auto* g = dynamic_cast<data::accounting::GRLEDGER*>(SERVER());
  data::accounting::ACCOUNT* a = h ? h->accounts() : nullptr;
  if (!h || !g || !a) {
    ui::TBFORM::TBUPDATE(commit);
    return;
  }
  const bool cheques = cheque_mode();
  const std::string no = h->number_text();
  std::string serial;
  const double debit = amount("MDRAMT"), credit = amount("MCRAMT");
  const double signed_amount = credit != 0 ? credit : -debit;
  const std::string code = padded(rt::text_or_empty(value("MGLACISNO")), 7);
  const std::string ref = reference_text();
  // The line and the balances it moves are one posting: when a balance
  // cannot move (its row held at another station, no such account) the line
  // goes back with it, nothing is written, and the form keeps the entry.
  const bool appending = ISAPPENDMODE();
  double old = 0;
  std::string old_reference;
  std::string notice;
  std::string why;
  {
    accounting::engine::PostingUnit unit(util::trim(h->series()) + " " + no);
    why = unit.failure();
    try {
      if (why.empty() && appending) {
        serial = util::NEXTISNO(h->MVSISNO1);
      } else if (why.empty()) {
        old = number_at(*g, "GLAMOUNT");
        old_reference = text_at(*g, "GLREFVNO");
        serial = text_at(*g, "GLISNO");
        std::string old_notice;
        if (!a->post_to_balance(text_at(*g, "GLACISNO"), -old, true, &old_notice))
          why = "The balance of account " + util::trim(text_at(*g, "GLACISNO")) + " could not be changed.";
      }
      if (why.empty()) {
        g->FIELDPUT(Usual("GLVTSERIES"), Usual(h->series()));
        g->FIELDPUT(Usual("GLVHNO"), Usual(no));
        g->FIELDPUT(Usual("GLISNO"), Usual(serial));
        g->FIELDPUT(Usual("GLDATE"), Usual(h->date()));
        g->FIELDPUT(Usual("GLACISNO"), Usual(code));
        g->FIELDPUT(Usual("GLAMOUNT"), Usual(signed_amount));
        g->set_narration(narration);
        g->FIELDPUT(Usual("GLREFVNO"), Usual(ref));
        g->FIELDPUT(Usual("GLDUEDATE"), value("MGLDUEDATE"));
        if (!g->COMMITANDUNLOCK()) why = "The line could not be written.";
      }
      if (why.empty() && !a->post_to_balance(code, credit - debit, true, &notice))
        why = "The balance of account " + util::trim(code) +
              " could not be changed (in use by another user, or no such account).";
    } catch (const std::exception& e) {
      why = e.what();
    }
    if (why.empty()) why = unit.commit();
    if (!why.empty()) unit.rollback(why);
  }
  if (!why.empty()) {
    rt::ErrorInfo info;
    info.SUBSYSTEM = "POSTING";
    info.DESCRIPTION = "The line was not posted: " + why + " Please save it again.";
    info.OPERATION = "posting voucher " + util::trim(h->series()) + " " + no;
    rt::raise_fatal(std::move(info));
  }
  if (appending) {
    h->MVSISNO1 = serial;
  } else {
    h->totals.take(old);
    if (!cheques) h->UPDATEREFNO(old_reference, -1);
  }
  h->totals.add(signed_amount);
  if (!cheques) h->UPDATEREFNO(ref, 1);
  if (!notice.empty()) util::info_box("Cash Balance", notice);
  if (a->SEEK(Usual(code)) && number_at(*a, "ACCREDITDY") > 0) {
    LINKADJWINDOWDISPLAY(h, h->series(), no, serial, 1, {}, {}, false);
    if (g->RECLOCK()) {
      g->set_narration(narration);
      g->COMMITANDUNLOCK();
    }
  }
  if (cheques) {
    ChequeIssue issue;
    issue.date = h->reference_date();
    issue.amount = credit > 0 ? std::fabs(credit) : std::fabs(debit);
    issue.account = code;
    issue.series = h->series();
    issue.number = no;
    if (Posted p = CHQINFOUPD(rt::text_or_empty(value("MCHEQUELIST")), &issue); !p) util::error_box(p.reason);
  }
  h->UPDATEFOOTER();
  ui::TBFORM::TBUPDATE(commit);
}

void VOUCHERDETAILWINDOW::TBDELETE(bool single) {
  VOUCHERWINDOW* h = header();
  auto* g = dynamic_cast<data::accounting::GRLEDGER*>(SERVER());
  data::accounting::ACCOUNT* a = h ? h->accounts() : nullptr;
  if (!h || !g || !a || !g->USED() || g->EOF_()) return;
  const double amt = number_at(*g, "GLAMOUNT");
  const std::string ref = text_at(*g, "GLREFVNO");
  const bool master_line = text_at(*g, "GLISNO") == kMasterLine;
  std::string notice;
  if (Posted p = remove_line_effects(*g, *a, cheque_mode() && !master_line, &notice); !p) {
    util::error_box(p.reason);
    return;
  }
  if (!notice.empty()) util::info_box("Cash Balance", notice);
  if (single) {
    h->totals.take(amt);
    h->UPDATEFOOTER();
    if (!cheque_mode()) h->UPDATEREFNO(ref, -1);
  }
  ui::TBFORM::TBDELETE(single);
}

const rt::ClassInfo& VOUCHERDETAILWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> VOUCHERDETAILWINDOW& { return static_cast<VOUCHERDETAILWINDOW&>(o); };
  auto non_negative = [](const char* field) {
    return [field](rt::Object& o, Args) {
      const gui::Control* c = static_cast<VOUCHERDETAILWINDOW&>(o).control(Symbol(field));
      return Usual(!(c && c->value().is_number() && c->value().as_double() < 0));
    };
  };
  static const rt::ClassInfo c =
      rt::ClassInfo("VOUCHERDETAILWINDOW", &ui::TBFORM::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<VOUCHERDETAILWINDOW>()); })
          .method("TBSLEVALID_MGLACISNO", [self](rt::Object& o, Args) { return Usual(self(o).code_picked()); })
          .method("TBSLEVALID_MGLACNAME", [self](rt::Object& o, Args) { return Usual(self(o).name_picked()); })
          .method("TBSLEVALID_MCHEQUELIST", [self](rt::Object& o, Args) { return Usual(self(o).cheque_picked()); })
          .method("TBVALID_MDRAMT", non_negative("MDRAMT"))
          .method("TBVALID_MCRAMT", non_negative("MCRAMT"))
          .method("VALIDACISNO", [self](rt::Object& o, Args) { return Usual(self(o).VALIDACISNO()); })
          .method("EDITNARRATION", [self](rt::Object& o, Args) { return Usual(self(o).EDITNARRATION()); })
          .method("CREATEPART", [self](rt::Object& o, Args) { return Usual(self(o).CREATEPART()); })
          .method("SETREFVNO", [self](rt::Object& o, Args) { return Usual(self(o).SETREFVNO()); })
          .method("GETBANK", [self](rt::Object& o, Args a) { return Usual(self(o).GETBANK(rt::text_or_empty(rt::arg(a, 0)))); })
          .method("CHQINFOUPD", [self](rt::Object& o, Args a) {
            auto& f = self(o);
            VOUCHERWINDOW* h = f.header();
            const bool remove = rt::is_true(rt::arg(a, 0));
            Posted p;
            if (remove || !h) {
              p = CHQINFOUPD(rt::text_or_empty(f.value("MCHEQUELIST")), nullptr);
            } else {
              ChequeIssue issue;
              issue.date = h->reference_date();
              issue.amount = std::fabs(f.amount("MCRAMT") > 0 ? f.amount("MCRAMT") : f.amount("MDRAMT"));
              issue.account = rt::text_or_empty(f.value("MGLACISNO"));
              issue.series = h->series();
              issue.number = h->number_text();
              p = CHQINFOUPD(rt::text_or_empty(f.value("MCHEQUELIST")), &issue);
            }
            return Usual(static_cast<bool>(p));
          });
  return c;
}

// ============================================================ the narration dialog

namespace {

const gui::DialogTemplate& narration_template() {
  const gui::Font* bold = &ui::bold_label_font();
  static const ControlTemplate controls[] = {
      {"ESTDPARTSLE", "MGLNARRATION", "", {44, 3, 358, 12}, 0, 255},
      {"TBFIXEDTEXT", "FIXEDTEXT1", "Narration:", {2, 4, 40, 10}, 0, 0, -1, bold},
      {"TBPUSHBUTTON", "PBOK", "Ok", {406, 2, 26, 14}},
  };
  static const gui::DialogTemplate t{"VoucherDetailWindowNarration", 436, 18, ui::dialog_font(), "Detail Narration",
                                     controls};
  return t;
}

rt::Ref<gui::Control> narration_control(const ControlTemplate& t) {
  if (t.name != "MGLNARRATION") return {};
  rt::Ref<gui::Control> c = masters::make_lookup_field(t.klass, t.name);
  if (!c) {
    ControlTemplate plain = t;
    plain.klass = "TBSINGLELINEEDIT";
    c = ui::make_template_control(plain);
  }
  if (auto* e = dynamic_cast<ui::TBSINGLELINEEDIT*>(c.get())) e->FIELDSPEC(rt::make_ref<data::CHARACTER255>());
  c->set_caption("Narration");
  return c;
}

}  // namespace

VOUCHERDETAILWINDOWNARRATION::VOUCHERDETAILWINDOWNARRATION() : ui::TBDIALOGWINDOW(true) {}

void VOUCHERDETAILWINDOWNARRATION::INIT() {
  ui::TBDIALOGWINDOW::INIT();
  ui::build_template(*this, narration_template(), narration_control);
  set_caption("Detail Narration");
}

std::string VOUCHERDETAILWINDOWNARRATION::text() const {
  if (RTNVAL) return entered_;
  gui::Control* c = control(Symbol("MGLNARRATION"));
  return c ? util::rtrim(rt::text_or_empty(c->value())) : std::string();
}

void VOUCHERDETAILWINDOWNARRATION::text(const std::string& t) {
  gui::Control* c = control(Symbol("MGLNARRATION"));
  if (auto* e = dynamic_cast<ui::TEXTCONTROL*>(c))
    e->VALUE(Usual(padded(t, 255)));
  else if (c)
    c->set_value(Usual(t));
}

bool VOUCHERDETAILWINDOWNARRATION::SHOW(const Usual&) {
  rt::Ref<VOUCHERDETAILWINDOWNARRATION> keep(this);
  RTNVAL = false;
  if (destroyed()) return false;
  if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MGLNARRATION")))) {
    if (!f->TBTABLE) f->CREATETABLE();
    f->KEYDOWNONSELECTION = false;
  }
  set_focus(control(Symbol("MGLNARRATION")));
  show_modal();
  return RTNVAL;
}

bool VOUCHERDETAILWINDOWNARRATION::PBOK() {
  if (RTNVAL || destroyed()) return true;
  entered_ = text();
  RTNVAL = true;
  ENDDIALOG(Usual(true));
  return true;
}

void VOUCHERDETAILWINDOWNARRATION::KEYDOWN(int key, unsigned modifiers) {
  ui::TBDIALOGWINDOW::KEYDOWN(key, modifiers);
  if (key == gui::vk::F10 && (modifiers & (gui::ModAlt | gui::ModControl | gui::ModShift)) == 0)
    if (auto* f = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MGLNARRATION")))) f->OPENTABLE(true);
}

void VOUCHERDETAILWINDOWNARRATION::on_focus_gained(gui::Control& c) {
  ui::TBDIALOGWINDOW::on_focus_gained(c);
  if (c.name() == Symbol("PBOK")) PBOK();
}

const rt::ClassInfo& VOUCHERDETAILWINDOWNARRATION::klass() {
  using Args = std::span<const Usual>;
  static const rt::ClassInfo c =
      rt::ClassInfo("VOUCHERDETAILWINDOWNARRATION", &ui::TBDIALOGWINDOW::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<VOUCHERDETAILWINDOWNARRATION>()); })
          .method("PBOK", [](rt::Object& o, Args) {
            return Usual(static_cast<VOUCHERDETAILWINDOWNARRATION&>(o).PBOK());
          });
  return c;
}

}  // namespace quim::accounting::vouchers

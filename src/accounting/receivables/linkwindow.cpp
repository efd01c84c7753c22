#include "accounting/receivables/linkwindow.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "accounting/accounts/masterfields.h"
#include "accounting/billlinks.h"
#include "accounting/masters/lookupfields.h"
#include "accounting/postingtools.h"
#include "accounting/receivables/linkbrowser.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "platform/gui/dialog_template.h"
#include "platform/runtime/settings.h"
#include "ui/controls/edits.h"
#include "ui/controls/lookupedit.h"
#include "ui/windows/dlgtemplate.h"
#include "ui/windows/navigation.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting::receivables {

using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using gui::ControlTemplate;
using rt::Ref;
using rt::Symbol;
using rt::Usual;
namespace tpl = gui::tpl;

namespace {

const gui::DialogTemplate& link_template() {
  static const std::vector<ControlTemplate> controls = [] {
    const gui::Font* bold = &ui::bold_label_font();
    std::vector<ControlTemplate> v;
    v.push_back({"DUELISTSLE", "MLINKEDNUMBER", "", {2, 13, 86, 12}, 0, 15, -1, nullptr, {}, {}, nullptr, "Invoice No"});
    v.push_back({"EACCOUNTCODESLE", "MLINKEDACISNO", "", {90, 13, 46, 12}, tpl::UpperCase, 7, -1, nullptr, {}, {},
                 nullptr, "Account Name"});
    v.push_back({"TBSINGLELINEEDIT", "MDRAMOUNT", "", {138, 13, 60, 12}, 0, 16, -1, nullptr, {}, {}, nullptr,
                 "Debit Amount"});
    v.push_back({"TBSINGLELINEEDIT", "MCRAMOUNT", "", {200, 13, 60, 12}, 0, 16, -1, nullptr, {}, {}, nullptr,
                 "Credit Amount"});
    v.push_back({"TBSINGLELINEEDIT", "MREMARK", "", {262, 13, 116, 12}, 0, 40, -1, nullptr, {}, {}, nullptr, "Remarks"});
    v.push_back({"TBSINGLELINEEDIT", "MDUEAMT", "", {380, 13, 64, 12}, tpl::Disabled, 17, -1, nullptr, {}, {}, nullptr,
                 "Due Amount"});
    v.push_back({"TBSINGLELINEEDIT", "MLINKEDVN", "", {2, 13, 30, 12}, tpl::Hidden, 7});
    v.push_back({"TBSINGLELINEEDIT", "MLINKEDIS", "", {2, 13, 30, 12}, tpl::Hidden, 2});
    v.push_back({"TBSINGLELINEEDIT", "MLINKEDSR", "", {2, 13, 30, 12}, tpl::Hidden, 3});
    v.push_back({"TBFIXEDTEXT", "TXTSRNO", "<----SR.NO.---->", {2, 2, 86, 9}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "TXTDRAMOUNT", "Dr.Amount", {138, 2, 60, 9}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "TXTCRAMOUNT", "Cr.Amount", {200, 2, 60, 9}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "TXTREMARK", "Remarks", {262, 2, 116, 9}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "TXTDUEAMT", "Due Amt.", {380, 2, 64, 9}, 0, 0, -1, bold});
    v.push_back({"TBFIXEDTEXT", "TXTACISNO", "A/c Code", {90, 2, 46, 9}, 0, 0, -1, bold});
    v.push_back({"TBSINGLELINEEDIT", "MAVAILABLEAMT", "", {2, 13, 30, 12}, tpl::Hidden | tpl::ReadOnly, 16});
    return v;
  }();
  // The due amount gives up 12 units to the close mark at the right end.
  static const gui::DialogTemplate t{"LinkWIndow", 458, 28, ui::dialog_font(), "Adjustments", controls};
  return t;
}

Ref<gui::Control> edit_with(const ControlTemplate& t, Ref<data::FIELDSPEC> spec) {
  ControlTemplate plain = t;
  plain.klass = "TBSINGLELINEEDIT";
  Ref<gui::Control> c = ui::make_template_control(plain);
  if (auto* e = dynamic_cast<ui::TBSINGLELINEEDIT*>(c.get())) {
    e->FIELDSPEC(std::move(spec));
    if (t.styles & tpl::UpperCase) e->set_upper_case(true);
  }
  return c;
}

double number_in(const Usual& v) {
  if (v.is_number()) return v.as_double();
  if (v.is_string()) return util::read_number(util::trim(v.str()));
  return 0;
}

std::string line_key(std::string_view s, std::string_view n, std::string_view l) {
  return padded(s, 3) + padded(n, 6) + padded(l, 2);
}

std::string due_text(double open) { return util::ACTTRANS(open, "9999999999.99"); }

}  // namespace

LINKWINDOW::~LINKWINDOW() = default;

// ============================================================ building

void LINKWINDOW::INIT() {
  ui::build_template(*this, link_template(), [](const ControlTemplate& t) -> Ref<gui::Control> {
    const std::string_view n = t.name;
    if (n == "MLINKEDNUMBER" || n == "MLINKEDACISNO") {
      Ref<gui::Control> c = masters::make_lookup_field(t.klass, t.name);
      if (!c) c = edit_with(t, n == "MLINKEDNUMBER" ? Ref<data::FIELDSPEC>(rt::make_ref<data::CHARACTERFS>(15))
                                                    : Ref<data::FIELDSPEC>(rt::make_ref<data::CHARACTER7>()));
      if (auto* e = dynamic_cast<ui::TBSINGLELINEEDIT*>(c.get()); e && (t.styles & tpl::UpperCase)) e->set_upper_case(true);
      return c;
    }
    if (n == "MDRAMOUNT" || n == "MCRAMOUNT" || n == "MAVAILABLEAMT") {
      Ref<gui::Control> c = edit_with(t, rt::make_ref<data::NUMERIC13_2>());
      if (auto* e = dynamic_cast<ui::TBSINGLELINEEDIT*>(c.get())) e->set_alignment(gui::TextAlignment::Right);
      return c;
    }
    if (n == "MREMARK") return edit_with(t, rt::make_ref<data::CHARACTER40>());
    if (n == "MDUEAMT") return edit_with(t, rt::make_ref<data::CHARACTERFS>(17));
    if (n == "MLINKEDVN") return edit_with(t, rt::make_ref<data::CHARACTERFS>(7));
    if (n == "MLINKEDIS") return edit_with(t, rt::make_ref<data::CHARACTERFS>(2));
    if (n == "MLINKEDSR") return edit_with(t, rt::make_ref<data::CHARACTERFS>(3));
    return {};
  });
  set_caption("Adjustments");
  HYPERLABEL(data::make_label(Symbol("LINKWINDOW"), "Adjustments", {}, "Adjustments"));
}

bool LINKWINDOW::POSTINIT(Ref<gui::Window> owner, const Usual& id, const Ref<data::DBFSERVER>& server,
                          const Usual& extra) {
  ISDETAIL = false;
  // How far down the lowest field reaches from the top edge: over the list
  // the form loses its caption bar, never its line of fields.
  int reach = 0;
  for (const auto& c : controls())
    if (c->visible()) reach = std::max(reach, size().height - c->origin().y + 2);
  const bool ok = ui::TBFORM::POSTINIT(std::move(owner), id, server, extra);
  if (size().height < reach) set_geometry(origin(), gui::Dimension{size().width, reach});
  // A link has no entry date of its own: the data-lock date holds only its
  // account links, by the date of their voucher (TBVALIDATERECORD).
  DLOCKDATE = rt::Date();
  LINKBROWSER* list = owner_list();
  LALLOWACCOUNT = list ? list->LALLOWACCOUNT : true;
  if (auto* bill = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MLINKEDNUMBER")))) {
    bill->CREATETABLE({}, {}, true);
    if (auto* due = dynamic_cast<DUELISTSLE*>(bill); due && list) due->SETSCOPE(list->MACISNO, list->MGLVTSERIES, list->MDATE);
  }
  if (auto* acc = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MLINKEDACISNO")))) {
    if (LALLOWACCOUNT)
      acc->CREATETABLE();
    else
      acc->set_enabled(false);
  } else if (!LALLOWACCOUNT) {
    enable("MLINKEDACISNO", false);
  }
  for (const auto& [name, caption] :
       {std::pair{"MLINKEDNUMBER", "Invoice No"}, std::pair{"MLINKEDACISNO", "Account Name"},
        std::pair{"MDRAMOUNT", "Debit Amount"}, std::pair{"MCRAMOUNT", "Credit Amount"}, std::pair{"MREMARK", "Remarks"},
        std::pair{"MDUEAMT", "Due Amount"}})
    if (auto* f = dynamic_cast<ui::TEXTCONTROL*>(control(Symbol(name))))
      f->HYPERLABEL(data::make_label(Symbol(name), caption, caption));
  return ok;
}

bool LINKWINDOW::SHOWINCENTER() {
  set_geometry({0, 50}, size());
  return true;
}

// ============================================================ helpers

LINKBROWSER* LINKWINDOW::owner_list() const { return dynamic_cast<LINKBROWSER*>(TBMASTERBROWSER.get()); }
std::string LINKWINDOW::text(const char* name) const { return rt::text_or_empty(ui::control_value(*this, name)); }
double LINKWINDOW::number(const char* name) const { return number_in(ui::control_value(*this, name)); }
void LINKWINDOW::put(const char* name, const Usual& v) { ui::set_control_value(*this, name, v); }
void LINKWINDOW::enable(const char* name, bool on) {
  if (gui::Control* c = control(Symbol(name))) c->set_enabled(on);
}
void LINKWINDOW::focus(const char* name) {
  if (gui::Control* c = control(Symbol(name)); c && c->enabled()) set_focus(c);
}

// ============================================================ showing an entry

void LINKWINDOW::TBINIT() {
  stored_ = {};
  if (LINKBROWSER* list = owner_list()) LALLOWACCOUNT = list->LALLOWACCOUNT;
  put("MLINKEDSR", Usual(std::string(2, ' ')));
  put("MLINKEDVN", Usual(std::string(6, ' ')));
  put("MLINKEDIS", Usual(std::string(2, ' ')));
  put("MDRAMOUNT", Usual(0.0));
  put("MCRAMOUNT", Usual(0.0));
  put("MREMARK", Usual(std::string(40, ' ')));
  put("MLINKEDNUMBER", Usual(std::string(15, ' ')));
  put("MLINKEDACISNO", Usual(std::string(7, ' ')));
  put("MAVAILABLEAMT", Usual(0.0));
  put("MDUEAMT", Usual(due_text(0)));
  enable("MLINKEDACISNO", LALLOWACCOUNT);
  enable("MDRAMOUNT", true);
  enable("MCRAMOUNT", true);
  if (auto* due = dynamic_cast<DUELISTSLE*>(control(Symbol("MLINKEDNUMBER")))) due->SETFILTER();
  focus("MLINKEDNUMBER");
  ui::TBFORM::TBINIT();
}

void LINKWINDOW::TBREAD() {
  data::DBFSERVER* s = SERVER();
  stored_ = {};
  if (!s || !s->USED() || s->EOF_()) return;
  stored_.present = true;
  stored_.series = padded(text_at(*s, "LINKEDGLSR"), 3);
  stored_.number = padded(text_at(*s, "LINKEDGLVN"), 6);
  stored_.line = padded(text_at(*s, "LINKEDGLIS"), 2);
  stored_.amount = number_at(*s, "LINKAMOUNT");
  stored_.kind = util::trim(stored_.series).empty() ? LinkKind::Account : LinkKind::Bill;
  put("MLINKEDSR", Usual(stored_.series));
  put("MLINKEDVN", Usual(stored_.number));
  put("MLINKEDIS", Usual(stored_.line));
  auto* due = dynamic_cast<DUELISTSLE*>(control(Symbol("MLINKEDNUMBER")));
  if (stored_.kind == LinkKind::Account) {
    put("MLINKEDNUMBER", Usual(std::string(15, ' ')));
    put("MLINKEDACISNO", Usual(padded(util::trim(stored_.number), 7)));
    if (due) due->SETFILTER();
    focus("MLINKEDACISNO");
  } else {
    put("MLINKEDNUMBER", Usual(due_line_key(stored_.series, stored_.number, stored_.line)));
    put("MLINKEDACISNO", Usual(std::string(7, ' ')));
    if (due) due->SETFILTER({stored_.series, stored_.number, stored_.line});
    focus("MLINKEDNUMBER");
  }
  double open = 0;
  if (LINKBROWSER* list = owner_list(); list && list->GRLEDGER && list->GRLEDGER->USED() &&
                                        stored_.kind == LinkKind::Bill) {
    rt::SettingGuard<bool> exact(&rt::RunSettings::softseek, false);
    if (list->GRLEDGER->SEEK(Usual(line_key(stored_.series, stored_.number, stored_.line))))
      open = list->GRLEDGER->GLDUEAMT();
  }
  put("MDUEAMT", Usual(due_text(open)));
  put("MDRAMOUNT", Usual(stored_.amount < 0 ? -stored_.amount : 0.0));
  put("MCRAMOUNT", Usual(stored_.amount > 0 ? stored_.amount : 0.0));
  put("MREMARK", s->FIELDGET(Usual("LINKREMARK")));
  ui::TBFORM::TBREAD();
}

void LINKWINDOW::TBFORMAT() {
  PLINKEDSR = text("MLINKEDSR");
  PLINKEDVN = text("MLINKEDVN");
  PLINKEDIS = text("MLINKEDIS");
  LINKBROWSER* list = owner_list();
  const double own = link_amount(number("MDRAMOUNT"), number("MCRAMOUNT"));
  MADJAMT = list ? entry_room(list->MGLAMOUNT, list->MGLLINKED, list->MGLLINK, own, stored_.kind) : 0;
  ui::TBFORM::TBFORMAT();
}

// ============================================================ the fields

bool LINKWINDOW::TBSLEVALID_MLINKEDNUMBER() {
  auto* bill = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MLINKEDNUMBER")));
  if (util::trim(text("MLINKEDNUMBER")).empty() || !bill) {
    if (LALLOWACCOUNT) {
      enable("MLINKEDACISNO", true);
      enable("MDRAMOUNT", true);
      enable("MCRAMOUNT", true);
    }
    return true;
  }
  // The field's check has just stood its server on the line typed or picked.
  auto* g = dynamic_cast<data::accounting::GRLEDGER*>(bill->TBSERVER.get());
  if (!g || !g->USED() || g->EOF_()) return false;
  bill->RECNO(g->RECNO());
  const std::string series = padded(text_at(*g, "GLVTSERIES"), 3);
  const std::string vno = padded(text_at(*g, "GLVHNO"), 6);
  const std::string line = padded(text_at(*g, "GLISNO"), 2);
  put("MLINKEDSR", Usual(series));
  put("MLINKEDVN", Usual(vno));
  put("MLINKEDIS", Usual(line));
  // A bill replaces an account: nothing of the account stays.
  put("MLINKEDACISNO", Usual(std::string(7, ' ')));
  enable("MLINKEDACISNO", false);
  const std::string narration = g->GLNARRATION();
  put("MREMARK", Usual(padded(narration.substr(0, std::min<std::size_t>(40, narration.size())), 40)));
  const double open = number_at(*g, "GLAMOUNT") + number_at(*g, "GLLINK") + number_at(*g, "GLLINKED");
  const bool same = stored_.kind == LinkKind::Bill && line_key(series, vno, line) == line_key(PLINKEDSR, PLINKEDVN, PLINKEDIS);
  const double own = same ? stored_.amount : 0.0;
  const double available = money::round(open + own, 2);
  put("MDUEAMT", Usual(due_text(open + own)));
  put("MAVAILABLEAMT", Usual(available));
  const BillAmounts a = amounts_for_bill(ISAPPENDMODE(), available, MADJAMT, number("MDRAMOUNT"), number("MCRAMOUNT"));
  put("MDRAMOUNT", Usual(a.debit));
  put("MCRAMOUNT", Usual(a.credit));
  enable("MDRAMOUNT", a.debit_enabled);
  enable("MCRAMOUNT", a.credit_enabled);
  return true;
}

bool LINKWINDOW::TBSLEVALID_MLINKEDACISNO() {
  const std::string code = util::trim(text("MLINKEDACISNO"));
  if (code.empty()) return true;
  if (code.size() > 6) {
    util::error_box("Length of Account Code Must be 1 to 6");
    return false;
  }
  std::string found = code;
  if (auto* acc = dynamic_cast<ui::TBTABLESLE*>(control(Symbol("MLINKEDACISNO"))))
    if (auto* a = dynamic_cast<data::DBFSERVER*>(acc->TBSERVER.get()); a && a->USED() && !a->EOF_())
      if (const std::string code_found = util::trim(text_at(*a, "ACISNO")); !code_found.empty()) found = code_found;
  // An account replaces a bill: the bill's series and line go with it.
  put("MLINKEDSR", Usual(std::string(3, ' ')));
  put("MLINKEDVN", Usual(padded(found, 6)));
  put("MLINKEDIS", Usual(std::string(2, ' ')));
  put("MLINKEDNUMBER", Usual(std::string(15, ' ')));
  put("MAVAILABLEAMT", Usual(0.0));
  put("MDUEAMT", Usual(due_text(0)));
  enable("MDRAMOUNT", true);
  enable("MCRAMOUNT", true);
  return true;
}

bool LINKWINDOW::amount_valid(Side side) {
  const double amount = number(side == Side::Debit ? "MDRAMOUNT" : "MCRAMOUNT");
  const LinkKind kind = util::trim(text("MLINKEDSR")).empty() ? LinkKind::Account : LinkKind::Bill;
  // Only an entry that names what it links is limited yet.
  if (kind == LinkKind::Account && util::trim(text("MLINKEDACISNO")).empty()) return amount >= 0;
  const Limit l = amount_limit(kind, side, amount, MADJAMT, number("MAVAILABLEAMT"));
  if (!l && l.fault != LimitFault::Negative) util::error_box(limit_message(l));
  return static_cast<bool>(l);
}

bool LINKWINDOW::TBVALID_MDRAMOUNT() { return amount_valid(Side::Debit); }
bool LINKWINDOW::TBVALID_MCRAMOUNT() { return amount_valid(Side::Credit); }

// ============================================================ the record check

std::string LINKWINDOW::TBVALIDATERECORD(bool) {
  release_all();
  LinkEntry e;
  e.bill = !util::trim(text("MLINKEDNUMBER")).empty();
  e.account = !e.bill && !util::trim(text("MLINKEDACISNO")).empty();
  e.debit = number("MDRAMOUNT");
  e.credit = number("MCRAMOUNT");
  e.room = MADJAMT;
  e.bill_open = number("MAVAILABLEAMT");
  if (std::string why = record_fault(e); !why.empty()) {
    if (why == "Empty Voucher No") focus("MLINKEDNUMBER");
    return why;
  }
  LINKBROWSER* list = owner_list();
  if (!list || !list->GRLEDGER || !list->GRLEDGER->USED()) return "The ledger is not open: the link cannot be saved.";
  const double h = link_amount(e.debit, e.credit);
  const std::string settling = line_key(list->MGLVTSERIES, list->MGLVHNO, list->MGLISNO);

  if (e.account || (stored_.kind == LinkKind::Account && stored_.present)) {
    if (account_links_locked(list->MDATE)) {
      focus(e.account ? "MLINKEDACISNO" : "MLINKEDNUMBER");
      return "Voucher Date is Locked";
    }
  }
  if (e.account) {
    const std::string code = util::trim(text("MLINKEDACISNO"));
    data::OpenAs how;
    how.order = Usual("AC_SR");
    how.access = data::Access::ReadOnly;
    how.quiet = true;
    data::OpenedTable<data::accounting::ACCOUNT> a(how);
    if (!a || !a->SEEK(Usual(padded(code, 7)))) {
      focus("MLINKEDACISNO");
      return "Account Name " + code + " Not Found in Account Master";
    }
  }

  // The stored link, the settling line and the bill are locked and read
  // again: what another station saved meanwhile counts.
  data::DBFSERVER* s = SERVER();
  if (stored_.present && s && s->USED() && !ISAPPENDMODE()) {
    if (!s->RECLOCK()) return "This link is in use at another station.";
    held_link_ = s->RECNO();
    stored_.amount = number_at(*s, "LINKAMOUNT");
  }
  data::accounting::GRLEDGER& g = *list->GRLEDGER;
  if (std::string why = hold(settling); !why.empty()) {
    release_all();
    return why;
  }
  const double room = entry_room(number_at(g, "GLAMOUNT"), number_at(g, "GLLINKED"), number_at(g, "GLLINK"),
                                 stored_.present ? stored_.amount : 0.0, stored_.kind);
  double bill_open = 0;
  if (e.bill) {
    const std::string bill = line_key(text("MLINKEDSR"), text("MLINKEDVN"), text("MLINKEDIS"));
    if (std::string why = hold(bill); !why.empty()) {
      release_all();
      focus("MLINKEDNUMBER");
      return why;
    }
    const bool same = stored_.present && stored_.kind == LinkKind::Bill &&
                      bill == line_key(stored_.series, stored_.number, stored_.line);
    bill_open = money::round(g.GLDUEAMT() + (same ? stored_.amount : 0.0), 2);
  }
  if (stored_.present && stored_.kind == LinkKind::Bill) {
    bool gone = false;
    if (std::string why = hold(line_key(stored_.series, stored_.number, stored_.line), &gone); !why.empty() && !gone) {
      release_all();
      return why;
    }
  }
  const LinkKind kind = e.bill ? LinkKind::Bill : LinkKind::Account;
  const Side side = h < 0 ? Side::Debit : Side::Credit;
  const Limit l = amount_limit(kind, side, std::fabs(h), room, bill_open, false);
  if (!l) {
    release_all();
    focus(side == Side::Debit ? "MDRAMOUNT" : "MCRAMOUNT");
    const std::string why = limit_message(l);
    return why.empty() ? "Invalid Amount" : why;
  }
  // An account link works through the posting functions, which lock the
  // voucher's lines themselves.
  if (e.account || (stored_.kind == LinkKind::Account && stored_.present)) release_lines();
  return {};
}

// ============================================================ holding and moving

std::string LINKWINDOW::hold(const std::string& key, bool* missing) {
  if (missing) *missing = false;
  LINKBROWSER* list = owner_list();
  if (!list || !list->GRLEDGER) return "The ledger is not open: the link cannot be saved.";
  data::accounting::GRLEDGER& g = *list->GRLEDGER;
  rt::SettingGuard<bool> exact(&rt::RunSettings::softseek, false);
  const std::string shown = util::trim(key.substr(0, 3)) + "-" + key.substr(3, 6);
  if (!g.SEEK(Usual(key)) || g.EOF_()) {
    if (missing) *missing = true;
    return "The ledger line of voucher " + shown + " is not on file.";
  }
  const std::int64_t rec = g.RECNO();
  for (std::int64_t r : held_)
    if (r == rec) return {};
  if (!g.RECLOCK()) return "The ledger line of voucher " + shown + " is in use at another station.";
  held_.push_back(rec);
  if (g.DELETED() || line_key(text_at(g, "GLVTSERIES"), text_at(g, "GLVHNO"), text_at(g, "GLISNO")) != key) {
    if (missing) *missing = true;
    return "The ledger line of voucher " + shown + " is not on file.";
  }
  return {};
}

void LINKWINDOW::release_lines() {
  if (LINKBROWSER* list = owner_list(); list && list->GRLEDGER && list->GRLEDGER->USED())
    for (std::int64_t r : held_) list->GRLEDGER->UNLOCK(r);
  held_.clear();
}

void LINKWINDOW::release_all() {
  release_lines();
  if (held_link_) {
    if (data::DBFSERVER* s = SERVER(); s && s->USED()) s->UNLOCK(held_link_);
    held_link_ = 0;
  }
}

bool LINKWINDOW::move_total(const std::string& key, const char* field, double by) {
  LINKBROWSER* list = owner_list();
  if (!list || !list->GRLEDGER) return false;
  if (!hold(key).empty()) return false;
  data::accounting::GRLEDGER& g = *list->GRLEDGER;
  rt::SettingGuard<bool> exact(&rt::RunSettings::softseek, false);
  if (!g.SEEK(Usual(key))) return false;
  g.FIELDPUT(Usual(field), Usual(money::round(number_at(g, field) + by, 2)));
  return g.COMMIT();
}

// ============================================================ saving

bool LINKWINDOW::TBUPDATEMODIFY() {
  LINKBROWSER* list = owner_list();
  data::DBFSERVER* s = SERVER();
  if (!list || !s || !s->USED() || s->EOF_()) return true;
  const std::string series = padded(text_at(*s, "LINKEDGLSR"), 3);
  const double amount = number_at(*s, "LINKAMOUNT");
  const std::string settling = line_key(list->MGLVTSERIES, list->MGLVHNO, list->MGLISNO);
  if (util::trim(series).empty()) {
    if (Posted p = LINKLEDDEL(list->MGLVTSERIES, list->MGLVHNO, {list->MGLISNO, padded(text_at(*s, "LINKEDGLIS"), 2)},
                              {-amount, amount});
        !p) {
      util::error_box(p.reason);
      return false;
    }
    list->MGLAMOUNT = money::round(list->MGLAMOUNT + amount, 2);
  } else {
    const std::string bill = line_key(series, text_at(*s, "LINKEDGLVN"), text_at(*s, "LINKEDGLIS"));
    // A bill that is gone keeps no total.
    bool gone = false;
    const std::string why = hold(bill, &gone);
    const bool bill_ok = why.empty() ? move_total(bill, "GLLINKED", amount) : gone;
    const bool line_ok = !list->UPDATEHERE || move_total(settling, "GLLINK", -amount);
    if (!bill_ok || !line_ok) {
      util::error_box("The link totals of voucher " + util::trim(list->MGLVTSERIES) + "-" + list->MGLVHNO +
                      " could not be written.");
      return false;
    }
    list->MGLLINK = money::round(list->MGLLINK - amount, 2);
  }
  list->UPDATECAPTION();
  return true;
}

void LINKWINDOW::TBUPDATE(bool commit) {
  Ref<LINKWINDOW> keep(this);
  LINKBROWSER* list = owner_list();
  data::DBFSERVER* s = SERVER();
  // The framework holds the link row from here and commits it.
  held_link_ = 0;
  if (!list || !s || !s->USED()) {
    release_lines();
    ui::TBFORM::TBUPDATE(commit);
    return;
  }
  const double h = link_amount(number("MDRAMOUNT"), number("MCRAMOUNT"));
  const bool account = util::trim(text("MLINKEDNUMBER")).empty() && !util::trim(text("MLINKEDACISNO")).empty();
  std::string linked_sr = account ? std::string(3, ' ') : padded(text("MLINKEDSR"), 3);
  std::string linked_vn = account ? padded(util::trim(text("MLINKEDACISNO")), 6) : padded(text("MLINKEDVN"), 6);
  std::string linked_is = padded(text("MLINKEDIS"), 2);
  const std::string settling = line_key(list->MGLVTSERIES, list->MGLVHNO, list->MGLISNO);
  std::string failure;

  const bool changing = !ISAPPENDMODE() && stored_.present;
  const bool stored_account = changing && stored_.kind == LinkKind::Account;
  // A stored link that could not be taken off stays as it is.
  bool kept = false;
  if (changing && !TBUPDATEMODIFY()) {
    failure = "The link could not be changed.";
    kept = true;
  }

  if (failure.empty() && !account) {
    const std::string bill = line_key(linked_sr, linked_vn, linked_is);
    const bool ok = move_total(bill, "GLLINKED", -h) && (!list->UPDATEHERE || move_total(settling, "GLLINK", h));
    if (ok)
      list->MGLLINK = money::round(list->MGLLINK + h, 2);
    else
      failure = "The link totals of voucher " + util::trim(list->MGLVTSERIES) + "-" + list->MGLVHNO +
                " could not be written.";
  }
  release_lines();
  if (failure.empty() && account) {
    if (stored_account) {
      linked_is = stored_.line;
    } else {
      // The extra line takes a number no line of the voucher uses.
      std::set<std::string> used;
      data::accounting::GRLEDGER& g = *list->GRLEDGER;
      const std::string voucher = padded(list->MGLVTSERIES, 3) + padded(list->MGLVHNO, 6);
      {
        rt::SettingGuard<bool> soft(&rt::RunSettings::softseek, true);
        for (g.SEEK(Usual(voucher)); !g.EOF_() && padded(text_at(g, "GLVTSERIES"), 3) + padded(text_at(g, "GLVHNO"), 6) == voucher;
             g.SKIP(1))
          used.insert(padded(text_at(g, "GLISNO"), 2));
      }
      data::OpenAs how;
      how.order = Usual("LINK_SR");
      how.access = data::Access::ReadOnly;
      how.optional = true;
      how.quiet = true;
      data::OpenedTable<data::DBFSERVER> links(data::create_table(Symbol("LINK"), data::unopened()), how);
      if (links) {
        rt::SettingGuard<bool> soft(&rt::RunSettings::softseek, true);
        for (links->SEEK(Usual(voucher)); !links->EOF_() &&
                                          padded(text_at(*links, "LINKGLSR"), 3) + padded(text_at(*links, "LINKGLVN"), 6) == voucher;
             links->SKIP(1))
          if (util::trim(text_at(*links, "LINKEDGLSR")).empty()) used.insert(padded(text_at(*links, "LINKEDGLIS"), 2));
      }
      linked_is = free_adjustment_line(used);
      if (linked_is.empty()) failure = "The voucher has no line number left for another account link.";
    }
    if (failure.empty()) {
      const std::string code = padded(util::trim(text("MLINKEDACISNO")), 7);
      if (Posted p = LINKLEDPOST(list->MGLVTSERIES, list->MGLVHNO, list->MDATE, {list->MACISNO, code}, {-h, h},
                                 util::rtrim(text("MREMARK")), list->MGLVHNO, {list->MGLISNO, linked_is});
          !p)
        failure = p.reason;
      else
        list->MGLAMOUNT = money::round(list->MGLAMOUNT - h, 2);
    }
  }

  if (failure.empty()) {
    s->FIELDPUT(Usual("LINKGLSR"), Usual(padded(list->MGLVTSERIES, 3)));
    s->FIELDPUT(Usual("LINKGLVN"), Usual(padded(list->MGLVHNO, 6)));
    s->FIELDPUT(Usual("LINKGLIS"), Usual(padded(list->MGLISNO, 2)));
    s->FIELDPUT(Usual("LINKEDGLSR"), Usual(linked_sr));
    s->FIELDPUT(Usual("LINKEDGLVN"), Usual(linked_vn));
    s->FIELDPUT(Usual("LINKEDGLIS"), Usual(linked_is));
    s->FIELDPUT(Usual("LINKAMOUNT"), Usual(h));
    s->FIELDPUT(Usual("LINKREMARK"), Usual(text("MREMARK")));
  } else if (!kept) {
    // The ledger does not carry this link (a changed one was taken off
    // first): its row goes, so the links and the ledger agree.
    s->DELETE_();
    CONTINUE = false;
  } else {
    CONTINUE = false;
  }
  list->reread_line();
  MADJAMT = money::round(list->open_amount(), 2);
  list->UPDATECAPTION();
  if (money::is_zero(MADJAMT) || account) CONTINUE = false;
  ui::TBFORM::TBUPDATE(commit);
  if (Posted p = GLLINKUPD(false, list->MGLVTSERIES, list->MGLVHNO, list->MGLISNO); !p && failure.empty())
    util::error_box(p.reason);
  if (!failure.empty()) util::error_box(failure + " The link was not saved.");
}

void LINKWINDOW::TBDELETE(bool move) {
  Ref<LINKWINDOW> keep(this);
  LINKBROWSER* list = owner_list();
  const bool ok = TBUPDATEMODIFY();
  release_all();
  if (!ok) return;
  ui::TBFORM::TBDELETE(move);
  if (list) {
    list->reread_line();
    list->UPDATECAPTION();
    if (Posted p = GLLINKUPD(false, list->MGLVTSERIES, list->MGLVHNO, list->MGLISNO); !p) util::error_box(p.reason);
  }
}

bool LINKWINDOW::TBFORMUNLOAD(bool saved) {
  release_all();
  return ui::TBFORM::TBFORMUNLOAD(saved);
}

void LINKWINDOW::DESTROY() {
  release_all();
  ui::TBFORM::DESTROY();
}

// ============================================================ class

const rt::ClassInfo& LINKWINDOW::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> LINKWINDOW& { return static_cast<LINKWINDOW&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("LINKWINDOW", &ui::TBFORM::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<LINKWINDOW>()); })
          .method("SHOWINCENTER", [self](rt::Object& o, Args) { return Usual(self(o).SHOWINCENTER()); })
          .method("TBSLEVALID_MLINKEDNUMBER",
                  [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MLINKEDNUMBER()); })
          .method("TBSLEVALID_MLINKEDACISNO",
                  [self](rt::Object& o, Args) { return Usual(self(o).TBSLEVALID_MLINKEDACISNO()); })
          .method("TBVALID_MDRAMOUNT", [self](rt::Object& o, Args) { return Usual(self(o).TBVALID_MDRAMOUNT()); })
          .method("TBVALID_MCRAMOUNT", [self](rt::Object& o, Args) { return Usual(self(o).TBVALID_MCRAMOUNT()); })
          .method("TBUPDATEMODIFY", [self](rt::Object& o, Args) { return Usual(self(o).TBUPDATEMODIFY()); });
  return c;
}

}  // namespace quim::accounting::receivables

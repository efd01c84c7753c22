#include "maintenance/masterupd/creatediscount.h"

#include <cmath>
#include <cstdio>
#include <span>

#include "data/accounting/fields.h"
#include "inventory/lookupfields.h"
#include "maintenance/masterupd/discontinue.h"
#include "maintenance/reposting/frame.h"
#include "platform/gui/dialog_template.h"
#include "ui/controls/edits.h"
#include "ui/grid/grid.h"
#include "ui/windows/dlgtemplate.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::maintenance::masterupd {

using data::accounting::padded;
using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

Usual whole(long n) { return Usual(static_cast<std::int64_t>(n)); }
std::string ftext(data::DBFSERVER& t, const char* f) { return util::trim(rt::text_or_empty(t.FIELDGET(Usual(f)))); }
double fnum(data::DBFSERVER& t, const char* f) { return rt::number_or_zero(t.FIELDGET(Usual(f))); }
bool same_code(const std::string& a, const std::string& b) { return util::trim(a) == util::trim(b); }
double moved(double old, double change) {
  const double v = money::round2(old + change);
  return v < 0 ? 0 : v;
}
std::string amount(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", v);
  return b;
}

}  // namespace

const std::string& DiscountChoice::target() const {
  return dimension == 'C' ? target_category : dimension == 'P' ? target_party : target_group;
}

DiscountRule DiscountRule::read(data::DBFSERVER& t) {
  DiscountRule r;
  r.party = ftext(t, "MDCUCODE");
  r.category = ftext(t, "MDCATCODE");
  r.group = ftext(t, "MDGPCODE");
  r.product = ftext(t, "MDPDCODE");
  r.minimum = fnum(t, "MDMINAMT");
  r.cash = fnum(t, "MDCASH");
  r.credit = fnum(t, "MDCREDIT");
  r.less = fnum(t, "MDLESS");
  r.commission = fnum(t, "MDSPCOMRT");
  r.scheme = fnum(t, "MDSCHDISC");
  r.recno = t.RECNO();
  return r;
}

std::string DiscountRule::key() const {
  char b[32];
  std::snprintf(b, sizeof b, "%9.2f", minimum);
  return padded(party, 7) + padded(category, 3) + padded(group, 7) + padded(product, 12) + b;
}

bool rule_chosen(const DiscountRule& r, const DiscountChoice& c) {
  const std::string& field = c.dimension == 'C' ? r.category : c.dimension == 'P' ? r.party : r.group;
  const bool target = c.mode == 'U' ? same_code(field, c.target()) : util::trim(field).empty();
  if (!target) return false;
  // The chosen dimension is never filtered: its filter field is emptied
  // and disabled with the switch.
  auto passes = [](const std::string& filter, const std::string& code) {
    return util::trim(filter).empty() || same_code(filter, code);
  };
  return (c.dimension == 'P' || passes(c.filter_party, r.party)) &&
         (c.dimension == 'G' || passes(c.filter_group, r.group)) &&
         (c.dimension == 'C' || passes(c.filter_category, r.category));
}

std::vector<DiscountStep> preview_steps(const std::vector<DiscountRule>& rules, const DiscountChoice& c) {
  std::vector<DiscountStep> steps;
  auto add = [&](char by, double old) {
    for (const DiscountStep& s : steps)
      if (s.old_discount == old) return;
    steps.push_back({by, old, moved(old, c.change)});
  };
  for (const DiscountRule& r : rules) {
    if (!rule_chosen(r, c)) continue;
    if (r.cash >= c.threshold) add('C', r.cash);
    if (r.credit >= c.threshold) add('R', r.credit);
  }
  return steps;
}

std::vector<DiscountRule> collect_changes(const std::vector<DiscountRule>& rules,
                                          const std::vector<DiscountStep>& steps, const DiscountChoice& c) {
  std::vector<DiscountRule> out;
  auto step_of = [&](double old) -> const DiscountStep* {
    for (const DiscountStep& s : steps)
      if (s.old_discount == old) return &s;
    return nullptr;
  };
  for (const DiscountRule& r : rules) {
    if (!rule_chosen(r, c)) continue;
    const DiscountStep* cash = step_of(r.cash);
    const DiscountStep* credit = step_of(r.credit);
    if (!cash && !credit) continue;
    DiscountRule w = r;
    if (cash) w.cash = cash->new_discount;
    if (credit) w.credit = credit->new_discount;
    if (!util::trim(c.target()).empty()) {
      std::string& code = c.dimension == 'C' ? w.category : c.dimension == 'P' ? w.party : w.group;
      code = util::trim(c.target());
    }
    out.push_back(std::move(w));
  }
  return out;
}

std::string choice_refusal(const DiscountChoice& c) {
  if (!c.unknown.empty()) return "There is no " + c.unknown + ".";
  return {};
}

std::string changes_refusal(const std::vector<DiscountRule>& changes, const DiscountChoice& c, double limit) {
  if (std::string why = choice_refusal(c); !why.empty()) return why;
  if (c.mode != 'U' && util::trim(c.target()).empty()) {
    const char* what = c.dimension == 'C' ? "category" : c.dimension == 'P' ? "party" : "group";
    return std::string("Enter the ") + what + " the new discounts are for.";
  }
  for (const DiscountRule& r : changes)
    for (double v : {r.cash, r.credit})
      if (v > limit + 1e-9)
        return "A new discount of " + amount(v) + " does not fit its column (at most " + amount(limit) +
               "); nothing was written.";
  return {};
}

double column_limit(const data::DBFSERVER& t, const char* field) {
  const Array s = t.DBSTRUCT();
  for (std::size_t i = 1; i <= s.size(); ++i) {
    if (!s[i].is_array()) continue;
    const Array& f = s[i].as_array();
    if (f.size() < 4 || rt::upper_ascii(util::trim(rt::text_or_empty(f[1]))) != field) continue;
    const long len = static_cast<long>(rt::number_or_zero(f[3]));
    const long dec = static_cast<long>(rt::number_or_zero(f[4]));
    const long digits = dec > 0 ? len - dec - 1 : len;
    if (digits <= 0) return 0;
    return std::pow(10.0, static_cast<double>(digits)) - std::pow(10.0, -static_cast<double>(dec));
  }
  return 99.99;
}

std::vector<DiscountRule> read_rules(data::DBFSERVER& discounts) {
  std::vector<DiscountRule> rules;
  discounts.SETORDER(Usual("MD_CD"));
  for (discounts.GOTOP(); !discounts.EOF_(); discounts.SKIP(1)) rules.push_back(DiscountRule::read(discounts));
  return rules;
}

std::string DiscountWrite::summary() const {
  if (existing.empty() && not_locked.empty() && failed.empty()) return {};
  std::string s;
  if (!existing.empty()) {
    s += "Not created, a discount of the same party, category, group, product and minimum amount exists:";
    for (const std::string& l : existing) s += "\n  " + l;
  }
  if (!not_locked.empty()) {
    if (!s.empty()) s += "\n";
    s += "Not updated, in use at another station:";
    for (const std::string& l : not_locked) s += "\n  " + l;
  }
  if (!failed.empty()) {
    if (!s.empty()) s += "\n";
    s += "Not written:";
    for (const std::string& l : failed) s += "\n  " + l;
  }
  return s;
}

namespace {
std::string rule_text(const DiscountRule& r) {
  auto show = [](const std::string& c) { return util::trim(c).empty() ? std::string("-") : util::trim(c); };
  return "party " + show(r.party) + ", category " + show(r.category) + ", group " + show(r.group) + ", product " +
         show(r.product) + ", minimum " + amount(r.minimum);
}
}  // namespace

DiscountWrite apply_changes(data::DBFSERVER& discounts, const std::vector<DiscountRule>& changes,
                            const DiscountChoice& c) {
  DiscountWrite out;
  reposting::RepairLog log(c.mode == 'U' ? "Discount Master Update" : "Discount Master Creation");
  discounts.SETORDER(Usual("MD_CD"));
  for (const DiscountRule& r : changes) {
    const bool found = discounts.SEEK(Usual(r.key()));
    const bool same = found && same_code(ftext(discounts, "MDCUCODE"), r.party) &&
                      same_code(ftext(discounts, "MDCATCODE"), r.category) &&
                      same_code(ftext(discounts, "MDGPCODE"), r.group) &&
                      same_code(ftext(discounts, "MDPDCODE"), r.product) &&
                      money::round2(fnum(discounts, "MDMINAMT")) == money::round2(r.minimum);
    if (c.mode != 'U') {
      if (same) {
        out.existing.push_back(rule_text(r));
        log.skipped(rule_text(r), "a discount of this key exists");
        continue;
      }
      if (!discounts.APPEND()) {
        out.failed.push_back(rule_text(r));
        log.refused(rule_text(r), "the discount master refused a new record");
        continue;
      }
      const bool ok = reposting::write_held(discounts, [&] {
        discounts.FIELDPUT(Usual("MDCATCODE"), Usual(r.category));
        discounts.FIELDPUT(Usual("MDCUCODE"), Usual(r.party));
        discounts.FIELDPUT(Usual("MDGPCODE"), Usual(r.group));
        discounts.FIELDPUT(Usual("MDPDCODE"), Usual(r.product));
        discounts.FIELDPUT(Usual("MDLESS"), Usual(r.less));
        discounts.FIELDPUT(Usual("MDSPCOMRT"), Usual(r.commission));
        discounts.FIELDPUT(Usual("MDMINAMT"), Usual(r.minimum));
        discounts.FIELDPUT(Usual("MDSCHDISC"), Usual(r.scheme));
        discounts.FIELDPUT(Usual("MDCASH"), Usual(r.cash));
        discounts.FIELDPUT(Usual("MDCREDIT"), Usual(r.credit));
      });
      discounts.UNLOCK();
      if (ok) {
        ++out.created;
        log.changed(rule_text(r), "created, cash " + amount(r.cash) + ", credit " + amount(r.credit));
      } else {
        out.failed.push_back(rule_text(r));
        log.refused(rule_text(r), "the discount master refused the values");
      }
      continue;
    }
    if (!same) continue;
    reposting::DocumentLock lock;
    if (!lock.hold(discounts)) {
      out.not_locked.push_back(rule_text(r));
      log.skipped(rule_text(r), lock.refusal());
      continue;
    }
    const bool ok = reposting::write_held(discounts, [&] {
      discounts.FIELDPUT(Usual("MDCASH"), Usual(r.cash));
      discounts.FIELDPUT(Usual("MDCREDIT"), Usual(r.credit));
    });
    if (ok) {
      ++out.updated;
      log.changed(rule_text(r), "cash " + amount(r.cash) + ", credit " + amount(r.credit));
    } else {
      out.failed.push_back(rule_text(r));
      log.refused(rule_text(r), "the discount master refused the values");
    }
  }
  log.close();
  return out;
}

// ---------------------------------------------------------------- DISCSERVER

namespace {
Array disc_structure() {
  auto f = [](const char* n, const char* t, long w, long d) { return Usual(Array{Usual(n), Usual(t), whole(w), whole(d)}); };
  return Array{f("PART", "C", 25, 0),    f("CASHCR", "C", 1, 0),   f("CUCODE", "C", 7, 0),  f("CATCODE", "C", 6, 0),
               f("GPCODE", "C", 7, 0),   f("DISCRATE", "N", 13, 2), f("TRATE", "N", 13, 2), f("CASHDISC", "N", 13, 2),
               f("CRDISC", "N", 13, 2),  f("NEWDISC", "N", 13, 2),  f("NCUCODE", "C", 7, 0), f("NCATCODE", "C", 6, 0),
               f("NGPCODE", "C", 7, 0)};
}
}  // namespace

DISCSERVER::DISCSERVER() : BARRAYSERVER(disc_structure()) { USE(Array()); }

void DISCSERVER::UPDATEDATA(const std::vector<Usual>& values) {
  Array row;
  const Array s = disc_structure();
  for (std::size_t i = 1; i <= s.size(); ++i) {
    const Array& f = s[i].as_array();
    Usual v = i <= values.size() ? values[i - 1] : Usual();
    if (v.is_nil()) v = rt::text_or_empty(f[2]) == "N" ? Usual(0.0) : Usual("");
    row.add(v);
  }
  Array all = data();
  all.add(Usual(row));
  USE(all);
}

const rt::ClassInfo& DISCSERVER::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("DISCSERVER", &ui::BARRAYSERVER::klass())
                                     .factory([] { return Ref<rt::Object>(rt::make_ref<DISCSERVER>()); });
  return c;
}

// ---------------------------------------------------------------- the window

namespace {

const gui::Font& sans10_bold() {
  static const gui::Font f{"Microsoft Sans Serif", 10, true};
  return f;
}
const gui::Font& sans11() {
  static const gui::Font f{"Microsoft Sans Serif", 11, false};
  return f;
}

const gui::DialogTemplate& discount_template() {
  static const std::vector<gui::ControlTemplate> controls = [] {
    const gui::Font* bold = &ui::bold_label_font();
    const gui::Font* big = &sans10_bold();
    const gui::Font* box = &sans11();
    const unsigned upper = gui::tpl::UpperCase, off = gui::tpl::Disabled;
    std::vector<gui::ControlTemplate> v;
    v.push_back({"TBFIXEDTEXT", "SC_PDCTCD1", "Option For", {6, 6, 56, 11}, 0, 0, -1, big});
    v.push_back({"TBCOMBOBOX", "MCMBUPDATE", "", {64, 4, 70, 50}, 0, 0, -1, nullptr});
    v.push_back({"TBFIXEDTEXT", "SC_PDCTCD3", "Create Discount For", {150, 6, 100, 11}, 0, 0, -1, big});
    v.push_back({"TBCOMBOBOX", "MCMBUPDATE1", "", {254, 4, 80, 50}, 0, 0, -1, nullptr});
    v.push_back({"TBGROUPBOX", "GROUPBOX1", "Discount For", {4, 20, 406, 44}, 0, 0, -1, box});
    v.push_back({"TBFIXEDTEXT", "SC_PDCTCD", "Category :", {10, 34, 44, 10}, 0, 0, -1, bold});
    v.push_back({"EPRODUCTTYPESLE", "MPDCATNAME", "", {56, 32, 120, 12}, upper, 30, -1, nullptr});
    v.push_back({"TBFIXEDTEXT", "SC_MDGPCODE", "Group:", {186, 34, 30, 10}, 0, 0, -1, bold});
    v.push_back({"EGROUPSLE", "MMDGPCODE", "", {218, 32, 50, 12}, upper, 7, -1, nullptr});
    v.push_back({"TBSINGLELINEEDIT", "MGPNAME", "", {272, 32, 132, 12}, upper | off, 30, -1, nullptr});
    v.push_back({"TBFIXEDTEXT", "SC_MDCUCODE", "Party:", {10, 49, 44, 10}, 0, 0, -1, bold});
    v.push_back({"ECUSTOMERCODESLE", "MMDCUCODE", "", {56, 47, 50, 12}, upper, 7, -1, nullptr});
    v.push_back({"ECUSTOMERNAMESLE", "MMDCUNAME", "", {110, 47, 180, 12}, upper, 40, -1, nullptr});
    v.push_back({"TBGROUPBOX", "GROUPBOX2", "Filter By", {4, 68, 406, 62}, 0, 0, -1, box});
    v.push_back({"TBFIXEDTEXT", "SC_PDCTCD2", "Category :", {10, 82, 44, 10}, 0, 0, -1, bold});
    v.push_back({"EPRODUCTTYPESLE", "MPDCATNAME1", "", {56, 80, 120, 12}, upper, 30, -1, nullptr});
    v.push_back({"TBFIXEDTEXT", "SC_MDGPCODE1", "Group:", {186, 82, 30, 10}, 0, 0, -1, bold});
    v.push_back({"EGROUPSLE", "MMDGPCODE1", "", {218, 80, 50, 12}, upper, 7, -1, nullptr});
    v.push_back({"TBSINGLELINEEDIT", "MGPNAME1", "", {272, 80, 132, 12}, upper | off, 30, -1, nullptr});
    v.push_back({"TBFIXEDTEXT", "SC_MDCUCODE1", "Party:", {10, 97, 44, 10}, 0, 0, -1, bold});
    v.push_back({"ECUSTOMERCODESLE", "MMDCUCODE1", "", {56, 95, 50, 12}, upper, 7, -1, nullptr});
    v.push_back({"ECUSTOMERNAMESLE", "MMDCUNAME1", "", {110, 95, 180, 12}, upper, 40, -1, nullptr});
    v.push_back({"TBFIXEDTEXT", "SC_MDCUCODE2", "Having Disc. >=", {10, 114, 80, 11}, 0, 0, -1, big});
    v.push_back({"TBSINGLELINEEDIT", "MHAVINGDISC", "", {92, 112, 44, 12}, 0, 0, -1, nullptr});
    v.push_back({"TBFIXEDTEXT", "SC_MDCUCODE3", "Change Disc. By +/-", {150, 114, 100, 11}, 0, 0, -1, big});
    v.push_back({"TBSINGLELINEEDIT", "MCHANGEDISC", "", {252, 112, 44, 12}, 0, 0, -1, nullptr});
    v.push_back({"TBPUSHBUTTON", "PBSHOW", "&Show", {340, 111, 60, 14}, 0, 0, -1, bold});
    v.push_back({"TBPUSHBUTTON", "PBUPDATE", "&Update", {140, 280, 60, 14}, 0, 0, -1, bold});
    v.push_back({"TBPUSHBUTTON", "PBEXIT", "E&xit", {214, 280, 60, 14}, 0, 0, -1, bold});
    return v;
  }();
  static const gui::DialogTemplate t{"CreateDiscountWin", 414, 300, ui::dialog_font(),
                                     "Create New Discount Master Enteries Category/Group/Customer Wise", controls};
  return t;
}

constexpr gui::TopLeftRect kDiscountGrid{5, 136, 404, 140};

// The look-up fields of the template by class.
Ref<gui::Control> make_lookup_field(const gui::ControlTemplate& t) {
  Ref<inventory::MasterLookupField> f;
  if (t.klass == "EPRODUCTTYPESLE")
    f = rt::make_ref<inventory::EPRODUCTTYPESLE>(t.name);
  else if (t.klass == "EGROUPSLE")
    f = rt::make_ref<inventory::EGROUPSLE>(t.name);
  else if (t.klass == "ECUSTOMERCODESLE")
    f = rt::make_ref<inventory::ECUSTOMERCODESLE>(t.name);
  else if (t.klass == "ECUSTOMERNAMESLE")
    f = rt::make_ref<inventory::ECUSTOMERNAMESLE>(t.name);
  if (f) f->PREINIT();
  return f;
}

// Leaving a code or name field fills its twin from the record the field's
// look-up table stands on.
struct Completion {
  const char* left;
  const char* filled;
  const char* field;
};
constexpr Completion kCompletions[] = {
    {"MMDCUCODE", "MMDCUNAME", "CUNAME"},   {"MMDCUNAME", "MMDCUCODE", "CUCODE"},
    {"MMDCUCODE1", "MMDCUNAME1", "CUNAME"}, {"MMDCUNAME1", "MMDCUCODE1", "CUCODE"},
    {"MMDGPCODE", "MGPNAME", "GPNAME"},     {"MMDGPCODE1", "MGPNAME1", "GPNAME"},
};

// The look-up tables, made in this order: a name field shares the table of
// the code field before it.
constexpr const char* kLookupOrder[] = {"MMDCUCODE", "MMDCUNAME", "MMDGPCODE",  "MPDCATNAME",
                                        "MMDCUCODE1", "MMDCUNAME1", "MMDGPCODE1", "MPDCATNAME1"};

}  // namespace

CREATEDISCOUNTWIN::CREATEDISCOUNTWIN() : TBDATADIALOG(false) {}
CREATEDISCOUNTWIN::~CREATEDISCOUNTWIN() = default;

ui::TBBROWSER* CREATEDISCOUNTWIN::browser() const {
  return dynamic_cast<ui::TBBROWSER*>(control(Symbol("DISCOUNTLISTBROWSER")));
}

std::string CREATEDISCOUNTWIN::text_of(const char* name) const {
  auto* c = dynamic_cast<ui::TEXTCONTROL*>(control(Symbol(name)));
  if (!c) return {};
  const Usual v = c->VALUE();
  if (v.is_number()) return amount(v.as_double());
  return util::trim(rt::text_or_empty(v));
}

void CREATEDISCOUNTWIN::set_text(const char* name, const std::string& text) {
  if (auto* c = dynamic_cast<ui::TEXTCONTROL*>(control(Symbol(name)))) c->VALUE(Usual(text));
}

void CREATEDISCOUNTWIN::INIT() {
  TBDATADIALOG::INIT();
  const gui::DialogUnits u = ui::build_template(*this, discount_template(), [](const gui::ControlTemplate& t) {
    Ref<gui::Control> c = make_lookup_field(t);
    if (t.klass == "TBSINGLELINEEDIT" && (std::string_view(t.name) == "MHAVINGDISC" ||
                                         std::string_view(t.name) == "MCHANGEDISC")) {
      auto e = rt::ref_cast<ui::TBSINGLELINEEDIT>(ui::make_template_control(t));
      e->set_alignment(gui::TextAlignment::Right);
      c = e;
    }
    return c;
  });
  auto grid = rt::make_ref<ui::TBBROWSER>("DISCOUNTLISTBROWSER");
  const auto [origin, size] = u.place(kDiscountGrid, u.y(300));
  grid->INIT(*this, origin, size);
  set_caption("Create New Discount Master Enteries Category/Group/Customer Wise");
}

void CREATEDISCOUNTWIN::POSTINIT() {
  DISCTBL = open_master("DISCMAS", "MD_CD");
  if (auto* b = dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol("MCMBUPDATE"))))
    b->fill({{"Create", Usual("C")}, {"Update", Usual("U")}});
  if (auto* b = dynamic_cast<ui::TBCOMBOBOX*>(control(Symbol("MCMBUPDATE1"))))
    b->fill({{"Category", Usual("C")}, {"Group", Usual("G")}, {"Party", Usual("P")}});
  ui::TBTABLESLE* code = nullptr;
  for (const char* n : kLookupOrder) {
    ui::TBTABLESLE* f = lookup(n);
    if (!f) continue;
    const bool name_field = std::string_view(n).find("CUNAME") != std::string_view::npos;
    if (name_field && code)
      f->CREATETABLE(code->TBTABLE);
    else
      f->CREATETABLE();
    if (std::string_view(n).find("CUCODE") != std::string_view::npos) code = f;
  }
  if (gui::Control* c = control(Symbol("MCMBUPDATE"))) set_focus(c);
  set_text("MHAVINGDISC", "0.00");
  set_text("MCHANGEDISC", "0.00");
  ENABLEDISABLECONTROL("C");
  OARRSERVER = rt::make_ref<DISCSERVER>();
  if (ui::TBBROWSER* g = browser()) g->USEWITHFS(OARRSERVER, {}, {}, {}, Usual(GETBROWSERCOL()));
  TBDATADIALOG::POSTINIT();
}

void CREATEDISCOUNTWIN::DESTROY() {
  Ref<gui::Window> keep(this);
  DISCTBL.reset();
  TBDATADIALOG::DESTROY();
}

Array CREATEDISCOUNTWIN::GETBROWSERCOL() const {
  auto c = [](const char* caption, const char* field, long width) {
    return Usual(Array{Usual(caption), Usual(Symbol(field)), whole(width)});
  };
  return Array{c("Particular", "PART", 25), c("Old Discount", "DISCRATE", 15), c("New Discount", "NEWDISC", 15)};
}

bool CREATEDISCOUNTWIN::ENABLEDISABLECONTROL(const std::string& dimension) {
  struct Switch {
    const char* value;
    std::vector<const char*> enabled, disabled, emptied;
  };
  static const Switch table[] = {
      {"C",
       {"MPDCATNAME", "MMDGPCODE1", "MMDCUCODE1", "MMDCUNAME1"},
       {"MPDCATNAME1", "MMDGPCODE", "MMDCUCODE", "MMDCUNAME"},
       {"MPDCATNAME1"}},
      {"G",
       {"MMDGPCODE", "MPDCATNAME1", "MMDCUCODE1", "MMDCUNAME1"},
       {"MMDGPCODE1", "MPDCATNAME", "MMDCUCODE", "MMDCUNAME"},
       {"MMDGPCODE1", "MGPNAME1"}},
      {"P",
       {"MMDCUCODE", "MMDCUNAME", "MPDCATNAME1", "MMDGPCODE1"},
       {"MMDCUCODE1", "MMDCUNAME1", "MPDCATNAME", "MMDGPCODE"},
       {"MMDCUCODE1", "MMDCUNAME1"}},
  };
  for (const Switch& s : table) {
    if (dimension != s.value) continue;
    for (const char* n : s.enabled)
      if (gui::Control* c = control(Symbol(n))) c->set_enabled(true);
    for (const char* n : s.disabled)
      if (gui::Control* c = control(Symbol(n))) c->set_enabled(false);
    for (const char* n : s.emptied) set_text(n, "");
  }
  return true;
}

void CREATEDISCOUNTWIN::LISTBOXSELECT(const gui::Event& e) {
  TBDATADIALOG::LISTBOXSELECT(e);
  if (e.control && e.control == control(Symbol("MCMBUPDATE1"))) {
    auto* b = dynamic_cast<ui::TEXTCONTROL*>(e.control);
    ENABLEDISABLECONTROL(b ? rt::text_or_empty(b->VALUE()) : std::string());
  }
}

ui::TBTABLESLE* CREATEDISCOUNTWIN::lookup(const char* name) const {
  return dynamic_cast<ui::TBTABLESLE*>(control(Symbol(name)));
}

void CREATEDISCOUNTWIN::on_focus_lost(gui::Control& c) {
  Ref<gui::Window> keep(this);
  TBDATADIALOG::on_focus_lost(c);
  if (destroyed()) return;
  const std::string name = c.name().name();
  for (const Completion& k : kCompletions) {
    if (name != k.left) continue;
    ui::TBTABLESLE* f = lookup(k.left);
    if (!f || text_of(k.left).empty() || !f->TBSERVER) return;
    // The field's check leaves its table on the record it names.
    if (f->TBSEEK())
      set_text(k.filled, util::trim(rt::text_or_empty(f->TBSERVER->send(Symbol("FIELDGET"), {Usual(k.field)}))));
    return;
  }
}

DiscountChoice CREATEDISCOUNTWIN::read_window() {
  DiscountChoice c;
  const std::string mode = text_of("MCMBUPDATE"), dim = text_of("MCMBUPDATE1");
  c.mode = mode == "U" ? 'U' : 'C';
  c.dimension = dim.empty() ? 'C' : dim[0];
  // A field the run uses must name a record of its master: the target of
  // the chosen dimension and the filters of the other two.
  auto used = [&](char dimension, bool target) { return target == (dimension == c.dimension); };
  auto category = [&](const char* field, bool in_use) {
    const std::string name = text_of(field);
    if (name.empty()) return name;
    ui::TBTABLESLE* f = lookup(field);
    const std::string code =
        f && f->TBSERVER ? util::trim(rt::text_or_empty(f->RETURNVALUE())) : std::string();
    if (code.empty() && in_use && c.unknown.empty()) c.unknown = "category named " + name;
    return code;
  };
  auto code = [&](const char* field, const char* what, bool in_use) {
    const std::string value = rt::upper_ascii(text_of(field));
    ui::TBTABLESLE* f = lookup(field);
    if (!value.empty() && in_use && c.unknown.empty()) {
      if (f) f->VALUE(Usual(value));
      if (!f || !f->TBSERVER || !f->TBSEEK()) c.unknown = std::string(what) + " of code " + value;
    }
    return value;
  };
  c.target_category = category("MPDCATNAME", used('C', true));
  c.target_group = code("MMDGPCODE", "group", used('G', true));
  c.target_party = code("MMDCUCODE", "party", used('P', true));
  c.filter_category = category("MPDCATNAME1", used('C', false));
  c.filter_group = code("MMDGPCODE1", "group", used('G', false));
  c.filter_party = code("MMDCUCODE1", "party", used('P', false));
  c.threshold = std::atof(text_of("MHAVINGDISC").c_str());
  c.change = std::atof(text_of("MCHANGEDISC").c_str());
  return c;
}

bool CREATEDISCOUNTWIN::PBSHOW() {
  Ref<gui::Window> keep(this);
  const DiscountChoice c = read_window();
  MRNGARRAY.clear();
  refusal_ = choice_refusal(c);
  if (!refusal_.empty()) {
    util::error_box(refusal_);
    return true;
  }
  if (DISCTBL && *DISCTBL) MRNGARRAY = preview_steps(read_rules(**DISCTBL), c);
  OARRSERVER = rt::make_ref<DISCSERVER>();
  for (const DiscountStep& s : MRNGARRAY)
    OARRSERVER->UPDATEDATA({Usual("All Enteries Cash/Credit"), Usual(std::string(1, s.opened_by)), Usual(c.target_party),
                            Usual(c.target_category), Usual(c.target_group), Usual(s.old_discount), Usual(c.change),
                            Usual(s.opened_by == 'C' ? s.new_discount : 0.0),
                            Usual(s.opened_by == 'R' ? s.new_discount : 0.0), Usual(s.new_discount)});
  OARRSERVER->GOTOP();
  if (ui::TBBROWSER* g = browser()) {
    g->USEWITHFS(OARRSERVER, {}, {}, {}, Usual(GETBROWSERCOL()));
    g->refresh();
  }
  return true;
}

bool CREATEDISCOUNTWIN::PBUPDATE() {
  Ref<gui::Window> keep(this);
  const DiscountChoice c = read_window();
  refusal_.clear();
  last_ = {};
  if (MRNGARRAY.empty() || !DISCTBL || !*DISCTBL) {
    DESTROY();
    return true;
  }
  reposting::show_status("Please wait ... , Data is process ");
  const std::vector<DiscountRule> changes = collect_changes(read_rules(**DISCTBL), MRNGARRAY, c);
  const double limit = std::min(column_limit(**DISCTBL, "MDCASH"), column_limit(**DISCTBL, "MDCREDIT"));
  refusal_ = changes_refusal(changes, c, limit);
  if (!refusal_.empty()) {
    reposting::show_status("");
    util::error_box(refusal_);
    return true;
  }
  last_ = apply_changes(**DISCTBL, changes, c);
  reposting::show_status("");
  if (const std::string s = last_.summary(); !s.empty()) {
    util::warning_box(caption(), s);
    return true;
  }
  DESTROY();
  return true;
}

bool CREATEDISCOUNTWIN::PBEXIT() {
  DESTROY();
  return true;
}

const rt::ClassInfo& CREATEDISCOUNTWIN::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> CREATEDISCOUNTWIN& { return static_cast<CREATEDISCOUNTWIN&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("CREATEDISCOUNTWIN", &ui::TBDATADIALOG::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<CREATEDISCOUNTWIN>()); })
          .method("ENABLEDISABLECONTROL",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).ENABLEDISABLECONTROL(rt::text_or_empty(rt::arg(a, 0))));
                  })
          .method("PBSHOW", [self](rt::Object& o, Args) { return Usual(self(o).PBSHOW()); })
          .method("PBUPDATE", [self](rt::Object& o, Args) { return Usual(self(o).PBUPDATE()); })
          .method("PBEXIT", [self](rt::Object& o, Args) { return Usual(self(o).PBEXIT()); })
          .method("GETBROWSERCOL", [self](rt::Object& o, Args) { return Usual(self(o).GETBROWSERCOL()); });
  return c;
}

void register_create_discount_window() {
  rt::register_class(DISCSERVER::klass());
  rt::register_class(CREATEDISCOUNTWIN::klass());
}

}  // namespace quim::maintenance::masterupd

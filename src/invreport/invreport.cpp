#include "invreport/invreport.h"

#include <cctype>
#include <optional>

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/stock/stockrules.h"
#include "inventory/lookupfields.h"
#include "inventory/picklists.h"
#include "inventory/tablewalk.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "ui/controls/lookupedit.h"
#include "ui/dialogs/paramcontrol.h"
#include "ui/dialogs/paramwindow.h"
#include "util/messages.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::invreport {

using data::DBFSERVER;
using data::inventory::txt;
using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

using Args = std::span<const Usual>;

std::string trim(std::string_view s) { return util::trim(s); }
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
const settings::SYSCONSTCLASS* sys() { return settings::has_sysconst() ? &settings::sysconst() : nullptr; }

ui::ParamWindowBase* as_param(const Usual& u) {
  return u.is_object() ? dynamic_cast<ui::ParamWindowBase*>(u.as_object().get()) : nullptr;
}
bool logic_or(const Usual& u, bool d) { return u.is_logic() ? u.as_logic() : d; }
rt::Ref<rt::CodeBlock> block_of(const Usual& u) { return u.is_block() ? u.as_block() : rt::Ref<rt::CodeBlock>(); }

// The text a control shows; empty for no control or a value not text.
std::string control_text(gui::Control* c) {
  if (!c) return {};
  if (c->typed_text()) return *c->typed_text();
  return c->value().is_string() ? c->value().str() : std::string();
}

// The groupings of the parties: code, caption, prompt, width, look-up field.
struct Grouping {
  const char* code;
  const char* caption;
  const char* prompt;
  long width;
  const char* lookup;
};
constexpr Grouping kGroupings[] = {
    {"SC", "Schedule", "A/c Group ", 40, nullptr},
    {"SN", "Station", "Station ", 15, "ESTATIONSLE"},
    {"AR", "Area", "Area ", 15, "EAREASLE"},
    {"RG", "Region", "Region ", 15, "EREGIONSLE"},
    {"SP", "Sales Person", "Sales Man ", 5, "ESALESPERSONSLE"},
    {"LC", "Locality", "Locality ", 20, "ELOCALITYSLE"},
    {"MR", "MSR", " Name ", 30, "EMSRNAMESLE"},
};
const Grouping& grouping(std::string_view code) {
  for (const Grouping& g : kGroupings)
    if (code == g.code && std::string_view(g.code) != "SC") return g;
  return kGroupings[0];
}

rt::Ref<data::FIELDSPEC> text_spec(long width) {
  switch (width) {
    case 1: return rt::make_ref<data::CHARACTER1>();
    case 5: return rt::make_ref<data::CHARACTER5>();
    case 15: return rt::make_ref<data::CHARACTER15>();
    case 20: return rt::make_ref<data::CHARACTER20>();
    case 30: return rt::make_ref<data::CHARACTER30>();
    default: return rt::make_ref<data::CHARACTER40>();
  }
}

// The look-up fields the grouping rows put in a parameter window.
template <class T>
void offer_lookup(const char* name) {
  if (ui::param_control_maker(Symbol(name))) return;
  ui::register_param_control(Symbol(name), [](Symbol field) {
    return rt::Ref<gui::Control>(rt::make_ref<T>(field.name()));
  });
}
void offer_lookups() {
  static const bool done = [] {
    offer_lookup<inventory::ESCHEDULENAMESLE>("ESCHEDULENAMESLE");
    offer_lookup<inventory::EREPCUSTSCHEDULENAMESLE>("EREPCUSTSCHEDULENAMESLE");
    offer_lookup<inventory::EREPSUPSCHEDULENAMESLE>("EREPSUPSCHEDULENAMESLE");
    offer_lookup<inventory::ESALESPERSONSLE>("ESALESPERSONSLE");
    offer_lookup<inventory::EMSRNAMESLE>("EMSRNAMESLE");
    return true;
  }();
  (void)done;
}

// A look-up class by name when the program has one; nil gives the plain edit.
Usual lookup_class(const char* name) {
  offer_lookups();
  if (name && ui::param_control_maker(Symbol(name))) return Usual(Symbol(name));
  return {};
}

// The name of an account schedule; empty when it is not in the table.
std::string schedule_name(long no) {
  if (no == 0) return {};
  rt::Ref<DBFSERVER> t = data::inventory::desc::open_by_file(rt::settings().default_dir, "SCHEDULE", false, true);
  if (!t) return {};
  util::CloseOnExit close(*t);
  for (t->GOTOP(); !t->EOF_(); t->SKIP())
    if (static_cast<long>(data::inventory::num(*t, "SCISNO")) == no) return txt(*t, "SCNAME");
  return {};
}

}  // namespace

bool party_in_group(std::string_view party_value, std::string_view group) {
  return upper(trim(party_value)) == upper(trim(group));
}

const rt::ClassInfo& TBWINREPORTVX::klass() {
  auto self = [](rt::Object& o) -> TBWINREPORTVX& { return static_cast<TBWINREPORTVX&>(o); };
  auto button = [self](bool (TBWINREPORTVX::*m)(ui::ParamWindowBase*)) {
    return [self, m](rt::Object& o, Args a) { return Usual((self(o).*m)(as_param(rt::arg(a, 0)))); };
  };
  static const rt::ClassInfo c =
      rt::ClassInfo("TBWINREPORTVX", &report::TBWINREPORT::klass())
          .method("PBATTRIBLIST", button(&TBWINREPORTVX::PBATTRIBLIST))
          .method("PBGROUPLIST",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).PBGROUPLIST(as_param(rt::arg(a, 0)), logic_or(rt::arg(a, 1), true),
                                                     logic_or(rt::arg(a, 2), false)));
                  })
          .method("PBMSGROUPLIST",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).PBMSGROUPLIST(as_param(rt::arg(a, 0)), logic_or(rt::arg(a, 1), true),
                                                       logic_or(rt::arg(a, 2), false)));
                  })
          .method("PBCATEGORYLIST", button(&TBWINREPORTVX::PBCATEGORYLIST))
          .method("PBPRODUCTLIST",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).PBPRODUCTLIST(as_param(rt::arg(a, 0)), logic_or(rt::arg(a, 1), true)));
                  })
          .method("PBADVPRODLIST",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).PBADVPRODLIST(as_param(rt::arg(a, 0)), block_of(rt::arg(a, 1)),
                                                       logic_or(rt::arg(a, 2), true)));
                  })
          .method("PBADVGROUPPRODLIST",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).PBADVGROUPPRODLIST(as_param(rt::arg(a, 0)), block_of(rt::arg(a, 1)),
                                                            logic_or(rt::arg(a, 2), true)));
                  })
          .method("PBADVGROUPCATPRODLIST",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).PBADVGROUPCATPRODLIST(as_param(rt::arg(a, 0)), block_of(rt::arg(a, 1)),
                                                               logic_or(rt::arg(a, 2), true)));
                  })
          .method("PBCUSTLIST", button(&TBWINREPORTVX::PBCUSTLIST))
          .method("PBSCACLIST", button(&TBWINREPORTVX::PBSCACLIST))
          .method("PBSUPLIST", button(&TBWINREPORTVX::PBSUPLIST))
          .method("PBSCSUPLIST", button(&TBWINREPORTVX::PBSCSUPLIST))
          .method("PBPOSTINGACLIST",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).PBPOSTINGACLIST(as_param(rt::arg(a, 0)), logic_or(rt::arg(a, 1), true)));
                  })
          .method("PBMSRLIST", button(&TBWINREPORTVX::PBMSRLIST))
          .method("PBASMLIST", button(&TBWINREPORTVX::PBASMLIST))
          .method("PBSHELFLIST", button(&TBWINREPORTVX::PBSHELFLIST))
          .method("PBGENRICLIST", button(&TBWINREPORTVX::PBGENRICLIST))
          .method("PBMONTHLIST", button(&TBWINREPORTVX::PBMONTHLIST))
          .method("PBCDTYPELIST",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).PBCDTYPELIST(as_param(rt::arg(a, 0)), logic_or(rt::arg(a, 1), false),
                                                      logic_or(rt::arg(a, 2), false)));
                  })
          .method("PBCDTYPELISTWITHCRDR", button(&TBWINREPORTVX::PBCDTYPELISTWITHCRDR))
          .method("PBCUSTLISTBYGROUP",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).PBCUSTLISTBYGROUP(as_param(rt::arg(a, 0)), logic_or(rt::arg(a, 1), true)));
                  })
          .method("PBSUPLISTBYGROUP",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).PBSUPLISTBYGROUP(as_param(rt::arg(a, 0)), logic_or(rt::arg(a, 1), true)));
                  })
          .method("CUSTLISTOPTWINUPDATEPARAM",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).CUSTLISTOPTWINUPDATEPARAM(as_param(rt::arg(a, 0))));
                  })
          .method("SUPLISTOPTWINUPDATEPARAM",
                  [self](rt::Object& o, Args a) {
                    return Usual(self(o).SUPLISTOPTWINUPDATEPARAM(as_param(rt::arg(a, 0))));
                  })
          .method("FILLATARRAY", [self](rt::Object& o, Args) { return Usual(self(o).FILLATARRAY()); });
  return c;
}

void TBWINREPORTVX::INIT(gui::Window* owner, bool dialog_owned, bool dialog, bool with_window) {
  REPORTINBOX = sys() && sys()->SALESINBOX;
  report::TBWINREPORT::INIT(owner, dialog_owned, dialog, with_window);
  CUSTLISTOPT = sys() ? trim(sys()->REPCUSTLISTOPT) : std::string("SC");
  SUPLISTOPT = sys() ? trim(sys()->REPSUPLISTOPT) : std::string("SC");
  // Suppliers have no representatives to be grouped by.
  if (SUPLISTOPT == "MR") SUPLISTOPT = "SC";
  MSCISNO = settings::has_vxconst() ? settings::vxconst().REPSSCISNO : 0;
}

// --- shared ---------------------------------------------------------------------------

ListWindow TBWINREPORTVX::beside(std::string caption, Usual rows, Usual width) const {
  ListWindow w;
  w.caption = std::move(caption);
  w.rows = std::move(rows);
  w.width = std::move(width);
  gui::Window* pw = param_window_as_window();
  w.origin = Usual(Array{Usual(static_cast<long>(pw ? pw->size().width : 0)), Usual(0L)});
  w.owner = rt::Ref<gui::Window>(pw);
  return w;
}

bool TBWINREPORTVX::table_ready(const rt::Ref<DBFSERVER>& t, std::string_view what) const {
  if (t && t->USED()) return true;
  util::error_box("The " + std::string(what) + " table of this report is not open, so its list cannot be shown.");
  return false;
}

void TBWINREPORTVX::store_resetting_products(Array& display, Array& range, Array new_display, Array new_range) {
  if (choice_changed(new_range, range)) {
    PDARRAY = Array();
    PDRNGARRAY = Array();
  }
  display = std::move(new_display);
  range = std::move(new_range);
}

// --- the pick-list buttons ---------------------------------------------------------------

bool TBWINREPORTVX::PBATTRIBLIST(ui::ParamWindowBase*) {
  Array d = ATARRAY.clone(), r = ATRNGARRAY.clone();
  if (GETATTRIBLIST(d, r, beside({}))) store_resetting_products(ATARRAY, ATRNGARRAY, d, r);
  return true;
}

bool TBWINREPORTVX::PBGROUPLIST(ui::ParamWindowBase*, bool show, bool select_all) {
  if (!table_ready(GROUPTBL, "product group")) return true;
  Array d = GPARRAY.clone(), r = GPRNGARRAY.clone();
  ListWindow w = beside("Group List", Usual(10), Usual(40));
  w.show = show;
  if (GETMGLIST(*GROUPTBL, d, r, 1, w, select_all)) store_resetting_products(GPARRAY, GPRNGARRAY, d, r);
  return true;
}

bool TBWINREPORTVX::PBMSGROUPLIST(ui::ParamWindowBase*, bool show, bool select_all) {
  if (!table_ready(MGRPTBL, "master group")) return true;
  Array d = MGARRAY.clone(), r = MGRNGARRAY.clone();
  ListWindow w = beside("Master Group List", Usual(10));
  w.show = show;
  if (GETMGLIST(*MGRPTBL, d, r, 2, w, select_all)) store_resetting_products(MGARRAY, MGRNGARRAY, d, r);
  return true;
}

bool TBWINREPORTVX::PBCATEGORYLIST(ui::ParamWindowBase*) {
  Array d = CATARRAY.clone(), r = CATRNGARRAY.clone();
  ListWindow w = beside({});
  if (GETCATEGORYLIST(d, r, w)) store_resetting_products(CATARRAY, CATRNGARRAY, d, r);
  return true;
}

bool TBWINREPORTVX::PBPRODUCTLIST(ui::ParamWindowBase*, bool show) {
  if (!table_ready(PRODTBL, "product")) return true;
  Array d = PDARRAY.clone(), r = PDRNGARRAY.clone();
  inventory::ProductPick p;
  p.order = Usual(PRODLISTORDER);
  if (PRODLISTBYGROUP) p.groups = GPRNGARRAY;
  p.attributes = ATRNGARRAY;
  // A product choice already made is shown again as it stands.
  p.use_categories = d.empty() || r.empty();
  const ListWindow b = beside("PRODUCT LIST");
  p.window = inventory::titled_window(show, b.caption);
  p.window.origin = b.origin;
  p.window.owner = b.owner;
  if (inventory::GETPDLIST(*PRODTBL, d, r, p)) {
    PDARRAY = d;
    PDRNGARRAY = r;
  }
  return true;
}

bool TBWINREPORTVX::advanced_products(bool by_group, bool category_filter, rt::Ref<rt::CodeBlock> range_row,
                                      bool windows) {
  if (!table_ready(PRODTBL, "product") || !table_ready(GROUPTBL, "product group")) return true;
  Array d, r, groups;
  const ListWindow b = beside("PRODUCT LIST", Usual(20), Usual(40));
  bool ok;
  if (by_group) {
    GroupProductPick p;
    p.groups = MGRNGARRAY;
    p.attributes = ATRNGARRAY;
    p.initial = PRODSELECTEDFLAG;
    p.order = static_cast<int>(ADVPRODLISTORDER);
    p.windows = windows;
    p.row = std::move(range_row);
    if (category_filter)
      p.categories = CATRNGARRAY;
    else
      p.pick_categories = true;
    p.window = b;
    ok = GETADVGROUPPDLIST(*PRODTBL, *GROUPTBL, d, r, groups, p);
  } else {
    inventory::MasterGroupPick p;
    p.master_groups = MGRNGARRAY;
    p.attributes = ATRNGARRAY;
    p.initial_flag = PRODSELECTEDFLAG;
    p.order = static_cast<int>(ADVPRODLISTORDER);
    p.row = std::move(range_row);
    p.window = inventory::titled_window(windows, b.caption);
    p.window.origin = b.origin;
    p.window.owner = b.owner;
    ok = inventory::GETADVPDLIST(*PRODTBL, *GROUPTBL, d, r, groups, p);
  }
  if (ok) {
    PDARRAY = d;
    PDRNGARRAY = r;
    MGARRAY = groups;
  }
  return true;
}

bool TBWINREPORTVX::PBADVPRODLIST(ui::ParamWindowBase*, rt::Ref<rt::CodeBlock> range_row, bool windows) {
  return advanced_products(false, false, std::move(range_row), windows);
}
bool TBWINREPORTVX::PBADVGROUPPRODLIST(ui::ParamWindowBase*, rt::Ref<rt::CodeBlock> range_row, bool windows) {
  return advanced_products(true, false, std::move(range_row), windows);
}
bool TBWINREPORTVX::PBADVGROUPCATPRODLIST(ui::ParamWindowBase*, rt::Ref<rt::CodeBlock> range_row, bool windows) {
  return advanced_products(true, true, std::move(range_row), windows);
}

// The customers or suppliers of a schedule, built (or taken from the
// program's list of that schedule) without a window, then picked on a copy:
// OK hands the flags back to the stored list.
bool TBWINREPORTVX::pick_party_schedule(bool customers, long schedule, const std::string& name,
                                        const std::string& caption, Usual width, bool show) {
  Array d, r;
  ListWindow hidden = beside(caption, {}, width);
  hidden.show = false;
  if (customers) {
    if (!table_ready(CUSTTBL, "customer")) return true;
    inventory::PartyPick p;
    p.schedule = schedule;
    p.cache_key = name;
    p.table = CUSTTBL.get();
    p.window.show = false;
    inventory::GETSCACCU(d, r, p);
  } else {
    if (!table_ready(SUPTBL, "supplier")) return true;
    GETSCACSU(schedule, name, {}, SUPTBL.get(), d, r, hidden);
  }
  Array dc = d.clone(), rc = r.clone();
  ListWindow w = beside(caption, {}, width);
  if (show && !show_list(dc, rc, w)) return true;
  // The list may be the program's list of the schedule: its flags follow.
  for (std::size_t i = 1; i <= r.size() && i <= rc.size(); ++i) {
    Array row = r[i].as_array();
    if (row.size() >= 2) row[2] = rc[i].as_array()[2];
  }
  if (customers) {
    CUARRAY = d;
    CURNGARRAY = r;
  } else {
    SUARRAY = d;
    SURNGARRAY = r;
  }
  return true;
}

bool TBWINREPORTVX::PBCUSTLIST(ui::ParamWindowBase*) {
  return pick_party_schedule(true, 0, {}, "Customer List", Usual(50), true);
}

namespace {
// The schedule a schedule button works with: the window's MSCNAME field
// when it holds one, else the settings' schedule of that side.
std::pair<long, std::string> schedule_of(report::TBWINREPORT& r, bool customers) {
  if (gui::Control* c = r.GETCONTROL(Symbol("MSCNAME")); c && !trim(control_text(c)).empty()) {
    if (auto* l = dynamic_cast<ui::TBTABLESLE*>(c)) {
      const Usual no = l->RETURNVALUE();
      const Usual name = l->DISPLAYVALUE();
      return {no.is_number() ? static_cast<long>(no.as_double()) : 0, name.is_string() ? name.str() : std::string()};
    }
  }
  long no = 0;
  if (customers && settings::has_vxconst()) no = static_cast<long>(settings::vxconst().REPSCISNO);
  if (!customers && settings::has_sysconst()) no = settings::sysconst().SUPSCISNO;
  return {no, schedule_name(no)};
}
}  // namespace

bool TBWINREPORTVX::PBSCACLIST(ui::ParamWindowBase*) {
  const auto [no, name] = schedule_of(*this, true);
  return pick_party_schedule(true, no, name, "CUSTOMER LIST", Usual(50), true);
}

bool TBWINREPORTVX::PBSUPLIST(ui::ParamWindowBase*) {
  if (!table_ready(SUPTBL, "supplier")) return true;
  Array d = SUARRAY.clone(), r = SURNGARRAY.clone();
  inventory::PartyPick p;
  p.table = SUPTBL.get();
  p.by_account = SUPLISTOFMASTERAC;
  const ListWindow b = beside("Supplier List");
  p.window = inventory::titled_window(true, b.caption);
  p.window.origin = b.origin;
  p.window.owner = b.owner;
  if (inventory::GETSCACSUP(d, r, p)) {
    SUARRAY = d;
    SURNGARRAY = r;
  }
  return true;
}

bool TBWINREPORTVX::PBSCSUPLIST(ui::ParamWindowBase*) {
  if (!table_ready(SUPTBL, "supplier")) return true;
  const auto [no, name] = schedule_of(*this, false);
  Array d, r;
  inventory::PartyPick p;
  p.schedule = no;
  p.table = SUPTBL.get();
  p.by_account = SUPLISTOFMASTERAC;
  const ListWindow b = beside("SUPPLIER LIST", {}, Usual(50));
  p.window = inventory::titled_window(true, b.caption);
  p.window.width = 50;
  p.window.origin = b.origin;
  p.window.owner = b.owner;
  if (inventory::GETSCACSUP(d, r, p)) {
    SUARRAY = d;
    SURNGARRAY = r;
  }
  return true;
}

bool TBWINREPORTVX::PBPOSTINGACLIST(ui::ParamWindowBase*, bool show) {
  Array d = CUARRAY.clone(), r = CURNGARRAY.clone();
  ListWindow w = beside("Account List");
  w.show = show;
  if (GETCUPOSTAC(0, d, r, w)) {
    CUARRAY = d;
    CURNGARRAY = r;
  }
  return true;
}

bool TBWINREPORTVX::PBMSRLIST(ui::ParamWindowBase*) {
  if (!table_ready(MSRTBL, "representative")) return true;
  Array d = MRARRAY.clone(), r = MRRNGARRAY.clone();
  const ListWindow b = beside({});
  inventory::PickWindow w = inventory::titled_window(true, "");
  w.origin = b.origin;
  w.owner = b.owner;
  if (inventory::GETRMDMMRLIST(DMTBL.get(), MSRTBL.get(), "M", d, r, w)) {
    MRARRAY = d;
    MRRNGARRAY = r;
  }
  return true;
}

bool TBWINREPORTVX::PBASMLIST(ui::ParamWindowBase*) {
  if (!table_ready(DMTBL, "area sales manager")) return true;
  if (DMARRAY.empty() || DMRNGARRAY.empty()) {
    Array d, r;
    inventory::OrderKept order(*DMTBL);
    DMTBL->SETORDER(Usual("DM_NM"));
    for (DMTBL->GOTOP(); !DMTBL->EOF_(); DMTBL->SKIP(), data::inventory::process_pending_events()) {
      d.add(Usual(Array{Usual(txt(*DMTBL, "DMNAME"))}));
      r.add(Usual(Array{Usual(txt(*DMTBL, "DMCODE")), Usual(false)}));
    }
    DMARRAY = d;
    DMRNGARRAY = r;
  }
  Array d = DMARRAY.clone(), r = DMRNGARRAY.clone();
  if (show_list(d, r, beside("A.S.M. LIST", Usual(12), Usual(1)))) {
    DMARRAY = d;
    DMRNGARRAY = r;
  }
  return true;
}

bool TBWINREPORTVX::PBSHELFLIST(ui::ParamWindowBase*) {
  Array d = SHELFARRAY.clone(), r = SHELFRNGARRAY.clone();
  if (GETSHELFLIST(d, r, beside("Shelf List", {}, Usual(50)))) {
    SHELFARRAY = d;
    SHELFRNGARRAY = r;
  }
  return true;
}

bool TBWINREPORTVX::PBGENRICLIST(ui::ParamWindowBase*) {
  Array d, r;
  if (GETGENLIST(nullptr, d, r, beside("Genric List", {}, Usual(50)))) {
    GENARRAY = d;
    GENRNGARRAY = r;
  }
  return true;
}

bool TBWINREPORTVX::PBMONTHLIST(ui::ParamWindowBase*) {
  if (MNTHARRAY.empty() || MNTHRNGARRAY.empty() || MNTHARRAY.size() != MNTHRNGARRAY.size()) {
    const Usual start = data::global_setting(Symbol("STARTFY"));
    month_list(start.is_date() ? start.as_date() : rt::Date(), MNTHARRAY, MNTHRNGARRAY);
  }
  Array d = MNTHARRAY.clone(), r = MNTHRNGARRAY.clone();
  if (show_list(d, r, beside(" Month ", Usual(12), Usual(1)))) {
    MNTHARRAY = d;
    MNTHRNGARRAY = r;
  }
  return true;
}

bool TBWINREPORTVX::PBCDTYPELIST(ui::ParamWindowBase*, bool credit_debit, bool purchase) {
  NoteTypes t;
  t.credit_debit = credit_debit;
  t.purchase = purchase;
  t.expiry = !sys() || sys()->USEEXPIRY;
  t.account_notes = settings::has_vxconst() && settings::vxconst().JZQFLAG;
  Array d, r;
  note_type_list(t, note_type_codes(SALERTNTYPES), d, r);
  if (show_list(d, r, beside("Select Types", Usual(5)))) {
    std::string chosen;
    for (const std::string& code : selected_keys(r)) chosen += code;
    SALERTNTYPES = chosen;
  }
  return true;
}

bool TBWINREPORTVX::PBCDTYPELISTWITHCRDR(ui::ParamWindowBase* w) { return PBCDTYPELIST(w, true, false); }

bool TBWINREPORTVX::FILLATARRAY() {
  Array d, r;
  ListWindow w;
  w.show = false;
  GETATTRIBLIST(d, r, w);
  ATARRAY = d;
  ATRNGARRAY = r;
  return true;
}

Array TBWINREPORTVX::FILLVALUEARRAY(const std::string& name, const std::string& code) const {
  return valuation_rates(name, code);
}

// --- columns ---------------------------------------------------------------------------

rt::Ref<TBREPORTPACKCOL> TBWINREPORTVX::ADDPACKCOLUMN(Symbol name, const Usual& caption,
                                                      rt::Ref<data::FIELDSPEC> spec, report::TBREPORTCOL::Options o) {
  register_column_classes();
  auto c = rt::Ref<TBREPORTPACKCOL>(
      static_cast<TBREPORTPACKCOL*>(ADDCOLUMN(name, caption, std::move(spec), std::move(o), Symbol("TBREPORTPACKCOL")).get()));
  c->REPORTINBOX = REPORTINBOX;
  PACKINGCOLUMN_ = c.get();
  return c;
}

rt::Ref<TBREPORTQTYCOL> TBWINREPORTVX::ADDQTYCOLUMN(Symbol name, const Usual& caption, rt::Ref<data::FIELDSPEC> spec,
                                                    report::TBREPORTCOL::Options o, TBREPORTPACKCOL* packing) {
  if (!spec) throw std::invalid_argument("ADDQTYCOLUMN: a quantity column needs a field spec");
  register_column_classes();
  if (REPORTINBOX && spec->LENGTH() - spec->DECIMALS() < 10) {
    spec = rt::make_ref<data::NUMERICFS>(10 + spec->DECIMALS(), spec->DECIMALS());
    o.width = Usual();
  }
  const long l = spec->LENGTH(), d = spec->DECIMALS();
  auto c = rt::Ref<TBREPORTQTYCOL>(
      static_cast<TBREPORTQTYCOL*>(ADDCOLUMN(name, caption, spec, std::move(o), Symbol("TBREPORTQTYCOL")).get()));
  c->REPORTINBOX = REPORTINBOX;
  c->PACKINGCOL = packing ? packing : PACKINGCOLUMN_;
  const long b = REPORTINBOX ? 6 : 0;
  c->BOXQTYPICT = REPORTINBOX ? "99999" : "";
  auto nines = [](long n) { return std::string(static_cast<std::size_t>(std::max(0L, n)), '9'); };
  c->LOOSEQTYPICT = d > 0 ? nines(l - d - 1 - b) + "." + nines(d) : nines(l - b);
  return c;
}

rt::Ref<TBREPORTRATECOL> TBWINREPORTVX::ADDRATECOLUMN(Symbol name, const Usual& caption,
                                                      rt::Ref<data::FIELDSPEC> spec, report::TBREPORTCOL::Options o,
                                                      TBREPORTPACKCOL* packing) {
  register_column_classes();
  auto c = rt::Ref<TBREPORTRATECOL>(
      static_cast<TBREPORTRATECOL*>(ADDCOLUMN(name, caption, std::move(spec), std::move(o), Symbol("TBREPORTRATECOL")).get()));
  c->REPORTINBOX = REPORTINBOX;
  c->PACKINGCOL = packing ? packing : PACKINGCOLUMN_;
  return c;
}

// --- customer and supplier grouping ----------------------------------------------------------

std::string TBWINREPORTVX::grouping_caption(std::string_view code) {
  const Grouping& g = grouping(code);
  return std::string_view(g.code) == "SC" ? std::string("A/c Group") : std::string(g.caption);
}

long TBWINREPORTVX::grouping_width(std::string_view code) { return grouping(code).width; }

bool TBWINREPORTVX::CUSTLISTGROUPADDPARAM(double row, double col, long prompt_width, long field_width,
                                          double button_row, double button_col, long button_width, bool limited,
                                          bool posting) {
  return group_add_param(PartySide::Customer, row, col, prompt_width, field_width, button_row, button_col,
                         button_width, limited, posting);
}

bool TBWINREPORTVX::SUPLISTGROUPADDPARAM(double row, double col, long prompt_width, long field_width,
                                         double button_row, double button_col, long button_width, bool limited) {
  return group_add_param(PartySide::Supplier, row, col, prompt_width, field_width, button_row, button_col,
                         button_width, limited, false);
}

bool TBWINREPORTVX::group_add_param(PartySide side, double row, double col, long prompt_width, long field_width,
                                    double button_row, double button_col, long button_width, bool limited,
                                    bool posting) {
  const bool cust = side == PartySide::Customer;
  std::string& opt = cust ? CUSTLISTOPT : SUPLISTOPT;
  const std::string suffix = prompt_width >= 15 ? (cust ? "For Customer List" : "For Supplier List") : "";
  if (opt == "UD") {
    // The user chooses the grouping in a small window first.
    auto w = rt::make_ref<ui::PARAMETERWINDOW>();
    gui::Window::construct(*w, OOWNER);
    Array items;
    for (const Grouping& g : kGroupings) {
      // Suppliers have no representatives to be grouped by.
      if (!cust && std::string_view(g.code) == "MR") continue;
      items.add(Usual(Array{Usual(g.caption), Usual(g.code)}));
    }
    const Symbol field(cust ? "CUSTLISTOPT" : "SUPLISTOPT");
    w->ADDPARAM(1, 2, Usual(cust ? "Customer List For" : "Supplier List For"), 15, Usual(field), 12, Usual("SC"),
                Usual(rt::Ref<rt::Object>(rt::make_ref<data::CHARACTER1>())), Usual(Symbol("TBCOMBOBOX")), Usual(items),
                {}, {}, {}, Usual(cust ? "Report PARAMETERS, Customer Option" : "Report PARAMETERS, Supplier Option"));
    w->DRAWPARAM(Usual(cust ? "Customer List Option" : "Supplier List Option"), Usual(Array{Usual(0L), Usual(0L)}),
                 Usual(rt::Ref<rt::Object>(this)), {}, Usual(cust ? "CustListOptWin" : "SupListOptWin"));
    if (!w->destroyed()) w->SHOW(Usual(3L));
    if (opt == "UD") opt = "SC";
  }
  const Grouping& g = grouping(opt);
  std::string prompt = g.prompt;
  if (std::string_view(g.code) == "MR") prompt = (sys() ? trim(sys()->MSRPRMPT) : std::string("MSR")) + " Name ";
  prompt += suffix;
  Usual klass;
  if (std::string_view(g.code) == "SC")
    klass = lookup_class(limited ? (cust ? "EREPCUSTSCHEDULENAMESLE" : "EREPSUPSCHEDULENAMESLE") : "ESCHEDULENAMESLE");
  else
    klass = lookup_class(g.lookup);
  const Symbol field(cust ? "CUSTLISTGROUP" : "SUPLISTGROUP");
  ADDPARAM(row, col, Usual(prompt), prompt_width, Usual(field), field_width, Usual(cust ? CUSTLISTGROUP : SUPLISTGROUP),
           Usual(rt::Ref<rt::Object>(text_spec(g.width))), Usual(Symbol("TBSINGLELINEEDIT")), {}, {}, {}, klass);
  if (posting)
    ADDPARAM(button_row, button_col, Usual("PostAc. List..."), button_width, Usual(Symbol("PBPOSTINGACLIST")), {}, {},
             {}, Usual(Symbol("TBPUSHBUTTON")));
  else
    ADDPARAM(button_row, button_col, Usual(cust ? "Customer List..." : "Supplier List..."), button_width,
             Usual(Symbol(cust ? "PBCUSTLISTBYGROUP" : "PBSUPLISTBYGROUP")), {}, {}, {}, Usual(Symbol("TBPUSHBUTTON")));
  return true;
}

bool TBWINREPORTVX::option_window_ok(PartySide side, ui::ParamWindowBase* w) {
  const bool cust = side == PartySide::Customer;
  if (!w) return true;
  const Usual v = w->GETPARAMVALUE(Symbol(cust ? "CUSTLISTOPT" : "SUPLISTOPT"));
  (cust ? CUSTLISTOPT : SUPLISTOPT) = v.is_string() ? trim(v.str()) : std::string("SC");
  return true;
}

bool TBWINREPORTVX::group_postinit(PartySide side) {
  const bool cust = side == PartySide::Customer;
  gui::Control* c = GETCONTROL(Symbol(cust ? "CUSTLISTGROUP" : "SUPLISTGROUP"));
  if (!c) return true;
  auto* l = dynamic_cast<ui::TBTABLESLE*>(c);
  if (l) {
    // A look-up made by the parameter window gets its list now, as a
    // field made on a form does when it is constructed.
    l->DRAWBUTTON();
    l->PREINIT();
    l->CREATETABLE();
  }
  if ((cust ? CUSTLISTOPT : SUPLISTOPT) == "SC" && l)
    l->RETURNVALUE(Usual(static_cast<long>(MSCISNO)));
  else
    c->set_value(Usual(std::string(static_cast<std::size_t>(cust ? CUSTLISTGROUPNAMEWIDTH() : SUPLISTGROUPNAMEWIDTH()), ' ')));
  return true;
}

bool TBWINREPORTVX::group_updateparam(PartySide side) {
  const bool cust = side == PartySide::Customer;
  gui::Control* c = GETCONTROL(Symbol(cust ? "CUSTLISTGROUP" : "SUPLISTGROUP"));
  auto* l = dynamic_cast<ui::TBTABLESLE*>(c);
  const bool empty = trim(control_text(c)).empty();
  std::string& group = cust ? CUSTLISTGROUP : SUPLISTGROUP;
  if (empty) {
    group.clear();
  } else {
    const Usual shown = l ? l->DISPLAYVALUE() : Usual(control_text(c));
    group = shown.is_string() ? shown.str() : control_text(c);
  }
  if ((cust ? CUSTLISTOPT : SUPLISTOPT) == "SC") {
    MSCNAME = group;
    const Usual no = (!empty && l) ? l->RETURNVALUE() : Usual();
    MSCISNO = no.is_number() && no.as_double() > 0 ? static_cast<std::uint32_t>(no.as_double()) : 0u;
  }
  return true;
}

bool TBWINREPORTVX::list_by_group(PartySide side, bool show) {
  const bool cust = side == PartySide::Customer;
  const std::string opt = cust ? CUSTLISTOPT : SUPLISTOPT;
  gui::Control* c = GETCONTROL(Symbol(cust ? "CUSTLISTGROUP" : "SUPLISTGROUP"));
  auto* l = dynamic_cast<ui::TBTABLESLE*>(c);
  const std::string text = control_text(c);
  const bool empty = trim(text).empty();
  const std::string caption = cust ? "CUSTOMER LIST" : "Supplier LIST";
  if (opt == "SC") {
    long no = 0;
    std::string name;
    if (!empty && l) {
      const Usual r = l->RETURNVALUE();
      const Usual d = l->DISPLAYVALUE();
      no = r.is_number() ? static_cast<long>(r.as_double()) : 0;
      name = d.is_string() ? d.str() : std::string();
    }
    return pick_party_schedule(cust, no, name, caption, Usual(50), show);
  }
  const rt::Ref<DBFSERVER>& table = cust ? CUSTTBL : SUPTBL;
  if (!table_ready(table, cust ? "customer" : "supplier")) return true;
  std::string group = text;
  if (opt == "MR") {
    const Usual r = (!empty && l) ? l->RETURNVALUE() : Usual();
    group = empty ? std::string() : (r.is_string() ? r.str() : r.is_number() ? std::to_string(static_cast<long>(r.as_double())) : text);
  }
  const char* p = cust ? "CU" : "SU";
  auto field = [p](const char* rest) { return std::string(p) + rest; };
  rt::Ref<DBFSERVER> stations, shares;
  std::optional<util::CloseOnExit> close_stations, close_shares;
  if (opt == "AR" || opt == "RG") {
    stations = data::inventory::desc::open_by_file(rt::settings().default_dir, "STATION", false, true);
    if (stations) close_stations.emplace(*stations);
  }
  if (opt == "MR" && cust) {
    shares = data::inventory::desc::open_by_file(rt::settings().default_dir, "MS", false, true);
    if (shares) close_shares.emplace(*shares);
  }
  auto station_field = [&](const std::string& station, const char* f) -> std::string {
    if (!stations) return {};
    for (stations->GOTOP(); !stations->EOF_(); stations->SKIP())
      if (party_in_group(txt(*stations, "SNNAME"), station)) return txt(*stations, f);
    return {};
  };
  Array d, r;
  DBFSERVER& t = *table;
  for (t.GOTOP(); !t.EOF_(); t.SKIP(), data::inventory::process_pending_events()) {
    bool take = false;
    if (trim(group).empty()) {
      take = true;
    } else if (opt == "SN") {
      take = party_in_group(txt(t, field("STATION").c_str()), group);
    } else if (opt == "AR") {
      take = party_in_group(station_field(txt(t, field("STATION").c_str()), "SNARNAME"), group);
    } else if (opt == "RG") {
      take = party_in_group(station_field(txt(t, field("STATION").c_str()), "SNRGNAME"), group);
    } else if (opt == "SP") {
      take = party_in_group(txt(t, field("SPCODE").c_str()), group);
    } else if (opt == "LC") {
      take = party_in_group(txt(t, field("LOCALITY").c_str()), group);
    } else if (opt == "MR" && cust && shares) {
      const std::string code = txt(t, "CUCODE");
      for (shares->GOTOP(); !shares->EOF_() && !take; shares->SKIP())
        take = party_in_group(txt(*shares, "MSCUCODE"), code) && party_in_group(txt(*shares, "MSMRCODE"), group);
    }
    if (!take) continue;
    d.add(Usual(Array{Usual(txt(t, field("NAME").c_str()) + "( " + txt(t, field("CODE").c_str()) + ")" +
                            txt(t, field("STATION").c_str()))}));
    r.add(Usual(Array{Usual(txt(t, field("CODE").c_str())), Usual(true)}));
  }
  if (show && !show_list(d, r, beside(caption, {}, Usual(50)))) return true;
  (cust ? CUARRAY : SUARRAY) = d;
  (cust ? CURNGARRAY : SURNGARRAY) = r;
  return true;
}

}  // namespace quim::invreport

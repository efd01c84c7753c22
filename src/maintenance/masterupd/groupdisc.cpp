#include "maintenance/masterupd/groupdisc.h"

#include <span>

#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/opened_table.h"
#include "inventory/picklists.h"
#include "maintenance/masterupd/creatediscount.h"
#include "maintenance/reposting/frame.h"
#include "platform/gui/window.h"
#include "ui/dialogs/paramwindow.h"
#include "ui/controls/edits.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::maintenance::masterupd {

using data::accounting::padded;
using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

std::string ftext(data::DBFSERVER& t, const char* f) { return util::trim(rt::text_or_empty(t.FIELDGET(Usual(f)))); }
std::string amount(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", v);
  return b;
}
data::OpenAs shared(const char* order) {
  data::OpenAs how;
  how.order = Usual(order);
  how.optional = true;
  how.quiet = true;
  return how;
}

}  // namespace

std::string group_rates_refusal(const data::DBFSERVER& discounts, const GroupDiscountRates& r) {
  struct Rate {
    const char* caption;
    const char* field;
    double value;
  };
  for (const Rate& x : {Rate{"Cash Discount", "MDCASH", r.cash}, Rate{"Credit Discount", "MDCREDIT", r.credit},
                        Rate{"Less By", "MDLESS", r.less}, Rate{"Sales Mas Comm.", "MDSPCOMRT", r.commission},
                        Rate{"Scheme Discount", "MDSCHDISC", r.scheme}}) {
    const double limit = column_limit(discounts, x.field);
    if (x.value > limit + 1e-9 || x.value < -limit / 10 - 1e-9)
      return std::string(x.caption) + " " + amount(x.value) + " does not fit the discount master (at most " +
             amount(limit) + ").";
  }
  return {};
}

std::vector<std::string> ticked_customers(const Array& range_rows) {
  std::vector<std::string> out;
  for (std::size_t i = 1; i <= range_rows.size(); ++i) {
    if (!range_rows[i].is_array()) continue;
    const Array& r = range_rows[i].as_array();
    if (r.size() >= 2 && rt::is_true(r[2])) out.push_back(util::trim(rt::text_or_empty(r[1])));
  }
  return out;
}

GroupDiscountResult create_group_discounts(data::DBFSERVER& groups, data::DBFSERVER& discounts,
                                           const std::string& master_group, const std::vector<std::string>& customers,
                                           const GroupDiscountRates& rates) {
  GroupDiscountResult out;
  out.refusal = group_rates_refusal(discounts, rates);
  if (!out.refusal.empty()) return out;
  reposting::RepairLog log("Master Group Discounts");
  const std::vector<std::string> passes = customers.empty() ? std::vector<std::string>{std::string()} : customers;
  const std::string master = util::trim(master_group);
  groups.SETORDER(Usual("GP_GP"));
  discounts.SETORDER(Usual("MD_CD"));
  for (const std::string& customer : passes) {
    groups.SEEK(Usual(padded(master, 7)));
    for (; !groups.EOF_() && ftext(groups, "GPMGPCODE") == master; groups.SKIP(1)) {
      const std::string group = ftext(groups, "GPCODE");
      const std::string prefix = padded(customer, 7) + "   " + padded(group, 7);
      const bool there = discounts.SEEK(Usual(prefix)) && ftext(discounts, "MDCUCODE") == util::trim(customer) &&
                         ftext(discounts, "MDCATCODE").empty() && ftext(discounts, "MDGPCODE") == group;
      const std::string what = "customer " + (customer.empty() ? std::string("(all)") : customer) + ", group " + group;
      if (there) {
        ++out.existing;
        continue;
      }
      if (!discounts.APPEND()) {
        log.refused(what, "the discount master refused a new record");
        continue;
      }
      const bool ok = reposting::write_held(discounts, [&] {
        discounts.FIELDPUT(Usual("MDGPCODE"), Usual(group));
        discounts.FIELDPUT(Usual("MDCUCODE"), Usual(customer));
        discounts.FIELDPUT(Usual("MDCASH"), Usual(rates.cash));
        discounts.FIELDPUT(Usual("MDCREDIT"), Usual(rates.credit));
        discounts.FIELDPUT(Usual("MDLESS"), Usual(rates.less));
        discounts.FIELDPUT(Usual("MDSPCOMRT"), Usual(rates.commission));
        discounts.FIELDPUT(Usual("MDSCHDISC"), Usual(rates.scheme));
      });
      discounts.UNLOCK();
      if (ok) {
        ++out.created;
        log.changed(what, "created");
      } else {
        log.refused(what, "the discount master refused the values");
      }
    }
  }
  log.close();
  return out;
}

// ---------------------------------------------------------------- the task

CREATEMASTERGROUPDISCOUNT::CREATEMASTERGROUPDISCOUNT() = default;
CREATEMASTERGROUPDISCOUNT::~CREATEMASTERGROUPDISCOUNT() = default;

bool CREATEMASTERGROUPDISCOUNT::SHOW(Ref<gui::Window> owner) {
  Ref<rt::Object> keep(this);
  owner_ = owner;
  OPARAMWIN = rt::make_ref<ui::PARAMETERWINDOW>();
  gui::Window::construct(*OPARAMWIN, owner);
  const Usual edit(Symbol("TBSINGLELINEEDIT"));
  auto spec = [](rt::Ref<data::FIELDSPEC> s) { return Usual(rt::Ref<rt::Object>(std::move(s))); };
  OPARAMWIN->ADDPARAM(1L, 2L, "Master Group", 20L, Symbol("MMGCODE"), 22L, Usual("       "),
                      spec(rt::make_ref<data::CHARACTER7>()), edit, Usual(false), {}, {}, Usual(Symbol("EMSGROUPSLE")),
                      Usual("Report Parameters, Master Group Name"));
  OPARAMWIN->ADDPARAM(2L, 2L, "&Customer List...", 11L, Symbol("PBCUSTOMERLIST"), 0L, {}, {},
                      Symbol("TBPUSHBUTTON"), {}, 0L, {}, {}, Usual("Report Parameters, Customer List"));
  OPARAMWIN->ADDPARAM(3L, 2L, "Cash Discount", 20L, Symbol("MCASH"), 10L, Usual(MCASH),
                      spec(rt::make_ref<data::NUMERIC5_2>()), edit);
  OPARAMWIN->ADDPARAM(4L, 2L, "Credit Discount", 20L, Symbol("MCREDIT"), 10L, Usual(MCREDIT),
                      spec(rt::make_ref<data::NUMERIC5_2>()), edit);
  OPARAMWIN->ADDPARAM(5L, 2L, "Less By", 20L, Symbol("MLESS"), 10L, Usual(MLESS),
                      spec(rt::make_ref<data::NUMERIC5_2>()), edit);
  OPARAMWIN->ADDPARAM(6L, 2L, "Sales Mas Comm.", 20L, Symbol("MSPCOMRT"), 10L, Usual(MSPCOMRT),
                      spec(rt::make_ref<data::NUMERIC5_2>()), edit);
  OPARAMWIN->ADDPARAM(7L, 2L, "Scheme Discount", 20L, Symbol("MSCHDISC"), 10L, Usual(MSCHDISC),
                      spec(rt::make_ref<data::NUMERIC7_2>()), edit);
  OPARAMWIN->DRAWPARAM(Usual("MASTER GROUP WISE DISCOUNT MASTER INFORMATION (**ALL GROUP***)"),
                       Usual(Array{Usual(0L), Usual(0L)}), Usual(keep), Usual(true));
  if (OPARAMWIN->destroyed()) return false;
  const bool ok = OPARAMWIN->SHOW(Usual());
  OPARAMWIN->OCALLBACKOBJECT = nullptr;
  return ok;
}

bool CREATEMASTERGROUPDISCOUNT::PBCUSTOMERLIST() {
  Ref<rt::Object> keep(this);
  Array display, range;
  inventory::PartyPick p;
  p.window = inventory::titled_window(true, "");
  p.window.origin = Usual(Array{Usual(0L), Usual(0L)});
  p.window.owner = Ref<gui::Window>(OPARAMWIN.get());
  bool confirmed = false;
  try {
    confirmed = inventory::GETSCACCU(display, range, p);
  } catch (const std::exception& e) {
    util::error_box(e.what());
    return true;
  }
  if (confirmed) {
    CUARRAY = display;
    CURNGARRAY = range;
  }
  return true;
}

bool CREATEMASTERGROUPDISCOUNT::UPDATEPARAM() {
  Ref<rt::Object> keep(this);
  if (OPARAMWIN) {
    auto number = [&](const char* n) { return rt::number_or_zero(OPARAMWIN->GETPARAMVALUE(Symbol(n))); };
    MCASH = number("MCASH");
    MCREDIT = number("MCREDIT");
    MLESS = number("MLESS");
    MSPCOMRT = number("MSPCOMRT");
    MSCHDISC = number("MSCHDISC");
    MMGCODE = rt::text_or_empty(OPARAMWIN->GETPARAMVALUE(Symbol("MMGCODE")));
  }
  return UPDATEGROUP();
}

bool CREATEMASTERGROUPDISCOUNT::UPDATEGROUP() {
  Ref<rt::Object> keep(this);
  last_ = {};
  data::OpenedTable<data::DBFSERVER> groups(data::create_table(Symbol("GROUP"), data::unopened()), shared("GP_GP"));
  data::OpenedTable<data::DBFSERVER> discounts(data::create_table(Symbol("DISCMAS"), data::unopened()),
                                               shared("MD_CD"));
  if (!groups || !discounts) {
    last_.refusal = "The group table or the discount master cannot be opened.";
  } else {
    last_ = create_group_discounts(*groups, *discounts, MMGCODE, ticked_customers(CURNGARRAY),
                                   {MCASH, MCREDIT, MLESS, MSPCOMRT, MSCHDISC});
  }
  if (!last_.refusal.empty()) {
    if (gui::has_host()) util::error_box(last_.refusal);
    return false;
  }
  if (gui::has_host()) util::info_box("Information", "Completed");
  return true;
}

const rt::ClassInfo& CREATEMASTERGROUPDISCOUNT::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> CREATEMASTERGROUPDISCOUNT& { return static_cast<CREATEMASTERGROUPDISCOUNT&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("CREATEMASTERGROUPDISCOUNT")
          .factory([] { return Ref<rt::Object>(rt::make_ref<CREATEMASTERGROUPDISCOUNT>()); })
          .method("SHOW",
                  [self](rt::Object& o, Args a) {
                    Ref<gui::Window> owner;
                    if (rt::arg(a, 0).is_object())
                      owner = rt::ref_cast<gui::Window>(rt::arg(a, 0).as_object());
                    return Usual(self(o).SHOW(owner));
                  })
          .method("PBCUSTOMERLIST", [self](rt::Object& o, Args) { return Usual(self(o).PBCUSTOMERLIST()); })
          .method("UPDATEPARAM", [self](rt::Object& o, Args) { return Usual(self(o).UPDATEPARAM()); })
          .method("UPDATEGROUP", [self](rt::Object& o, Args) { return Usual(self(o).UPDATEGROUP()); });
  return c;
}

void register_group_discount_task() { rt::register_class(CREATEMASTERGROUPDISCOUNT::klass()); }

}  // namespace quim::maintenance::masterupd

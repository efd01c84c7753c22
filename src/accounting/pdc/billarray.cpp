#include "accounting/pdc/billarray.h"

#include <cmath>

#include "accounting/pdc/pdcrules.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "platform/runtime/codeblock.h"
#include "settings/constants.h"
#include "ui/grid/grid.h"
#include "platform/runtime/settings.h"
#include "util/strings.h"
#include "ui/browse/columns.h"

namespace quim::accounting::pdc {

using rt::Array;
using rt::Ref;
using rt::Symbol;
using rt::Usual;

namespace {

Usual col(const char* name, const char* type, long len, long dec) {
  return Usual(Array{Usual(name), Usual(type), Usual(len), Usual(dec)});
}

using ui::column;

BILLARRAYSERVER& bills(rt::Object& o) { return static_cast<BILLARRAYSERVER&>(o); }

bool truthy(const Usual& v) { return v.is_logic() && v.as_logic(); }

// Filters the list to the bills not yet chosen.
Usual unselected_filter() {
  return Usual(rt::make_block([](std::span<const Usual> a) {
    if (a.empty() || !a[0].is_object()) return Usual(true);
    auto* s = dynamic_cast<BILLARRAYSERVER*>(a[0].as_object().get());
    return Usual(!s || !truthy(s->at(kSelected)));
  }));
}

}  // namespace

// ============================================================ the server

Array BILLARRAYSERVER::structure_rows() {
  return Array{col("VTSERIES", "C", 3, 0),  col("VHNO", "C", 6, 0),      col("ISNO", "C", 2, 0),
               col("VHDATE", "D", 8, 0),    col("DUEAMT", "N", 14, 2),   col("AMOUNT", "N", 14, 2),
               col("REFVNO", "C", 12, 0),   col("CUCODE", "C", 7, 0),    col("CUNAME", "C", 30, 0),
               col("BILLNO", "N", 6, 0),    col("AMTRECD", "N", 10, 2),  col("REBATE", "N", 8, 2),
               col("INTR", "N", 8, 2),      col("SELECTED", "L", 1, 0),  col("Discount", "N", 10, 2),
               col("DUEDATE", "D", 8, 0)};
}

BILLARRAYSERVER::BILLARRAYSERVER() : BARRAYSERVER(structure_rows()) {}

double BILLARRAYSERVER::number(BillColumn c) {
  const Usual v = at(c);
  return v.is_number() ? v.as_double() : 0.0;
}

std::string BILLARRAYSERVER::text(BillColumn c) {
  const Usual v = at(c);
  return v.is_string() ? std::string(v.as_string()) : std::string();
}

double BILLARRAYSERVER::ABSAMOUNT() { return std::fabs(number(kAmount)); }
double BILLARRAYSERVER::ABSDUEAMT() { return std::fabs(number(kDueAmt)); }
std::string BILLARRAYSERVER::AMOUNTCRDR() { return number(kAmount) < 0 ? "Dr." : "Cr."; }
std::string BILLARRAYSERVER::DUEAMTCRDR() { return number(kDueAmt) < 0 ? "Dr." : "Cr."; }
double BILLARRAYSERVER::DISCAMT() { return number(kDiscount); }

std::string BILLARRAYSERVER::PRNBILLNO() {
  if (EOF_()) return std::string(13, ' ');
  return printable_bill_number(data::accounting::padded(text(kVtSeries), 3), text(kRefVNo), text(kVhNo));
}

Array BILLARRAYSERVER::BROWSERCOL() {
  Array cols{column("Bill No", "PRNBILLNO", 14),   column("Date", "VHDATE", 11),
             column("Customer", "CUNAME", 20),     column("Bill Amount", "ABSAMOUNT", 14),
             column("  ", "AMOUNTCRDR", 3),        column("Due Amount", "ABSDUEAMT", 14),
             column("  ", "DUEAMTCRDR", 3),        column("Due Date", "DUEDATE", 11)};
  if (settings::has_sysconst() && settings::sysconst().SHOWDISCRCPT) cols.add(column("Disc.Amt", "DISCOUNT", 14));
  return cols;
}

bool BILLARRAYSERVER::flip_selected(std::string_view series, std::string_view number, std::string_view line) {
  const Usual filter = FILTERUSUAL();
  const std::int64_t at_row = RECNO();
  SUSPENDNOTIFICATION();
  CLEARFILTER();
  bool found = false;
  for (GOTOP(); !EOF_(); SKIP(1)) {
    if (text(kVtSeries) == series && text(kVhNo) == number && text(kIsNo) == line) {
      FIELDPUT(Usual(static_cast<long>(kSelected)), Usual(!truthy(at(kSelected))));
      COMMIT();
      found = true;
    }
  }
  if (!filter.is_nil()) SETFILTER(filter);
  GOTO(at_row);
  RESETNOTIFICATION();
  return found;
}

void BILLARRAYSERVER::show_unselected(bool on) {
  if (on)
    SETFILTER(unselected_filter());
  else
    CLEARFILTER();
}

const rt::ClassInfo& BILLARRAYSERVER::klass() {
  using Args = std::span<const Usual>;
  static const rt::ClassInfo c =
      rt::ClassInfo("BILLARRAYSERVER", &ui::BARRAYSERVER::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<BILLARRAYSERVER>()); })
          .access("ABSAMOUNT", [](rt::Object& o) { return Usual(bills(o).ABSAMOUNT()); })
          .access("ABSDUEAMT", [](rt::Object& o) { return Usual(bills(o).ABSDUEAMT()); })
          .access("AMOUNTCRDR", [](rt::Object& o) { return Usual(bills(o).AMOUNTCRDR()); })
          .access("DUEAMTCRDR", [](rt::Object& o) { return Usual(bills(o).DUEAMTCRDR()); })
          .access("DISCAMT", [](rt::Object& o) { return Usual(bills(o).DISCAMT()); })
          .access("PRNBILLNO", [](rt::Object& o) { return Usual(bills(o).PRNBILLNO()); })
          .method("BROWSERCOL", [](rt::Object&, Args) { return Usual(BILLARRAYSERVER::BROWSERCOL()); })
          .method("SEEK", [](rt::Object& o, Args a) {
            const Usual soft = rt::arg(a, 1);
            return Usual(bills(o).SEEK(rt::arg(a, 0), soft.is_logic() ? soft : Usual(rt::settings().softseek)));
          });
  return c;
}

// ============================================================ the pick list

bool BILLARRAYBROWSER::POSTINIT(Ref<Window> owner, const Usual& id, const Ref<util::TableServer>& server,
                                const Usual& extra, ui::ListOptions options) {
  set_caption("Pending Bills");
  auto rows = rt::make_ref<BILLARRAYSERVER>();
  rows->CREATEORDER(Usual("STRZERO(BILLNO,6)"));
  Array cols = BILLARRAYSERVER::BROWSERCOL();
  // A field that hides the discount column keeps it out of its list.
  if (extra.is_array() && extra.as_array().size() >= 3 && extra.as_array()[3].is_object())
    if (auto* f = dynamic_cast<BILLNOARRAYSLE*>(extra.as_array()[3].as_object().get()); f && !f->LSHOWDISCOUNT) {
      Array kept;
      for (std::size_t i = 1; i <= cols.size(); ++i)
        if (const Usual& c = cols[i];
            !(c.is_array() && c.as_array()[2].is_symbol() && c.as_array()[2].as_symbol() == Symbol("DISCOUNT")))
          kept.add(cols[i]);
      cols = kept;
    }
  if (ODCBROWSER) ODCBROWSER->USEWITHFS(Ref<util::TableServer>(rows), {}, {}, {}, Usual(cols));
  options.add = options.modify = options.remove = false;
  options.print = false;
  (void)server;
  return ui::TBTABLE::POSTINIT(owner, id, rows, extra, options);
}

const rt::ClassInfo& BILLARRAYBROWSER::klass() {
  static const rt::ClassInfo c = rt::ClassInfo("BILLARRAYBROWSER", &ui::TBTABLE::klass()).factory([] {
    return Ref<rt::Object>(rt::make_ref<BILLARRAYBROWSER>());
  });
  return c;
}

// ============================================================ the bill field

BILLNOARRAYSLE::BILLNOARRAYSLE(std::string_view name) : ui::EMPTYTBTABLESLE(name) {}

void BILLNOARRAYSLE::PREINIT() {
  TBTABLESYM = Symbol("BILLARRAYBROWSER");
  FIELDSPEC(rt::make_ref<data::CHARACTER6>());
  TBINDEXORD(Usual(1L));
  CALLWINDOW = true;
  ui::EMPTYTBTABLESLE::PREINIT();
}

BILLARRAYSERVER* BILLNOARRAYSLE::list_server() const { return dynamic_cast<BILLARRAYSERVER*>(TBSERVER.get()); }

void BILLNOARRAYSLE::FILLARRAYSERVER() {
  if (BILLARRAYSERVER* s = list_server()) {
    s->USE(ABILLARRAY);
    SETFILTER(true);
  }
}

void BILLNOARRAYSLE::SETFILTER(bool on) {
  if (BILLARRAYSERVER* s = list_server()) s->show_unselected(on);
}

Usual BILLNOARRAYSLE::ORDERKEYVAL() {
  BILLARRAYSERVER* s = list_server();
  if (!s || s->EOF_()) return Usual(std::string());
  return Usual(entry_key(static_cast<long>(s->number(kBillNo))));
}

bool BILLNOARRAYSLE::SERVERSEEK(const Usual& key, const Usual& soft, bool last) {
  const bool found = ui::EMPTYTBTABLESLE::SERVERSEEK(key, soft, last);
  if (!found)
    if (BILLARRAYSERVER* s = list_server()) s->GOTOP();
  return found;
}

bool BILLNOARRAYSLE::CHANGESELECTED(std::string_view series, std::string_view number, std::string_view line) {
  BILLARRAYSERVER* s = list_server();
  if (!s) return false;
  const bool found = s->flip_selected(series, number, line);
  SETFILTER(true);
  return found;
}

const rt::ClassInfo& BILLNOARRAYSLE::klass() {
  using Args = std::span<const Usual>;
  auto self = [](rt::Object& o) -> BILLNOARRAYSLE& { return static_cast<BILLNOARRAYSLE&>(o); };
  static const rt::ClassInfo c =
      rt::ClassInfo("BILLNOARRAYSLE", &ui::EMPTYTBTABLESLE::klass())
          .factory([] { return Ref<rt::Object>(rt::make_ref<BILLNOARRAYSLE>()); })
          .method("FILLARRAYSERVER", [self](rt::Object& o, Args) {
            self(o).FILLARRAYSERVER();
            return Usual();
          })
          .method("SETFILTER", [self](rt::Object& o, Args a) {
            self(o).SETFILTER(truthy(rt::arg(a, 0)));
            return Usual(true);
          })
          .access("ORDERKEYVAL", [self](rt::Object& o) { return self(o).ORDERKEYVAL(); })
          .ivar("ABILLARRAY", [self](rt::Object& o) { return Usual(self(o).ABILLARRAY); },
                [self](rt::Object& o, const Usual& v) { self(o).ABILLARRAY = v.is_array() ? v.as_array() : Array(); });
  return c;
}

void register_bill_array_classes() {
  for (const rt::ClassInfo* c : {&BILLARRAYSERVER::klass(), &BILLARRAYBROWSER::klass(), &BILLNOARRAYSLE::klass()})
    rt::register_class(*c);
}

}  // namespace quim::accounting::pdc

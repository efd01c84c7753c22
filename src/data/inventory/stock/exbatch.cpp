#include "data/inventory/stock/exbatch.h"

#include <algorithm>
#include <cmath>

#include "data/inventory/common.h"
#include "data/inventory/stock/crdrarray.h"
#include "data/inventory/stock/stockrules.h"
#include "data/table_guards.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Array;
using rt::Usual;

const rt::ClassInfo& EXBATCH::klass() {
  auto self = [](rt::Object& o) -> EXBATCH& { return static_cast<EXBATCH&>(o); };
  static const rt::ClassInfo c =
      table_class<EXBATCH>("EXBATCH", BATCH::klass())
          .method("GETEXBATCHEXPBRKARRAY", [self](rt::Object& o, std::span<const Usual> a) {
            const Usual l = rt::arg(a, 5);
            if (!l.is_array()) rt::arg_error("GETEXBATCHEXPBRKARRAY", 6, l, rt::Type::Array);
            Array list = l.as_array();
            const Usual d = rt::arg(a, 7);
            EXBATCH& s = self(o);
            s.GETEXBATCHEXPBRKARRAY(server_in(rt::arg(a, 0)), text_of(rt::arg(a, 1)), text_of(rt::arg(a, 2)), list,
                                    text_of(rt::arg(a, 6)), d.is_date() ? d.as_date() : rt::Date());
            return Usual(rt::Ref<rt::Object>(&s));
          });
  return c;
}

bool EXBATCH::POSTCHANGE(const Usual& old_structure, const Usual&) {
  if (has_old_field(old_structure, "BHSTXSEQNO")) return true;
  HeldAlone held(*this, UDBFSHARED, Usual());
  if (!held.ok()) {
    log_line("Expiry batches: " + full_name() + " could not be had exclusively; the tax types are not filled");
    return false;
  }
  KeepOrder keep(*this, true);  // for a server that was open already
  return fill_from_products(*this, true, false);
}

bool EXBATCH::UPDATEBHPDBAL(DBFSERVER*, double quantity, double free_quantity) {
  if (!USED() || EOF_()) {
    log_line("Updating an expiry batch balance: " + (USED() ? full_name() : std::string("the table")) +
             " stands on no batch");
    return false;
  }
  return add_to_balances(*this, "BHCURQTY", "BHCURFRQTY", quantity, free_quantity);
}

EXBATCH& EXBATCH::GETEXBATCHEXPBRKARRAY(DBFSERVER* expiries, std::string_view code, std::string_view name,
                                        Array& list, std::string_view kind, rt::Date date) {
  if (!USED()) return *this;
  DBFSERVER& dates = expiries && expiries->USED() ? *expiries : *this;
  const std::string wanted = util::trim(code);
  SETORDER(Usual("BH_PX"));
  for (SEEK(Usual(std::string(code)), Usual(true)); !EOF_(); SKIP()) {
    if (util::trim(txt(*this, "BHPDCODE")) != wanted) break;
    const std::string number = txt(*this, "BHNO");
    const double quantity = std::trunc(num(*this, "BHCURQTY"));
    const double free = num(*this, "BHCURFRQTY");
    if (quantity <= 0 && free <= 0) continue;
    const bool at_cost = kind == "C";
    const double rate = at_cost ? num(*this, "BHPPRICE") : GETBHPRICE(kind, nullptr, true);
    const double box = at_cost ? 1.0 : std::max(num(*this, "BHBOXSIZE"), 1.0);
    const double value = quantity * rate / box;
    CRDRARRAY* entry = nullptr;
    for (std::size_t i = 1; i <= list.size() && !entry; ++i) {
      if (!list[i].is_object()) continue;
      auto* e = dynamic_cast<CRDRARRAY*>(list[i].as_object().get());
      if (e && e->GDEXPBRK && e->PDCODE == code && e->BHNO == number) entry = e;
    }
    if (!entry) {
      auto made = rt::make_ref<CRDRARRAY>();
      made->INITVALUES(code, name, number, day(dates, "BHEXPIRY"), box, rate, true, num(*this, "BHMRP"));
      entry = made.get();
      list.add(Usual(rt::Ref<rt::Object>(made)));
    }
    const rt::Date expiry = day(*this, "BHEXPIRY");
    entry->UPDATEVALUES(expiry.empty() || expiry >= date ? "B" : "E", quantity, value);
  }
  return *this;
}

}  // namespace quim::data::inventory

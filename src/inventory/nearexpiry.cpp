#include "inventory/nearexpiry.h"

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/stockrules.h"
#include "inventory/tablewalk.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::inventory {

using data::DBFSERVER;
using data::inventory::day;
using data::inventory::num;
using data::inventory::txt;
using rt::Array;
using rt::Symbol;
using rt::Usual;

NearExpiryServices& near_expiry_services() {
  static NearExpiryServices s;
  return s;
}

Array near_expiry_list(long days) {
  Array list;
  const rt::Date limit = util::working_dates().CURRENTDATE + static_cast<int>(days);
  data::OpenedTable<data::inventory::BATCH> batches(for_reading("BH_PX"));
  if (!batches) return list;
  util::NotificationPause quiet(*batches);
  data::OpenedTable<data::inventory::PRODUCT> products(for_reading("PD_CD"));
  for (batches->GOTOP(); !batches->EOF_(); batches->SKIP()) {
    const rt::Date expiry = day(*batches, "BHEXPIRY");
    if (expiry.empty() || expiry > limit || num(*batches, "BHCURQTY") == 0) continue;
    data::inventory::desc::status("UpDating EXPIRY Array Please Wait......");
    const bool found = products && products->SEEK(batches->FIELDGET(Usual("BHPDCODE")));
    const double box = num(*batches, "BHBOXSIZE");
    list.add(Usual(Array{batches->FIELDGET(Usual("BHPDCODE")),
                         Usual(found ? txt(*products, "PDNAME") : std::string(40, ' ')),
                         Usual(found ? txt(*products, "PDPACKING") : std::string(10, ' ')),
                         batches->FIELDGET(Usual("BHNO")), Usual(box), batches->FIELDGET(Usual("BHCURQTY")),
                         Usual(expiry), Usual(util::ADVDIV(num(*batches, "BHMRP"), std::max(box, 1.0)))}));
  }
  data::inventory::desc::status("");
  return list;
}

namespace {

void build_and_keep(long days) {
  Array list = near_expiry_list(days);
  if (!settings::has_globalconst()) return;
  const Usual interval = settings::global_value("WAITINSECONDS");
  if (near_expiry_services().register_ticker)
    near_expiry_services().register_ticker(interval.is_number() ? interval.as_long() : 4);
  settings::set_global("MAINARRAY", Usual(list));
}

}  // namespace

bool GETNEAREXP(long days, bool wait) {
  const Usual wanted = data::global_setting(Symbol("USERSHOWEXP"));
  if (!wanted.is_logic() || !wanted.as_logic()) return true;
  NearExpiryServices& s = near_expiry_services();
  if (wait && s.later)
    s.later(kNearExpiryDelay, [days] { build_and_keep(days); });
  else
    build_and_keep(days);
  return true;
}

bool HISTLOCK(rt::Date date, bool show) {
  if (!settings::has_sysconst()) return true;
  const rt::Date locked = settings::sysconst().HISTORYDT;
  if (locked.empty() || date > locked) return true;
  if (show) util::info_box("Information", "Data Is Locked Till " + locked.dtoc());
  return false;
}

}  // namespace quim::inventory

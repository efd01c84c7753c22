#include "data/inventory/masters/mastertables.h"

#include "data/inventory/masters/discount.h"
#include "data/inventory/masters/fieldforce.h"
#include "data/inventory/masters/invoicelock.h"
#include "data/inventory/masters/itemrates.h"
#include "data/inventory/masters/pcompany.h"
#include "data/inventory/masters/productmasters.h"
#include "data/inventory/masters/purmas.h"
#include "data/inventory/masters/reminders.h"
#include "data/inventory/masters/reportlayout.h"
#include "data/inventory/masters/scheme.h"
#include "data/inventory/masters/transporters.h"
#include "data/inventory/masters/usertables.h"
#include "data/inventory/stock/changelog.h"

namespace quim::data::inventory {

namespace {

template <class... T>
void register_all() {
  (rt::register_class(T::klass()), ...);
}

}  // namespace

void register_master_tables() {
  register_all<DISCMAS, DISCSUP, LOCKDTL, ITEMRT, CURATES, SCHMAS, PRODDTL, ATTRIBS, ATLIST, GENMAST, MSGROUP,
               PRODMAS, LOG, PCOMPANY, PURMAS, PMINFO, SPMAS, HLSPMAS, MSR, DM, MS, MP, TRANMAS, BANKMAS, TCSINFO,
               REPOHDR, REPODTL, REMIND, MSGINFO, QUIMREP, USER, URFILE, URMENU>();
}

}  // namespace quim::data::inventory

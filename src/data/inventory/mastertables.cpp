#include "data/inventory/mastertables.h"

#include "data/inventory/discount.h"
#include "data/inventory/invoicelock.h"
#include "data/inventory/changelog.h"
#include "data/inventory/fieldforce.h"
#include "data/inventory/itemrates.h"
#include "data/inventory/pcompany.h"
#include "data/inventory/productmasters.h"
#include "data/inventory/purmas.h"
#include "data/inventory/reminders.h"
#include "data/inventory/reportlayout.h"
#include "data/inventory/scheme.h"
#include "data/inventory/transporters.h"
#include "data/inventory/usertables.h"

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

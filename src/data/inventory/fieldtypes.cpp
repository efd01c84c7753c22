#include "data/inventory/fieldtypes.h"

#include <algorithm>
#include <string>

#include "data/fieldspecs.h"
#include "settings/constants.h"

namespace quim::data::inventory {

using rt::ClassInfo;
using rt::Symbol;
using rt::Usual;

namespace {

rt::Ref<HyperLabel> label(const char* name, std::string caption) { return make_label(Symbol(name), std::move(caption)); }

// A whole-number setting of the global constants within [low, high]; the
// initial value when it is missing or out of range.
long global_whole(const char* name, long initial, long low, long high) {
  const Usual v = global_setting(Symbol(name));
  if (!v.is_number()) return initial;
  const double d = v.as_double();
  if (d < low || d > high || d != static_cast<double>(static_cast<long>(d))) return initial;
  return static_cast<long>(d);
}

std::string global_text(const char* name, std::string initial) {
  const Usual v = global_setting(Symbol(name));
  return v.is_string() ? v.str() : initial;
}

bool global_logic(const char* name) {
  const Usual v = global_setting(Symbol(name));
  return v.is_logic() && v.as_logic();
}

// Widths of a DBF column: at least one position.
long column(long width) { return std::max(1L, width); }

// Any quantity width but 5 gives 7 positions; a missing one counts as 5.
long qty_base() {
  const Usual v = global_setting(Symbol("STQTYWIDTH"));
  return !v.is_number() || v.as_double() == 5 ? 5 : 7;
}
// The rate width of every rate column, as RATEFS reads it.
long rate_width() { return setting_width(Symbol("STRATEWIDTH")); }
// A text column at least 10 wide, at most as wide as the driver makes one.
long remark_width(const char* name) { return std::clamp(global_whole(name, 0, 0, 1000000), 10L, 254L); }
long disc_width() { return global_whole("DISCWIDTH", 0, 0, 4); }

long system_disc_width() {
  if (!settings::has_sysconst()) return 0;
  const long w = settings::sysconst().DISCWIDTH;
  return w >= 0 && w <= 4 ? w : 0;
}
long system_qty_width() {
  if (!settings::has_sysconst()) return 5;
  const long w = settings::sysconst().STQTYWIDTH;
  return w >= 1 && w <= 20 ? w : 5;
}

template <class T>
ClassInfo spec_class(const char* name, const ClassInfo& super) {
  return ClassInfo(name, &super).factory([] { return rt::Ref<rt::Object>(rt::make_ref<T>()); });
}

}  // namespace

bool three_decimal_rates() {
  const Usual v = global_setting(Symbol("PR3DECIMAL"));
  return v.is_number() && v.as_double() != 2;
}

bool rate_wise_discount() {
  const std::string type = global_text("DISCTYPE", "%");
  const bool in_rw = !type.empty() && std::string_view("RW").find(type) != std::string_view::npos;
  return in_rw || global_logic("EDTDISCTYPE");
}

#define QUIM_TYPE_KLASS(NAME, BASE)                                \
  const ClassInfo& NAME::klass() {                                 \
    static const ClassInfo c = spec_class<NAME>(#NAME, BASE::klass()); \
    return c;                                                      \
  }

BOXSIZEFS::BOXSIZEFS() : NFIELDSPEC(label("BOXSIZE", "BOXSIZE"), "N", global_whole("PDBOXWIDTH", 3, 1, 20), 0) {}
QUIM_TYPE_KLASS(BOXSIZEFS, NFIELDSPEC)

RATEFS4DEC::RATEFS4DEC() : NFIELDSPEC(label("RATE", "RATE"), "F", rate_width() + 2, 4) {}
QUIM_TYPE_KLASS(RATEFS4DEC, NFIELDSPEC)

STCARGOFS::STCARGOFS()
    : CFIELDSPEC(label("EXTRAFIELD", "EXTRA FIELD"), "C", remark_width("CARGOWIDTH"), 0) {}
QUIM_TYPE_KLASS(STCARGOFS, CFIELDSPEC)

STDISCOUNTFS::STDISCOUNTFS()
    : NFIELDSPEC(label("STDISCOUNT", "STDISCOUNT"), "F", 2 * disc_width() + (rate_wise_discount() ? 7 : 6),
                 2 * disc_width() + 2) {}
QUIM_TYPE_KLASS(STDISCOUNTFS, NFIELDSPEC)

STDISCTPRFS::STDISCTPRFS() : NFIELDSPEC(label("STDISCTPR", "STDISCTPR"), "F", 6, 2) {}
QUIM_TYPE_KLASS(STDISCTPRFS, NFIELDSPEC)

STPARTFS::STPARTFS()
    : CFIELDSPEC(label("INVREM", global_text("INVREMPROMPT", "Batch to Print ")), "C",
                 remark_width("INVREMWIDTH"), 0) {}
QUIM_TYPE_KLASS(STPARTFS, CFIELDSPEC)

RATEFS9::RATEFS9() : NFIELDSPEC(label("RATE", "RATE"), "F", std::max(9L, rate_width()), 2) {}
QUIM_TYPE_KLASS(RATEFS9, NFIELDSPEC)

RATEFS3DEC::RATEFS3DEC()
    : NFIELDSPEC(label("RATE", "RATE"), "F", three_decimal_rates() ? rate_width() + 1 : rate_width(),
                 three_decimal_rates() ? 3 : 2) {}
QUIM_TYPE_KLASS(RATEFS3DEC, NFIELDSPEC)

MDLESSFS::MDLESSFS() : NFIELDSPEC(label("MDLESS", "MDLESS"), "F", 3 + system_disc_width(), system_disc_width()) {}
QUIM_TYPE_KLASS(MDLESSFS, NFIELDSPEC)

EFREEQTYFS::EFREEQTYFS() : NFIELDSPEC(label("NUMERIC8_2", "Numeric8_2"), "F", 8, 2) {}
QUIM_TYPE_KLASS(EFREEQTYFS, NFIELDSPEC)

ELOOSEQTYFS::ELOOSEQTYFS() : NFIELDSPEC(label("LOOSEQTY", "LOOSEQTY"), "N", system_qty_width(), 0) {}
QUIM_TYPE_KLASS(ELOOSEQTYFS, NFIELDSPEC)

EBOXQTYFS::EBOXQTYFS() : NFIELDSPEC(label("BOXQTY", "BOXQTY"), "N", column(system_qty_width() - 1), 0) {}
QUIM_TYPE_KLASS(EBOXQTYFS, NFIELDSPEC)

#undef QUIM_TYPE_KLASS

QTYWIDTHFS::QTYWIDTHFS(long extra)
    : NFIELDSPEC(label("QTYWIDTHFS", "QTYWIDTHFS"), "N", column(qty_base() + extra), 0) {}
const ClassInfo& QTYWIDTHFS::klass() {
  static const ClassInfo c = spec_class<QTYWIDTHFS>("QTYWIDTHFS", NFIELDSPEC::klass());
  return c;
}

QTYFS::QTYFS(long width, long decimals)
    : NFIELDSPEC(label("QTYFS", "QTYFS"), decimals > 0 ? "F" : "N", column(width), std::max(0L, decimals)) {}
const ClassInfo& QTYFS::klass() {
  static const ClassInfo c = spec_class<QTYFS>("QTYFS", NFIELDSPEC::klass());
  return c;
}

FRQTYFS::FRQTYFS(long width, long decimals)
    : NFIELDSPEC(label("FRQTYFS", "FRQTYFS"), decimals > 0 ? "F" : "N", column(width), std::max(0L, decimals)) {}
const ClassInfo& FRQTYFS::klass() {
  static const ClassInfo c = spec_class<FRQTYFS>("FRQTYFS", NFIELDSPEC::klass());
  return c;
}

void register_inventory_field_types() {
  for (const ClassInfo* c :
       {&BOXSIZEFS::klass(), &QTYWIDTHFS::klass(), &RATEFS4DEC::klass(), &STCARGOFS::klass(), &STDISCOUNTFS::klass(),
        &STDISCTPRFS::klass(), &STPARTFS::klass(), &RATEFS9::klass(), &RATEFS3DEC::klass(), &MDLESSFS::klass(),
        &QTYFS::klass(), &FRQTYFS::klass(), &EFREEQTYFS::klass(), &ELOOSEQTYFS::klass(), &EBOXQTYFS::klass()})
    rt::register_class(*c);
}

}  // namespace quim::data::inventory

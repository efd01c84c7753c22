// The free goods of one invoice or order line from the scheme it falls under.
#include <cmath>

#include "data/inventory/masters/scheme.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Usual;
using namespace desc;

namespace {

bool in_boxes() {
  return settings::has_sysconst() && (settings::sysconst().SALESINBOX || settings::sysconst().PURCHINBOX);
}

}  // namespace

bool SCHMAS::GETFREEQTY(FreeGoodsLine& l) {
  l.slab_notice.clear();
  const bool box_rule = l.box_size > 1;
  const bool same_line = util::rtrim(l.product) == util::rtrim(l.old_product) &&
                         util::rtrim(l.batch) == util::rtrim(l.old_batch);
  if (!l.order_mode) {
    if (same_line && l.charged_boxes * l.box_size + l.charged_loose == l.old_charged_total) return false;
    const bool boxes = (l.kind == "P" || in_boxes()) && box_rule;
    double charged = l.charged_loose;
    if (boxes) l.charged_loose = charged = l.charged_boxes * l.box_size + l.charged_loose;
    double free = 0;
    if (SETSCHPTR(l.party, l.product, l.batch, l.date, l.date, l.kind, charged, {}, l.category, &l.free_product)) {
      const double base = number(FIELDGET(Usual("SMBASEQTY")));
      const double per = number(FIELDGET(Usual("SMFREEQTY")));
      // A row with base and free both 0 is no scheme.
      if (base != 0 || per != 0) {
        if (settings::has_vxconst() && settings::vxconst().FREEBASIS1 == "P") {
          free = std::trunc(charged * per / 100);
        } else if (charged >= base) {
          const double ratio = util::ADVDIV(charged, base);
          free = util::DECPART(per) < money::kTolerance ? std::trunc(ratio * per) : rt::round_half_away(ratio * per, 1);
        }
        l.scheme_disc = number(FIELDGET(Usual("SMSDISCOUN")));
        l.scheme_disc_type = text(FIELDGET(Usual("SMSDISCTYP")));
      }
    }
    if (boxes) {
      l.free_boxes = std::trunc(free / l.box_size);
      l.free_loose = std::fmod(free, l.box_size);
    } else {
      l.free_loose = free;
    }
    return false;
  }

  // Order mode: the ordered quantity includes the free goods.
  const double ordered = l.ordered_boxes * l.box_size + l.ordered_loose;
  if (same_line && ordered == l.old_ordered_total) return false;
  l.ordered_loose = ordered;
  double free = 0;
  if (SETSCHPTR(l.party, l.product, l.batch, l.date, l.date, l.kind, ordered, {}, l.category, &l.free_product)) {
    const double base = number(FIELDGET(Usual("SMBASEQTY")));
    const double per = number(FIELDGET(Usual("SMFREEQTY")));
    if (base != 0 || per != 0) {
      if (settings::has_vxconst() && settings::vxconst().FREEBASIS1 == "P") {
        free = std::trunc(ordered * per / (100 + per));
      } else {
        const double slab = base + per;
        if (std::fmod(ordered, slab) != 0 && util::trim(l.free_product).empty())
          l.slab_notice = ("Order Qty " + util::TRAN(Usual(ordered), "99999") +
                           " not in Multiple OF Scheme Slab" + util::trim(util::TRAN(Usual(base), "99999")) +
                           "+" + util::trim(util::TRAN(Usual(per), "9999")));
        if (ordered >= slab)
          free = util::DECPART(per) > 0 ? rt::round_half_away(ordered / (base + std::trunc(per)) * per, 1)
                                        : std::trunc(ordered / slab * per);
      }
      l.scheme_disc = number(FIELDGET(Usual("SMSDISCOUN")));
      l.scheme_disc_type = text(FIELDGET(Usual("SMSDISCTYP")));
    }
  }
  if (in_boxes() && box_rule) {
    l.free_boxes = std::trunc(free / l.box_size);
    l.free_loose = std::fmod(free, l.box_size);
    l.charged_boxes = std::trunc((ordered - free) / l.box_size);
    l.charged_loose = std::fmod(ordered - free, l.box_size);
  } else {
    l.free_loose = free;
    l.charged_loose = ordered - free;
  }
  return false;
}

}  // namespace quim::data::inventory

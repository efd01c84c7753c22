#include "inventory/quantities.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/transform.h"
#include "settings/constants.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::inventory {

namespace {

bool sales_in_box() { return settings::has_sysconst() && settings::sysconst().SALESINBOX; }
bool purchases_in_box() { return settings::has_sysconst() && settings::sysconst().PURCHINBOX; }

std::string fmt(double v, std::string_view picture) { return rt::transform(rt::Usual(v), picture); }

// PADR: filled with blanks or cut to the width.
std::string pad_right(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

}  // namespace

bool splits_into_boxes(double box_size, std::string_view side) {
  if (side == "P" && purchases_in_box()) return box_size > 1;
  return sales_in_box() && box_size > 1;
}

double GETLOOSEQTY(double quantity, double box_size, std::string_view side) {
  return splits_into_boxes(box_size, side) ? util::MODULO(quantity, box_size) : quantity;
}

double GETBOXQTY(double quantity, double box_size, std::string_view side) {
  return splits_into_boxes(box_size, side) ? std::trunc(quantity / box_size) : 0.0;
}

std::string GETBOXLOOSEFLAG(std::optional<double> box_size, std::string_view side) {
  if (box_size) return *box_size > 1 ? "B" : "L";
  const bool in_box = side == "P" ? purchases_in_box() : sales_in_box();
  return in_box ? settings::sysconst().BOXLOOSEFLAG : std::string("L");
}

rt::Array BOXLOOSEARR() {
  return rt::Array{rt::Usual(rt::Array{"Loose", "L"}), rt::Usual(rt::Array{"Box  ", "B"})};
}

double GETPSFACTOR(std::string_view from, std::string_view to, double box_size, double factor) {
  if (!data::inventory::in_box_units()) return 1;
  if (from == "B" && to == "L") return 1 / std::max(box_size, 1.0);
  if (from == "L" && to == "B") return factor;
  return 1;
}

double PRNCDQTY(double boxes, double box_size) {
  if (box_size == 0) box_size = 100;
  double n = money::round(boxes, 2);
  const double fraction = util::DECPART(n);
  n = std::trunc(n);
  if (fraction != 0) n += box_size * fraction / 100;
  return money::round(n, 2);
}

PrintedQuantity GETPRNQTYFMT(double quantity, double free, double replacement, double box_size, int width) {
  const double per = std::max(box_size, 1.0);
  double boxes = std::trunc(quantity / per);
  double loose = 0;
  const double fraction = util::DECPART(free);
  std::string loose_picture;
  if (fraction > 0) {
    loose_picture = "@Z 9.9";
    const double rest = util::MODULO(quantity, box_size);
    if (rest > 0) {
      loose = rest - fraction;
    } else {
      boxes -= 1;
      loose = box_size - fraction;
    }
  } else {
    loose_picture = "@Z 999";
    loose = util::MODULO(quantity, box_size);
  }
  std::string join;
  double free_boxes = 0;
  double free_loose = 0;
  if (free + replacement > 0) {
    join = free > 0 ? "+" : " ";
    free_boxes = std::trunc((free + replacement) / per);
    free_loose = util::MODULO(free + replacement, box_size);
  }
  const std::string mark = replacement > 0 ? "R" : "";
  const auto w = static_cast<std::size_t>(std::max(width, 0));
  const std::string free_loose_text = util::trim(fmt(free_loose, loose_picture));

  PrintedQuantity r;
  if (boxes == 0 && free_boxes == 0) {
    const std::string units = fmt(loose, "9999");
    r.whole = pad_right(units + join + free_loose_text + mark, w);
    r.quantity = pad_right(units, 5);
    r.free = pad_right(free_loose_text + mark, 4);
    r.mode = rt::Symbol("_NORMAL");
  } else if (loose == 0 && free_loose == 0) {
    const std::string box_text = "*" + fmt(boxes, "999");
    const std::string free_box_text = util::trim(fmt(free_boxes, loose_picture));
    r.whole = pad_right(box_text + join + free_box_text + mark, w);
    r.quantity = pad_right(box_text, 5);
    r.free = pad_right(free_box_text + mark, 4);
    r.mode = rt::Symbol("_NORMAL");
  } else {
    const std::string quantity_piece = boxes == 0 && loose == 0 ? std::string(loose_picture.size() + 3, ' ')
                                                                : fmt(boxes, "999") + (loose > 0 ? "-" : "") +
                                                                      util::trim(fmt(loose, loose_picture));
    const std::string free_text =
        util::trim(fmt(free_boxes, "99")) + (free_loose > 0 ? "-" : "") + free_loose_text;
    const std::string free_piece =
        free_boxes == 0 && free_loose == 0 ? std::string(loose_picture.size() + 2, ' ') : free_text;
    const auto wide =
        static_cast<std::size_t>(std::max(0.0, std::trunc(money::round(width * 1.7, 2))));
    r.whole = pad_right(quantity_piece + join + free_piece + mark, wide);
    r.quantity = pad_right(quantity_piece, 8);
    r.free = pad_right(free_text + mark, 6);
    r.mode = rt::Symbol("_COMPRESS");
  }
  return r;
}

}  // namespace quim::inventory

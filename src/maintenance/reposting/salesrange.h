// The date range of the date-wise posting of wholesale invoices: the
// window asks "From :" and "UpTo :" (and, with several series, the series),
// offers the dates still pending outside the range, and hands back the
// ranges to post; it posts nothing itself. The main window's CMPOST opens
// it when it is started without dates and posts what it returns.
//
//   POSTINGRANGEWINDOW w;
//   rt::Array ranges = w.SHOW(from, to, {}, "Invoice Posting", false);
//   // rows {from, selected, to, series rows}: the pending dates first,
//   // the entered range last
//
// Promises:
//  - A range on or before the data-lock date or the history lock date, a
//    reversed or empty one, and (with several series) a range without a
//    chosen series are refused with the reason; the window stays open.
//  - Closing the window without OK gives an empty list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::gui {
class Window;
}
namespace quim::ui {
class PARAMETERWINDOW;
}

namespace quim::maintenance::reposting {

class POSTINGRANGEWINDOW final : public rt::Object {
 public:
  POSTINGRANGEWINDOW() = default;
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Date DATEFROM, DATEUPTO, IDATE, LDATE;
  rt::Array ADATERANGE, MSRARRAY, MSRRNGARRAY;
  rt::Ref<ui::PARAMETERWINDOW> OPARAMWIN;

  // The dates are written back on OK. `owner` is the main window (null
  // with the no-owner flag).
  rt::Array SHOW(rt::Date& from, rt::Date& upto, const rt::Usual& position = {}, std::string_view caption = {},
                 bool no_owner = false, rt::Ref<gui::Window> owner = {});
  bool PBSERIES(const rt::Usual& window = {});
  // OK: false keeps the window open (a refused range); else true.
  bool UPDATEPARAM();

  // The reason the last OK was refused; empty when none.
  const std::string& last_refusal() const { return refusal_; }

 private:
  std::string refusal_;
};

// The main window's CMPOST: with dates it posts them, without it asks them
// through the window above; `repost` repairs bill differences as it goes.
// The rows of the range list are posted in order.
bool CMPOST(gui::Window* shell, std::span<const rt::Usual> args);

void register_posting_range_window();

}  // namespace quim::maintenance::reposting

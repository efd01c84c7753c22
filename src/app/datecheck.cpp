#include "app/datecheck.h"

#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/globalvalues.h"
#include "util/dates.h"
#include "util/messages.h"

namespace quim::app {

using rt::Symbol;
using rt::Usual;

namespace {

using settings::global_date;

rt::Date as_date(const Usual& v) { return v.is_date() ? v.as_date() : rt::Date(); }

}  // namespace

bool year_usable(rt::Date date) { return !date.empty() && date.year() >= 2000 && date.year() < 2080; }

rt::Date CHECKCURRENTDATE(const DatePrompt& prompt, rt::Date clock) {
  rt::Date date = clock;
  while (!year_usable(date)) {
    if (!prompt) {
      util::error_box(kYearMessage);
      return {};
    }
    std::optional<rt::Date> answer = prompt("Enter Current Date", clock);
    date = answer.value_or(rt::Date());
    if (!year_usable(date)) util::error_box(kYearMessage);
  }
  for (const char* f : {"CURRENTDATE", "STMTDATE", "TDATE", "LDATE", "FDATE"}) settings::set_global(f, Usual(date));
  util::working_dates().CURRENTDATE = date;
  return date;
}

const rt::ClassInfo& VALIDWINDOWDATE::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("VALIDWINDOWDATE", &data::DATEFS::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<VALIDWINDOWDATE>()); })
          .method("VALIDATE", [](rt::Object& o, std::span<const Usual> a) {
            return Usual(static_cast<VALIDWINDOWDATE&>(o).VALIDATE(a.empty() ? Usual() : a[0]));
          });
  return c;
}

bool VALIDWINDOWDATE::VALIDATE(const Usual& value) const { return util::VALIDDATE(as_date(value)); }

const rt::ClassInfo& VALIDREPORTDATE::klass() {
  static const rt::ClassInfo c =
      rt::ClassInfo("VALIDREPORTDATE", &data::DATEFS::klass())
          .factory([] { return rt::Ref<rt::Object>(rt::make_ref<VALIDREPORTDATE>()); })
          .method("VALIDATE", [](rt::Object& o, std::span<const Usual> a) {
            return Usual(static_cast<VALIDREPORTDATE&>(o).VALIDATE(a.empty() ? Usual() : a[0]));
          });
  return c;
}

bool VALIDREPORTDATE::VALIDATE(const Usual& value, const std::function<void()>& refocus) const {
  if (!util::VALIDREPDATE(as_date(value)) && refocus) refocus();
  return true;
}

DateRange date_range_defaults(rt::Date from, rt::Date upto, std::string_view caption) {
  DateRange r;
  r.from = from.empty() ? global_date("IDATE") : from;
  r.upto = upto.empty() ? global_date("LDATE") : upto;
  r.caption = caption.empty() ? "Enter Date Range" : std::string(caption);
  return r;
}

}  // namespace quim::app

#include "maintenance/validation/balvalid_run.h"

#include <cmath>
#include <cstdio>

#include "data/inventory/common.h"
#include "platform/gui/window.h"
#include "maintenance/reposting/frame.h"
#include "util/strings.h"

namespace quim::maintenance::validation {

using rt::Usual;

void JobContext::changed(std::string_view what, std::string_view detail) {
  ++changed_;
  if (log_) log_->changed(what, detail);
}

void JobContext::skipped(std::string_view what, std::string_view why) {
  ++skipped_;
  if (log_) log_->skipped(what, why);
}

void JobContext::note(std::string_view text) {
  if (log_) log_->note(text);
}

std::string field_text(data::DBFSERVER& s, const char* field) {
  const Usual v = s.FIELDGET(Usual(field));
  return v.is_string() ? v.str() : std::string();
}

std::string field_trimmed(data::DBFSERVER& s, const char* field) { return util::rtrim(field_text(s, field)); }

double field_number(data::DBFSERVER& s, const char* field) {
  const Usual v = s.FIELDGET(Usual(field));
  return v.is_number() ? v.as_double() : 0.0;
}

rt::Date field_date(data::DBFSERVER& s, const char* field) {
  const Usual v = s.FIELDGET(Usual(field));
  return v.is_date() ? v.as_date() : rt::Date();
}

bool differs(double a, double b) { return std::fabs(a - b) >= 0.01 - 1e-9; }

std::string batch_key(std::string_view product, std::string_view batch) {
  return util::rtrim(std::string(product)) + '\x01' + util::trim(std::string(batch));
}

namespace {

bool fill_and_commit(data::DBFSERVER& s, const FieldValues& values, std::string& why, const std::string& what) {
  const bool ok = data::inventory::write_row(
      s,
      [&] {
        for (const auto& [field, value] : values) s.FIELDPUT(Usual(field), value);
      },
      what, false);
  if (!ok) why = "record " + std::to_string(s.RECNO()) + " of " + s.CNAMEWITHOUTEXT() + " was not written";
  return ok;
}

}  // namespace

bool write_record(data::DBFSERVER& s, std::int64_t recno, const FieldValues& values, std::string& why) {
  if (!s.RLOCK(recno)) {
    why = "record " + std::to_string(recno) + " of " + s.CNAMEWITHOUTEXT() + " is locked by another station";
    return false;
  }
  s.GOTO(recno);  // read again now that it is held
  return fill_and_commit(s, values, why, "Balance validation");
}

bool append_record(data::DBFSERVER& s, const FieldValues& values, std::string& why) {
  if (!s.APPEND()) {
    why = "no row could be added to " + s.CNAMEWITHOUTEXT();
    return false;
  }
  return fill_and_commit(s, values, why, "Balance validation");
}

}  // namespace quim::maintenance::validation

namespace quim::maintenance::validation {

std::string qty_text(double q) {
  const double r = rt::round_half_away(q, 2);
  if (r == std::trunc(r)) return std::to_string(static_cast<long long>(r));
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.2f", r);
  return buf;
}

}  // namespace quim::maintenance::validation

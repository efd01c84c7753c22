#include "accounting/inquiry/scaccount.h"

#include "platform/runtime/usual.h"

namespace quim::accounting::inquiry {

using rt::Usual;

void SCACCOUNT::PREINIT(const Usual& arg) {
  CDBFNAME = "ACCOUNT.DBF";
  data::accounting::ACCOUNT::PREINIT(arg);
}

std::string SCACCOUNT::ACSCNAME() {
  if (!SCHEDULE || !SCHEDULE->USED()) return {};
  const double n = rt::number_or_zero(FIELDGET(Usual("ACSCISNO")));
  if (!SCHEDULE->SEEK(Usual(n)) || SCHEDULE->EOF_()) return std::string(40, ' ');
  return rt::text_or_empty(SCHEDULE->FIELDGET(Usual("SCNAME")));
}

const rt::ClassInfo& SCACCOUNT::klass() {
  auto self = [](rt::Object& o) -> SCACCOUNT& { return static_cast<SCACCOUNT&>(o); };
  static const rt::ClassInfo c =
      data::table_class<SCACCOUNT>("SCACCOUNT", data::accounting::ACCOUNT::klass())
          .access("ACSCNAME", [self](rt::Object& o) { return Usual(self(o).ACSCNAME()); })
          .ivar("SCHEDULE", [self](rt::Object& o) { return self(o).SCHEDULE ? Usual(self(o).SCHEDULE) : Usual(); },
                [self](rt::Object& o, const Usual& v) {
                  self(o).SCHEDULE = v.is_object() ? rt::ref_cast<data::DBFSERVER>(v.as_object())
                                                   : rt::Ref<data::DBFSERVER>();
                });
  return c;
}

}  // namespace quim::accounting::inquiry

// A document header table for the transaction-log windows: bill number,
// date and amount, the columns a log entry's snapshot is read into.
#pragma once

#include "data/dbfserver.h"
#include "data/fieldspecs.h"
#include "platform/runtime/object.h"

namespace quim::test {

inline rt::Usual header_spec(rt::Ref<data::FIELDSPEC> s) { return rt::Usual(rt::Ref<rt::Object>(std::move(s))); }

// A document header: bill number, date and amount.
class LOGTESTHDR final : public data::DBFSERVER {
 public:
  static const rt::ClassInfo& klass() {
    static const rt::ClassInfo c = data::table_class<LOGTESTHDR>("LOGTESTHDR");
    return c;
  }
  const rt::ClassInfo& class_info() const override { return klass(); }
  rt::Array FIELDDESC() const override {
    using rt::Array, rt::Symbol, rt::Usual, rt::make_ref;
    return Array{Usual(Array{Symbol("BILLNO"), "BILLNO", header_spec(make_ref<data::CHARACTER6>()), "Bill No"}),
                 Usual(Array{Symbol("BILLDATE"), "BILLDATE", header_spec(make_ref<data::DATEFS>()), "Bill Date"}),
                 Usual(Array{Symbol("AMOUNT"), "AMOUNT", header_spec(make_ref<data::NUMERIC12_2>()), "Amount"})};
  }
};

}  // namespace quim::test

#include "inventory/batches/stockqrydetail.h"

#include <array>

#include "data/inventory/masters/masterdesc.h"
#include "settings/globalvalues.h"

namespace quim::inventory::batches {

using rt::Array;
using rt::Usual;

namespace {

Usual col(const char* name, const char* type, long length, long decimals = 0) {
  return Usual(Array{Usual(name), Usual(type), Usual(static_cast<std::int64_t>(length)),
                     Usual(static_cast<std::int64_t>(decimals))});
}

bool sales_in_box() { return settings::global_logic("SALESINBOX"); }

// The names with an access and an assign of their own.
constexpr std::array<const char*, 21> kColumns = {
    "PKTYPE",  "SSTAMT",    "SSTRATE", "STBHNO",   "STDATE",  "STDISCOUNT", "STFREEQTY",
    "STOCKISTNAME", "STOTQTY1", "STPDCODE", "STQTYIN", "STREPLQTY", "STSEQNO", "STSR",
    "STTRNTYPE", "SCHEMEQTY", "STSEQSR", "STCQTY",  "STFQTY",  "STRQTY",     "STTQTY"};

}  // namespace

Array stock_query_detail_structure(bool boxed, int batch_width) {
  Array s{col("STSR", "C", 1),          col("STSEQSR", "C", 1), col("STTRNTYPE", "C", 20),
          col("STSEQNO", "N", 6),       col("STDATE", "D", 8),  col("STOCKISTNAME", "C", 40),
          col("STBHNO", "C", batch_width)};
  if (boxed) {
    for (const char* n : {"STCQTY", "STFQTY", "STRQTY", "STTQTY"}) s.add(col(n, "C", 15));
  } else {
    s.add(col("STQTYIN", "N", 8, 1));
    s.add(col("STFREEQTY", "N", 8, 1));
    s.add(col("STREPLQTY", "N", 8, 1));
    s.add(col("STOTQTY1", "N", 10, 0));
  }
  s.add(col("SCHEMEQTY", "C", 14));
  s.add(col("SSTRATE", "N", 13, 2));
  s.add(col("STDISCOUNT", "N", 10, 2));
  s.add(col("SSTAMT", "N", 13, 2));
  s.add(col("PKTYPE", "C", 1));
  s.add(col("STPDCODE", "C", 12));  // as wide as product codes
  return s;
}

STOCKQRYDETAIL::STOCKQRYDETAIL() { INIT(); }

void STOCKQRYDETAIL::INIT() {
  boxed_ = sales_in_box();
  set_structure(stock_query_detail_structure(boxed_, data::inventory::desc::batch_width()));
  USE(Array());
}

void STOCKQRYDETAIL::UPDATEDATA(const Usual& pk_type, bool append, const Usual& kind, const Usual& transaction,
                                const Usual& number, const Usual& date, const Usual& party, const Usual& batch,
                                const Usual& charged, const Usual& free, const Usual& replacement,
                                const Usual& total, const Usual& rate, const Usual& discount, const Usual& amount,
                                const Usual& product, const Usual& second_series, const Usual& scheme) {
  if (append) APPEND();
  column("PKTYPE", pk_type);
  column("STSR", kind);
  column("STTRNTYPE", transaction);
  column("STSEQNO", number);
  column("STDATE", date);
  column("STOCKISTNAME", party);
  column("STBHNO", batch);
  if (sales_in_box()) {
    column("STCQTY", charged);
    column("STFQTY", free);
    column("STRQTY", replacement);
    column("STTQTY", total);
  } else {
    column("STQTYIN", charged);
    column("STFREEQTY", free);
    column("STREPLQTY", replacement);
    column("STOTQTY1", total);
  }
  column("SSTRATE", rate);
  column("STDISCOUNT", discount);
  column("SSTAMT", amount);
  column("STPDCODE", product);
  column("STSEQSR", second_series);
  column("SCHEMEQTY", scheme);
}

const rt::ClassInfo& STOCKQRYDETAIL::klass() {
  static const rt::ClassInfo c = [] {
    auto self = [](rt::Object& o) -> STOCKQRYDETAIL& { return static_cast<STOCKQRYDETAIL&>(o); };
    rt::ClassInfo k =
        rt::ClassInfo("STOCKQRYDETAIL", &ui::BARRAYSERVER::klass())
            .method("INIT",
                    [self](rt::Object& o, std::span<const Usual>) {
                      self(o).INIT();
                      return Usual(rt::Ref<rt::Object>(&o));
                    })
            .method("UPDATEDATA",
                    [self](rt::Object& o, std::span<const Usual> a) {
                      auto at = [&](std::size_t i) { return rt::arg(a, i); };
                      self(o).UPDATEDATA(at(0), rt::is_true(at(1)), at(2), at(3), at(4), at(5),
                                         at(6), at(7), at(8), at(9), at(10), at(11), at(12), at(13), at(14), at(15),
                                         at(16), at(17));
                      return Usual();
                    })
            .factory([] { return rt::Ref<rt::Object>(rt::make_ref<STOCKQRYDETAIL>()); });
    for (const char* name : kColumns) {
      const std::string n(name);
      std::move(k)
          .access(n, [self, n](rt::Object& o) { return self(o).column(n); })
              .assign(n, [self, n](rt::Object& o, const Usual& v) { self(o).column(n, v); });
    }
    return k;
  }();
  return c;
}

void register_stock_query_detail() {
  static const bool once = [] {
    rt::register_class(STOCKQRYDETAIL::klass());
    return true;
  }();
  (void)once;
}

}  // namespace quim::inventory::batches

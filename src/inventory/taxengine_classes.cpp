// The tax systems and items as run-time objects: the fields, accesses and
// methods that stored text and late-bound callers reach by name.
#include <utility>

#include "data/dbfserver.h"
#include "data/inventory/common.h"
#include "data/inventory/stock/stockrules.h"
#include "inventory/taxengine.h"
#include "platform/runtime/error.h"

namespace quim::inventory {

namespace di = data::inventory;
using rt::Usual;
using Args = std::span<const Usual>;

namespace {

template <class T>
T& self(rt::Object& o) {
  return static_cast<T&>(o);
}

// Fields of M read (and numbers also written) on objects of class T.
template <class T, class M = T>
rt::ClassInfo&& numbers(rt::ClassInfo&& c, std::initializer_list<std::pair<const char*, double M::*>> fields) {
  for (const auto& [name, member] : fields) {
    std::move(c).ivar(
        name, [m = member](rt::Object& o) { return Usual(self<T>(o).*m); },
        [m = member](rt::Object& o, const Usual& v) { self<T>(o).*m = di::number_of(v); });
  }
  return std::move(c);
}

template <class T, class M = T>
rt::ClassInfo&& texts(rt::ClassInfo&& c, std::initializer_list<std::pair<const char*, std::string M::*>> fields) {
  for (const auto& [name, member] : fields)
    std::move(c).access(name, [m = member](rt::Object& o) { return Usual(self<T>(o).*m); });
  return std::move(c);
}

template <class T, class M = T>
rt::ClassInfo&& logics(rt::ClassInfo&& c, std::initializer_list<std::pair<const char*, bool M::*>> fields) {
  for (const auto& [name, member] : fields)
    std::move(c).access(name, [m = member](rt::Object& o) { return Usual(self<T>(o).*m); });
  return std::move(c);
}

double num_arg(Args a, std::size_t i) { return di::number_of(rt::arg(a, i)); }

rt::ClassInfo&& system_methods(rt::ClassInfo&& c) {
  return std::move(c)
      .access("ITEMCOUNT", [](rt::Object& o) { return Usual(static_cast<long long>(self<VXTAXSYSTEM>(o).ITEMCOUNT())); })
      .access("CURITEMNO", [](rt::Object& o) { return Usual(static_cast<long long>(self<VXTAXSYSTEM>(o).CURITEMNO())); })
      .assign("CURITEMNO",
              [](rt::Object& o, const Usual& v) { self<VXTAXSYSTEM>(o).CURITEMNO(static_cast<long>(di::number_of(v))); })
      .access("CURITEM",
              [](rt::Object& o) {
                VXTAXSYSITEM* i = self<VXTAXSYSTEM>(o).current_item();
                return i ? Usual(rt::Ref<rt::Object>(i)) : Usual();
              })
      .ivar(
          "MRPREPLAMT", [](rt::Object& o) { return Usual(self<VXTAXSYSTEM>(o).MRPREPLAMT); },
          [](rt::Object& o, const Usual& v) { self<VXTAXSYSTEM>(o).MRPREPLAMT = di::number_of(v); })
      .ivar(
          "MRPRECDAMT", [](rt::Object& o) { return Usual(self<VXTAXSYSTEM>(o).MRPRECDAMT); },
          [](rt::Object& o, const Usual& v) { self<VXTAXSYSTEM>(o).MRPRECDAMT = di::number_of(v); })
      .method("SCANCURITEM",
              [](rt::Object& o, Args a) {
                return Usual(static_cast<long long>(self<VXTAXSYSTEM>(o).SCANCURITEM(di::text_of(rt::arg(a, 0)))));
              })
      .method("INITWITHZERO", [](rt::Object& o, Args) { return Usual(self<VXTAXSYSTEM>(o).INITWITHZERO()); })
      .method("INITWITHZEROCD", [](rt::Object& o, Args) { return Usual(self<VXTAXSYSTEM>(o).INITWITHZEROCD()); })
      .method("INIT",
              [](rt::Object& o, Args) {
                self<VXTAXSYSTEM>(o).INIT();
                return Usual(rt::Ref<rt::Object>(&o));
              })
      .method("CCALCITVALUE", [](rt::Object& o, Args a) {
        // By name only plain values can be given (a note's amounts come
        // through the C++ call).
        const Usual v = rt::arg(a, 1);
        if (!v.is_number()) rt::arg_error("CCALCITVALUE", 2, v, rt::Type::Float);
        return Usual(static_cast<long long>(
            self<VXTAXSYSTEM>(o).CCALCITVALUE(di::text_of(rt::arg(a, 0)), v.as_double(), nullptr)));
      });
}

}  // namespace

rt::ClassInfo&& VXTAXSYSITEM::describe(rt::ClassInfo&& c) {
  using I = VXTAXSYSITEM;
  using R = TaxTypeRules;
  texts<I, R>(std::move(c), {{"TAXCD", &I::TAXCD}, {"TAXDESC", &I::TAXDESC}, {"SALEAC", &I::SALEAC},
                              {"POSTAC", &I::POSTAC}, {"TAXAC", &I::TAXAC}, {"ABTAC", &I::ABTAC},
                              {"ABTFLAG", &I::ABTFLAG}, {"SCON", &I::SCON}, {"SCAC", &I::SCAC},
                              {"ADSCON", &I::ADSCON}, {"ADSCAC", &I::ADSCAC}});
  numbers<I, R>(std::move(c), {{"TAXRT", &TaxTypeRules::TAXRT},
                                           {"CSTRT", &TaxTypeRules::CSTRT},
                                           {"RSTRT", &TaxTypeRules::RSTRT},
                                           {"ABTRT", &TaxTypeRules::ABTRT},
                                           {"SCRT", &TaxTypeRules::SCRT},
                                           {"ADSCRT", &TaxTypeRules::ADSCRT},
                                           {"TXABATERT", &TaxTypeRules::TXABATERT},
                                           {"TXPROMORT", &TaxTypeRules::TXPROMORT}});
  logics<I, R>(std::move(c), {{"TXBEFOREDS", &TaxTypeRules::TXBEFOREDS},
                                          {"TXMRPFLAG", &TaxTypeRules::TXMRPFLAG},
                                          {"TXLTEFLAG", &TaxTypeRules::TXLTEFLAG},
                                          {"TXFQTYFLAG", &TaxTypeRules::TXFQTYFLAG},
                                          {"TXICFQFLAG", &TaxTypeRules::TXICFQFLAG},
                                          {"TXABTONMRP", &TaxTypeRules::TXABTONMRP},
                                          {"TXFQGVFLAG", &TaxTypeRules::TXFQGVFLAG},
                                          {"TXVATFLAG", &TaxTypeRules::TXVATFLAG}});
  numbers<I>(std::move(c), {{"CDVAL", &I::CDVAL},       {"CDDISC", &I::CDDISC},
                                {"CDMRPTAXABLE", &I::CDMRPTAXABLE}, {"CDFMRPTAXABLE", &I::CDFMRPTAXABLE},
                                {"CDABTAMT", &I::CDABTAMT}, {"FCDABTAMT", &I::FCDABTAMT},
                                {"FCDABTTXABLE", &I::FCDABTTXABLE}, {"CDPROMOAMT", &I::CDPROMOAMT},
                                {"FCDVAL", &I::FCDVAL},     {"FCDDISC", &I::FCDDISC},
                                {"CDLOTDISC", &I::CDLOTDISC}, {"CDRAMT", &I::CDRAMT},
                                {"CDBAMT", &I::CDBAMT},     {"CDEAMT", &I::CDEAMT},
                                {"CDACAMT", &I::CDACAMT},   {"CDRVAL", &I::CDRVAL},
                                {"CDBVAL", &I::CDBVAL},     {"CDEVAL", &I::CDEVAL},
                                {"CDACVAL", &I::CDACVAL}});
  return std::move(c)
      .method("ITXCDACAMT", [](rt::Object& o, Args) { return Usual(self<I>(o).ITXCDACAMT()); })
      .method("ITXCDNOTAMT", [](rt::Object& o, Args) { return Usual(self<I>(o).ITXCDNOTAMT()); })
      .method("ITXCDNOTVAL", [](rt::Object& o, Args) { return Usual(self<I>(o).ITXCDNOTVAL()); })
      .access("CSTFLAG", [](rt::Object& o) { return Usual(self<I>(o).CSTFLAG()); })
      .method("GETTAXAMT", [](rt::Object& o, Args a) { return Usual(self<I>(o).GETTAXAMT(num_arg(a, 0))); })
      .method("GETSCAMT",
              [](rt::Object& o, Args a) { return Usual(self<I>(o).GETSCAMT(num_arg(a, 0), num_arg(a, 1))); })
      .method("GETADSCAMT",
              [](rt::Object& o, Args a) { return Usual(self<I>(o).GETADSCAMT(num_arg(a, 0), num_arg(a, 1))); })
      .method("GETTAXSCAMOUNT", [](rt::Object& o, Args a) { return Usual(self<I>(o).GETTAXSCAMOUNT(num_arg(a, 0))); })
      .method("INITWITHZERO", [](rt::Object& o, Args) { return Usual(self<I>(o).INITWITHZERO()); })
      .method("INITWITHZEROCD", [](rt::Object& o, Args) { return Usual(self<I>(o).INITWITHZEROCD()); });
}

const rt::ClassInfo& VXTAXSYSITEM::klass() {
  static rt::ClassInfo c = describe(rt::ClassInfo("VXTAXSYSITEM"));
  return c;
}

const rt::ClassInfo& SITAXSYSITEM::klass() {
  using I = SITAXSYSITEM;
  static rt::ClassInfo c = [] {
    rt::ClassInfo k = describe(rt::ClassInfo("SITAXSYSITEM", &VXTAXSYSITEM::klass()));
    numbers<I>(std::move(k), {{"DISCTVAL", &I::DISCTVAL},     {"WODISCVAL", &I::WODISCVAL},
                                  {"DISTDISC", &I::DISTDISC},     {"TAXVAL", &I::TAXVAL},
                                  {"FTAXVAL", &I::FTAXVAL},       {"SCVAL", &I::SCVAL},
                                  {"ADSCVAL", &I::ADSCVAL},       {"PACKING", &I::PACKING},
                                  {"EXDUTY", &I::EXDUTY},         {"MRPTAXABLE", &I::MRPTAXABLE},
                                  {"FMRPTAXABLE", &I::FMRPTAXABLE}, {"ABTAMT", &I::ABTAMT},
                                  {"PROMOAMT", &I::PROMOAMT},     {"FDISCTVAL", &I::FDISCTVAL},
                                  {"FWODISCVAL", &I::FWODISCVAL}, {"FDISTDISC", &I::FDISTDISC},
                                  {"LOTDISC", &I::LOTDISC},       {"WSDISCTVAL", &I::WSDISCTVAL},
                                  {"FWSDISCTVAL", &I::FWSDISCTVAL}});
    return std::move(k)
        .method("STAXABLE", [](rt::Object& o, Args) { return Usual(self<I>(o).STAXABLE()); })
        .method("STAXABLEOFFREE", [](rt::Object& o, Args) { return Usual(self<I>(o).STAXABLEOFFREE()); })
        .method("STAXABLEOFMRP", [](rt::Object& o, Args) { return Usual(self<I>(o).STAXABLEOFMRP()); })
        .method("STAXABLEOFMRPFREE", [](rt::Object& o, Args) { return Usual(self<I>(o).STAXABLEOFMRPFREE()); })
        .access("POSTAMT", [](rt::Object& o) { return Usual(self<I>(o).POSTAMT()); })
        .method("ADDVALUEBYOTHER", [](rt::Object& o, Args a) {
          const Usual v = rt::arg(a, 0);
          auto* other = v.is_object() ? dynamic_cast<SITAXSYSITEM*>(v.as_object().get()) : nullptr;
          if (!other) rt::arg_error("ADDVALUEBYOTHER", 1, v, rt::Type::Object);
          return Usual(self<I>(o).ADDVALUEBYOTHER(*other));
        });
  }();
  return c;
}

const rt::ClassInfo& PITAXSYSITEM::klass() {
  using I = PITAXSYSITEM;
  static rt::ClassInfo c = [] {
    rt::ClassInfo k = describe(rt::ClassInfo("PITAXSYSITEM", &VXTAXSYSITEM::klass()));
    numbers<I>(std::move(k), {{"PIGAMT", &I::PIGAMT},       {"PIDDAMT", &I::PIDDAMT},
                                  {"PIABTAMT", &I::PIABTAMT},   {"PITPRAMT", &I::PITPRAMT},
                                  {"PIHDAMT", &I::PIHDAMT},     {"PITAXABLE", &I::PITAXABLE},
                                  {"PIFTAXABLE", &I::PIFTAXABLE}, {"PITXAMT", &I::PITXAMT},
                                  {"PIFTXAMT", &I::PIFTXAMT},   {"PISCAMT", &I::PISCAMT},
                                  {"PIADSCAMT", &I::PIADSCAMT}, {"PIPROMOAMT", &I::PIPROMOAMT},
                                  {"PILOTDIS", &I::PILOTDIS}});
    return std::move(k)
        .method("PTAXABLE", [](rt::Object& o, Args a) { return Usual(self<I>(o).PTAXABLE(num_arg(a, 0))); })
        .method("PTAXABLEOFFREE", [](rt::Object& o, Args a) { return Usual(self<I>(o).PTAXABLEOFFREE(num_arg(a, 0))); })
        .method("PTAXABLEOFMRP", [](rt::Object& o, Args) { return Usual(self<I>(o).PTAXABLEOFMRP()); })
        .method("PTAXABLEOFMRPFREE", [](rt::Object& o, Args) { return Usual(self<I>(o).PTAXABLEOFMRPFREE()); })
        .access("PINETAMT", [](rt::Object& o) { return Usual(self<I>(o).PINETAMT()); });
  }();
  return c;
}

const rt::ClassInfo& VXTAXSYSTEM::klass() {
  static rt::ClassInfo c = system_methods(rt::ClassInfo("VXTAXSYSTEM"));
  return c;
}

const rt::ClassInfo& SITAXSYSTEM::klass() {
  static rt::ClassInfo c =
      system_methods(rt::ClassInfo("SITAXSYSTEM", &VXTAXSYSTEM::klass()))
          .method("SCALCITVALUE",
                  [](rt::Object& o, Args a) {
                    const Usual line = rt::arg(a, 3);
                    if (!line.is_array()) rt::arg_error("SCALCITVALUE", 4, line, rt::Type::Array);
                    SITAXSYSTEM& s = self<SITAXSYSTEM>(o);
                    const SalesLine l = SalesLine::from_array(line.as_array());
                    data::DBFSERVER* taxes = di::server_in(rt::arg(a, 0));
                    data::DBFSERVER* batches = di::server_in(rt::arg(a, 1));
                    const std::string code = di::text_of(rt::arg(a, 2));
                    // More than four arguments: line mode; the totals cannot
                    // come back through a call by name.
                    long pos;
                    if (a.size() > 4) {
                      SalesLineTotals totals;
                      pos = s.SCALCITVALUE(taxes, batches, code, l, num_arg(a, 4), totals);
                    } else {
                      pos = s.SCALCITVALUE(taxes, batches, code, l);
                    }
                    return Usual(static_cast<long long>(pos));
                  })
          .method("SCALCTAXANDHDDISC", [](rt::Object& o, Args a) {
            self<SITAXSYSTEM>(o).SCALCTAXANDHDDISC(num_arg(a, 0));
            return Usual(true);
          });
  return c;
}

const rt::ClassInfo& PITAXSYSTEM::klass() {
  static rt::ClassInfo c = system_methods(rt::ClassInfo("PITAXSYSTEM", &VXTAXSYSTEM::klass()));
  return c;
}

void register_tax_engine_classes() {
  rt::register_class(VXTAXSYSITEM::klass());
  rt::register_class(SITAXSYSITEM::klass());
  rt::register_class(PITAXSYSITEM::klass());
  rt::register_class(VXTAXSYSTEM::klass());
  rt::register_class(SITAXSYSTEM::klass());
  rt::register_class(PITAXSYSTEM::klass());
}

}  // namespace quim::inventory

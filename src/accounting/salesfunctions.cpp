#include "accounting/salesfunctions.h"

#include <algorithm>
#include <cmath>

#include "data/accounting/fields.h"
#include "data/dbfserver.h"
#include "data/inventory/common.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/stock.h"
#include "inventory/taxengine.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/memvar.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "settings/vxconst.h"
#include "util/money.h"
#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting {

using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Symbol;
using rt::Usual;

namespace {

inventory::SITAXSYSTEM* print_tax_system() {
  std::optional<Usual> v = rt::memvar::find(Symbol("TAXSYS"));
  if (!v || !v->is_object()) return nullptr;
  return dynamic_cast<inventory::SITAXSYSTEM*>(v->as_object().get());
}

double element(const char* array, long n) {
  std::optional<Usual> v = rt::memvar::find(Symbol(array));
  if (!v || !v->is_array() || n < 1 || static_cast<std::size_t>(n) > v->as_array().size()) return 0;
  const Usual& e = v->as_array()[static_cast<std::size_t>(n)];
  return e.is_number() ? e.as_double() : 0;
}

bool in(std::string_view letters, std::string_view letter) {
  return !letter.empty() && letters.find(letter[0]) != std::string_view::npos;
}

}  // namespace

double si_amount(std::string_view function, std::string_view code) {
  inventory::SITAXSYSTEM* tax = print_tax_system();
  if (!tax) return 0;
  const long n = tax->SCANCURITEM(padded(code, 7));
  if (n == 0) return 0;
  const inventory::SITAXSYSITEM& it = *tax->CURITEM();
  const std::string f = util::trim(function);
  if (rt::iequals(f, "SI_SALEAMT")) return it.WODISCVAL;
  if (rt::iequals(f, "SI_PRODDISCAMT")) return it.WODISCVAL - it.DISCTVAL;
  if (rt::iequals(f, "SI_CRNOTEAMT")) return it.CDVAL + it.ITXCDNOTVAL();
  if (rt::iequals(f, "SI_INVDISCAMT")) return it.DISCTVAL - (it.CDVAL + it.ITXCDNOTVAL()) - it.DISTDISC;
  if (rt::iequals(f, "SI_TAXAMT")) return it.TAXVAL;
  if (rt::iequals(f, "SI_SCAMT")) return it.SCVAL;
  if (rt::iequals(f, "SI_ADSCAMT")) return it.ADSCVAL;
  if (rt::iequals(f, "SI_NETAMT")) return it.DISTDISC + it.TAXVAL + it.SCVAL + it.ADSCVAL;
  if (rt::iequals(f, "SI_TAXABLEAMT")) return it.STAXABLE();
  if (rt::iequals(f, "SI_FTAXABLEAMT")) return it.STAXABLEOFFREE();
  if (rt::iequals(f, "SI_FTAXAMT")) return it.FTAXVAL;
  if (rt::iequals(f, "SI_MRPVALUE")) return element("AMRPVALUES", n);
  if (rt::iequals(f, "SI_FMRPVALUE")) return element("AFMRPVALUES", n);
  return 0;
}

std::string GETSR(std::string_view letter, bool flag, std::string_view suffix) {
  const std::string l(letter.substr(0, 1));
  const std::string sfx(suffix);
  if (l == "C") return "Wh.Inv";
  if (l == "S") return "Dist.Inv";
  if (l == "A") return "TInv";
  if (l == "K") return "PkSlip";
  if (l == "I" && !flag) return "TrIn";
  if (l == "P" && !flag) return "Purc.Inv";
  if (l == "p" && !flag) return "P.Challn";
  if (l == "O") return "TrOut";
  if (in("Rcsoaku", l)) return "Rtn " + sfx;
  if (l == "L") return "Sample";
  if (flag) {
    if (l == "B") return "Break" + sfx;
    if (l == "E") return "Expiry" + sfx;
    if (l == "P") return "Pricedif";
    if (l == "M") return "Repl " + sfx;
    if (l == "N") return "Pur.Ret";
    if (l == "T") return "Repl.Rcd";
  }
  return "    ";
}

std::string GETSRDESC(data::DBFSERVER& stock, double& rate, double& value) {
  using settings::VXCONSTCLASS;
  rate = 0;
  value = 0;
  const std::string sr = text_at(stock, "STSR").substr(0, 1);
  if (!in(VXCONSTCLASS::ISSUESERIES(), sr) && !in(VXCONSTCLASS::RECEIPTSERIES(), sr)) return "U.Def.  ";
  if (in("RHUBLD", sr)) {
    value = number_at(stock, "STRATE");
    static const std::pair<char, const char*> kinds[] = {{'R', "S.return"}, {'H', "Shortage"}, {'U', "Surplus "},
                                                         {'B', "Breakage"}, {'L', "Sample  "}, {'D', "Hold    "}};
    for (const auto& [c, caption] : kinds)
      if (sr[0] == c) return caption;
  }
  rate = number_at(stock, "STRATE") / std::max(number_at(stock, "STBOXSIZE"), 1.0);
  auto* s = dynamic_cast<data::inventory::STOCK*>(&stock);
  const double charged = s ? s->STCHARGEDQTY() : number_at(stock, "STQTYIN");
  value = money::round(charged * rate, 2);
  switch (sr[0]) {
    case 'C': return "WSaleInv";
    case 'S': return "Dist.Inv";
    case 'A': {
      const std::string name = settings::has_sysconst() ? settings::sysconst().PKINVNAME : std::string();
      return padded(name, 5) + "Inv";
    }
    case 'K': return "PackSlip";
    case 'P': return "Purchase";
    case 'p': return "Challan ";
    case 'I': return "Trn.In  ";
    case 'O': return "Trn.Out ";
    default: break;
  }
  if (in(VXCONSTCLASS::SRETSERIES(), sr)) return "S.Return";
  if (in(VXCONSTCLASS::PRETSERIES(), sr)) return "P.Return";
  if (in(VXCONSTCLASS::REPLRECDSERIES(), sr)) return "ReplRecd";
  if (in(VXCONSTCLASS::REPLISUSERIES(), sr)) return "Repl-Isu";
  return "U.Def.  ";
}

bool CHECKBHSTATE(data::DBFSERVER& batches, data::DBFSERVER& stock, std::string_view product,
                  std::string_view stored_product, std::string_view batch, std::string_view stored_batch, bool& result,
                  bool flag) {
  if (product.empty() || batch.empty()) return true;
  auto* b = dynamic_cast<data::inventory::BATCH*>(&batches);
  const bool exists = b ? b->SEEKBATCH(product, batch) : false;
  if (std::string(product) + std::string(batch) != std::string(stored_product) + std::string(stored_batch)) {
    result = !exists;
    return true;
  }
  if (number_at(batches, "BHOPQTY") != 0) return true;
  util::NotificationPause pause(stock);
  const std::int64_t here = stock.RECNO();
  {
    data::accounting::OrderKept keep(stock);
    stock.SETORDER(Usual("ST_PB"));
    const std::string code = text_at(batches, "BHPDCODE"), number = text_at(batches, "BHNO");
    stock.SEEK(Usual(code + number));
    if (flag) {
      result = util::trim(text_at(stock, "STPDCODE")) != util::trim(code) || text_at(stock, "STBHNO") != number;
      stock.SKIP(1);
    } else if (stock.RECNO() == here) {
      stock.SKIP(1);
      result = true;
    }
  }
  if (result)
    result = util::trim(text_at(stock, "STPDCODE")) != util::trim(product) ||
             util::rtrim(text_at(stock, "STBHNO")) != util::rtrim(batch);
  stock.GOTO(here);
  return true;
}

// ---- by name ------------------------------------------------------------------------

namespace {

using data::inventory::logic_of;
using data::inventory::text_of;

template <const char* Name>
Usual fn_si(std::span<Usual> a) {
  return Usual(si_amount(Name, text_of(rt::arg(a, 0))));
}

constexpr char kSale[] = "SI_SALEAMT", kProd[] = "SI_PRODDISCAMT", kCr[] = "SI_CRNOTEAMT", kInv[] = "SI_INVDISCAMT",
               kTax[] = "SI_TAXAMT", kSc[] = "SI_SCAMT", kAdsc[] = "SI_ADSCAMT", kNet[] = "SI_NETAMT",
               kTaxable[] = "SI_TAXABLEAMT", kFTaxable[] = "SI_FTAXABLEAMT", kFTax[] = "SI_FTAXAMT",
               kMrp[] = "SI_MRPVALUE", kFMrp[] = "SI_FMRPVALUE";

data::DBFSERVER* server(const Usual& v) {
  return v.is_object() ? dynamic_cast<data::DBFSERVER*>(v.as_object().get()) : nullptr;
}

Usual fn_getsr(std::span<Usual> a) {
  const Usual& s = rt::arg(a, 2);
  return Usual(GETSR(text_of(rt::arg(a, 0)), logic_of(rt::arg(a, 1)), s.is_string() ? s.as_string() : " "));
}

Usual fn_getsrdesc(std::span<Usual> a) {
  data::DBFSERVER* stock = server(rt::arg(a, 3));
  double rate = 0, value = 0;
  std::string caption = stock ? GETSRDESC(*stock, rate, value) : "U.Def.  ";
  if (a.size() > 1) a[1] = Usual(rate);
  if (a.size() > 2) a[2] = Usual(value);
  return Usual(caption);
}

Usual fn_checkbhstate(std::span<Usual> a) {
  data::DBFSERVER* batches = server(rt::arg(a, 0));
  data::DBFSERVER* stock = server(rt::arg(a, 1));
  bool result = logic_of(rt::arg(a, 6));
  if (batches && stock && rt::arg(a, 2).is_string() && rt::arg(a, 4).is_string())
    CHECKBHSTATE(*batches, *stock, text_of(rt::arg(a, 2)), text_of(rt::arg(a, 3)), text_of(rt::arg(a, 4)),
                 text_of(rt::arg(a, 5)), result, logic_of(rt::arg(a, 7)));
  if (a.size() > 6) a[6] = Usual(result);
  return Usual(true);
}

}  // namespace

void register_sales_functions() {
  rt::register_function(kSale, 1, 1, fn_si<kSale>);
  rt::register_function(kProd, 1, 1, fn_si<kProd>);
  rt::register_function(kCr, 1, 1, fn_si<kCr>);
  rt::register_function(kInv, 1, 1, fn_si<kInv>);
  rt::register_function(kTax, 1, 1, fn_si<kTax>);
  rt::register_function(kSc, 1, 1, fn_si<kSc>);
  rt::register_function(kAdsc, 1, 1, fn_si<kAdsc>);
  rt::register_function(kNet, 1, 1, fn_si<kNet>);
  rt::register_function(kTaxable, 1, 1, fn_si<kTaxable>);
  rt::register_function(kFTaxable, 1, 1, fn_si<kFTaxable>);
  rt::register_function(kFTax, 1, 1, fn_si<kFTax>);
  rt::register_function(kMrp, 1, 1, fn_si<kMrp>);
  rt::register_function(kFMrp, 1, 1, fn_si<kFMrp>);
  rt::register_function("GETSR", 1, 3, fn_getsr);
  rt::register_function("GETSRDESC", 4, 4, fn_getsrdesc);
  rt::register_function("CHECKBHSTATE", 7, 8, fn_checkbhstate);
}

}  // namespace quim::accounting

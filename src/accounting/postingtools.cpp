#include "accounting/postingtools.h"

#include <cmath>
#include <set>
#include <optional>

#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/settings_store.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/params.h"
#include "settings/sysparams.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting {

using rt::Usual;

data::OpenAs open_in(const char* order, data::Access access, bool optional) {
  data::OpenAs how;
  how.access = access;
  how.order = Usual(order);
  how.optional = optional;
  how.quiet = true;
  return how;
}

std::vector<std::string> texts_of(const Usual& v) {
  std::vector<std::string> out;
  if (v.is_array())
    for (const Usual& e : v.as_array().items()) out.push_back(data::inventory::text_of(e));
  return out;
}

std::vector<double> numbers_of(const Usual& v) {
  std::vector<double> out;
  if (v.is_array())
    for (const Usual& e : v.as_array().items()) out.push_back(data::inventory::number_of(e));
  return out;
}

std::vector<std::pair<std::string, double>> account_rows_of(const Usual& v) {
  std::vector<std::pair<std::string, double>> out;
  if (v.is_array())
    for (const Usual& r : v.as_array().items())
      if (r.is_array() && r.as_array().size() >= 2)
        out.emplace_back(data::inventory::text_of(r.as_array()[1]), data::inventory::number_of(r.as_array()[2]));
  return out;
}

Usual reported(const Posted& p) {
  if (!p) data::inventory::log_line(p.reason);
  return Usual(static_cast<bool>(p));
}

Posted post_document(Voucher v, const std::string& document) {
  {
    data::OpenedTable<data::accounting::ACCOUNT> own{data::closed_table};
    data::accounting::ACCOUNT* a = session_accounts();
    if (!a) {
      if (!own.open(open_in("AC_SR", data::Access::ReadOnly)))
        return Posted::failed(document + " is not posted: the account table could not be opened. " + own.failure());
      a = own.get();
    }
    const double tolerance = money::kTolerance;
    for (std::size_t i = 0; i < v.accounts.size() && i < v.amounts.size(); ++i) {
      if (!(v.amounts[i] >= tolerance || -v.amounts[i] >= tolerance)) continue;
      if (util::trim(v.accounts[i]).empty() || !a->SEEK(Usual(data::accounting::padded(v.accounts[i], 7))))
        return Posted::failed(document + " keeps its voucher: there is no account \"" + util::trim(v.accounts[i]) +
                              "\" for " + util::trim(util::TRANS(Usual(std::fabs(v.amounts[i])), "9999999999.99")) +
                              ".");
    }
  }
  double sum = 0;
  for (double& amount : v.amounts) {
    amount = round2(amount);
    sum += amount;
  }
  if (!v.amounts.empty()) v.amounts[0] = round2(v.amounts[0] - round2(sum));
  return LEDGERPOST(v);
}

bool settings_post_to_account(std::string_view code) {
  const std::string wanted = data::accounting::padded(util::rtrim(code), 7);
  std::set<std::string> names;
  for (const settings::ParamDef& d : settings::posting_params()) names.insert(std::string(d.name));
  {
    data::OpenParams params;
    if (params.used()) {
      data::VXPARAM& t = params.table();
      for (t.GOTOP(); !t.EOF_(); t.SKIP(1)) {
        if (t.DELETED() || !names.count(util::trim(data::accounting::text_at(t, "PNAME")))) continue;
        const std::string plain = settings::unscramble_param(data::accounting::text_at(t, "PVALUE"));
        if (!util::trim(plain).empty() && data::accounting::padded(util::rtrim(plain), 7) == wanted) return true;
      }
    }
  }
  if (!settings::has_sysconst()) return false;
  for (const settings::ParamDef& d : settings::posting_params()) {
    const rt::Usual v = settings::sysconst().get(rt::Symbol(std::string(d.field)));
    if (v.is_string() && !util::trim(v.str()).empty() && data::accounting::padded(util::rtrim(v.str()), 7) == wanted)
      return true;
  }
  return false;
}

}  // namespace quim::accounting

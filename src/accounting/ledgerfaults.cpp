#include "accounting/ledgerfaults.h"

#include <cmath>
#include <map>
#include <set>

#include "accounting/billlinks.h"
#include "data/accounting/account.h"
#include "data/accounting/fields.h"
#include "data/accounting/glpart.h"
#include "data/accounting/grledger.h"
#include "data/opened_table.h"
#include "platform/runtime/symbol.h"
#include "util/strings.h"

namespace quim::accounting {

std::vector<std::string> ledger_faults(bool check_vouchers) {
  using data::accounting::line_key;
  using data::accounting::number_at;
  using data::accounting::padded;
  using data::accounting::text_at;
  using rt::Usual;
  std::vector<std::string> faults;
  auto differs = [](double a, double b) { return std::fabs(a - b) >= 0.005; };
  auto money = [](double v) { return util::trim(util::TRANS(Usual(v), "9999999999.99")); };

  data::OpenAs by_code;
  by_code.order = Usual("AC_SR");
  data::OpenedTable<data::accounting::ACCOUNT> accounts(by_code);
  data::OpenAs by_key;
  by_key.order = Usual("GL_SR");
  data::OpenedTable<data::accounting::GRLEDGER> ledger(by_key);

  std::map<std::string, double> account_lines, vouchers;
  std::map<std::string, double> gllink, gllinked;  // by line key
  std::set<std::string> lines;
  for (ledger->GOTOP(); !ledger->EOF_(); ledger->SKIP(1)) {
    if (ledger->DELETED()) continue;
    const std::string series = padded(text_at(*ledger, "GLVTSERIES"), 3);
    const std::string number = padded(text_at(*ledger, "GLVHNO"), 6);
    const std::string key = line_key(series, number, text_at(*ledger, "GLISNO"));
    const std::string account = padded(text_at(*ledger, "GLACISNO"), 7);
    const double amount = number_at(*ledger, "GLAMOUNT");
    lines.insert(key);
    gllink[key] = number_at(*ledger, "GLLINK");
    gllinked[key] = number_at(*ledger, "GLLINKED");
    if (!accounts->SEEK(Usual(account))) faults.push_back("L2 line " + key + " names no account: " + account);
    if (number[0] == ' ' && series != "CB ") continue;
    account_lines[account] += amount;
    vouchers[series + number] += amount;
  }
  for (accounts->GOTOP(); !accounts->EOF_(); accounts->SKIP(1)) {
    if (accounts->DELETED()) continue;
    const std::string code = padded(text_at(*accounts, "ACISNO"), 7);
    const double expected = number_at(*accounts, "ACOPBAL") + account_lines[code];
    if (differs(number_at(*accounts, "ACCURBAL"), expected))
      faults.push_back("L1 account " + util::trim(code) + ": ACCURBAL " + money(number_at(*accounts, "ACCURBAL")) +
                       ", opening balance plus lines " + money(expected));
  }
  if (check_vouchers)
    for (const auto& [voucher, sum] : vouchers)
      if (differs(sum, 0)) faults.push_back("L3 voucher " + voucher + " sums to " + money(sum));

  // The bill lines of post-dated cheques (series, padded entry number, serial).
  std::set<std::string> cheque_lines;
  bool cheque_table = false;
  {
    data::OpenAs details_how;
    details_how.optional = true;
    data::OpenedTable<data::DBFSERVER> details(data::create_table(rt::Symbol("PDCDTL"), data::unopened()), details_how);
    cheque_table = details.used();
    if (details)
      for (details->GOTOP(); !details->EOF_(); details->SKIP(1)) {
        if (details->DELETED()) continue;
        const long n = static_cast<long>(number_at(*details, "PD2SEQNO"));
        std::string entry = std::to_string(n);
        entry = std::string(entry.size() < 6 ? 6 - entry.size() : 0, '0') + entry;
        cheque_lines.insert(padded(text_at(*details, "PD2SR"), 3) + entry + padded(text_at(*details, "PD2ISNO"), 2));
      }
  }
  std::map<std::string, double> made, received;
  std::map<std::string, std::vector<LinkPiece>> by_line;
  data::OpenAs links_how;
  links_how.order = Usual("LINK_SR");
  links_how.optional = true;
  data::OpenedTable<data::DBFSERVER> links(data::create_table(rt::Symbol("LINK"), data::unopened()), links_how);
  if (links) {
    for (links->GOTOP(); !links->EOF_(); links->SKIP(1)) {
      if (links->DELETED()) continue;
      const std::string from = line_key(text_at(*links, "LINKGLSR"), text_at(*links, "LINKGLVN"), text_at(*links, "LINKGLIS"));
      const LinkPiece p{padded(text_at(*links, "LINKEDGLSR"), 3), padded(text_at(*links, "LINKEDGLVN"), 6),
                                    padded(text_at(*links, "LINKEDGLIS"), 2), number_at(*links, "LINKAMOUNT")};
      const std::string own_series = util::trim(from.substr(0, 3));
      if (own_series == "Rp" || own_series == "Ip") {
        // A post-dated cheque's link: its settling side is a bill line of
        // the cheque, and it counts on the bill's GLLINKED only.
        if (cheque_table && !cheque_lines.count(from)) faults.push_back("L7 link from missing cheque line " + from);
        const std::string bill = p.series + p.number + p.line;
        if (!lines.count(bill)) faults.push_back("L5 link from " + from + " to missing line " + bill);
        received[bill] -= p.amount;
        continue;
      }
      by_line[from].push_back(p);
      if (!lines.count(from)) faults.push_back("L5 link from missing line " + from);
      if (util::trim(p.series).empty()) {
        const std::string adjustment = from.substr(0, 9) + p.line;
        if (!lines.count(adjustment)) faults.push_back("L5 adjustment link of " + from + " has no adjustment line");
        continue;
      }
      const std::string to = p.series + p.number + p.line;
      if (!lines.count(to)) faults.push_back("L5 link from " + from + " to missing line " + to);
      made[from] += p.amount;
      received[to] -= p.amount;
    }
  }
  for (const std::string& key : lines) {
    if (differs(gllink[key], made[key]))
      faults.push_back("L4 line " + key + ": GLLINK " + money(gllink[key]) + ", links made " + money(made[key]));
    if (differs(gllinked[key], received[key]))
      faults.push_back("L4 line " + key + ": GLLINKED " + money(gllinked[key]) + ", links received " +
                       money(received[key]));
  }

  data::OpenAs copy_how;
  copy_how.order = Usual("GL_LKNO");
  copy_how.optional = true;
  data::OpenedTable<data::DBFSERVER> copies(data::create_table(rt::Symbol("GLLINK"), data::unopened()), copy_how);
  if (copies) {
    std::set<std::string> copied;
    for (copies->GOTOP(); !copies->EOF_(); copies->SKIP(1)) {
      if (copies->DELETED()) continue;
      const std::string key = line_key(text_at(*copies, "GLVHSR"), text_at(*copies, "GLVHNO"), text_at(*copies, "GLISNO"));
      copied.insert(key);
      const std::string expected = pack_links(by_line[key], kLinkCopyWidth);
      if (util::rtrim(text_at(*copies, "GLLINKDATA")) != expected)
        faults.push_back("L6 copy of " + key + " is not its links");
    }
    for (const auto& [key, pieces] : by_line)
      if (!pieces.empty() && !copied.count(key)) faults.push_back("L6 line " + key + " has links and no copy");
  }
  return faults;
}

}  // namespace quim::accounting

// The masters file: the currency, one group per schedule (sort positions
// from 10001) and one ledger per account (from 20001), nothing filtered.
#include <map>

#include "accounting/interchange/tallywriters.h"
#include "accounting/postingtools.h"
#include "data/accounting/schedule.h"
#include "platform/runtime/symbol.h"
#include "util/strings.h"

namespace quim::accounting::interchange {

namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

bool sales_or_purchases(std::string_view stored_schedule_name) {
  const std::string up = rt::upper_ascii(stored_schedule_name);
  return contains(up, "SALES") || contains(up, "PURCHASES");
}

void write_group(TallyFile& f, const TallySchedule& s, const std::map<long, const TallySchedule*>& by_number,
                 long position) {
  const std::string n = tally_text(master_name(s.name));
  const bool yes_revenue = s.nature == "A" || s.nature == "B";
  const bool profit = s.code == "P" || s.code == "T";
  const auto yn = [](bool v) { return v ? "YES" : "NO"; };
  STARTTALLYMSG(f);
  f.line("<GROUP NAME=\"" + n + "\" RESERVEDNAME=\"" + n + "\">");
  f.line("<NAME.LIST>");
  f.line("<NAME>" + n + "</NAME>");
  f.line("</NAME.LIST>");
  if (s.parent == 0) {
    f.line("  <PARENT/>");
  } else {
    auto it = by_number.find(s.parent);
    const std::string p = it == by_number.end() ? std::string() : tally_text(master_name(it->second->name));
    f.line("  <PARENT>" + p + "</PARENT>");
  }
  f.line("<ISDEEMEDPOSITIVE>NO</ISDEEMEDPOSITIVE>");
  f.line("<ISSUBLEDGER>NO</ISSUBLEDGER>");
  f.line(std::string("<ISREVENUE>") + yn(yes_revenue) + "</ISREVENUE>");
  f.line(std::string("<AFFECTSGROSSPROFIT>") + yn(profit) + "</AFFECTSGROSSPROFIT>");
  f.line("<TRACKNEGATIVEBALANCES>NO</TRACKNEGATIVEBALANCES>");
  f.line("<ISBILLWISEON>NO</ISBILLWISEON>");
  f.line(std::string("<ISCOSTCENTRESON>") + yn(profit) + "</ISCOSTCENTRESON>");
  f.line(std::string("<AFFECTSSTOCK>") + yn(profit) + "</AFFECTSSTOCK>");
  f.line("<ISCONDENSED>NO</ISCONDENSED>");
  f.line("<ISADDABLE>NO</ISADDABLE>");
  f.line("<SORTPOSITION>" + std::to_string(position) + "</SORTPOSITION>");
  f.line("</GROUP>");
  ENDTALLYMSG(f);
}

}  // namespace

std::vector<TallySchedule> load_tally_schedules() {
  std::vector<TallySchedule> out;
  data::OpenedTable<data::accounting::SCHEDULE> t(open_in("SC_SR", data::Access::ReadOnly, true));
  require_table(t, "schedule table (SCHEDULE.DBF)");
  if (!t) return out;
  util::NotificationPause quiet(*t);
  const FieldReader f(*t, {"SCISNO", "SCNAME", "SCCODE", "SCMISNO", "SCBSFLAG"});
  for (t->GOTOP(); !t->EOF_(); t->SKIP()) {
    TallySchedule s;
    s.number = static_cast<long>(f.number(0));
    s.name = f.text(1);
    s.code = util::trim(f.text(2));
    s.parent = static_cast<long>(f.number(3));
    s.nature = util::trim(f.text(4));
    out.push_back(std::move(s));
  }
  return out;
}

LedgerParent ledger_parent(std::string_view group) {
  const std::string up = rt::upper_ascii(group);
  if (contains(up, "SALES")) return {"Sales Accounts", "No"};
  if (contains(up, "PURCHASES")) return {"Purchase Accounts", "No"};
  if (contains(up, "CUSTOMERS") || contains(up, "DEBTORS")) return {"Sundry Debtors", "Yes"};
  if (contains(up, "SUPPLIERS") || contains(up, "CREDITORS")) return {"Sundry Creditors", "Yes"};
  return {std::string(group), "No"};
}

void write_tally_masters(TallyFile& file, const TallySettings& settings, const std::vector<TallySchedule>& schedules,
                         const TallyAccounts& accounts) {
  TALLYFORMASTER(file);
  std::map<long, const TallySchedule*> by_number;
  for (const TallySchedule& s : schedules) by_number.emplace(s.number, &s);
  long position = 10000;
  for (const TallySchedule& s : schedules) {
    ++position;
    if (settings.status) settings.status("Export Schedule " + master_name(s.name));
    write_group(file, s, by_number, position);
  }
  EXPACCOUNT(file, settings, schedules, accounts);
  if (settings.status) settings.status("");
}

void EXPACCOUNT(TallyFile& f, const TallySettings& settings, const std::vector<TallySchedule>& schedules,
                         const TallyAccounts& accounts) {
  std::map<long, const TallySchedule*> by_number;
  for (const TallySchedule& s : schedules) by_number.emplace(s.number, &s);
  long position = 20000;
  for (const auto& [code, a] : accounts.all()) {
    ++position;
    const std::string l = tally_text(master_name(a.name));
    if (settings.status) settings.status("Export Account " + master_name(a.name));
    auto it = by_number.find(a.schedule);
    const std::string stored_group = it == by_number.end() ? std::string() : it->second->name;
    const LedgerParent parent = ledger_parent(master_name(stored_group));
    const bool trade = sales_or_purchases(stored_group);
    const bool stock = trade || (a.schedule == settings.closing_stock_schedule);
    STARTTALLYMSG(f);
    f.line("<LEDGER NAME=\"" + l + "\" RESERVEDNAME=''>");
    f.line("<NAME.LIST >");
    f.line("<NAME>" + l + "</NAME>");
    f.line("</NAME.LIST>");
    f.line("<ISINTERESTON>No</ISINTERESTON>");
    f.line("<PARENT>" + tally_text(parent.parent) + "</PARENT>");
    f.line("<CURRENCYNAME>Rs.</CURRENCYNAME>");
    f.line("<INCOMETAXNUMBER>" + tally_text(a.pan) + "</INCOMETAXNUMBER>");
    f.line("<SALESTAXNUMBER>" + tally_text(a.tin) + "</SALESTAXNUMBER>");
    f.line("<INTERSTATESTNUMBER>" + tally_text(a.cst) + "</INTERSTATESTNUMBER>");
    f.line("<ISBILLWISEON>" + parent.bill_wise + "</ISBILLWISEON>");
    f.line(trade ? "<ISCOSTCENTRESON>YES</ISCOSTCENTRESON>" : "<ISCOSTCENTRESON>No</ISCOSTCENTRESON>");
    f.line(stock ? "<AFFECTSSTOCK>Yes</AFFECTSSTOCK>" : "<AFFECTSSTOCK>NO</AFFECTSSTOCK>");
    f.line("<ISCONDENSED>No</ISCONDENSED>");
    f.line("<SORTPOSITION>" + std::to_string(position) + "</SORTPOSITION>");
    for (const char* fixed :
         {"<INTERESTONBILLWISE>No</INTERESTONBILLWISE>", "<OVERRIDEINTEREST>No</OVERRIDEINTEREST>",
          "<OVERRIDEADVINTEREST>No</OVERRIDEADVINTEREST>", "<FORPAYROLL>No</FORPAYROLL>", "<PAYTYPE/>",
          "<SHOWINPAYSLIP>No</SHOWINPAYSLIP>", "<ASSLABRATE>No</ASSLABRATE>",
          "<TDSDEDUCTEEISSPECIALRATE>No</TDSDEDUCTEEISSPECIALRATE>",
          "<TDSDEDUCTEEISCACERTIFIED>No</TDSDEDUCTEEISCACERTIFIED>", "<ISTDSAPPLICABLE>No</ISTDSAPPLICABLE>",
          "<USEFORVAT>No</USEFORVAT>", "<IGNORETDSEXEMPT>No</IGNORETDSEXEMPT>", "<TDSDEDUCTEETYPE/>", "<TAXTYPE />"})
      f.line(fixed);
    f.line("<TAXCLASSIFICATIONNAME>" + tally_text(util::trim(a.desc)) + "</TAXCLASSIFICATIONNAME>");
    f.line("<TDSRATENAME/>");
    f.line("<OPENINGBALANCE>" + tally_amount(a.opening) + "</OPENINGBALANCE>");
    f.line("</LEDGER>");
    ENDTALLYMSG(f);
  }
  if (settings.status) settings.status("");
}

}  // namespace quim::accounting::interchange

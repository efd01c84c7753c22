// The vouchers of one series: every series through its voucher headers in
// number order, the cash book "CB " from its ledger lines by date.
#include <optional>
#include <vector>

#include "accounting/interchange/tallyledger.h"
#include "accounting/interchange/tallywriters.h"
#include "accounting/postingtools.h"
#include "data/accounting/books.h"
#include "data/accounting/grledger.h"
#include "util/money.h"
#include "util/strings.h"

namespace quim::accounting::interchange {

using rt::Usual;

const char* const kJournalPrefix = "6f1c2a4e-8b3d-4c5e-9a7f-1d2e3f4a5b6c-";
const char* const kGeneralPrefix = "3a9e7c10-52d4-4b8f-a6e1-9c0d2b4f7e58-";
const char* const kReceiptPrefix = "b47d2e91-0c3a-4f6b-8e25-7a1c9d3f0b64-";

namespace {

bool in(char c, std::string_view set) { return c != '\0' && set.find(c) != std::string_view::npos; }

// The ledger entries of a voucher: those of zero or negative amount as they
// come, then the positive ones held back, each group in line order.
void write_entries(TallyFile& f, const std::vector<LedgerLine>& lines, const TallySettings& settings,
                   const TallyAccounts& accounts, bool bill_types) {
  std::vector<std::vector<std::string>> held;
  for (const LedgerLine& l : lines) {
    const TallyAccount* a = accounts.find(l.account);
    const double amount = money::round(l.amount, 2);
    std::vector<std::string> e;
    e.push_back("  <ALLLEDGERENTRIES.LIST>");
    e.push_back("   <REMOVEZEROENTRIES>No</REMOVEZEROENTRIES>");
    if (amount < 0) e.push_back("   <ISDEEMEDPOSITIVE>Yes</ISDEEMEDPOSITIVE>");
    if (amount > 0) e.push_back("   <ISDEEMEDPOSITIVE>No</ISDEEMEDPOSITIVE>");
    e.push_back("   <LEDGERFROMITEM>No</LEDGERFROMITEM>");
    e.push_back(" <TAXCLASSIFICATIONNAME>" + tally_text(a && a->has_address ? util::trim(a->desc) : std::string()) +
                "</TAXCLASSIFICATIONNAME>");
    if (same_code(l.account, settings.cash))
      e.push_back("   <LEDGERNAME>Cash</LEDGERNAME>");
    else
      e.push_back("   <LEDGERNAME>" + tally_text(a ? ledger_name(a->name) : std::string()) + "</LEDGERNAME>");
    e.push_back("   <AMOUNT>" + tally_amount(amount) + "</AMOUNT>");
    if (bill_types) {
      const std::string two = l.series.substr(0, 2);
      const bool against = two == "Rc" || two == "RC" || two == "DP" || two == "PY" || two == "WD";
      e.push_back(against ? "   <BILLTYPE>Agst Ref</BILLTYPE>" : "   <BILLTYPE>New Ref</BILLTYPE>");
    }
    e.push_back("  </ALLLEDGERENTRIES.LIST>");
    if (amount > 0) {
      held.push_back(std::move(e));
    } else {
      for (const std::string& s : e) f.line(s);
    }
  }
  for (const auto& e : held)
    for (const std::string& s : e) f.line(s);
}

void write_fixed_flags(TallyFile& f, std::string_view indent) {
  for (const char* l : {"<ISCANCELLED>No</ISCANCELLED>", "<USETRACKINGNUMBER>No</USETRACKINGNUMBER>",
                        "<ISPOSTDATED>No</ISPOSTDATED>", "<ISINVOICE>No</ISINVOICE>",
                        "<DIFFACTUALQTY>No</DIFFACTUALQTY>"})
    f.line(std::string(indent) + l);
}

long write_cash_book(TallyFile& f, std::string_view series, const TallySettings& settings,
                     const TallyAccounts& accounts) {
  data::OpenedTable<data::accounting::GRLEDGER> ledger(open_in("GL_DT", data::Access::ReadOnly, true));
  require_table(ledger, "general ledger (GRLEDGER.DBF)");
  if (!ledger) return 0;
  util::NotificationPause quiet(*ledger);
  const LedgerReader fr(*ledger);
  const std::string code(series);
  const std::string type = GETVHNAME(code), prefix = RTNVREMOTEID(code);
  long written = 0;
  ledger->SEEK(Usual(code + tally_date(settings.from)), Usual(true));
  while (!ledger->EOF_()) {
    LedgerLine first = fr.line();
    if (first.series != code || settings.upto < first.date) break;
    std::vector<LedgerLine> lines;
    while (!ledger->EOF_()) {
      LedgerLine l = fr.line();
      if (l.series != first.series || l.number != first.number || l.date != first.date) break;
      lines.push_back(std::move(l));
      ledger->SKIP();
    }
    const std::string n6 = padded_number(first.number, 6);
    const std::string value = tally_number(util::read_number(util::trim(first.number)));
    const std::string narration = ledger->GETNARRATION(first.series, first.number, first.item, false);
    if (settings.status)
      settings.status("Exporting Voucher : " + first.series + " " + without_blanks(first.number) + "......");
    std::string party;
    if (same_code(first.account, settings.cash)) {
      party = "Cash";
    } else if (const TallyAccount* a = accounts.find(first.account)) {
      party = ledger_name(a->name);
    }
    const std::string id = tally_text(prefix + first.series + n6);
    STARTTALLYMSG(f);
    f.line(" <VOUCHER REMOTEID=\"" + id + "\" VCHTYPE=\"" + without_blanks(type) + "\" ACTION=\"Create\">");
    f.line("  <ISOPTIONAL>No</ISOPTIONAL>");
    f.line("  <USEFORGAINLOSS>No</USEFORGAINLOSS>");
    f.line("  <USEFORCOMPOUND>No</USEFORCOMPOUND>");
    f.line("  <VOUCHERTYPENAME>" + tally_text(type) + "</VOUCHERTYPENAME>");
    f.line("  <DATE>" + tally_date(first.date) + "</DATE>");
    f.line("  <EFFECTIVEDATE>" + tally_date(first.date) + "</EFFECTIVEDATE>");
    write_fixed_flags(f, "  ");
    f.line("  <VOUCHERNUMBER>" + value + "</VOUCHERNUMBER>");
    f.line("  <PARTYLEDGERNAME>" + tally_text(party) + "</PARTYLEDGERNAME>");
    f.line("  <ASPAYSLIP>No</ASPAYSLIP>");
    f.line("  <GUID>" + id + "</GUID>");
    f.line("  <Narration>" + tally_text(util::trim(narration)) + "</Narration>");
    f.line("  <ALTERID>" + value + "</ALTERID>");
    write_entries(f, lines, settings, accounts, false);
    f.line("</VOUCHER>");
    ENDTALLYMSG(f);
    ++written;
  }
  return written;
}

long write_headed_series(TallyFile& f, std::string_view series, const TallySettings& settings,
                         const TallyAccounts& accounts) {
  data::OpenedTable<data::accounting::VHEADER> headers(open_in("VH_SR", data::Access::ReadOnly, true));
  require_table(headers, "voucher header table (VHEADER.DBF)");
  data::OpenedTable<data::accounting::GRLEDGER> ledger(open_in("GL_SR", data::Access::ReadOnly, true));
  require_table(ledger, "general ledger (GRLEDGER.DBF)");
  if (!headers) return 0;
  util::NotificationPause quiet(*headers);
  const FieldReader hr(*headers, {"VHVTSERIES", "VHNO", "VHDATE"});
  std::optional<LedgerReader> lr;
  if (ledger) lr.emplace(*ledger);
  const std::string code(series);
  const std::string trimmed = without_blanks(code);
  const std::string type = GETVHNAME(code), prefix = RTNVREMOTEID(code);
  long written = 0;
  for (headers->SEEK(Usual(code), Usual(true)); !headers->EOF_(); headers->SKIP()) {
    if (hr.text(0) != code) break;
    const rt::Date date = hr.date(2);
    if (date < settings.from || settings.upto < date) continue;
    const std::string stored = hr.text(1);
    const std::string n6 = padded_number(stored, 6);
    std::vector<LedgerLine> lines;
    if (ledger && ledger->SEEK(Usual(code + n6), Usual(false))) {
      for (; !ledger->EOF_(); ledger->SKIP()) {
        LedgerLine l = lr->line();
        if (l.series != code || l.number != n6) break;
        lines.push_back(std::move(l));
      }
    }
    const std::string narration = headers->GETNARRATION(code, stored);
    std::string shown = type;
    const auto on_account = [&lines](std::string_view account) {
      for (const LedgerLine& l : lines)
        if (same_code(l.account, account)) return true;
      return false;
    };
    if ((trimmed == "RC" || trimmed == "PY") && on_account("BANK"))
      shown = "Contra";
    else if ((trimmed == "WD" || trimmed == "DP") && on_account(settings.cash))
      shown = "Contra";
    if (settings.status) settings.status("Export Voucher " + code + n6);
    std::string party;
    if (!lines.empty())
      if (const TallyAccount* a = accounts.find(lines.front().account)) party = ledger_name(a->name);
    const std::string number = tally_text(code + "-" + n6);
    const std::string id = tally_text(prefix) + number;
    STARTTALLYMSG(f);
    f.line("<VOUCHER REMOTEID=\"" + id + "\" VCHTYPE= \"" + without_blanks(type) + "\" ACTION=\"Create\">");
    f.line("<ISOPTIONAL>No</ISOPTIONAL>");
    f.line("<USEFORGAINLOSS>No</USEFORGAINLOSS>");
    f.line("<USEFORCOMPOUND>No</USEFORCOMPOUND>");
    f.line("<VOUCHERTYPENAME>" + shown + "</VOUCHERTYPENAME>");
    f.line("<DATE>" + tally_date(date) + "</DATE>");
    f.line("<EFFECTIVEDATE>" + tally_date(date) + "</EFFECTIVEDATE>");
    write_fixed_flags(f, "");
    f.line("<VOUCHERNUMBER>" + number + "</VOUCHERNUMBER>");
    f.line("  <PARTYLEDGERNAME>" + tally_text(party) + "</PARTYLEDGERNAME>");
    f.line("<ASPAYSLIP>No</ASPAYSLIP>");
    f.line("<GUID>" + id + "</GUID>");
    f.line("<Narration>" + tally_text(util::trim(narration)) + "</Narration>");
    f.line("<ALTERID>" + number + "</ALTERID>");
    write_entries(f, lines, settings, accounts, true);
    f.line("</VOUCHER>");
    ENDTALLYMSG(f);
    ++written;
  }
  return written;
}

}  // namespace

std::string GETVHNAME(std::string_view series) {
  const std::string code = without_blanks(series);
  const char kind = code.size() > 1 ? code[1] : '\0';
  if (code == "JV") return "Journal";
  if (code == "PY" || code == "WD") return "Payment";
  if (code == "DP" || code == "RC" || code == "Rc") return "Receipt";
  if (in(kind, "SCOA")) return "Sales";
  if (in(kind, "PI")) return "Purchase";
  return "Journal";
}

std::string RTNVREMOTEID(std::string_view series) {
  const std::string code = rt::upper_ascii(without_blanks(series));
  const char kind = code.size() > 1 ? code[1] : '\0';
  if (code == "JV") return kJournalPrefix;
  if (code == "PY" || code == "RC") return kGeneralPrefix;
  if (in(kind, "SCOAPI")) return kGeneralPrefix;
  return {};
}

long EXPORTTRANSACTIONS(TallyFile& file, std::string_view series, const TallySettings& settings,
                          const TallyAccounts& accounts) {
  const long n = series == "CB " ? write_cash_book(file, series, settings, accounts)
                                 : write_headed_series(file, series, settings, accounts);
  if (settings.status) settings.status("");
  return n;
}

}  // namespace quim::accounting::interchange

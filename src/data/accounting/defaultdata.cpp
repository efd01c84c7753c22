#include "data/accounting/defaultdata.h"

#include <string>

#include "data/accounting/account.h"
#include "data/accounting/books.h"
#include "data/accounting/fields.h"
#include "data/accounting/schedule.h"
#include "data/accounting/vntype.h"
#include "data/dbfcreate.h"
#include "data/inventory/common.h"

namespace quim::data::accounting {

using rt::Usual;

namespace {

struct ScheduleRow {
  int number;
  const char* name;
  const char* statement;
  bool general_ledger, detail;
  int master;
  const char* nature;
};

constexpr ScheduleRow kSchedules[] = {
    {1, "CAPITAL", "B", true, false, 0, "B"},
    {2, "CASH & BANK BALANCES", "B", false, true, 0, "S"},
    {3, "SECURED LOANS", "B", true, false, 0, "B"},
    {4, "UNSECURED LOANS", "B", true, false, 0, "B"},
    {5, "DEPOSITS FROM FRIENDS & RELATIVES", "B", true, false, 0, "B"},
    {6, "CURRENT LIABILITIES", "B", true, false, 0, "B"},
    {7, "FIXED ASSETS", "B", true, false, 0, "A"},
    {8, "CURRENT ASSETS", "B", true, false, 0, "S"},
    {9, "SUNDRY DEBTORS (CUSTOMERS)", "B", false, false, 0, "S"},
    {10, "SUNDRY CREDITORS (SUPPLIERS)", "B", true, false, 0, "B"},
    {11, "TAX LIABILITIES", "B", true, false, 0, "B"},
    {12, "PURCHASES", "T", true, false, 0, "E"},
    {13, "SALES", "T", true, false, 0, "I"},
    {14, "OPENING STOCK", "T", true, false, 0, "S"},
    {15, "CLOSING STOCK", "T", true, false, 0, "I"},
    {16, "EXPENSES", "P", true, false, 0, "E"},
    {17, "INCOME", "P", true, false, 0, "I"},
    {21, "CUSTOMERS (LOCAL)", "B", false, false, 9, "S"},
    {22, "CUSTOMERS (OUTSIDE)", "B", false, false, 9, "S"},
    {23, "(LOAN LIABILITY)", "B", true, false, 0, "B"},
    {99, "To be updated", "B", true, false, 0, "B"},
};

struct AccountRow {
  const char* code;
  const char* name;
  int schedule;
};

constexpr AccountRow kTaxAccounts[] = {
    {"EDUCAC", "EDUCATION CESS", 11},   {"HECAC", "HIGHER EDUCATION CESS", 11}, {"ROA", "ROUND OFF A/C", 16},
    {"VPAYAC", "VAT PAYABLE A/C", 11}, {"DEPAC", "DEPRECIATION A/C", 16},
};

// The cash book's block: a ledger line goes to the left side when it
// debits the cash account or credits another one.
constexpr const char* kCashBookBlock =
    "{|GL|cb_entry(GL:GlDate,iif((GL:GLACISNO==GlobalConst:CASH .and. GL:GLAMOUNT<0) .or. (GL:GLACISNO#GlobalConst:CASH "
    ".and. GL:GLAMOUNT>0),'L','R'))}";
constexpr const char* kCashBookWindowBlock =
    "{|p1,p2,p3,p4,GL,oWindow|OpenBrowser('CashBookBrowser',p1,p2,p3,p4,{GL:FIELDGET('GlDate'), "
    "GL:FIELDGET('GLACISNO'), GL:FIELDGET('GLAMOUNT')},oWindow)}";

std::vector<VoucherTypeArgs> voucher_types(std::string_view cash) {
  auto make = [](const char* series, const char* name, bool dr, bool edit, bool carry, bool print, bool print_entry,
                 const char* prompt, const char* type, const char* tally) {
    VoucherTypeArgs a;
    a.series = series;
    a.name = name;
    a.debit_master = dr;
    a.edit_master = edit;
    a.carry_narration = carry;
    a.print_narration = print;
    a.print_entry_narration = print_entry;
    a.prompt = prompt;
    a.reference_type = type;
    a.tally_id = tally;
    a.reference_decimals = 0L;
    a.block = "";
    a.entry_narration = "";
    return a;
  };
  std::vector<VoucherTypeArgs> v;
  v.push_back(make("RC", "CASH RECEIPTS    ", true, false, true, false, true, "Receipt No", "N", "RCPT"));
  v.back().master_account = std::string(cash);
  v.back().narration = "CASH RECEIVED";
  v.push_back(make("PY", "CASH PAYMENTS    ", false, false, true, false, true, "Ref.V.No. ", "C", "PYMT"));
  v.back().master_account = std::string(cash);
  v.back().narration = "CASH PAID";
  v.push_back(make("DP", "BANK DEPOSITS    ", true, true, true, false, true, "Ref.V.No  ", "C", "RCPT"));
  v.back().master_account = "BANK";
  v.back().narration = "CHEQUE/CASH";
  v.push_back(make("WD", "BANK WITHDRAWALS ", false, true, true, false, true, "Cheque No.", "N", "PYMT"));
  v.back().master_account = "BANK";
  v.back().narration = "CHEQUE";
  for (const char* s : {"JV", "CN", "DN"}) {
    const char* name = s[0] == 'J' ? "JOURNAL VOUCHER  " : s[0] == 'C' ? "CREDIT NOTE      " : "DEBIT NOTE       ";
    v.push_back(make(s, name, true, true, true, true, false, "Ref.V.No. ", "C", "JRNL"));
    v.back().master_account = "";
    v.back().narration = "";
  }
  // The cash-book series: no entry narrations, its two blocks.
  VoucherTypeArgs cb = make("CB", "CASH BOOK ENTRIES", true, true, true, true, false, "REF.V.No. ", "C", "JRNL");
  cb.print_entry_narration.reset();
  cb.entry_narration.reset();
  cb.reference_decimals.reset();
  cb.block = kCashBookBlock;
  cb.window_block = kCashBookWindowBlock;
  v.push_back(std::move(cb));
  return v;
}

struct BookRow {
  const char* code;
  const char* name;
  const char* type;
  std::string account;
  const char* series;
  const char* debit;
  const char* credit;
  bool page_skip;
};

// The table in the order given, created first when it is missing.
template <class T>
rt::Ref<T> open_in(const char* order) {
  InitArgs a;
  a.open_mode = Usual(false);
  rt::Ref<T> t = open_table<T>(a);
  if (t) {
    CREATEIFNOTEXIST(*t);
    t->OPEN(Usual(order), Usual(true), Usual(false));
  }
  if (!t || !t->USED()) {
    inventory::log_line(std::string("The default accounting data: ") + T::klass().name().name() +
                        " could not be opened");
    return {};
  }
  return t;
}

}  // namespace

bool create_default_accounting_data(std::string_view cash_setting) {
  const std::string cash = padded(cash_setting, 7);
  bool ok = true;

  if (auto s = open_in<SCHEDULE>("SC_SR")) {
    if (s->LASTREC() == 0)
      for (const ScheduleRow& r : kSchedules)
        ok &= s->APPENDRECORD(r.number, r.name, r.statement, r.general_ledger, r.detail, r.master, r.nature);
    s->CLOSE();
  } else {
    ok = false;
  }

  if (auto a = open_in<ACCOUNT>("AC_SR")) {
    if (a->LASTREC() == 0) {
      ok &= a->ADDONEREC("CASH IN HAND", "CASH", cash, 2);
      ok &= a->ADDONEREC("BANK", "BANK", "BANK", 2);
    }
    for (const AccountRow& r : kTaxAccounts) ok &= a->ADDONEREC(r.name, r.name, r.code, r.schedule);
    a->CLOSE();
  } else {
    ok = false;
  }

  if (auto v = open_in<VNTYPE>("VT_SR")) {
    // A voucher type the company has already keeps the name its user gave it.
    for (VoucherTypeArgs t : voucher_types(cash)) {
      t.rename_existing = false;
      v->APPENDRECORD(t);
    }
    v->CLOSE();
  } else {
    ok = false;
  }

  if (auto b = open_in<BKTYPE>("BK_SR")) {
    const BookRow books[] = {
        {"JB", "JOURNAL", "J", std::string(5, ' '), "JV", "   Dr.Amount", "   Cr.Amount", false},
        {"CB", "CASH BOOK", "A", cash, "   ", "    Receipts", "    Payments", true},
        {"BB", "BANK BOOK", "A", "BANK", "   ", "    Deposits", "  Withdrawls", true},
    };
    for (const BookRow& r : books) {
      b->SETORDER(Usual("BK_SR"));
      if (b->SEEK(Usual(std::string(r.code))) && text_at(*b, "BKISNO") == padded(r.code, 2)) continue;
      ok &= append_row(
          *b, std::string("BKTYPE: day book ") + r.code + " could not be appended",
          [&] {
            b->FIELDPUT(Usual("BKISNO"), Usual(std::string(r.code)));
            b->FIELDPUT(Usual("BKNAME"), Usual(std::string(r.name)));
            b->FIELDPUT(Usual("BKTYPE"), Usual(std::string(r.type)));
            b->FIELDPUT(Usual("BKACISNO"), Usual(r.account));
            b->FIELDPUT(Usual("BKVTSERIES"), Usual(std::string(r.series)));
            b->FIELDPUT(Usual("BKDRAMT"), Usual(std::string(r.debit)));
            b->FIELDPUT(Usual("BKCRAMT"), Usual(std::string(r.credit)));
            b->FIELDPUT(Usual("BKPAGESKIP"), Usual(r.page_skip));
          },
          std::string("Adding day book ") + r.code);
    }
    b->CLOSE();
  } else {
    ok = false;
  }
  return ok;
}

}  // namespace quim::data::accounting

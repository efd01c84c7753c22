#include "accounting/posting/dayvoucher.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>

#include "accounting/postingtools.h"
#include "data/accounting/fields.h"
#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "data/inventory/documents/crdrdtl.h"
#include "data/inventory/documents/invhdr.h"
#include "data/inventory/masters/purmas.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/stock/stock.h"
#include "inventory/cdamount.h"
#include "inventory/taxengine.h"
#include "platform/runtime/symbol.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/notelines.h"
#include "util/strings.h"

namespace quim::accounting {

using data::accounting::date_at;
using data::accounting::number_at;
using data::accounting::padded;
using data::accounting::text_at;
using rt::Date;
using rt::Symbol;
using rt::Usual;

namespace {

bool set(const std::string& account) { return !util::trim(account).empty(); }

std::string zero_filled(long n, std::size_t width = 6) {
  std::string t = std::to_string(n);
  return t.size() >= width ? t : std::string(width - t.size(), '0') + t;
}
// The memo number as a six-place text with leading blanks.
std::string six_places(long n) {
  std::string t = std::to_string(n);
  return t.size() >= 6 ? t.substr(t.size() - 6) : std::string(6 - t.size(), ' ') + t;
}
long two_digits(const std::string& s) {
  const std::string t = util::trim(s);
  return t.empty() ? 0 : std::atol(t.c_str());
}

std::string money(double v) { return util::trim(util::TRANS(Usual(round2(v)), "9999999.99")); }

// Where the lines come from and how the next line number is handed out.
class Builder {
 public:
  Builder(DayPosting& run, std::string_view series, Date date)
      : run_(run), s_(run.settings.sales), series_(series), date_(date) {
    voucher_.narration = "Sales Invoice Dated " + util::DTWORDS(date);
  }

  DayVoucher build() {
    open_date();
    data::inventory::CMHDR& m = run_.memos;
    while (!m.EOF_() && date_at(m, "CMDATE") == date_ &&
           padded(text_at(m, "CMSERIES"), 1) == padded(series_, 1)) {
      const std::int64_t recno = m.RECNO();
      post_memo();
      if (!voucher_.stop.empty()) return std::move(voucher_);
      m.GOTO(recno);
      m.SKIP(1);
    }
    check_accounts();
    order_lines();
    return std::move(voucher_);
  }

 private:
  DayLines& lines() { return voucher_.lines; }

  // ---- the fixed lines ----
  void fixed(const std::string& account, const std::string& narration, Date due = {}) {
    if (!set(account) || lines().find(account) != std::string::npos) return;
    if (next_fixed_ > 253) {  // Chr(128)+Chr(254) and above are the added lines'
      no_key("the account " + util::trim(account));
      return;
    }
    append(account, 0, narration, "", due, std::string{'\x80', static_cast<char>(next_fixed_++)});
  }
  void append(const std::string& account, double amount, const std::string& narration,
              const std::string& reference, Date due, const std::string& key) {
    DayLines& l = lines();
    l.accounts.push_back(padded(account, 7));
    l.amounts.push_back(amount);
    l.narrations.push_back(narration);
    l.references.push_back(reference);
    l.dues.push_back(due);
    l.keys.push_back(key);
    used_.insert(key);
  }
  // A line added after the fixed ones: Chr(128) and the highest free
  // second character, counting down from Chr(254).
  bool inserted(const std::string& account, double amount) {
    while (next_inserted_ >= next_fixed_ &&
           used_.count(std::string{'\x80', static_cast<char>(next_inserted_)}))
      --next_inserted_;
    if (next_inserted_ < next_fixed_) {
      no_key("the account " + util::trim(account));
      return false;
    }
    append(account, amount, voucher_.narration, "", {},
           std::string{'\x80', static_cast<char>(next_inserted_--)});
    return true;
  }
  void no_key(const std::string& what) {
    voucher_.faults.push_back("No line number is left in the voucher for " + what + ".");
  }

  void open_date() {
    inventory::SITAXSYSTEM& tax = run_.tax;
    auto each_item = [&](auto&& f) {
      for (std::uint32_t i = 1; i <= tax.ITEMCOUNT(); ++i) f(tax.item(i));
    };
    fixed(s_.CASH, "Cash Sales");
    each_item([&](inventory::SITAXSYSITEM& it) { fixed(it.SALEAC, voucher_.narration); });
    each_item([&](inventory::SITAXSYSITEM& it) { fixed(it.TAXAC, voucher_.narration); });
    each_item([&](inventory::SITAXSYSITEM& it) { fixed(it.SCAC, "Surcharge on Tax"); });
    each_item([&](inventory::SITAXSYSITEM& it) { fixed(it.ADSCAC, "Additional Surcharge on Tax"); });
    each_item([&](inventory::SITAXSYSITEM& it) { fixed(it.ABTAC, "I.C."); });
    each_item([&](inventory::SITAXSYSITEM& it) {
      if (!run_.taxtype.SEEK(Usual(padded(it.TAXCD, 7)))) return;
      fixed(text_at(run_.taxtype, "TXRPOSTAC"), "Sales Return");
      fixed(text_at(run_.taxtype, "TXEPOSTAC"), "Expiry Return");
      fixed(text_at(run_.taxtype, "TXBPOSTAC"), "Breakage Return");
    });
    fixed(s_.DISC_AC, voucher_.narration);
    fixed(s_.OTH_AC, voucher_.narration);
    fixed(s_.ROUND_AC, voucher_.narration);
    if (run_.settings.POSTINSPAC)
      for (const SalespersonAccount& sp : run_.salespersons)
        fixed(sp.account, "Bill Nos:", date_ + sp.credit_days);
    fixed(s_.FREIGHT_AC, voucher_.narration);
    fixed(s_.OCT_AC, voucher_.narration);
    fixed(s_.CDISC_AC, voucher_.narration);
    opener_ = static_cast<long>(number_at(run_.memos, "CMNO"));
  }

  // Adds to the line of the account; an account without a line gets one
  // of its own (a tax type's return account falling back to its sales
  // account, say).
  void add(const std::string& account, double amount) {
    if (!set(account) || amount == 0) return;
    const std::size_t i = lines().find(account);
    if (i != std::string::npos) {
      lines().amounts[i] += amount;
      return;
    }
    inserted(account, amount);
  }

  // ---- one memo ----
  void post_memo() {
    data::inventory::CMHDR& m = run_.memos;
    const long number = static_cast<long>(number_at(m, "CMNO"));
    if (run_.settings.CASHCOUNTER && at_counter(run_.counter, number)) return;
    if (padded(text_at(m, "CMSTOCKIST"), 7) == "CANCL  ") return;
    ++voucher_.memos;
    if (run_.progress)
      run_.progress("Posting Cash Memo No. " + std::string(series_) + padded(std::to_string(number), 6));
    const std::string memo_series = day_voucher_series(run_.settings, series_);
    if (run_.settings.WPOSTMETHOD == "D") {
      if (Posted p = LEDGERDEL(memo_series, std::to_string(number)); !p) voucher_.faults.push_back(p.reason);
    }

    inventory::SITAXSYSTEM& tax = run_.tax;
    tax.INITWITHZERO();
    const double hd_disc = m.SIHDRDISC();
    const std::string spcode = util::trim(text_at(m, "SISPCODE"));
    std::string sp_account;
    for (const SalespersonAccount& sp : run_.salespersons)
      if (util::trim(sp.code) == spcode && !spcode.empty()) {
        sp_account = sp.account;
        break;
      }
    const std::string stockist = text_at(m, "CMSTOCKIST");
    std::string customer;
    if (run_.customers.SEEK(Usual(padded(stockist, 7)))) customer = text_at(run_.customers, "CUACISNO");
    if (!set(customer)) customer = stockist;

    // The items, and the memo's date on stock lines dated otherwise.
    inventory::SalesLineTotals totals;
    const Date memo_date = date_at(m, "CMDATE");
    data::inventory::STOCK& st = run_.stock;
    st.SEEK(Usual("C" + std::string(series_) + zero_filled(number)));
    while (!st.EOF_() && text_at(st, "STSR") == "C" &&
           static_cast<long>(number_at(st, "STSEQNO")) == number &&
           padded(text_at(st, "STSERIES"), 1) == padded(series_, 1)) {
      tax.SCALCITVALUE(&run_.taxtype, &run_.batches, util::trim(text_at(st, "STTXSEQNO")),
                       inventory::SalesLine::from_array(st.SICALCARRAY(1)), hd_disc, totals);
      if (date_at(st, "STDATE") != memo_date && number_at(st, "STOSEQNO") == 0)
        data::inventory::write_row(
            st, [&] { st.FIELDPUT(Usual("STDATE"), Usual(memo_date)); },
            "Dating a stock line of cash memo " + std::string(series_) + zero_filled(number));
      st.SKIP(1);
    }
    const std::vector<std::pair<std::string, double>> note_rows = fold_notes(number);
    const inventory::SalesInvoiceTotals t = tax.SCALCTAXANDHDDISC(hd_disc);

    // The items' amounts.
    double discount = 0;
    const bool with_discount = set(s_.DISC_AC);
    for (std::uint32_t i = 1; i <= tax.ITEMCOUNT(); ++i) {
      tax.CURITEMNO(static_cast<long>(i));
      const inventory::SITAXSYSITEM& it = *tax.CURITEM();
      run_.taxtype.SEEK(Usual(padded(it.TAXCD, 7)));
      const double abatement = set(it.ABTAC) ? round2(it.ABTAMT - it.CDABTAMT) : 0;
      const double before = it.TXBEFOREDS ? it.CDDISC : 0;
      if (with_discount && !(s_.ONLYTPDISC == 1 && it.TAXVAL != 0)) {
        add(it.SALEAC, round2(it.WODISCVAL - it.CDVAL - abatement - before));
        discount += it.WODISCVAL - it.DISTDISC - it.CDVAL - before + (it.ITXCDNOTVAL() - it.ITXCDNOTAMT());
      } else {
        add(it.SALEAC, round2(it.DISTDISC - abatement));
      }
      if (significant(abatement)) add(it.ABTAC, abatement);
      add(it.TAXAC, it.TAXVAL);
      add(it.SCAC, it.SCVAL);
      add(it.ADSCAC, it.ADSCVAL);
      const struct {
        const char* kind;
        double value, amount;
      } returns[] = {{"R", it.CDRVAL, it.CDRAMT}, {"E", it.CDEVAL, it.CDEAMT}, {"B", it.CDBVAL, it.CDBAMT}};
      for (const auto& r : returns) {
        const double amount = round2(with_discount ? r.amount : r.value);
        if (std::fabs(amount) > 0) add(run_.taxtype.CDPOSTAC(r.kind, "R"), -amount);
      }
    }

    // The notes' own accounts.
    for (const auto& [account, amount] : note_rows) {
      if (!(std::fabs(amount) > money::kTolerance)) continue;
      if (const std::size_t i = lines().find(account); i != std::string::npos)
        lines().amounts[i] -= amount;
      else
        inserted(account, -amount);
    }

    // The bill as the calculator makes it, and its round off.
    const double cash_discount = m.SICASHDISCAMT();
    const double freight = number_at(m, "SIFREIGHT"), octroi = number_at(m, "SIOCTROI");
    const double other = number_at(m, "CMOTHADJ");
    double bill = round2(round2(t.net + t.tax + t.sc + t.adsc) - cash_discount -
                         (freight + (s_.PACKINGOCTROI ? 0 : octroi)));
    double round_off = 0;
    const bool rounding = s_.ROUNDIT && !(memo_date < s_.ROUNDDT);
    if (rounding) {
      round_off = round2(money::round(bill + other, 0) - round2(bill + other));
      bill = round2(bill + round_off);
    }

    // A stored net amount that differs: warned, or repaired when reposting.
    double net = number_at(m, "CMNETAMT");
    double cash = number_at(m, "CMCASHAMT");
    double adjusted = other;
    if (std::fabs(bill - net) > money::kTolerance) {
      if (!run_.repost) {
        util::warning_box("Diff.in Bill Amount", "Diff. in bill amount of Invoice(s) dated " + date_.dtoc() +
                                                     "\r\nPlease Run Repost Wholesale Invoice Option");
        voucher_.faults.push_back("Cash memo " + std::string(series_) + zero_filled(number) + " is for " +
                                  money(net) + " and its items come to " + money(bill) + ".");
      } else {
        const std::string answer = repair_answer();
        bool repaired = false;
        if (answer == "O") {
          adjusted = other + (net - bill);
          repaired = write_memo(m, {{"CMOTHADJ", adjusted}, {"CMNETAMT", bill}});
        } else if (answer == "C" || answer == "N") {
          std::vector<std::pair<const char*, double>> fields{{"CMNETAMT", bill}};
          if (answer == "C" && money::is_zero(net + other - cash))
            fields.push_back({"CMCASHAMT", bill + other});
          repaired = write_memo(m, fields);
          if (repaired && fields.size() > 1) cash = round2(bill + other);
        }
        if (repaired) {
          net = bill;
        } else {
          adjusted = other;
          voucher_.faults.push_back("Cash memo " + std::string(series_) + zero_filled(number) + " is for " +
                                    money(net) + " and its items come to " + money(bill) +
                                    "; it was not repaired.");
        }
      }
    }

    // Cash: on the salesperson's account when the memo has one.
    if (sp_account.empty()) {
      add(s_.CASH, -cash);
      if (std::fabs(cash) > 0 && !set(s_.CASH))
        voucher_.faults.push_back("There is no cash account for the cash of memo " + std::string(series_) +
                                  zero_filled(number) + ".");
    } else {
      const std::size_t i = lines().find(sp_account);
      if (i != std::string::npos) {
        lines().amounts[i] -= cash;
        lines().narrations[i] += run_.prefix + "C" + std::string(series_) + std::to_string(number) + ",";
      }
    }

    // The customer's line for what is left to pay.
    const double balance = net + (set(s_.OTH_AC) ? adjusted : 0) - cash;
    const std::string reference = memo_bill_reference(run_.prefix, series_, number);
    if (balance >= money::kTolerance) {
      std::string narration = customer_narration(reference, number);
      if (round2(totals.gross - totals.net) != 0)
        narration += std::string("\x1a") + "Inv.Disc.Amt:" + money(totals.gross - totals.net);
      if (std::string key = customer_key(number); !key.empty())
        append(customer, -balance, narration, reference, date_at(m, "SIDUEDATE"), key);
    } else if (cash - (net + adjusted) >= money::kTolerance) {
      util::error_box("Please Check Invoice No. " + run_.prefix + std::string(series_) + six_places(number) +
                      " Or You will face problems");
      voucher_.faults.push_back("Cash memo " + std::string(series_) + zero_filled(number) + " is paid " +
                                money(cash) + " against a bill of " + money(net + adjusted) + ".");
    }

    // The header's other amounts.
    if (with_discount && significant(discount)) add(s_.DISC_AC, -discount);
    if (set(s_.OTH_AC) && adjusted != 0) add(s_.OTH_AC, adjusted);
    if (set(s_.FREIGHT_AC) && freight != 0) add(s_.FREIGHT_AC, -freight);
    if (set(s_.OCT_AC) && octroi != 0) add(s_.OCT_AC, s_.PACKINGOCTROI ? octroi : -octroi);
    if (significant(cash_discount)) {
      if (!set(s_.CDISC_AC)) {
        util::error_box("Please Define Posting A/c of Cash Discount in SYSTEM PARAMETER");
        voucher_.stop = "Please Define Posting A/c of Cash Discount in SYSTEM PARAMETER";
        return;
      }
      add(s_.CDISC_AC, -cash_discount);
    }
    if (rounding && significant(round_off)) {
      if (set(s_.ROUND_AC)) {
        add(s_.ROUND_AC, round_off);
      } else {
        for (double& a : lines().amounts)
          if (a > 0) {
            a += round_off;
            break;
          }
      }
    }
  }

  // Folds the customer notes made against the memo into the calculator's
  // items; gives back the rows {account, amount} of their plain credit and
  // debit lines, which post to the lines' own accounts.
  std::vector<std::pair<std::string, double>> fold_notes(long number) {
    std::vector<std::pair<std::string, double>> rows;
    if (!run_.note_lines) return rows;
    data::inventory::CRDRDTL& n = *run_.note_lines;
    static inventory::NoteAmountServices fallback;
    util::NoteServices& services = util::note_services() ? *util::note_services() : fallback;
    struct Into final : util::NoteTaxSummary {
      explicit Into(inventory::SITAXSYSTEM& t) : tax(t) {}
      void CCALCITVALUE(std::string_view code, const util::CDAMTINFO& amounts) override {
        tax.CCALCITVALUE(code, amounts);
      }
      inventory::SITAXSYSTEM& tax;
    } into(run_.tax);
    if (!run_.method) run_.method = rt::make_ref<data::inventory::PMINFO>();
    const Usual method(rt::Ref<rt::Object>(run_.method));
    const Usual taxtypes(rt::Ref<rt::Object>(&run_.taxtype)), batches(rt::Ref<rt::Object>(&run_.batches));
    const std::string key = "C" + std::string(series_) + zero_filled(number);
    for (n.SEEK(Usual(key)); !n.EOF_() && text_at(n, "CDSICMSR") == "C" &&
                             padded(text_at(n, "CDSICMSERI"), 1) == padded(series_, 1) &&
                             static_cast<long>(number_at(n, "CDSICMNO")) == number;
         n.SKIP(1)) {
      if (n.DELETED()) continue;
      const util::CDAMTINFO info = n.CALCRECAMT(nullptr, taxtypes, batches, 2, &into, method, services);
      const std::string type = util::trim(text_at(n, "CDTYPE"));
      if (type == "C" || type == "D" || type == "CD") rows.emplace_back(text_at(n, "CDTAXAC"), info.MAMT);
    }
    return rows;
  }

  std::string repair_answer() {
    // One answer for every memo of the date, a box left without OK too.
    if (run_.answered_date == date_) return run_.answer;
    std::vector<std::pair<std::string, std::string>> choices;
    std::string fallback;
    if (run_.single_day) {
      choices = {{"Revise Net Amt Only", "N"},
                 {"Update Oth.Adj. With Diff", "O"},
                 {"Revise Net Amt & Cash Received", "C"}};
      fallback = "N";
    } else {
      choices = {{"Update Oth.Adj. With Diff", "O"}};
      fallback = "O";
    }
    const std::string title = "Diff. in bill amount of Invoice(s) dated " + date_.dtoc();
    run_.answer = run_.ask ? run_.ask(title, choices, fallback) : fallback;
    run_.answered_date = date_;
    return run_.answer;
  }

  // Writes the memo's amounts under its lock; false when the lock or the
  // write is refused (the memo stays as it was).
  bool write_memo(data::inventory::CMHDR& m, const std::vector<std::pair<const char*, double>>& fields) {
    return data::inventory::write_row(
        m,
        [&] {
          for (const auto& [field, value] : fields) m.FIELDPUT(Usual(field), Usual(round2(value)));
        },
        "Repairing the bill amount of cash memo " + std::to_string(static_cast<long>(number_at(m, "CMNO"))));
  }

  std::string customer_narration(const std::string& reference, long number) {
    if (!s_.DBLINVOPT || !run_.double_invoices) return "Sales Invoice No. " + reference;
    data::DBFSERVER& v = *run_.double_invoices;
    std::string text;
    if (v.SEEK(Usual(s_.PCOMP + "C" + std::string(series_) + zero_filled(number)))) {
      auto part = [&](const char* no, const char* amount, const char* title, const char* letter) {
        const double n = number_at(v, no), a = number_at(v, amount);
        if (n == 0 || a == 0) return;
        text += std::string(title) + letter + std::string(series_) + zero_filled(static_cast<long>(n)) +
                " Amount: " + money(a) + " ";
      };
      part("VIHVATNO", "VIHVATAMT", "VAT Invoice No. ", "V");
      part("VIHMRPNO", "VIHMRPAMT", "MRP Invoice No. ", "M");
    }
    return text.empty() ? "Sales Invoice No. " + reference : text + "Under Vouhcer No. " + reference;
  }

  // The customer line's number from the memo number; a number that is out
  // of range or taken gives way to the next free one.
  std::string customer_key(long number) {
    const std::string s = six_places(number), b = six_places(opener_);
    const bool other_hundred = b.substr(0, 2) != s.substr(0, 2);
    if (two_digits(s.substr(2, 2)) + 129 + (other_hundred ? 100 : 0) > 254)
      util::error_box("Please Note Change in invoice series is out of limit.You will face problems");
    const std::string asked = memo_line_serial(number, other_hundred);
    // Customer lines use first characters 129 to 253: 254 marks adjustment lines.
    constexpr long kFirst = 129, kLast = 253;
    const long start = asked.empty() ? kFirst * 256 + 128
                                     : static_cast<unsigned char>(asked[0]) * 256 + static_cast<unsigned char>(asked[1]);
    const long span = (kLast - kFirst + 1) * 256;
    for (long step = 0; step < span; ++step) {
      long k = start + step;
      if (k > kLast * 256 + 255) k -= span;
      const long a = k / 256, b2 = k % 256;
      if (b2 < 128) continue;
      const std::string key{static_cast<char>(a), static_cast<char>(b2)};
      if (!used_.count(key)) return key;
    }
    no_key("cash memo " + std::string(series_) + zero_filled(number));
    return {};
  }

  // Every account that carries an amount must be in the account table.
  void check_accounts() {
    data::DBFSERVER& a = run_.accounts;
    for (std::size_t i = 0; i < lines().size(); ++i) {
      if (!significant(lines().amounts[i])) continue;
      if (!a.SEEK(Usual(padded(lines().accounts[i], 7))))
        voucher_.faults.push_back("There is no account \"" + util::trim(lines().accounts[i]) + "\" for " +
                                  money(std::fabs(lines().amounts[i])) + ".");
    }
  }

  void order_lines() {
    DayLines& l = lines();
    std::vector<std::size_t> order(l.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
      return static_cast<unsigned char>(l.keys[x][0]) * 256 + static_cast<unsigned char>(l.keys[x][1]) <
             static_cast<unsigned char>(l.keys[y][0]) * 256 + static_cast<unsigned char>(l.keys[y][1]);
    });
    DayLines sorted;
    for (std::size_t i : order) {
      sorted.accounts.push_back(l.accounts[i]);
      sorted.amounts.push_back(round2(l.amounts[i]));
      sorted.narrations.push_back(l.narrations[i]);
      sorted.references.push_back(l.references[i]);
      sorted.dues.push_back(l.dues[i]);
      sorted.keys.push_back(l.keys[i]);
    }
    l = std::move(sorted);
  }

  DayPosting& run_;
  const SalesPostingSettings& s_;
  std::string_view series_;
  Date date_;
  DayVoucher voucher_;
  std::set<std::string> used_;
  int next_fixed_ = 129;
  int next_inserted_ = 254;
  long opener_ = 0;
};

}  // namespace

MemoPostingSettings MemoPostingSettings::current() {
  MemoPostingSettings s;
  s.sales = SalesPostingSettings::current();
  if (settings::has_sysconst()) {
    const settings::SYSCONSTCLASS& c = settings::sysconst();
    s.CASHCOUNTER = c.CASHCOUNTER;
    s.POSTINSPAC = c.POSTINSPAC;
    s.WPOSTMETHOD = c.WPOSTMETHOD;
  }
  return s;
}

std::size_t DayLines::find(std::string_view account) const {
  const std::string key = padded(account, 7);
  for (std::size_t i = 0; i < accounts.size(); ++i)
    if (padded(accounts[i], 7) == key) return i;
  return std::string::npos;
}

std::string day_voucher_series(const MemoPostingSettings& s, std::string_view series) {
  return day_voucher_series(s.sales.PCOMP, series);
}

std::string day_voucher_series(std::string_view pcomp, std::string_view series) {
  return util::trim(pcomp) + "C" + std::string(series);
}

std::string day_voucher_number(Date date) { return date.dtos().substr(2, 6); }

std::string memo_bill_prefix(std::string_view pcomp) {
  const std::string p = util::trim(pcomp);
  return p == "1" ? std::string() : p;
}

std::string memo_bill_reference(std::string_view prefix, std::string_view series, long number) {
  return std::string(prefix) + "C" + std::string(series) + zero_filled(number);
}

std::string memo_line_serial(long number, bool other_hundred) {
  const std::string s = six_places(number);
  const long first = two_digits(s.substr(2, 2)) + 129 + (other_hundred ? 100 : 0);
  const long second = two_digits(s.substr(4, 2)) + 129;
  if (first > 253) return {};
  return std::string{static_cast<char>(first), static_cast<char>(second)};
}

bool at_counter(data::DBFSERVER* counter, long number) {
  return counter && counter->SEEK(Usual("000C" + zero_filled(number)));
}

DayVoucher build_day_voucher(DayPosting& run, std::string_view series, Date date) {
  return Builder(run, series, date).build();
}

}  // namespace quim::accounting

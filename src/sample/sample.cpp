#include "sample/sample.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <vector>

#include "company/company.h"
#include "data/accounting/account.h"
#include "data/accounting/registry.h"
#include "data/accounting/schedule.h"
#include "data/catalog.h"
#include "data/dbfcheck.h"
#include "data/dbfserver.h"
#include "data/inventory/documents/crdrdtl.h"
#include "data/inventory/documents/crdrhdr.h"
#include "data/inventory/documents/invhdr.h"
#include "data/inventory/documents/pinvhdr.h"
#include "data/inventory/masters/fieldforce.h"
#include "data/inventory/masters/group.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/parties/customer.h"
#include "data/inventory/parties/supplier.h"
#include "data/inventory/registry.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/stock.h"
#include "data/settings_store.h"
#include "inventory/taxengine.h"
#include "platform/os/files.h"
#include "platform/runtime/date.h"
#include "platform/runtime/settings.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "settings/vxconst.h"
#include "util/dates.h"
#include "util/messages.h"
#include "util/money.h"
#include "util/paths.h"
#include "util/strings.h"
#include "sample/cheques.h"
#include "sample/bankdates.h"
#include "sample/daybooks.h"
#include "sample/orders.h"
#include "sample/ledger.h"
#include "sample/vouchers.h"

namespace quim::sample {

using rt::Date;
using rt::Usual;
namespace inv = data::inventory;
namespace fs = std::filesystem;

// ============================================================ the generator

std::uint64_t Random::next() {
  std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

long Random::between(long lo, long hi) {
  if (hi <= lo) return lo;
  const auto span = static_cast<std::uint64_t>(hi - lo) + 1;
  return lo + static_cast<long>(next() % span);
}

bool Random::chance(double p) { return static_cast<double>(next() >> 11) * 0x1.0p-53 < p; }

namespace {

// ============================================================ names of our own

const std::vector<std::string_view> kBrandStart = {"Zen", "Cal", "Nov", "Ama", "Duo", "Ric", "Sol", "Vel",
                                                   "Oxi", "Pra", "Lun", "Ter", "Myl", "Ara", "Cef", "Flu",
                                                   "Gly", "Hep", "Ivo", "Kor", "Bex", "Dyn", "Exo", "Jor"};
const std::vector<std::string_view> kBrandMiddle = {"o", "a", "i", "e", "u", "", "ra", "vi"};
const std::vector<std::string_view> kBrandEnd = {"cef",  "zol",  "mox",  "pril", "tin", "vit",
                                                 "dine", "flam", "cort", "zyme", "lax", "card",
                                                 "mide", "pan",  "cin",  "sone"};
struct Form {
  const char* word;
  const char* packing;
  int strip;  // loose units in a pack
};
const std::vector<Form> kForms = {{"Tab", "10x10", 10}, {"Cap", "10x10", 10}, {"Tab", "10x15", 15},
                                  {"Syp", "100ml", 1},  {"Inj", "1x5", 5},    {"Oint", "15gm", 1},
                                  {"Drops", "10ml", 1}, {"Susp", "60ml", 1},  {"Cap", "10x6", 6}};
const std::vector<std::string_view> kStrengths = {"",    "5",   "10",  "20", "40",    "50",   "100", "150",
                                                  "250", "500", "650", "DS", "Forte", "Plus", "LS"};
const std::vector<std::string_view> kMakers = {
    "Aranyaka Life Sciences", "Bhuvika Remedies",      "Chiranjiv Formulations",  "Dhanvika Healthcare",
    "Ekanshi Laboratories",   "Gauravi Biotech",       "Hemadri Pharmaceuticals", "Ishaniya Drugs",
    "Jyotirvi Medica",        "Kalpavan Therapeutics", "Lavanyam Organics",       "Madhuvan Pharma",
    "Nirvika Labs",           "Omkaresh Generics",     "Pranavika Biocare",       "Rudrayan Healthcare"};
const std::vector<std::string_view> kPartyRoots = {
    "Amritkar", "Dhanvi",  "Kesarika", "Mayurakshi", "Nilayan", "Parthiv",   "Roshanlal",
    "Saralya",  "Tanvira", "Ujjwalan", "Vedantika",  "Yashila", "Ambuja",    "Bhavyam",
    "Charvika", "Devansh", "Gunjita",  "Hiranya",    "Ishvika", "Jaivardhan"};
const std::vector<std::string_view> kPartyKinds = {"Medicos",          "Pharmacy",   "Medical Hall",
                                                   "Chemists",         "Drug House", "Health Store",
                                                   "Medical Agencies", "Surgicals"};
const std::vector<std::string_view> kFirstNames = {
    "Aarav",  "Bhavesh", "Chetan", "Divya",  "Esha",  "Farhan",  "Gitanjali", "Harsh",
    "Indu",   "Jatin",   "Kiran",  "Lalita", "Mohan", "Nandini", "Omkar",     "Pallavi",
    "Rakesh", "Sunaina", "Tushar", "Urmila", "Varun", "Yamini"};
const std::vector<std::string_view> kLastNames = {
    "Agarkar",  "Bhosekar",   "Chaturvedi", "Deshpandey", "Gokhlani",   "Iyengarr",  "Joshiya",   "Kulkarnee",
    "Mehrotri", "Nair-Menon", "Patwardhi",  "Raghavan",   "Sathyendra", "Trivedani", "Upadhyaya", "Varmaji"};
struct Town {
  const char* name;
  const char* pin;
  const char* state;
};
const std::vector<Town> kTowns = {
    {"Nashik", "422001", "Maharashtra"},     {"Pune", "411002", "Maharashtra"},
    {"Satara", "415001", "Maharashtra"},     {"Kolhapur", "416003", "Maharashtra"},
    {"Sangli", "416416", "Maharashtra"},     {"Solapur", "413001", "Maharashtra"},
    {"Ahmednagar", "414001", "Maharashtra"}, {"Aurangabad", "431001", "Maharashtra"},
    {"Jalgaon", "425001", "Maharashtra"},    {"Belgaum", "590001", "Karnataka"}};
const std::vector<std::string_view> kStreets = {"Station Road", "M.G. Road",     "Tilak Chowk",
                                                "Market Yard",  "Gandhi Nagar",  "Shivaji Path",
                                                "College Road", "Old Bazar Peth"};

std::string cut(std::string s, std::size_t n) {
  if (s.size() > n) s.resize(n);
  return s;
}
std::string digits(long n, int width) {
  std::string s = std::to_string(n);
  if (static_cast<int>(s.size()) < width)
    s.insert(0, static_cast<std::size_t>(width - static_cast<int>(s.size())), '0');
  return s;
}
using money::round2;

// ============================================================ what the year holds

// Each rate is a sales type and a purchase type of its own code: the tax
// calculations load a side's types by their flag.
struct TaxType {
  const char* code;
  const char* desc;
  double rate;
  const char* purchase_code;
  const char* purchase_desc;
};
const std::vector<TaxType> kTaxTypes = {{"V0", "Exempt", 0, "PV0", "Pur Exempt"},
                                        {"V5", "VAT 5%", 5, "PV5", "Pur VAT 5%"},
                                        {"V12", "VAT 12.5%", 12.5, "PV12", "PVAT 12.5%"},
                                        {"V4", "VAT 4%", 4, "PV4", "Pur VAT 4%"},
                                        {"V1", "VAT 1%", 1, "PV1", "Pur VAT 1%"}};

// The purchase type of a sales type's code.
std::string purchase_tax_of(const std::string& code) {
  for (const TaxType& t : kTaxTypes)
    if (code == t.code) return t.purchase_code;
  return code;
}

struct Group {
  std::string code, name, shortname, tax;
  std::size_t supplier = 0;
};
struct Product {
  std::string code, name, packing, group, tax;
  int strip = 1;
  double mrp = 0, tax_rate = 0;
  std::vector<std::size_t> batches;
  int reorder = 0;
};
struct Batch {
  std::string no;
  std::size_t product = 0;
  Date stocked, mfg, expiry;
  double mrp = 0, purchase = 0, trade = 0;
  long opening = 0, current = 0;
  long free = 0;  // free goods received less free goods given, part of current
};
struct Party {
  std::string code, name, address1, address2, person, phone, mobile, licence, salesman;
  const Town* town = nullptr;
  int credit_days = 0;
  double credit_limit = 0;
};
struct Salesman {
  std::string code, name, mobile;
  const Town* town = nullptr;
};
// One line of a document: a batch, its quantities and value.
struct Line {
  std::size_t batch = 0;
  long qty = 0, free = 0;
  double rate = 0, discount = 0, value = 0;
};
struct Document {
  char kind = 'S';  // S invoice, C cash memo, P purchase, c credit note, p debit note
  long no = 0;
  Date date;
  std::string party, salesman, bill_no;
  std::vector<Line> lines;
  double net = 0, tax = 0;
  long against = 0;  // the invoice a credit note adjusts
  Date due;
};

class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// ============================================================ the year's generator

class Year {
 public:
  Year(int scale, std::uint64_t seed) : scale_(scale), rng_(seed) {}

  void make() {
    make_groups();
    make_products();
    make_parties();
    make_documents();
  }

  const Date start = Date::from_ymd(2025, 4, 1);
  const Date end = Date::from_ymd(2026, 3, 31);
  std::vector<Group> groups;
  std::vector<Product> products;
  std::vector<Batch> batches;
  std::vector<Party> customers, suppliers;
  std::vector<Salesman> salesmen;
  std::vector<Document> documents;

 private:
  void make_groups() {
    const std::size_t n = std::min<std::size_t>(kMakers.size(), static_cast<std::size_t>(10 + 2 * scale_));
    for (std::size_t i = 0; i < n; ++i) {
      Group g;
      g.code = "G" + digits(static_cast<long>(i + 1), 3);
      g.name = std::string(kMakers[i]);
      g.shortname = cut(g.name.substr(0, g.name.find(' ')), 10);
      g.tax = kTaxTypes[1 + i % 2].code;
      groups.push_back(g);
    }
  }

  void make_products() {
    std::set<std::string> names;
    const long count = 400L * scale_;
    for (long i = 0; i < count; ++i) {
      Product p;
      p.code = digits(i + 1, 5);
      const Form& form = rng_.pick(kForms);
      std::string name;
      for (int attempt = 0;; ++attempt) {
        name = std::string(rng_.pick(kBrandStart)) + std::string(rng_.pick(kBrandMiddle)) +
               std::string(rng_.pick(kBrandEnd));
        std::string_view strength = rng_.pick(kStrengths);
        if (!strength.empty()) name += " " + std::string(strength);
        name += std::string(" ") + form.word;
        if (attempt > 8) name += " " + std::to_string(i + 1);
        if (names.insert(name).second) break;
      }
      p.name = name;
      p.packing = form.packing;
      p.strip = form.strip;
      const std::size_t g = static_cast<std::size_t>(rng_.between(0, static_cast<long>(groups.size()) - 1));
      p.group = groups[g].code;
      const TaxType& tax = rng_.chance(0.8) ? kTaxTypes[rng_.chance(0.6) ? 1 : 2] : rng_.pick(kTaxTypes);
      p.tax = tax.code;
      p.tax_rate = tax.rate;
      p.mrp = static_cast<double>(rng_.between(18, 650)) + (rng_.chance(0.5) ? 0.5 : 0);
      p.reorder = static_cast<int>(rng_.between(10, 60));
      const long lots = rng_.between(1, 3);
      for (long b = 0; b < lots; ++b) {
        const Date made = start + (-rng_.between(30, 400));
        add_batch(products.size(), p, made, made + rng_.between(540, 1080),
                  rng_.between(p.reorder, 4L * p.reorder));
        p.batches.push_back(batches.size() - 1);
      }
      products.push_back(p);
    }
  }

  void add_batch(std::size_t product, const Product& p, Date made, Date expiry, long opening) {
    Batch b;
    b.product = product;
    static const char letters[] = "ABCDEFGHJKLMNPRSTUVWXYZ";
    b.no = std::string(1, letters[rng_.between(0, 22)]) + letters[rng_.between(0, 22)] +
           digits(rng_.between(1, 99999), 5);
    b.mfg = Date::from_ymd(made.year(), made.month(), 1);
    b.expiry = Date::from_ymd(expiry.year(), expiry.month(), 1);
    b.stocked = made < start ? start : made;
    b.mrp = p.mrp;
    // Stockists buy at about 70% and sell at about 80% of the retail price, tax aside.
    b.trade = round2(p.mrp * 0.80 / (1 + p.tax_rate / 100));
    b.purchase = round2(p.mrp * 0.70 / (1 + p.tax_rate / 100));
    b.opening = made < start ? opening : 0;
    b.current = b.opening;
    batches.push_back(b);
  }

  Party party(char letter, long n, bool retail) {
    Party c;
    c.code = std::string(1, letter) + digits(n, 5);
    c.town = &rng_.pick(kTowns);
    c.name = cut(std::string(rng_.pick(kPartyRoots)) + " " + std::string(rng_.pick(kPartyKinds)), 40);
    c.address1 = std::to_string(rng_.between(1, 240)) + ", " + std::string(rng_.pick(kStreets));
    c.address2 = c.town->name;
    c.person = std::string(rng_.pick(kFirstNames)) + " " + std::string(rng_.pick(kLastNames));
    c.phone = "0" + digits(rng_.between(200, 999), 3) + "-" + digits(rng_.between(2000000, 2999999), 7);
    c.mobile = "9" + digits(rng_.between(100000000, 899999999), 9);
    c.licence = std::string(retail ? "20-" : "21-") + c.town->pin + "/" + digits(rng_.between(1, 9999), 4);
    c.credit_days =
        static_cast<int>(retail ? rng_.pick(std::vector<long>{7, 15, 21, 30}) : rng_.between(30, 60));
    c.credit_limit = retail ? 25000.0 * static_cast<double>(rng_.between(1, 8)) : 0;
    return c;
  }

  void make_parties() {
    for (long i = 0; i < 8L * scale_; ++i) {
      Salesman s;
      s.code = "S" + digits(i + 1, 4);
      s.name = cut(std::string(rng_.pick(kFirstNames)) + " " + std::string(rng_.pick(kLastNames)), 30);
      s.mobile = "9" + digits(rng_.between(100000000, 899999999), 9);
      s.town = &rng_.pick(kTowns);
      salesmen.push_back(s);
    }
    for (long i = 0; i < 150L * scale_; ++i) {
      Party c = party('C', i + 1, true);
      c.salesman = salesmen[static_cast<std::size_t>(i) % salesmen.size()].code;
      customers.push_back(c);
    }
    // The counter's own customer for cash memos.
    Party cash = party('C', 0, true);
    cash.code = "CASH";
    cash.name = "Cash Sales Counter";
    cash.credit_days = 0;
    cash.credit_limit = 0;
    cash.salesman = salesmen[0].code;
    cash.town = &kTowns[1];
    cash.address1 = "14, Market Yard";
    cash.address2 = cash.town->name;
    customers.push_back(cash);
    // A supplier per maker: the company's carrying-and-forwarding agents.
    for (std::size_t i = 0; i < groups.size(); ++i) {
      Party s = party('S', static_cast<long>(i + 1), false);
      s.name = cut(std::string(groups[i].shortname) + " C&F Agency", 40);
      suppliers.push_back(s);
      groups[i].supplier = i;
    }
  }

  // The batch of a product with stock that expires first; none: npos.
  std::size_t batch_to_sell(const Product& p) const {
    std::size_t best = std::string::npos;
    for (std::size_t b : p.batches)
      if (batches[b].current > 0 && (best == std::string::npos || batches[b].expiry < batches[best].expiry))
        best = b;
    return best;
  }
  long product_stock(const Product& p) const {
    long n = 0;
    for (std::size_t b : p.batches) n += batches[b].current;
    return n;
  }

  void finish(Document& d, const std::vector<double>& rates) {
    double value = 0, tax = 0;
    for (std::size_t i = 0; i < d.lines.size(); ++i) {
      Line& l = d.lines[i];
      l.value = round2(static_cast<double>(l.qty) * l.rate * (1 - l.discount / 100));
      value += l.value;
      tax += round2(l.value * rates[i] / 100);
    }
    d.tax = round2(tax);
    d.net = round2(value + tax);
  }

  // A sale's bill as the sales tax calculator makes it from its lines,
  // rounded to whole rupees as the company rounds its bills.
  void price(Document& d) {
    static inventory::SITAXSYSTEM* tax = [] {
      inventory::TaxTypeSource source;
      for (const TaxType& t : kTaxTypes) {
        inventory::TaxTypeSource::Row r;
        r.TXFLAG = "S";
        r.rules.TAXCD = t.code;
        r.rules.TAXRT = t.rate;
        r.rules.RSTRT = t.rate;
        r.rules.SALEAC = "SALES";
        r.rules.TAXAC = "OUTVAT";
        source.rows.push_back(r);
      }
      return new inventory::SITAXSYSTEM(source);
    }();
    tax->INITWITHZERO();
    inventory::SalesLineTotals totals;
    for (const Line& l : d.lines) {
      const Batch& b = batches[l.batch];
      inventory::SalesLine line;
      line.qty = static_cast<double>(l.qty);
      line.free = static_cast<double>(l.free);
      line.rate = l.rate;
      line.disc = l.discount;
      line.product = products[b.product].code;
      line.batch = b.no;
      line.date = d.date;
      line.mrp = b.mrp;
      tax->SCALCITVALUE(nullptr, nullptr, products[b.product].tax, line, 0, totals);
    }
    const inventory::SalesInvoiceTotals t = tax->SCALCTAXANDHDDISC(0);
    d.tax = round2(t.tax);
    d.net = money::round(money::round(t.net + t.tax + t.sc + t.adsc, 2), 0);
  }

  Document sale(char kind, long no, Date day) {
    Document d;
    d.kind = kind;
    d.no = no;
    d.date = day;
    const Party& c =
        kind == 'C'
            ? customers.back()
            : customers[static_cast<std::size_t>(rng_.between(0, static_cast<long>(customers.size()) - 2))];
    d.party = c.code;
    d.salesman = c.salesman;
    d.due = day + c.credit_days;
    std::vector<double> rates;
    std::set<std::size_t> used;
    const long wanted = kind == 'C' ? rng_.between(1, 3) : rng_.between(2, 9);
    for (long i = 0; i < wanted; ++i) {
      const std::size_t pi =
          static_cast<std::size_t>(rng_.between(0, static_cast<long>(products.size()) - 1));
      if (!used.insert(pi).second) continue;
      Product& p = products[pi];
      const std::size_t b = batch_to_sell(p);
      if (b == std::string::npos) continue;
      Line l;
      l.batch = b;
      l.qty = std::min(batches[b].current, kind == 'C' ? rng_.between(1, 3) : rng_.between(2, 24));
      if (kind == 'S' && l.qty >= 10 && rng_.chance(0.3))
        l.free = std::min(batches[b].current - l.qty, l.qty / 10);
      l.rate = kind == 'C' ? round2(batches[b].mrp / (1 + p.tax_rate / 100)) : batches[b].trade;
      l.discount = kind == 'S' && rng_.chance(0.25) ? static_cast<double>(rng_.between(1, 5)) : 0;
      batches[b].current -= l.qty + l.free;
      batches[b].free -= l.free;
      d.lines.push_back(l);
      rates.push_back(p.tax_rate);
      if (product_stock(p) < p.reorder) reorder_.insert(pi);
    }
    finish(d, rates);
    price(d);
    return d;
  }

  // A purchase from the supplier with most products waiting: each comes in
  // a new batch.
  Document purchase(long no, Date day) {
    Document d;
    d.kind = 'P';
    d.no = no;
    d.date = day;
    std::map<std::size_t, std::vector<std::size_t>> by_supplier;
    for (std::size_t pi : reorder_) {
      const auto g = std::find_if(groups.begin(), groups.end(),
                                  [&](const Group& x) { return x.code == products[pi].group; });
      by_supplier[g->supplier].push_back(pi);
    }
    std::size_t supplier = 0, most = 0;
    for (const auto& [s, list] : by_supplier)
      if (list.size() > most) most = list.size(), supplier = s;
    d.party = suppliers[supplier].code;
    d.bill_no = cut(suppliers[supplier].name.substr(0, 3), 3) + "/" + digits(rng_.between(100, 9999), 4);
    d.due = day + suppliers[supplier].credit_days;
    std::vector<double> rates;
    for (std::size_t pi : by_supplier[supplier]) {
      if (d.lines.size() >= 25) break;
      reorder_.erase(pi);
      Product& p = products[pi];
      add_batch(pi, p, day + (-rng_.between(15, 90)), day + rng_.between(540, 1080), 0);
      const std::size_t b = batches.size() - 1;
      batches[b].stocked = day;
      p.batches.push_back(b);
      Line l;
      l.batch = b;
      l.qty = static_cast<long>(p.reorder) * rng_.between(2, 4);
      if (rng_.chance(0.4)) l.free = l.qty / 10;
      l.rate = batches[b].purchase;
      batches[b].current += l.qty + l.free;
      batches[b].free += l.free;
      d.lines.push_back(l);
      rates.push_back(p.tax_rate);
    }
    finish(d, rates);
    return d;
  }

  // A customer's return of part of an earlier invoice line.
  bool credit_note(long no, Date day, Document& d) {
    if (sold_.empty()) return false;
    const Document& inv =
        documents[sold_[static_cast<std::size_t>(rng_.between(0, static_cast<long>(sold_.size()) - 1))]];
    if (inv.lines.empty() || inv.date >= day) return false;
    const Line& from = rng_.pick(inv.lines);
    d.kind = 'c';
    d.no = no;
    d.date = day;
    d.party = inv.party;
    d.salesman = inv.salesman;
    d.against = inv.no;
    Line l = from;
    l.qty = rng_.between(1, std::max(1L, from.qty / 2));
    l.free = 0;
    batches[l.batch].current += l.qty;
    d.lines.push_back(l);
    finish(d, {products[batches[l.batch].product].tax_rate});
    return true;
  }

  // A return to the supplier of stock from a batch that is near its expiry.
  bool debit_note(long no, Date day, Document& d) {
    for (int attempt = 0; attempt < 40; ++attempt) {
      const std::size_t b = static_cast<std::size_t>(rng_.between(0, static_cast<long>(batches.size()) - 1));
      Batch& batch = batches[b];
      if (batch.current <= 0 || batch.stocked > day) continue;
      const Product& p = products[batch.product];
      const auto g =
          std::find_if(groups.begin(), groups.end(), [&](const Group& x) { return x.code == p.group; });
      d.kind = 'p';
      d.no = no;
      d.date = day;
      d.party = suppliers[g->supplier].code;
      Line l;
      l.batch = b;
      l.qty = std::max(1L, std::min(batch.current, rng_.between(1, 12)));
      l.rate = batch.purchase;
      batch.current -= l.qty;
      d.lines.push_back(l);
      finish(d, {p.tax_rate});
      return true;
    }
    return false;
  }

  void make_documents() {
    // Working days: every day but Sunday.
    std::vector<Date> days;
    for (Date d = start; d <= end; d = d + 1)
      if (d.dow() != 1) days.push_back(d);
    const double n = static_cast<double>(days.size());
    const double per_day_invoices = 3000.0 * scale_ / n, per_day_memos = 600.0 * scale_ / n;
    const double per_day_credits = 60.0 * scale_ / n, per_day_debits = 24.0 * scale_ / n;
    long invoice_no = 0, memo_no = 0, purchase_no = 0, credit_no = 0, debit_no = 0;
    double due_invoices = 0, due_memos = 0, due_credits = 0, due_debits = 0;
    for (Date day : days) {
      due_invoices += per_day_invoices * (0.6 + 0.8 * static_cast<double>(rng_.between(0, 100)) / 100);
      due_memos += per_day_memos * (0.5 + static_cast<double>(rng_.between(0, 100)) / 100);
      due_credits += per_day_credits;
      due_debits += per_day_debits;
      // Goods come in first, in the morning: one purchase per maker waiting, a few a day.
      for (int i = 0; i < 1 + scale_ / 2 && !reorder_.empty(); ++i)
        documents.push_back(purchase(++purchase_no, day));
      while (due_invoices >= 1) {
        due_invoices -= 1;
        Document d = sale('S', invoice_no + 1, day);
        if (d.lines.empty()) continue;
        ++invoice_no;
        sold_.push_back(documents.size());
        documents.push_back(std::move(d));
      }
      while (due_memos >= 1) {
        due_memos -= 1;
        Document d = sale('C', memo_no + 1, day);
        if (d.lines.empty()) continue;
        ++memo_no;
        documents.push_back(std::move(d));
      }
      while (due_credits >= 1) {
        due_credits -= 1;
        Document d;
        if (credit_note(credit_no + 1, day, d)) ++credit_no, documents.push_back(std::move(d));
      }
      while (due_debits >= 1) {
        due_debits -= 1;
        Document d;
        if (debit_note(debit_no + 1, day, d)) ++debit_no, documents.push_back(std::move(d));
      }
    }
  }

  int scale_;
  Random rng_;
  std::set<std::size_t> reorder_;
  std::vector<std::size_t> sold_;
};

// ============================================================ writing through the table classes

using Row = std::vector<std::pair<const char*, Usual>>;

// Boxes raised while the sample is written are failures: kept, not shown.
class BoxCatcher {
 public:
  BoxCatcher()
      : old_(util::set_box_handler([this](const util::Box& b) {
          if (b.kind == util::BoxKind::Error || b.kind == util::BoxKind::Warning ||
              (b.kind == util::BoxKind::Info && b.caption.find("Error") != std::string::npos))
            errors_.push_back(b.caption + ": " + b.text);
          return false;
        })) {}
  ~BoxCatcher() { util::set_box_handler(old_); }
  BoxCatcher(const BoxCatcher&) = delete;
  BoxCatcher& operator=(const BoxCatcher&) = delete;
  void throw_if_any(const std::string& where) const {
    if (!errors_.empty()) throw Failure(where + ": " + errors_.front());
  }

 private:
  util::BoxHandler old_;
  std::vector<std::string> errors_;
};

// One table, created through the catalogue's check step and held alone
// while it is filled.
class Writer {
 public:
  template <class T>
  Writer(std::type_identity<T>, const char* name, const BoxCatcher& boxes) : name_(name), boxes_(boxes) {
    data::check_tables({{name, ""}}, false);
    boxes_.throw_if_any(name_);
    data::InitArgs a;
    a.shared = Usual(false);
    server_ = data::open_table<T>(a);
    if (!server_) throw Failure(name_ + ": the table could not be opened");
    if (!server_->USED()) throw Failure(name_ + ": the table could not be opened");
  }
  ~Writer() {
    if (server_ && server_->USED()) server_->CLOSE();
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void add(const Row& row) {
    data::RefusalWatch watch(*server_);
    if (!server_->APPEND()) throw Failure(name_ + ": a row could not be appended");
    for (const auto& [field, value] : row) server_->FIELDPUT(Usual(field), value);
    if (watch.refusal()) throw Failure(name_ + ": the field " + watch.refusal()->name + " refused its value");
    if (!server_->COMMITANDUNLOCK()) throw Failure(name_ + ": a row could not be written");
    ++rows_;
  }
  void close() {
    if (!server_->CLOSE()) throw Failure(name_ + ": the table could not be closed");
    boxes_.throw_if_any(name_);
  }
  long rows() const { return rows_; }

 private:
  std::string name_;
  const BoxCatcher& boxes_;
  rt::Ref<data::DBFSERVER> server_;
  long rows_ = 0;
};

// The company's chart of accounts: the standard schedules (number, name,
// statement code, general-ledger flag, show-in-detail flag, master, nature)
// and a few posting accounts filed under them.
struct ScheduleRow {
  long number;
  const char *name, *code;
  bool ledger, detail;
  long master;
  const char* nature;
};
constexpr ScheduleRow kSchedules[] = {
    {1, "CAPITAL", "B", true, false, 0, "L"},
    {2, "CASH & BANK BALANCES", "B", true, true, 0, "A"},
    {3, "SUNDRY DEBTORS", "B", false, true, 0, "A"},
    {4, "SUNDRY CREDITORS", "B", false, true, 0, "L"},
    {5, "FIXED ASSETS", "B", true, true, 0, "A"},
    {6, "LOANS & ADVANCES", "B", true, true, 0, "A"},
    {7, "SECURED LOANS", "B", true, true, 0, "L"},
    {8, "UNSECURED LOANS", "B", true, true, 0, "L"},
    {9, "CURRENT LIABILITIES", "B", true, true, 0, "L"},
    {10, "DEPOSITS", "B", true, true, 0, "A"},
    {11, "TAX LIABILITIES", "B", true, true, 0, "L"},
    {12, "PURCHASES", "T", true, true, 0, "E"},
    {13, "SALES", "T", true, true, 0, "I"},
    {14, "OPENING STOCK", "T", true, true, 0, "E"},
    {15, "CLOSING STOCK", "T", true, true, 0, "I"},
    {16, "EXPENSES", "P", true, true, 0, "E"},
    {17, "INCOME", "P", true, true, 0, "I"},
};
struct AccountRow {
  const char *code, *name;
  long schedule;
};
constexpr AccountRow kAccounts[] = {
    {"CASH", "CASH", 2},
    {"BANK", "STATE BANK CURRENT ACCOUNT", 2},
    {"CAPITAL", "PROPRIETOR'S CAPITAL", 1},
    {"SALES", "SALES", 13},
    {"SALRET", "SALES RETURNS", 13},
    {"PURCH", "PURCHASES", 12},
    {"PURRET", "PURCHASE RETURNS", 12},
    {"OUTVAT", "OUTPUT VAT", 11},
    {"INPVAT", "INPUT VAT", 11},
    {"ROUNDOF", "ROUND OFF", 16},
    {"DISCRCD", "DISCOUNT RECEIVED", 17},
    {"DISCOUN", "DISCOUNT ALLOWED", 16},
    {"REBATE", "CASH DISCOUNT ALLOWED", 16},
    {"FRGHT-O", "OTHER ADJUSTMENTS", 16},
    {"FREIGHT", "FREIGHT OUTWARD", 16},
    {"OCTROI", "OCTROI", 16},
    {"RENT", "RENT OF THE GODOWN", 16},
    {"SALARY", "SALARIES", 16},
    {"STOCK", "STOCK IN TRADE", 14},
};

// The ledger keeps an account for every party under its code, as the party
// masters are made from it.
void write_accounts(const Year& y, const BoxCatcher& boxes) {
  {
    Writer t(std::type_identity<data::accounting::SCHEDULE>(), "SCHEDULE", boxes);
    for (const ScheduleRow& s : kSchedules)
      t.add({{"SCISNO", s.number},
             {"SCNAME", s.name},
             {"SCCODE", s.code},
             {"SCGLFLAG", s.ledger},
             {"SCSDFLAG", s.detail},
             {"SCMISNO", s.master},
             {"SCBSFLAG", s.nature}});
    t.close();
  }
  {
    Writer t(std::type_identity<data::accounting::ACCOUNT>(), "ACCOUNT", boxes);
    for (const AccountRow& a : kAccounts)
      t.add({{"ACISNO", a.code}, {"ACNAME", a.name}, {"ACPNAME", a.name}, {"ACSCISNO", a.schedule}});
    std::set<std::string> codes;
    for (const AccountRow& a : kAccounts) codes.insert(a.code);
    // The counter's cash customer posts to the cash account itself.
    for (const auto& [parties, schedule] : {std::pair{&y.customers, 3L}, std::pair{&y.suppliers, 4L}})
      for (const Party& p : *parties)
        if (codes.insert(p.code).second)
            t.add({{"ACISNO", p.code},
                 {"ACNAME", p.name},
                 {"ACPNAME", p.name},
                 {"ACSTATION", p.town->name},
                 {"ACSCISNO", schedule},
                 {"ACCREDITDY", static_cast<long>(p.credit_days)}});
    t.close();
  }
}

// The value of the stock in trade the statements count: at the end of the
// year before (the year's opening stock, also the account's opening
// balance) and at the year's end. Stored negated, as the stock entry stores
// what the user types.
constexpr double kOpeningStock = 185000, kClosingStock = 212500;

void write_stock_values(const Year& y, const BoxCatcher& boxes) {
  data::check_tables({{"CLDTL", ""}}, false);
  boxes.throw_if_any("CLDTL");
  data::InitArgs a;
  a.shared = Usual(false);
  rt::Ref<data::DBFSERVER> t = data::create_table(rt::Symbol("CLDTL"), a);
  if (!t || !t->USED()) throw Failure("CLDTL: the table could not be opened");
  for (const auto& [date, value] : {std::pair{y.start - 1, kOpeningStock}, std::pair{y.end, kClosingStock}}) {
    if (!t->APPEND()) throw Failure("CLDTL: a row could not be appended");
    t->FIELDPUT(Usual("ACDATE"), Usual(date));
    t->FIELDPUT(Usual("ACISNO"), Usual("STOCK"));
    t->FIELDPUT(Usual("ACBAL"), Usual(-value));
    if (!t->COMMITANDUNLOCK()) throw Failure("CLDTL: a row could not be written");
  }
  if (!t->CLOSE()) throw Failure("CLDTL: the table could not be closed");
  boxes.throw_if_any("CLDTL");
}

const char* kLocation = "01";
const char* kSeries = "A";

// Products are printed in the order of their names' first letters (A = 1).
long print_order(const std::string& name) {
  const int letter = name.empty() ? 0 : std::toupper(static_cast<unsigned char>(name[0]));
  return std::clamp(letter - 64, 1, 99);
}

void write_masters(const Year& y, const BoxCatcher& boxes, Summary& out) {
  {
    Writer t(std::type_identity<inv::TAXTYPE>(), "TAXTYPE", boxes);
    for (const TaxType& x : kTaxTypes)
      t.add({{"TXSEQNO", x.code},
             {"TXFLAG", "S"},
             {"TXDESC", x.desc},
             {"TXRSTRATE", x.rate},
             {"TXTAXDESC", std::string("Tax ") + x.desc},
             {"TXVATFLAG", x.rate > 0},
             {"TXPOSTAC", "SALES"},
             {"TXTAXAC", "OUTVAT"},
             {"TXRPOSTAC", "SALRET"}});
    for (const TaxType& x : kTaxTypes)
      t.add({{"TXSEQNO", x.purchase_code},
             {"TXFLAG", "P"},
             {"TXDESC", x.purchase_desc},
             {"TXRSTRATE", x.rate},
             {"TXTAXDESC", std::string("Input ") + x.desc},
             {"TXVATFLAG", x.rate > 0},
             {"TXPOSTAC", "PURCH"},
             {"TXTAXAC", "INPVAT"},
             {"TXRPOSTAC", "PURRET"}});
    t.close();
  }
  {
    Writer t(std::type_identity<inv::GROUP>(), "GROUP", boxes);
    for (const Group& g : y.groups)
      t.add({{"GPCODE", g.code},
             {"GPNAME", g.name},
             {"SHORTNAME", g.shortname},
             {"TXSCD", g.tax},
             {"TXPCD", purchase_tax_of(g.tax)},
             {"SUPCD", y.suppliers[g.supplier].code}});
    t.close();
  }
  {
    Writer t(std::type_identity<inv::PRODUCT>(), "PRODUCT", boxes);
    for (const Product& p : y.products) {
      long opening = 0, current = 0, free = 0;
      for (std::size_t b : p.batches)
        opening += y.batches[b].opening, current += y.batches[b].current, free += y.batches[b].free;
      t.add({{"PDCODE", p.code},
             {"PDNAME", p.name},
             {"PDPACKING", p.packing},
             {"PDOPQTY", opening},
             {"PDCURQTY", current},
             {"PDCURFRQTY", free},
             {"PDPRINTORD", print_order(p.name)},
             {"PDGPCODE", p.group},
             {"PDMINSTOCK", static_cast<long>(p.reorder)},
             {"PDMAXSTOCK", static_cast<long>(p.reorder) * 5},
             {"PDSTXSEQNO", p.tax},
             {"PDPTXSEQNO", purchase_tax_of(p.tax)},
             {"PDLOWUNIT", static_cast<double>(p.strip)},
             {"PDBOXSIZE", 1L}});
    }
    t.close();
    out.products = t.rows();
  }
  {
    Writer t(std::type_identity<inv::BATCH>(), "BATCH", boxes);
    for (const Batch& b : y.batches) {
      const Product& p = y.products[b.product];
      t.add({{"BHNO", b.no},
             {"BHPDCODE", p.code},
             {"BHSTOCKDT", b.stocked},
             {"BHEXPIRY", b.expiry},
             {"BHMFG", b.mfg},
             {"BHMRP", b.mrp},
             {"BHPPRICE", b.purchase},
             {"BHTPRICE", b.trade},
             {"BHSPRICE", b.trade},
             {"BHIPRICE", b.trade},
             {"BHNPRICE", b.trade},
             {"BHOPQTY", b.opening},
             {"BHCURQTY", b.current},
             {"BHCURFRQTY", b.free},
             {"BHBOXSIZE", 1L},
             {"BHSTXSEQNO", p.tax},
             {"BHPTXSEQNO", purchase_tax_of(p.tax)}});
    }
    t.close();
    out.batches = t.rows();
  }
  {
    Writer t(std::type_identity<inv::SPMAS>(), "SPMAS", boxes);
    for (const Salesman& s : y.salesmen)
      t.add({{"SPCODE", s.code},
             {"SPNAME", s.name},
             {"SPADDRESS1", s.town->name},
             {"SPCREDITDY", 30L},
             {"SPCOMBASIS", "S"},
             {"SPCOMRT1", 1.5},
             {"SPMOBILE", s.mobile}});
    t.close();
    out.salesmen = t.rows();
  }
  {
    Writer t(std::type_identity<inv::CUSTOMER>(), "CUSTOMER", boxes);
    for (const Party& c : y.customers)
      t.add({{"CUCODE", c.code},
             {"CUNAME", c.name},
             {"CUADDRESS1", c.address1},
             {"CUADDRESS2", c.address2},
             {"CUADDRESS3", c.town->state},
             {"CUPERSON", c.person},
             {"CUSTATION", c.town->name},
             {"CUPINCODE", c.town->pin},
             {"CUPHONE", c.phone},
             {"CUMOBILE", c.mobile},
             {"CUDLNO", c.code == "CASH" ? std::string() : c.licence},
             {"CUCREDITDY", static_cast<long>(c.credit_days)},
             {"CUCRLIMIT", c.credit_limit},
             {"CUSPCODE", c.salesman}});
    t.close();
    out.customers = t.rows();
  }
  {
    Writer t(std::type_identity<inv::SUPPLIER>(), "SUPPLIER", boxes);
    for (const Party& s : y.suppliers)
      t.add({{"SUCODE", s.code},
             {"SUNAME", s.name},
             {"SUADDRESS1", s.address1},
             {"SUADDRESS2", s.address2},
             {"SUADDRESS3", s.town->state},
             {"SUPERSON", s.person},
             {"SUSTATION", s.town->name},
             {"SUPINCODE", s.town->pin},
             {"SUPHONE", s.phone},
             {"SUMOBILE", s.mobile},
             {"SUDLNO", s.licence},
             {"SUCREDITDY", static_cast<long>(s.credit_days)}});
    t.close();
    out.suppliers = t.rows();
  }
}

// The stock line of a document line: kind letter, series, number.
Row stock_row(const Year& y, const Document& d, const Line& l, const char* kind, const char* series) {
  const Batch& b = y.batches[l.batch];
  const Product& p = y.products[b.product];
  // Purchases and the returns to suppliers are taxed under purchase types.
  const bool purchase_side = std::string_view(kind) == "P" || std::string_view(kind) == "e";
  return {{"STSR", kind},
          {"STSERIES", series},
          {"STLOCCODE", kLocation},
          {"STSEQNO", d.no},
          {"STDATE", d.date},
          {"STPDCODE", p.code},
          {"STBHNO", b.no},
          {"STRATE", l.rate},
          {"STQTYOUT", l.qty + l.free},
          {"STQTYIN", l.qty},
          {"STFREEQTY", static_cast<double>(l.free)},
          {"STTXSEQNO", purchase_side ? purchase_tax_of(p.tax) : p.tax},
          {"STBOXSIZE", 1L},
          {"STDISCOUNT", l.discount},
          {"STDISCTYPE", l.discount > 0 ? "%" : " "},
          {"STSTOCKIST", d.party},
          {"STMRP", b.mrp}};
}

void write_documents(const Year& y, const BoxCatcher& boxes, Summary& out) {
  Writer stock(std::type_identity<inv::STOCK>(), "STOCK", boxes);
  Writer invoices(std::type_identity<inv::SIHDR>(), "SIHDR", boxes);
  Writer memos(std::type_identity<inv::CMHDR>(), "CMHDR", boxes);
  Writer purchases(std::type_identity<inv::PIHDR>(), "PIHDR", boxes);
  Writer credits(std::type_identity<inv::CRDRHDR>(), "CRDRHDR", boxes);
  Writer credit_lines(std::type_identity<inv::CRDRDTL>(), "CRDRDTL", boxes);
  Writer debits(std::type_identity<inv::CR2HDR>(), "CR2HDR", boxes);
  Writer debit_lines(std::type_identity<inv::CR2DTL>(), "CR2DTL", boxes);
  for (const Document& d : y.documents) {
    switch (d.kind) {
      case 'S':
      case 'C': {
        const bool memo = d.kind == 'C';
        (memo ? memos : invoices)
            .add({{"SILOCCODE", kLocation},
                  {"SISERIES", kSeries},
                  {"SINO", d.no},
                  {"SIDATE", d.date},
                  {"SICASHCR", memo ? "C" : "R"},
                  {"SISTOCKIST", d.party},
                  {"SINETAMT", d.net},
                  {"SIDUEDATE", memo ? d.date : d.due},
                  {"SISPCODE", d.salesman},
                  {"SICASHAMT", memo ? d.net : 0.0},
                  {"SICASHDT", memo ? d.date : Date()},
                  {"SIPRINTED", true}});
        for (const Line& l : d.lines) stock.add(stock_row(y, d, l, memo ? "C" : "S", kSeries));
        break;
      }
      case 'P':
        purchases.add({{"PISERIES", kSeries},
                       {"PILOCCODE", kLocation},
                       {"PISEQNO", d.no},
                       {"PIDATE", d.date},
                       {"PIINVNO", d.bill_no},
                       {"PIINVDATE", d.date},
                       {"PISPCD", d.party},
                       {"PICASH", false},
                       {"PINETAMT", d.net},
                       {"PITAXAMT", d.tax},
                       {"PIDUEDATE", d.due}});
        for (const Line& l : d.lines) stock.add(stock_row(y, d, l, "P", kSeries));
        break;
      case 'c':
      case 'p': {
        // Sales returns are credit notes of series "c" (stock back in under
        // "c"); returns to a supplier are debit notes of series "p" (stock
        // out under "e").
        const bool credit = d.kind == 'c';
        const char* series = credit ? "c" : "p";
        (credit ? credits : debits)
            .add({{"CHSERIES", series},
                  {"CHSSR", kSeries},
                  {"CHSEQNO", d.no},
                  {"CHDATE", d.date},
                  {"CHSTOCKIST", d.party},
                  {"CHSICMSR", credit ? "S" : " "},
                  {"CHSICMSERI", credit ? kSeries : " "},
                  {"CHSICMNO", d.against},
                  {"CHNETAMT", d.net},
                  {"CHLOCCODE", kLocation},
                  {"CHREMARK", credit ? "Goods returned by the customer" : "Short-dated stock returned"}});
        for (const Line& l : d.lines) {
          const Batch& b = y.batches[l.batch];
          const Product& p = y.products[b.product];
          (credit ? credit_lines : debit_lines)
              .add({{"CDSSR", kSeries},
                    {"CDSERIES", series},
                    {"CDSEQNO", d.no},
                    {"CDDATE", d.date},
                    {"CDTYPE", credit ? "R" : "N"},
                    {"CDPDCODE", p.code},
                    {"CDBHNO", b.no},
                    {"CDQTY", static_cast<double>(l.qty)},
                    {"CDBOXSIZE", 1L},
                    {"CDAMOUNT", l.value},
                    {"CDPRICE", l.rate},
                    {"CDTXSEQNO", credit ? p.tax : purchase_tax_of(p.tax)},
                    {"CDEXPIRY", b.expiry},
                    {"CDMRP", b.mrp},
                    {"CDSTOCKIST", d.party},
                    {"CDSICMSR", credit ? "S" : " "},
                    {"CDSICMSERI", credit ? kSeries : " "},
                    {"CDSICMNO", d.against},
                    {"CDLOCCODE", kLocation}});
          stock.add(stock_row(y, d, l, credit ? "c" : "e", kSeries));
        }
        break;
      }
    }
  }
  out.invoices = invoices.rows();
  out.cash_memos = memos.rows();
  out.purchases = purchases.rows();
  out.credit_notes = credits.rows();
  out.debit_notes = debits.rows();
  out.stock_lines = stock.rows();
  stock.close();
  invoices.close();
  memos.close();
  purchases.close();
  credits.close();
  credit_lines.close();
  debits.close();
  debit_lines.close();
}

// The company's settings as a user who saved the system-constants dialog
// at first open would leave them: the parameter table, the constants file
// and the message file.
// Cash memos are posted one voucher a day; the round off has its own account.
void posting_settings() {
  settings::sysconst().WPOSTMETHOD = "D";
  settings::sysconst().ROUND_AC = "ROUNDOF";
}

void write_settings(const BoxCatcher& boxes) {
  // The message is kept as its field holds it: 80 characters.
  std::string message = "Goods once sold will be taken back only against a credit note.";
  message.resize(80, ' ');
  settings::sysconst().STD_MSG = message;
  posting_settings();
  if (!data::SAVEVXCONST(true)) throw Failure("the company settings could not be saved");
  boxes.throw_if_any("the company settings");
}

void write_company_list(const Year& y, const BoxCatcher& boxes) {
  Writer t(std::type_identity<company::COMPANY>(), "COMPANY", boxes);
  t.add({{"COISNO", kSampleAlias},
         {"CONAME", kSampleName},
         {"CODIR", kSampleAlias},
         {"COADDRESS", "14, Market Yard, Gultekdi"},
         {"COSTATION", "Pune"},
         {"COPHONE1", "020-2426 1188"},
         {"COSTATE", "Maharashtra"},
         {"COCOUNTRY", "India"},
         {"COPIN", "411037"},
         {"COEMAIL", "accounts@kavyadhara.example"},
         {"COSTARTDT", y.start},
         {"COENDDT", y.end},
         {"COPASSWORD", company::stored_password("")},
         {"COSUPERPWD", company::stored_password("")},
         {"CORSTNO", "27110456789V"},
         {"COLICNO", "20-411037/2019"},
         {"COLICNO2", "21-411037/2019"}});
  t.close();
}

// Run-wide state borrowed while the sample is written, given back at the end.
class Borrowed {
 public:
  Borrowed(const std::string& program, const std::string& data, const GlobalConstantsMaker& make_globals)
      : dir_(&rt::RunSettings::default_dir, data + "/"),
        program_(util::program_dir()),
        had_sys_(settings::has_sysconst()),
        had_vx_(settings::has_vxconst()),
        had_global_(settings::has_globalconst()),
        dates_(util::working_dates()),
        principal_(data::server_services().principal),
        exclusive_(data::server_services().exclusive),
        check_(data::server_services().open_check) {
    if (had_sys_) sys_ = rt::Ref<settings::SYSCONSTCLASS>(&settings::sysconst());
    if (had_vx_) vx_ = rt::Ref<settings::VXCONSTCLASS>(&settings::vxconst());
    if (had_global_) global_ = rt::Ref<rt::Object>(&settings::globalconst());
    util::set_program_dir(program);
    settings::set_sysconst(rt::make_ref<settings::SYSCONSTCLASS>());
    settings::set_vxconst(rt::make_ref<settings::VXCONSTCLASS>());
    // The program's own global constants, made for the program folder.
    settings::set_globalconst(make_globals(program));
    data::server_services().principal = nullptr;
    data::server_services().exclusive = false;
    data::server_services().open_check = nullptr;
  }
  ~Borrowed() {
    util::set_program_dir(program_);
    settings::set_sysconst(sys_);
    settings::set_vxconst(vx_);
    settings::set_globalconst(global_);
    util::working_dates() = dates_;
    data::server_services().principal = principal_;
    data::server_services().exclusive = exclusive_;
    data::server_services().open_check = check_;
  }
  Borrowed(const Borrowed&) = delete;
  Borrowed& operator=(const Borrowed&) = delete;

 private:
  rt::SettingGuard<std::string> dir_;
  std::string program_;
  bool had_sys_, had_vx_, had_global_;
  rt::Ref<settings::SYSCONSTCLASS> sys_;
  rt::Ref<settings::VXCONSTCLASS> vx_;
  rt::Ref<rt::Object> global_;
  util::WorkingDates dates_;
  std::function<std::string()> principal_;
  bool exclusive_;
  std::function<void(data::DBFSERVER&)> check_;
};

// The driver stamps a table's header with the day it was last written
// (bytes 1 to 3: year less 1900, month, day). The sample's tables carry the
// last day of their year instead, so that they are the same bytes whatever
// the day they are written on.
void stamp_last_update(const std::string& path, Date d) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  char head[4] = {};
  if (!f.read(head, 4)) throw Failure(path + ": the table header could not be read");
  const char stamp[3] = {static_cast<char>(d.year() - 1900), static_cast<char>(d.month()),
                         static_cast<char>(d.day())};
  f.seekp(1);
  if (!f.write(stamp, 3) || !f.flush()) throw Failure(path + ": the table header could not be written");
}

void stamp_tables(const std::string& folder, Date d) {
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    std::string ext = e.path().extension().string();
    for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (!e.is_regular_file() || ext != ".DBF") continue;
    // Tables only: the constants and message files are no tables.
    std::ifstream in(e.path(), std::ios::binary);
    unsigned char version = 0;
    char byte = 0;
    if (in.get(byte)) version = static_cast<unsigned char>(byte);
    in.close();
    if (version == 0x03 || version == 0x30 || version == 0xF5 || version == 0x83)
      stamp_last_update(e.path().string(), d);
  }
}

void post_year(Date start, Date end, const Options& options, const BoxCatcher& boxes, Summary& out) {
  const LedgerSummary l = post_ledger(start, end, options.seed);
  boxes.throw_if_any("the ledger");
  write_pending_cheques(end, options.seed);
  boxes.throw_if_any("the post-dated cheques");
  write_bank_dates(start, end, options.seed);
  boxes.throw_if_any("the bank dates");
  write_column_day_book();
  boxes.throw_if_any("the day books");
  out.vouchers = l.vouchers;
  out.receipts = l.receipts;
  out.payments = l.payments;
  out.links = l.links;
  out.posting_seconds = l.documents_seconds;
}

bool has_file_ci(const std::string& folder, const char* name) {
  return os::find_path_ci(folder + "/" + name).has_value();
}

}  // namespace

// The rest of the catalogue's stock and accounting tables, empty, so that
// the company's check, repair and re-index find every table of theirs that
// an installed company has. (The other areas' tables are made by their own
// parts of the program when they first open.)
void make_remaining_tables(const BoxCatcher& boxes) {
  data::TBFILESYSTEM all;
  std::vector<data::CatalogueEntry> list;
  for (const Usual& e : all.AFILELIST.items()) {
    if (!e.is_array() || e.as_array().size() < 2) continue;
    const rt::Array& entry = e.as_array();
    if (!rt::find_class(rt::Symbol(util::trim(rt::text_or_empty(entry[1]))))) continue;
    list.push_back(data::CatalogueEntry{std::string(util::trim(rt::text_or_empty(entry[1]))),
                                        std::string(util::trim(rt::text_or_empty(entry[2])))});
  }
  data::check_tables(list, false);
  boxes.throw_if_any("the remaining tables");
}

Summary write_sample(const std::string& folder_in, const Options& options) {
  Summary out;
  if (options.scale < 1 || options.scale > kMaxScale) {
    out.error = "The scale must be a whole number from 1 to " + std::to_string(kMaxScale);
    return out;
  }
  if (!options.global_constants) {
    out.error = "The program's global constants were not given";
    return out;
  }
  std::error_code ec;
  const std::string folder = fs::absolute(folder_in, ec).lexically_normal().string();
  if (ec || folder.empty()) {
    out.error = "The folder " + folder_in + " cannot be used";
    return out;
  }
  if (fs::exists(folder, ec) && !fs::is_directory(folder, ec)) {
    out.error = folder + " is not a folder";
    return out;
  }
  if (has_file_ci(folder, "COMPANY.DBF")) {
    out.error = folder + " already holds a company list (COMPANY.DBF); it is left as it is";
    return out;
  }
  const std::string data = folder + "/" + kSampleAlias;
  if (has_file_ci(folder, kSampleAlias)) {
    out.error = "The data folder " + data + " already exists; it is left as it is";
    return out;
  }
  fs::create_directories(data, ec);
  if (ec) {
    out.error = "The folder " + data + " could not be created: " + ec.message();
    return out;
  }

  try {
    Borrowed borrowed(folder, data, options.global_constants);
    BoxCatcher boxes;
    data::inventory::register_inventory_tables();
    data::accounting::register_accounting_tables();
    rt::register_class(company::COMPANY::klass());
    Year year(options.scale, options.seed);
    year.make();
    util::WorkingDates& wd = util::working_dates();
    wd.STARTFY = year.start;
    wd.ENDFY = year.end;
    wd.SDATE = year.start;
    wd.CURRENTDATE = year.end;
    write_masters(year, boxes, out);
    write_accounts(year, boxes);
    write_default_accounting();
    boxes.throw_if_any("the default accounting data");
    write_documents(year, boxes, out);
    write_supplier_orders();
    write_settings(boxes);
    make_ledger_tables();
    boxes.throw_if_any("the ledger tables");
    make_remaining_tables(boxes);
    write_stock_values(year, boxes);
    if (options.post) post_year(year.start, year.end, options, boxes, out);
    stamp_tables(data, year.end);
    // Last: the list that makes the folder a complete company.
    write_company_list(year, boxes);
    stamp_last_update(*os::find_path_ci(folder + "/COMPANY.DBF"), year.end);
    out.ok = true;
  } catch (const std::exception& e) {
    out.ok = false;
    out.error = e.what();
    fs::remove_all(data, ec);
    for (const char* f : {"COMPANY.DBF", "COMPANY.CDX"})
      if (auto p = os::find_path_ci(folder + "/" + f)) fs::remove(*p, ec);
  }
  return out;
}

Summary post_sample_year(const std::string& folder_in, const Options& options) {
  Summary out;
  std::error_code ec;
  const std::string folder = fs::absolute(folder_in, ec).lexically_normal().string();
  const std::string data = folder + "/" + kSampleAlias;
  if (ec || !has_file_ci(folder, "COMPANY.DBF") || !has_file_ci(folder, kSampleAlias)) {
    out.error = "There is no sample company in " + folder_in;
    return out;
  }
  if (!options.global_constants) {
    out.error = "The program's global constants were not given";
    return out;
  }
  try {
    Borrowed borrowed(folder, data, options.global_constants);
    BoxCatcher boxes;
    data::inventory::register_inventory_tables();
    data::accounting::register_accounting_tables();
    const Year year(options.scale, options.seed);
    util::WorkingDates& wd = util::working_dates();
    wd.STARTFY = year.start;
    wd.ENDFY = year.end;
    wd.SDATE = year.start;
    wd.CURRENTDATE = year.end;
    posting_settings();
    make_ledger_tables();
    post_year(year.start, year.end, options, boxes, out);
    out.ok = true;
  } catch (const std::exception& e) {
    out.ok = false;
    out.error = e.what();
  }
  return out;
}

}  // namespace quim::sample

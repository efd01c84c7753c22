// The second collector's text exports over October of the sample company:
// every group chosen for the plain file, the rural files from the same
// books. The packed files are kept in the build folder (text-sample/).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <fstream>
#include <functional>
#include <iterator>

#include "accounting/purchaseline.h"
#include "data/inventory/documents/crdrdtl.h"
#include "data/inventory/masters/taxtype.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/stock.h"
#include "data/inventory/stock/stockrules.h"
#include "inventory/cdamount.h"
#include "inventory/taxengine.h"
#include "platform/dbf/table.h"
#include "sample/sample.h"
#include "support/program_sample.h"
#include "transfer/sourcetable.h"
#include "transfer/telva/ruralexport.h"
#include "transfer/telva/textexport.h"
#include "transfer/transfer_support.h"
#include "util/scramble.h"
#include "util/strings.h"

namespace {

using namespace quim;
using namespace quim::test;
using namespace quim::transfer;
namespace fs = std::filesystem;

// The Sale_Tax of the T file's lines, by type, document number, product
// and batch.
std::map<std::string, std::vector<double>> written_taxes(const std::string& bytes) {
  std::map<std::string, std::vector<double>> out;
  std::size_t at = bytes.find("\r\n") + 2;  // past the header line
  for (std::size_t end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2) {
    const std::string line = util::ENCRYPT(bytes.substr(at, end - at));
    std::vector<std::string> f;
    for (std::size_t from = 0;;) {
      const std::size_t bar = line.find('|', from);
      f.push_back(util::trim(line.substr(from, bar == std::string::npos ? std::string::npos : bar - from)));
      if (bar == std::string::npos) break;
      from = bar + 1;
    }
    if (f.size() != 17) continue;
    out[f[14] + "|" + f[6] + "|" + f[2] + "|" + f[7]].push_back(std::stod(f[13]));
  }
  return out;
}

// The same keys from the stock lines of the period, each line's tax worked
// out on its own by the engine's invoice totals.
std::map<std::string, std::vector<double>> engine_taxes(const std::string& folder, const TextPeriod& period) {
  namespace inv = data::inventory;
  SourceTable stock, taxes, batches;
  stock.open<inv::STOCK>(folder, "ST_NO", true);
  taxes.open<inv::TAXTYPE>(folder, "TX_NO", true);
  batches.open<inv::BATCH>(folder, "BH_PB", true);
  inventory::SITAXSYSTEM sales(*taxes.server());
  inventory::PITAXSYSTEM purchases(*taxes.server());
  auto& line = static_cast<inv::STOCK&>(*stock.server());
  std::map<std::string, std::vector<double>> out;
  for (stock.go_top(); !stock.eof(); stock.skip()) {
    const rt::Date date = stock.date(stock.pos("STDATE"));
    const std::string kind = inv::txt(line, "STSR");
    const bool sale = kind == "C" || kind == "S" || kind == "A" || kind == "O";
    if (date < period.from || date > period.upto || !(sale || kind == "P" || kind == "I")) continue;
    const std::string code = inv::txt(line, "STTXSEQNO");
    double tax = 0;
    if (sale) {
      sales.INITWITHZERO();
      sales.SCALCITVALUE(taxes.server(), batches.server(), code,
                         inventory::SalesLine::from_array(line.SICALCARRAY(1)));
      tax = sales.SCALCTAXANDHDDISC(0).tax;
    } else {
      purchases.INITWITHZERO();
      accounting::PurchaseLine l;
      l.tax_code = code;
      l.quantity = inv::num(line, "STQTYIN");
      l.free = inv::num(line, "STFREEQTY");
      l.rate = inv::num(line, "STRATE") / std::max(inv::num(line, "STBOXSIZE"), 1.0);
      l.trade_disc = inv::num(line, "STDISCOUNT");
      l.trade_type = inv::GETDISCTYPE(line);
      inventory::PurchaseLineAmounts a;
      purchases.PCALCAMTTX(code, a, [&](inventory::PurchaseLineAmounts& out_amounts) {
        return accounting::PCALCAMT(*taxes.server(), batches.server(), l, nullptr, out_amounts);
      });
      inventory::PurchaseInvoiceTotals totals;
      purchases.PCALCPINETAMT(0, 0, 0, totals);
      tax = totals.tax;
    }
    const std::string key = std::string(sale ? "S" : "P") + "|" +
                            std::to_string(static_cast<long>(inv::num(line, "STSEQNO"))) + "|" +
                            util::trim(inv::txt(line, "STPDCODE")) + "|" + util::trim(inv::txt(line, "STBHNO"));
    out[key].push_back(tax);
  }

  // Note lines: the total tax of the note's amounts, on the line's batch.
  const std::size_t batch_width = batch_key_width(batches);
  const std::size_t product_width = static_cast<std::size_t>(batches.field_width("BHPDCODE"));
  inventory::NoteAmountServices services;
  struct NoteTable {
    bool customer;
    std::function<bool(SourceTable&)> open;
  } note_tables[] = {
      {true, [&](SourceTable& t) { return t.open<inv::CRDRDTL>(folder, "", false); }},
      {false, [&](SourceTable& t) { return t.open<inv::CR2DTL>(folder, "", false); }},
  };
  for (const NoteTable& nt : note_tables) {
    SourceTable notes;
    if (!nt.open(notes)) continue;
    for (notes.go_top(); !notes.eof(); notes.skip()) {
      const rt::Date date = notes.date(notes.pos("CDDATE"));
      const std::string type = util::trim(notes.text(notes.pos("CDTYPE")));
      const char* tran = nt.customer ? (type == "R" ? "T" : type == "E" ? "E" : nullptr)
                                     : (type == "N" ? "R" : type == "E" ? "O" : nullptr);
      if (date < period.from || date > period.upto || !tran) continue;
      const std::string product = notes.text(notes.pos("CDPDCODE")), batch = notes.text(notes.pos("CDBHNO"));
      batches.seek(pad_right(util::rtrim(product), product_width) + pad_left(batch, batch_width));
      inv::NoteLineCursor cursor(*notes.server());
      const util::NoteLine n = cursor.current();
      const inventory::CdLine line =
          inventory::CdLine::from_note(n, services.GETCDOPT(n.CDSERIES), inv::DECCDQTY(n.CDQTY, n.CDLOWUNIT));
      const double tax = inventory::CALCCDAMT(*taxes.server(), batches.server(), line, nullptr).TOTALTAX();
      const std::string key = std::string(tran) + "|" +
                              std::to_string(static_cast<long>(notes.number(notes.pos("CDSEQNO")))) + "|" +
                              util::trim(product) + "|" + util::trim(batch);
      out[key].push_back(tax);
    }
  }
  return out;
}

TEST(SampleCompanyText, PlainAndRuralFilesOfOctober) {
  const fs::path root = fs::path(QUIM_BUILD_DIR) / "text-sample";
  fs::remove_all(root);
  fs::create_directories(root / "out");
  fs::create_directories(root / "packed");
  const sample::Summary written = test::write_program_sample((root / "company").string());
  ASSERT_TRUE(written.ok) << written.error;
  const std::string data = (root / "company" / sample::kSampleAlias).string();

  std::string groups = "/";
  {
    dbf::Table t;
    ASSERT_TRUE(t.open(data + "/GROUP.DBF", {true, true, false}));
    for (t.go_top(); !t.eof(); t.skip()) groups += t.field_get("GPCODE").str() + "/";
  }

  // Keeps a copy of every member instead of packing it.
  const ArchiveMaker old = archive_maker();
  std::vector<std::string> members;
  archive_maker() = [&](const std::string&, const std::vector<PackMember>& list, std::string&) {
    for (const auto& m : list) {
      const fs::path copy = root / "packed" / fs::path(m.name).filename();
      fs::copy_file(m.path, copy, fs::copy_options::overwrite_existing);
      members.push_back(copy.string());
    }
    return true;
  };
  const RuralLineTax old_tax = rural_line_tax();
  rural_line_tax() = tax_engine_line_tax;

  TextExportRequest r;
  r.data_folder = data;
  r.path = (root / "out").string();
  r.stockist_code = "K25            ";
  r.period = {rt::Date::from_ymd(2025, 10, 1), rt::Date::from_ymd(2025, 10, 31)};
  r.groups = groups;
  const TextExportResult plain = export_plain_text(r);
  const RuralExportResult rural = export_rural_text(r);
  archive_maker() = old;
  rural_line_tax() = old_tax;

  ASSERT_TRUE(plain.ok) << plain.error;
  ASSERT_TRUE(rural.ok) << rural.error;
  EXPECT_GT(plain.products, 0);
  EXPECT_GT(plain.batches, 0);
  EXPECT_GT(rural.customers, 0);
  EXPECT_GT(rural.products, 0);
  EXPECT_GT(rural.lines, 0);
  ASSERT_EQ(members.size(), 4u);
  std::ifstream f(members[0], std::ios::binary);
  const std::string text = util::ENCRYPT(std::string(std::istreambuf_iterator<char>(f), {}));
  EXPECT_EQ(text.substr(0, 7), "H1|1.0|");
  EXPECT_EQ(text.substr(text.size() - 10), "FF|QEV03\r\n");
  EXPECT_TRUE(plain.warnings.empty()) << plain.warnings.front();
  // The text files and the rural folders are gone from the destination.
  EXPECT_TRUE(fs::is_empty(root / "out"));

  // Every line of the T file carries the tax the tax engine gives it: a
  // stock line worked out here as a one-line invoice, a note line by its
  // note amounts.
  std::ifstream tf(members[3], std::ios::binary);
  const std::string t_bytes{std::istreambuf_iterator<char>(tf), {}};
  std::map<std::string, std::vector<double>> in_file = written_taxes(t_bytes);
  std::map<std::string, std::vector<double>> expected = engine_taxes(data, r.period);
  ASSERT_FALSE(expected.empty());
  const auto of_type = [&](char type) {
    return std::count_if(expected.begin(), expected.end(), [type](const auto& e) { return e.first[0] == type; });
  };
  EXPECT_GT(of_type('S'), 0);
  EXPECT_GT(of_type('P'), 0);
  EXPECT_GT(of_type('T') + of_type('E') + of_type('R') + of_type('O'), 0);
  ASSERT_EQ(in_file.size(), expected.size());
  int taxed = 0;
  for (auto& [key, taxes] : expected) {
    ASSERT_TRUE(in_file.count(key)) << key;
    std::vector<double>& got = in_file[key];
    std::sort(taxes.begin(), taxes.end());
    std::sort(got.begin(), got.end());
    ASSERT_EQ(got.size(), taxes.size()) << key;
    // Written with 2 decimals for sales, 5 for purchases, 3 for notes.
    const double near = key[0] == 'S' ? 0.005 : key[0] == 'P' ? 0.000005 : 0.0005;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i], taxes[i], near) << key;
      if (got[i] != 0) ++taxed;
    }
  }
  EXPECT_GT(taxed, 0);
}

}  // namespace

// The sales export: a month's invoice lines into the transaction file, and
// from them one row per product and per customer.
#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "data/inventory/stock/stock.h"
#include "data/inventory/stock/stockrules.h"
#include "settings/constants.h"
#include "settings/sysconst.h"
#include "transfer/orx/masters.h"
#include "transfer/orx/transferfile.h"

namespace quim::transfer {

namespace {

// One line of the transaction file as written, for the product and
// customer files that follow from it.
struct SaleLine {
  std::string customer, product;
};

struct SalesRun {
  const ExportRequest& request;
  Masters& masters;
  TransferFile& sst;
  std::vector<SaleLine> lines;
  // Product and batch of each row, for the expiry filled in after all rows.
  std::vector<std::pair<std::string, std::string>> batches;
  std::string code4;
  rt::Date from, upto;

  // Writes one ORXSST row from the values of a stock line.
  void write(const std::string& customer, const std::string& product, rt::Date date, const std::string& invoice,
             const std::string& batch_no, double qty, double free_qty, double discount, double rate,
             const std::string& tax_code) {
    sst.row();
    sst.text("STK_CODE", code4);
    // Codes go in as the books store them: a right-aligned code keeps its
    // leading blanks.
    sst.text("CUST_CODE", customer);
    sst.text("PROD_CODE", product);
    sst.date("TRAN_DATE", date);
    sst.text("INV_NUM", invoice);
    sst.text("BATCH_NUM", batch_no);
    sst.number("QTY", qty);
    if (request.options.free_qty) sst.number("FREE_UNITS", free_qty);
    if (request.options.discount) sst.number("DISCOUNTS", discount);
    sst.number("SALE_PRICE", rate);
    sst.number("SALE_TAX", masters.tax_rate(tax_code));
    sst.text("TRAN_TYPE", "SO");
    // The rows are read back as written: codes cut or filled to their columns.
    lines.push_back({pad_right(customer, 10), pad_right(product, 12)});
    batches.emplace_back(product, batch_no);
  }

  // The batches are looked up in key order once all rows are there: the
  // index is walked forwards instead of jumped about.
  void fill_expiry() {
    masters.prefetch_batches(batches);
    for (std::size_t i = 0; i < batches.size(); ++i)
      sst.text_at(static_cast<long>(i), "EXP_DATE", expiry_text(masters.batch(batches[i].first, batches[i].second).expiry));
  }
};

void vx_lines(SalesRun& run, ProgressSteps& progress) {
  struct HeaderTable {
    const char* cls;
    const char* order;
    const char* letter;
    std::string default_name;
  };
  // The user's names of the three sale types, as the system constants keep them.
  std::string names[3] = {"Wholesale", "Distribution", "Invoice 2"};
  if (settings::has_sysconst()) {
    const settings::SYSCONSTCLASS& sys = settings::sysconst();
    names[0] = sys.WSALEPRMPT;
    names[1] = sys.DISTPRMPT;
    if (!trim(sys.PKINVNAME).empty()) names[2] = trim(sys.PKINVNAME);
  }
  const HeaderTable tables[] = {{"CMHDR", "CM_DT", "C", trim(names[0])},
                                {"SIHDR", "SI_DT", "S", trim(names[1])},
                                {"SI2HDR", "S2_DT", "A", names[2]}};
  SourceTable stock;
  stock.open_class("STOCK", run.request.data_folder, "ST_NO", true);
  auto* stock_server = dynamic_cast<data::inventory::STOCK*>(stock.server());
  const int st_sr = stock.pos("STSR"), st_series = stock.pos("STSERIES"), st_no = stock.pos("STSEQNO"),
            st_tax = stock.pos("STTXSEQNO"), st_product = stock.pos("STPDCODE"), st_batch = stock.pos("STBHNO"),
            st_date = stock.pos("STDATE"), st_in = stock.pos("STQTYIN"), st_free = stock.pos("STFREEQTY"),
            st_disc = stock.pos("STDISCOUNT"), st_rate = stock.pos("STRATE");
  (void)stock_server;
  int step = 3;
  for (std::size_t t = 0; t < 3; ++t) {
    const HeaderTable& h = tables[t];
    const std::string& given = run.request.sale_type_names[t];
    progress.step(step++, "Appending Data from " + (given.empty() ? h.default_name : given) + "...");
    SourceTable headers;
    // A sale type the company never used may have no table: no documents.
    if (!headers.open_class(h.cls, run.request.data_folder, h.order, false)) continue;
    const int hd_date = headers.pos("SIDATE"), hd_series = headers.pos("SISERIES"), hd_no = headers.pos("SINO"),
              hd_customer = headers.pos("SISTOCKIST");
    headers.seek_key(rt::Usual(run.from.dtos()), true);
    for (; !headers.eof(); headers.skip()) {
      const rt::Date date = headers.date(hd_date);
      if (date > run.upto) break;
      const std::string series = headers.text(hd_series);
      const long no = static_cast<long>(headers.number(hd_no));
      const std::string customer = headers.text(hd_customer);
      stock.seek_prefix(h.letter + series + digits(no, 6));
      for (; !stock.eof(); stock.skip()) {
        if (stock.text(st_sr) != h.letter || static_cast<long>(stock.number(st_no)) != no ||
            stock.text(st_series) != series)
          break;
        const double free_qty = stock.number(st_free);
        run.write(customer, stock.text(st_product), stock.date(st_date), h.letter + digits(no, 6),
                  stock.text(st_batch), data::inventory::charged_quantity(stock.number(st_in), free_qty), free_qty,
                  stock.number(st_disc), stock.number(st_rate), stock.text(st_tax));
      }
    }
  }
}

}  // namespace

namespace {

void zorin_lines(SalesRun& run, ProgressSteps& progress) {
  SourceTable headers;
  if (!headers.open_file("C_INVHDR.DBF", run.request.data_folder, false)) return;
  progress.step(3, "Appending Data from Invoice...");
  const std::vector<ZorinHeader> list =
      zorin_headers(headers, "SIDATE", "SISSR", "SISEQNO", "CUCD", run.from, run.upto);
  headers.close();
  SourceTable stock;
  stock.open_class("C_STOCK", run.request.data_folder, "ST_NO", true);
  const int width = number_width_of_key(stock.order_key());
  const int st_sr = stock.pos("STSR"), st_series = stock.pos("STSEQSR"), st_no = stock.pos("STSEQNO"),
            st_tax = stock.pos("TXCD"), st_product = stock.pos("PDCD"), st_batch = stock.pos("BHNO"),
            st_date = stock.pos("STDATE"), st_qty = stock.pos("TOTQTY1"), st_free = stock.pos("STFREEQTY"),
            st_disc = stock.pos("DISCRT"), st_rate = stock.pos("RATE");
  for (const ZorinHeader& h : list) {
    stock.seek_prefix("I" + h.series + digits(h.number, width));
    for (; !stock.eof(); stock.skip()) {
      if (stock.text(st_sr) != "I" || static_cast<long>(stock.number(st_no)) != h.number ||
          stock.text(st_series) != h.series)
        break;
      run.write(h.party, stock.text(st_product), stock.date(st_date),
                "I" + trim(stock.text(st_series)) + digits(static_cast<long>(stock.number(st_no)), 5),
                stock.text(st_batch), stock.number(st_qty), stock.number(st_free), stock.number(st_disc),
                stock.number(st_rate), stock.text(st_tax));
    }
  }
}

bool plausible_month(int month, int year) { return month >= 1 && month <= 12 && year >= 1900 && year <= 2999; }

}  // namespace

ExportResult export_sales(const ExportRequest& request) {
  return run_guarded([&](ExportResult& result) {
    const bool vx = request.source == Source::Vx;
    const int total = vx ? 7 : 5;
    ProgressSteps progress(request, total);
    if (!plausible_month(request.month, request.year))
      throw ExportFailure("There is no month " + std::to_string(request.month) + "/" + std::to_string(request.year) + ".");
    if (const std::string why = stockist_code_problem(request.stockist_code); !why.empty()) throw ExportFailure(why);
    progress.step(1, "Creating Files...");
    const std::string out = request.out_folder.empty() ? request.data_folder : request.out_folder;
    TransferSet set;
    TransferFile& sst = set.add(FileKind::SalesTransactions, out,
                                file_name(FileKind::SalesTransactions, request.stockist_code, request.month, request.year));
    TransferFile& spd = set.add(FileKind::SalesProducts, out,
                                file_name(FileKind::SalesProducts, request.stockist_code, request.month, request.year));
    TransferFile& scu = set.add(FileKind::SalesCustomers, out,
                                file_name(FileKind::SalesCustomers, request.stockist_code, request.month, request.year));
    std::string error;
    for (auto& f : set.files())
      if (!f->create(error)) throw ExportFailure(error);

    progress.step(2, "Adding Data in Transaction File...");
    Masters masters(request.data_folder);
    masters.open_batches();
    masters.open_tax_types();
    SalesRun run{request, masters, sst, {}, {}, code_in_rows(request.stockist_code, 4),
                 rt::Date::from_ymd(request.year, request.month, 1), month_end(request.month, request.year)};
    if (vx)
      vx_lines(run, progress);
    else
      zorin_lines(run, progress);
    if (run.lines.empty())
      confirm_no_documents(request, "No sale in " + digits(request.month, 2) + "/" + std::to_string(request.year) +
                                        ". Write files holding only the count record?");
    run.fill_expiry();
    close_file(sst, "STK_CODE", "CUST_CODE", 10);

    progress.step(vx ? 6 : 4, "Adding Data in Product and Customer File...");
    masters.open_products();
    masters.open_customers();
    masters.open_groups();
    std::unordered_set<std::string> products, customers;
    for (const SaleLine& l : run.lines) {
      if (products.insert(l.product).second) {
        const ProductInfo& p = masters.product(l.product);
        spd.row();
        spd.text("STK_CODE", run.code4);
        spd.text("COMP_CODE", p.group_code);
        spd.text("COMP_NAME", masters.group_name(p.group_code));
        spd.text("PROD_CODE", l.product);
        spd.text("PROD_NAME", p.name);
        spd.text("PACK_NAME", p.packing);
        spd.number("PRICE", 0);
      }
      if (customers.insert(l.customer).second) {
        const CustomerInfo& c = masters.customer(l.customer);
        scu.row();
        scu.text("STK_CODE", run.code4);
        scu.text("CUST_CODE", l.customer);
        scu.text("CUST_NAME", c.name);
        if (request.options.address) {
          scu.text("CUST_ADD", c.address1);
          scu.text("CUST_ADD1", c.address2);
          if (masters.customer_has_third_address()) scu.text("CUST_ADD2", c.address3);
        }
        scu.text("CITY", c.station);
        scu.text("STATE", request.company_state);
        scu.text("ZIP", c.pin);
        if (request.options.telephone) scu.text("TEL", c.phone);
      }
    }
    close_file(spd, "STK_CODE", "PROD_CODE", 10);
    close_file(scu, "STK_CODE", "CUST_CODE", 10);

    for (auto& f : set.files()) {
      result.rows.push_back(f->rows());
      for (const std::string& w : f->warnings()) result.warnings.push_back(w);
      if (!f->finish(error)) throw ExportFailure(error);
    }
    if (!set.commit(error)) throw ExportFailure(error);
    for (auto& f : set.files()) result.files.push_back(f->final_path());
    progress.done("Sales Export Transaction Detail");
  });
}

}  // namespace quim::transfer

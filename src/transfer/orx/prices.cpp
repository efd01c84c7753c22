// The price export: for every batch line of a period's purchase invoices,
// the batch's prices, MRP and tax as the batch and its product hold them.
#include "data/inventory/documents/pinvhdr.h"
#include "data/inventory/stock/cstock.h"
#include "data/inventory/stock/stock.h"
#include "transfer/orx/masters.h"
#include "transfer/orx/transferfile.h"

namespace quim::transfer {

ExportResult export_prices(const ExportRequest& request) {
  // A request that cannot run is answered at once: nothing is written.
  std::string refused;
  if (request.from.empty() || request.upto.empty())
    refused = "Empty Date";
  else
    refused = stockist_code_problem(request.stockist_code);
  if (!refused.empty()) {
    ExportResult r;
    r.error = std::move(refused);
    return r;
  }
  return run_guarded([&](ExportResult& result) {
    ProgressSteps progress(request, 5);
    const bool vx = request.source == Source::Vx;
    const rt::Date from = rt::Date::from_ymd(request.from.year(), request.from.month(), 1);
    const rt::Date upto = request.upto;
    progress.step(1, "Creating Files...");
    const std::string out = request.out_folder.empty() ? request.data_folder : request.out_folder;
    const FileKind kind = vx ? FileKind::PricesVx : FileKind::PricesZorin;
    TransferSet set;
    TransferFile& f = set.add(kind, out, file_name(kind, request.stockist_code, upto.month(), upto.year()));
    std::string error;
    if (!f.create(error)) throw ExportFailure(error);

    progress.step(2, "Adding Data in Transaction and Master File...");
    const std::string& folder = request.data_folder;
    const std::string code4 = code_in_rows(request.stockist_code, 4);
    Masters masters(folder);
    masters.open_products();
    masters.open_batches();
    masters.open_tax_types();
    masters.open_groups();

    // The tax rate of the product's sales tax type; "Y"/"N" flags from it.
    // The group's fields come from the group found: a missing group leaves
    // both the name and the code empty.
    struct Line {
      std::string product, batch;
      const ProductInfo* p;
      const BatchInfo* b;
      double rate;
    };
    auto line_of = [&](const std::string& product, const std::string& batch) {
      const ProductInfo& p = masters.product(product);
      return Line{product, batch, &p, &masters.batch(product, batch), masters.tax_rate(p.sales_tax)};
    };

    progress.step(3, "Appending Data from Purchase Invoice...");
    if (vx) {
      SourceTable headers, stock;
      headers.open<data::inventory::PIHDR>(folder, "PI_DT", true);
      stock.open<data::inventory::STOCK>(folder, "ST_NO", true);
      const int h_date = headers.pos("PIDATE"), h_series = headers.pos("PISERIES"), h_no = headers.pos("PISEQNO"),
                h_bill = headers.pos("PIINVNO");
      const int s_sr = stock.pos("STSR"), s_series = stock.pos("STSERIES"), s_no = stock.pos("STSEQNO"),
                s_product = stock.pos("STPDCODE"), s_date = stock.pos("STDATE"), s_batch = stock.pos("STBHNO");
      headers.seek_key(rt::Usual(from.dtos()), true);
      for (; !headers.eof(); headers.skip()) {
        if (headers.date(h_date) > upto) break;
        const std::string series = headers.text(h_series);
        const long no = static_cast<long>(headers.number(h_no));
        const std::string bill = headers.text(h_bill);
        stock.seek_prefix("P" + series + digits(no, 6));
        for (; !stock.eof(); stock.skip()) {
          if (stock.text(s_sr) != "P" || static_cast<long>(stock.number(s_no)) != no || stock.text(s_series) != series)
            break;
          const Line l = line_of(stock.text(s_product), stock.text(s_batch));
          f.row();
          f.text("STK_CODE", code4);
          f.text("INV_NO", bill);
          f.date("INV_DATE", stock.date(s_date));
          f.text("PROD_CODE", l.product);
          f.text("PROD_NAME", l.p->name);
          f.text("PACK_SIZE", l.p->packing);
          f.text("COMP_NAME", masters.group(l.p->group_code).name);
          f.text("COMP_CODE", masters.group(l.p->group_code).code);
          f.text("BATCHNUM", l.batch);
          f.date("EXPDATE", l.b->expiry);
          f.number("PTS", l.b->purchase_price);
          f.number("PTRS", l.b->sales_price);
          f.number("MRP", l.b->mrp);
          f.text("MRP_INCVAT", l.b->local_tax_included ? "Y" : "N");
          f.text("PTR_INCVAT", l.rate > 0 ? "N" : "Y");
          f.number("VAT_VALUE", l.rate);
        }
      }
    } else {
      SourceTable headers;
      // Zorin books without purchase headers give an empty price file.
      if (headers.open_file("C_PIHDR.DBF", folder, false)) {
        const std::vector<ZorinHeader> list = zorin_headers(headers, "PHDATE", "PHSSR", "PHSEQNO", nullptr, from, upto);
        headers.close();
        SourceTable stock;
        stock.open<data::inventory::C_STOCK>(folder, "ST_NO", true);
        const int width = number_width_of_key(stock.order_key());
        const int s_sr = stock.pos("STSR"), s_series = stock.pos("STSEQSR"), s_no = stock.pos("STSEQNO"),
                  s_product = stock.pos("PDCD"), s_batch = stock.pos("BHNO"), s_qty = stock.pos("SCHBASEQTY"),
                  s_free = stock.pos("SCHFREEQTY");
        for (const ZorinHeader& h : list) {
          stock.seek_prefix("P" + h.series + digits(h.number, width));
          for (; !stock.eof(); stock.skip()) {
            if (stock.text(s_sr) != "P" || static_cast<long>(stock.number(s_no)) != h.number ||
                stock.text(s_series) != h.series)
              break;
            const Line l = line_of(stock.text(s_product), stock.text(s_batch));
            f.row();
            f.text("RET_CODE", code4);
            f.text("PROD_CODE", l.product);
            f.text("PROD_NAME", l.p->name);
            f.text("PACK_NAME", l.p->packing);
            f.text("COMP_NAME", masters.group(l.p->group_code).name);
            f.text("COMP_CODE", masters.group(l.p->group_code).code);
            f.text("BATCH_NUM", l.batch);
            f.date("EXP_DATE", l.b->expiry);
            f.number("PUR_QTY", stock.number(s_qty));
            f.number("FREE_QTY", stock.number(s_free));
            f.number("PTR", l.b->purchase_price);
            f.text("PTR_INCVAT", l.rate > 0 ? "N" : "Y");
            f.number("VAT_VALUE", l.rate);
            f.number("MRP", l.b->mrp);
            f.text("MRP_INCVAT", l.b->local_tax_included ? "Y" : "N");
            f.number("MRP_VALUE", l.rate);
          }
        }
      }
    }

    if (f.rows() == 0)
      confirm_no_documents(request, "No purchase from " + from.dtoc("DD/MM/YYYY") + " to " + upto.dtoc("DD/MM/YYYY") +
                                        ". Write a price file without rows?");
    result.rows.push_back(f.rows());
    for (const std::string& w : f.warnings()) result.warnings.push_back(w);
    if (!f.finish(error)) throw ExportFailure(error);
    if (!set.commit(error)) throw ExportFailure(error);
    result.files.push_back(f.final_path());
    progress.done("Purchase Export Transaction Detail");
  });
}

}  // namespace quim::transfer

// The purchase export: a period's purchase-invoice lines and returns to
// suppliers into the transaction file, and one master row per product.
#include <unordered_set>

#include "data/accounting/account.h"
#include "data/inventory/documents/crdrdtl.h"
#include "data/inventory/documents/crdrhdr.h"
#include "data/inventory/documents/pinvhdr.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/masters/purmas.h"
#include "data/inventory/parties/supplier.h"
#include "data/inventory/stock/stock.h"
#include "transfer/orx/masters.h"
#include "transfer/orx/transferfile.h"

namespace quim::transfer {

namespace {

// The name of a supplier's account: the ledger's account table when the
// company keeps one, else the supplier table made from it.
class SupplierNames {
 public:
  explicit SupplierNames(const std::string& folder) {
    if (accounts_.open<data::accounting::ACCOUNT>(folder, "AC_SR", false)) {
      name_ = accounts_.pos("ACNAME");
    } else {
      suppliers_.open<data::inventory::SUPPLIER>(folder, "SU_CD", false);
      if (suppliers_.present()) name_ = suppliers_.pos("SUNAME");
    }
  }
  // The supplier is sought by its code as stored.
  const std::string& operator()(const std::string& code) {
    const std::string key = rtrim(code);
    auto it = names_.find(key);
    if (it != names_.end()) return it->second;
    SourceTable& t = accounts_.present() ? accounts_ : suppliers_;
    std::string name;
    if (t.present() && !trim(key).empty() && t.seek(key)) name = t.trimmed(name_);
    return names_.emplace(key, name).first->second;
  }

 private:
  SourceTable accounts_, suppliers_;
  int name_ = 0;
  std::unordered_map<std::string, std::string> names_;
};

// Does the purchase method add the excise to the rate?
class PurchaseMethods {
 public:
  explicit PurchaseMethods(const std::string& folder) {
    if (methods_.open<data::inventory::PURMAS>(folder, "PM_NM", false)) flag_ = methods_.pos("PMEXFLAG");
  }
  // The method is sought by the name as the document stores it, case
  // included: the index keys upper case, so a name stored in lower case
  // finds no method and the rate goes out alone.
  bool adds_excise(const std::string& method) {
    const std::string key = rtrim(method);
    auto it = flags_.find(key);
    if (it != flags_.end()) return it->second;
    bool e = methods_.present() && !trim(key).empty() && methods_.seek(key) && trim(methods_.text(flag_)) == "E";
    return flags_.emplace(key, e).first->second;
  }

 private:
  SourceTable methods_;
  int flag_ = 0;
  std::unordered_map<std::string, bool> flags_;
};

}  // namespace

ExportResult export_purchase(const ExportRequest& request) {
  return run_guarded([&](ExportResult& result) {
    ProgressSteps progress(request, 5);
    if (request.source != Source::Vx) throw ExportFailure("The purchase export reads the VX tables only.");
    if (request.from.empty() || request.upto.empty()) throw ExportFailure("Enter the period to export.");
    if (const std::string why = stockist_code_problem(request.stockist_code); !why.empty()) throw ExportFailure(why);
    const rt::Date from = rt::Date::from_ymd(request.from.year(), request.from.month(), 1);
    const rt::Date upto = request.upto;
    progress.step(1, "Creating Files...");
    const std::string out = request.out_folder.empty() ? request.data_folder : request.out_folder;
    const int month = upto.month(), year = upto.year();
    TransferSet set;
    TransferFile& pst = set.add(FileKind::PurchaseTransactions, out,
                                file_name(FileKind::PurchaseTransactions, request.stockist_code, month, year));
    TransferFile& ppd = set.add(FileKind::PurchaseProducts, out,
                                file_name(FileKind::PurchaseProducts, request.stockist_code, month, year));
    std::string error;
    for (auto& f : set.files())
      if (!f->create(error)) throw ExportFailure(error);

    progress.step(2, "Adding Data in Transaction and Master File...");
    const std::string& folder = request.data_folder;
    const std::string code10 = code_in_rows(request.stockist_code, 10);
    PurchaseMethods methods(folder);
    SupplierNames suppliers(folder);
    Masters masters(folder);
    masters.open_products();
    std::unordered_set<std::string> seen;

    auto write = [&](const std::string& product, rt::Date date, const std::string& bill, const std::string& batch,
                     const char* type, double units, double price, const std::string& supplier) {
      pst.row();
      pst.text("STKCODE", code10);
      pst.text("PRODCD", product);
      pst.date("TRANDATE", date);
      pst.text("BILLNO", bill);
      pst.text("BATCHNO", batch);
      pst.text("TRANTYPE", type);
      pst.number("UNITS", units);
      pst.number("PRICE", price);
      // The product as the master file keys it: the code cut or filled to its column.
      const std::string code = pad_right(product, 12);
      if (seen.insert(code).second) {
        const ProductInfo& p = masters.product(product);
        ppd.row();
        ppd.text("STKCODE", code10);
        ppd.text("SOURCECD", suppliers(supplier));
        ppd.text("PRODCD", code);
        if (p.found) ppd.text("PRODDESC", pad_right(p.name, 30) + " " + p.packing);
      }
    };

    progress.step(3, "Appending Data from Purchase Invoice...");
    {
      SourceTable headers, stock;
      headers.open<data::inventory::PIHDR>(folder, "PI_DT", true);
      stock.open<data::inventory::STOCK>(folder, "ST_NO", true);
      const int h_date = headers.pos("PIDATE"), h_series = headers.pos("PISERIES"), h_no = headers.pos("PISEQNO"),
                h_supplier = headers.pos("PISPCD"), h_method = headers.pos("PIPMNAME"), h_bill = headers.pos("PIINVNO");
      const int s_sr = stock.pos("STSR"), s_series = stock.pos("STSERIES"), s_no = stock.pos("STSEQNO"),
                s_product = stock.pos("STPDCODE"), s_date = stock.pos("STDATE"), s_batch = stock.pos("STBHNO"),
                s_in = stock.pos("STQTYIN"), s_free = stock.pos("STFREEQTY"), s_rate = stock.pos("STRATE"),
                s_excise = stock.pos("STEXTDON", false);
      headers.seek_key(rt::Usual(from.dtos()), true);
      for (; !headers.eof(); headers.skip()) {
        if (headers.date(h_date) > upto) break;
        const std::string series = headers.text(h_series);
        const long no = static_cast<long>(headers.number(h_no));
        const std::string supplier = headers.text(h_supplier);
        const bool excise = methods.adds_excise(headers.text(h_method));
        const std::string bill = headers.text(h_bill);
        stock.seek_prefix("P" + series + digits(no, 6));
        for (; !stock.eof(); stock.skip()) {
          if (stock.text(s_sr) != "P" || static_cast<long>(stock.number(s_no)) != no || stock.text(s_series) != series)
            break;
          const double rate = stock.number(s_rate) + (excise ? stock.number(s_excise) : 0.0);
          write(stock.text(s_product), stock.date(s_date), bill, stock.text(s_batch), "P",
                stock.number(s_in) + stock.number(s_free), rate, supplier);
        }
      }
    }

    progress.step(4, "Appending Data from Return To Supplier...");
    {
      SourceTable headers, lines;
      // A company that never returned goods may have no note tables.
      if (headers.open<data::inventory::CR2HDR>(folder, "CH2_DT", false) &&
          lines.open<data::inventory::CR2DTL>(folder, "CD2_NO", true)) {
        const int h_date = headers.pos("CHDATE"), h_series = headers.pos("CHSERIES"), h_sub = headers.pos("CHSSR"),
                  h_no = headers.pos("CHSEQNO"), h_supplier = headers.pos("CHSTOCKIST");
        const int d_series = lines.pos("CDSERIES"), d_sub = lines.pos("CDSSR"), d_no = lines.pos("CDSEQNO"),
                  d_product = lines.pos("CDPDCODE"), d_date = lines.pos("CDDATE"), d_batch = lines.pos("CDBHNO"),
                  d_qty = lines.pos("CDQTY"), d_price = lines.pos("CDPRICE");
        headers.seek_key(rt::Usual(from.dtos()), true);
        for (; !headers.eof(); headers.skip()) {
          if (headers.date(h_date) > upto) break;
          if (headers.text(h_series) != "t") continue;
          const std::string sub = headers.text(h_sub);
          const long no = static_cast<long>(headers.number(h_no));
          const std::string supplier = headers.text(h_supplier);
          lines.seek_prefix("t" + sub + digits(no, 6));
          for (; !lines.eof(); lines.skip()) {
            if (lines.text(d_series) != "t" || static_cast<long>(lines.number(d_no)) != no || lines.text(d_sub) != sub)
              break;
            write(lines.text(d_product), lines.date(d_date), pad_right(std::to_string(no), 20), lines.text(d_batch),
                  "R", lines.number(d_qty), lines.number(d_price), supplier);
          }
        }
      }
    }

    if (pst.rows() == 0)
      confirm_no_documents(request, "No purchase or return from " + from.dtoc("DD/MM/YYYY") + " to " +
                                        upto.dtoc("DD/MM/YYYY") + ". Write files holding only the count record?");
    close_file(pst, "STKCODE", "PRODCD", 12);
    close_file(ppd, "STKCODE", "PRODCD", 12);
    for (auto& f : set.files()) {
      result.rows.push_back(f->rows());
      for (const std::string& w : f->warnings()) result.warnings.push_back(w);
      if (!f->finish(error)) throw ExportFailure(error);
    }
    if (!set.commit(error)) throw ExportFailure(error);
    for (auto& f : set.files()) result.files.push_back(f->final_path());
    progress.done("Purchase Export Transaction Detail");
  });
}

}  // namespace quim::transfer

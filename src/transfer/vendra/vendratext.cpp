#include "transfer/vendra/vendratext.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/os/files.h"
#include "transfer/orx/masters.h"
#include "transfer/sourcetable.h"
#include "util/scramble.h"

namespace quim::transfer {

namespace fs = std::filesystem;

std::string vendra_stock_call() {
  std::string marks;
  for (int i = 0; i < 37; ++i) marks += i ? ",?" : "?";
  return "{call " + std::string(kVendraStockProcedure) + "(" + marks + ")}";
}

std::vector<sql::Param> vendra_stock_parameters(const TextPeriod& period) {
  const sql::Param null{std::monostate{}}, zero{0LL};
  std::vector<sql::Param> p{period.from,      period.upto,     null, null, zero, zero, std::string("S"), zero,
                            std::string("B"), std::string("B")};
  p.insert(p.end(), 20, zero);
  p.push_back(null);
  p.insert(p.end(), 6, zero);
  return p;
}

const std::string& vendra_customers_query() {
  static const std::string q =
      std::string("Select ") +
      "COALESCE(Cust.Alias,' ') as Alias,Cust.Customer,COALESCE(Cust.Address,' ') as Address,"
      "COALESCE(Cust.PinCode,0) as PinCode,COALESCE(Cust.Phone1,' ') as Phone1,COALESCE(Cust.Phone2,' ') as "
      "Phone2, " +
      "COALESCE(St.Station,' ') as Station,COALESCE(LC.Locality, ' ') as Locality " +
      "from tblCustomer_mas Cust " + "Left Join tblStation_Mas St ON St.PKStationID=Cust.FKStationID " +
      "Left Join tblLocality_Mas LC ON LC.PKLocalityID=Cust.FKLocalityID";
  return q;
}

const std::string& vendra_products_query() {
  static const std::string q =
      std::string("Select ") +
      "COALESCE(Prod.Alias,' ') as PAlias,COALESCE(Prod.Product,' ') as Product,COALESCE(Prod.Strength,' ' ) "
      "as "
      "Strength," +
      "COALESCE(Mkt.Alias,' ') as  MAlias,COALESCE(Mkt.GroupName,' ') as GroupName " +
      "from tblProd_mas Prod " + "Left Join tblMktGroup_Mas Mkt ON Mkt.PKMktGroupID=Prod.FKMktGroupID";
  return q;
}

namespace {

// The sales and purchase queries differ in their party and tables only.
std::string lines_query(const char* amounts, const char* party, const char* from, const char* detail,
                        const char* party_join) {
  return std::string("Select ") + "Trn.EntryNo,Trn.EntryDate," + amounts + party +
         "COALESCE(Prod.Alias,' ') as  PAlias,COALESCE(Prod.Product,' ') as Product,COALESCE(Prod.Strength,' "
         "') as "
         "Strength," +
         "COALESCE(Lot.Batch,' ') as Batch,Lot.ExpiryDate " + from + detail + party_join +
         "Left Join tblProd_Mas Prod On Prod.PKProdId=Dtl.FKProdID " +
         "Left Join tblSeries_Mas Ser On Ser.PKSeriesId=Trn.FKSeriesID " +
         "Left Join tblProdLot_Dtl Lot On Prod.PKProdId=Lot.FKProdId and Lot.PKLotID =Dtl.FKLotId " +
         "Where Trn.EntryDate >= ? And Trn.EntryDate < ? " + "Order by Trn.EntryDate ";
}

}  // namespace

const std::string& vendra_sales_lines_query() {
  static const std::string q = lines_query(
      "COALESCE(Dtl.Qty,0) as Qty,COALESCE(Dtl.FreeQty,0) as FreeQty,COALESCE(Dtl.TradeDisc,0) as "
      "TradeDisc,COALESCE(Dtl.Rate,0) as Rate,COALESCE(Dtl.TaxAmt,0) as TaxAmt,",
      "COALESCE(Cust.Customer,' ') as Customer,", "from tblSalesInv_Trn Trn ",
      "Left Join tblSalesInv_Dtl Dtl On Trn.PkSalesInvID=Dtl.FKSalesInvID ",
      "Left Join tblCustomer_Mas Cust On Cust.PKCustomerID=Trn.FKCustomerId ");
  return q;
}

const std::string& vendra_purchase_lines_query() {
  static const std::string q = lines_query(
      "COALESCE(Dtl.Qty,0) as Qty,COALESCE(Dtl.FreeQty,0) as FreeQty,COALESCE(Dtl.TradeDisc,0) as "
      "TradeDisc,COALESCE(Dtl.Rate,0) as Rate,COALESCE(Dtl.TaxAmt,0) as TaxAmt,",
      "COALESCE(Vend.Vendor,' ') as Vendor,", "from tblPurchaseInv_Trn Trn  ",
      "Left Join tblPurchaseInv_Dtl Dtl On Trn.PkPurchaseInvID=Dtl.FKPurchaseInvID ",
      "Left Join tblVendor_Mas Vend On Vend.PKVendorID=Trn.FKVendorId  ");
  return q;
}

std::string scramble_vendra_plain(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    if (line.starts_with("F")) {
      out += util::ENCRYPT(line, kTextKey);
      continue;
    }
    // Field by field: every field with its "|" holds a non-blank, so those
    // pieces scramble as one run; the last field (a number or a date, never
    // holding "|") alone, so an empty date stays blank; the line end plain.
    const std::string body = line.substr(0, line.size() - 2);
    const std::size_t last = body.rfind('|');
    const std::size_t cut = last == std::string::npos ? 0 : last + 1;
    out += util::ENCRYPT(std::string_view(body).substr(0, cut), kTextKey);
    out += util::ENCRYPT(std::string_view(body).substr(cut), kTextKey);
    out += "\r\n";
  }
  return out;
}

Num row_number(sql::RecordSet& rs, int column) {
  const std::optional<std::string> t = rs.text(column);
  if (!t) return Num{0, 0};
  const double v = rs.number(column);
  if (const int scale = rs.scale(column); scale >= 0) return Num{v, scale};
  // A floating-point or text column: the decimals of the value as written,
  // no trailing zeros, at most six.
  char b[64];
  std::snprintf(b, sizeof b, "%.6f", v);
  std::string s = b;
  const std::size_t point = s.find('.');
  while (!s.empty() && s.back() == '0') s.pop_back();
  return Num{v, static_cast<int>(s.size() - point - 1)};
}

namespace {

std::string trimmed(const std::string& s) { return trim(s); }

// The columns of a record set, found by name once its first row is read.
class NamedColumns {
 public:
  NamedColumns(sql::RecordSet& rs, std::initializer_list<const char*> names, const char* what) {
    for (const char* n : names) {
      const int c = rs.find(n);
      if (c < 0) throw ExportFailure(std::string("The Vendra ") + what + " gave no column " + n + ".");
      at_.push_back(c);
    }
  }
  int operator[](std::size_t i) const { return at_[i]; }

 private:
  std::vector<int> at_;
};

// A query's rows read through `row`; a failing query or read ends the run.
template <class Row>
void read_rows(const std::function<sql::RecordSet()>& run, std::initializer_list<const char*> names,
               const char* what, Row row) {
  try {
    sql::RecordSet rs = run();
    std::optional<NamedColumns> columns;
    while (rs.next()) {
      if (!columns) columns.emplace(rs, names, what);
      row(rs, *columns);
    }
  } catch (const sql::Error& e) {
    throw ExportFailure(std::string("The Vendra query failed:\n") + e.what());
  }
}

std::string existing_folder(const std::string& typed) {
  const std::string folder = os::native_path(destination_folder(typed));
  if (folder.empty()) throw ExportFailure("Enter the folder the files are written to.");
  std::error_code ec;
  if (!fs::is_directory(folder, ec))
    throw ExportFailure("The folder " + destination_folder(typed) + " does not exist.");
  return folder;
}

class Status {
 public:
  explicit Status(const VendraTextRequest& r) : r_(r) {}
  void operator()(const std::string& text) const {
    if (r_.status) r_.status(text);
  }

 private:
  const VendraTextRequest& r_;
};

void plain_run(const VendraTextRequest& r, TextExportResult& result) {
  if (const std::string why = period_problem(r.period); !why.empty()) throw ExportFailure(why);
  const std::string folder = existing_folder(r.settings.folder);
  result.text_file = (fs::path(folder) / plain_file_name(r.period)).string();

  PlainSalesFile file(r.stockist_code, r.period);
  {
    sql::Connection db = open_vendra_database(r.settings, r.driver, r.login_timeout_seconds);
    const std::string statement =
        vendra_services().stock_statement ? vendra_services().stock_statement() : vendra_stock_call();
    const std::vector<sql::Param> values = vendra_stock_parameters(r.period);
    enum {
      kCompany,
      kAlias,
      kName,
      kConv,
      kUnit,
      kSale,
      kTrade,
      kMrp,
      kOpening,
      kSales,
      kFree,
      kReturns,
      kReturnsExp,
      kPurchases,
      kPurchaseReturns,
      kPurchaseReturnsExp,
      kShortage,
      kClosing
    };
    read_rows([&] { return db.query(statement, values, kVendraStockTimeoutSeconds); },
              {"MARKETINGCO", "PRODALIAS", "PRODNAME", "PRODCONV1", "UNIT2", "PRODSALERATE", "PRODTRADERATE",
               "PRODMRP", "OPSTOCK", "SALESQTY", "SALESFREEQTY", "SALESRETURNQTY", "SALESRETURNQTYEXP",
               "PURCHASEQTY", "PURCHASERETURNQTY", "PURCHASERETURNQTYEXP", "SHORTAGESTOCK", "CLSTOCK"},
              "stock statement",
              [&](sql::RecordSet& rs, const NamedColumns& c) {
                ProductRecord p;
                p.group_code = p.group_name = rs.text_or_empty(c[kCompany]);
                p.code = rs.text_or_empty(c[kAlias]);
                p.name = rs.text_or_empty(c[kName]);
                p.packing = rs.text_or_empty(c[kConv]) + " " + rs.text_or_empty(c[kUnit]);
                p.selling = row_number(rs, c[kSale]);
                p.trade = row_number(rs, c[kTrade]);
                p.mrp = row_number(rs, c[kMrp]);
                p.opening = row_number(rs, c[kOpening]);
                p.sales = row_number(rs, c[kSales]);
                p.free = row_number(rs, c[kFree]);
                p.sales_returns = row_number(rs, c[kReturns]);
                p.customer_expiry = row_number(rs, c[kReturnsExp]);
                p.purchases = row_number(rs, c[kPurchases]);
                p.purchase_returns = row_number(rs, c[kPurchaseReturns]);
                p.supplier_expiry = row_number(rs, c[kPurchaseReturnsExp]);
                p.adjustments = row_number(rs, c[kShortage]);
                p.closing = row_number(rs, c[kClosing]);
                file.add(p);
              });
    db.close();
  }

  write_and_pack_plain(file, scramble_vendra_plain(file.lines()), folder, r.period, result, r.status);
}

using Rows = std::vector<std::vector<std::string>>;

void rural_run(const VendraTextRequest& r, RuralExportResult& result) {
  if (const std::string why = period_problem(r.period); !why.empty()) throw ExportFailure(why);
  const std::string folder = existing_folder(r.settings.folder);
  const Status status(r);
  const RuralNames names = rural_names(r.period);
  const std::string code = trim(r.stockist_code);

  Rows customers, products, lines;
  {
    sql::Connection db = open_vendra_database(r.settings, r.driver, r.login_timeout_seconds);
    read_rows([&] { return db.query(vendra_customers_query()); },
              {"Alias", "Customer", "Address", "PinCode", "Phone1", "Phone2", "Station", "Locality"},
              "customer query",
              [&](sql::RecordSet& rs, const NamedColumns& c) {
                status("Generate Data For Customer " + rs.text_or_empty(c[0]));
                customers.push_back(
                    {code, clean_text(rs.text_or_empty(c[0])), clean_text(rs.text_or_empty(c[1])),
                     clean_text(rs.text_or_empty(c[2])), "", "", trimmed(rs.text_or_empty(c[6])),
                     clean_text(rs.text_or_empty(c[7])), clean_text(number_text(row_number(rs, c[3]))),
                     clean_text(rs.text_or_empty(c[4])), clean_text(rs.text_or_empty(c[5])), "R",
                     names.from_text, names.to_text});
              });
    read_rows(
        [&] { return db.query(vendra_products_query()); },
        {"PAlias", "Product", "Strength", "MAlias", "GroupName"}, "product query",
        [&](sql::RecordSet& rs, const NamedColumns& c) {
          status("Generate Data For Product " + rs.text_or_empty(c[0]));
          products.push_back({code, clean_text(rs.text_or_empty(c[3])), clean_text(rs.text_or_empty(c[4])),
                              clean_text(rs.text_or_empty(c[0])), "", clean_text(rs.text_or_empty(c[1])),
                              clean_text(rs.text_or_empty(c[2])), names.from_text, names.to_text});
        });
    // The whole last day belongs to the period, whatever its time of day.
    const std::vector<sql::Param> bounds{r.period.from, r.period.upto + 1};
    auto transactions = [&](const std::string& query, const char* party, const char* what, const char* type) {
      read_rows(
          [&] { return db.query(query, bounds); },
          {"EntryNo", "EntryDate", "Qty", "FreeQty", "TradeDisc", "Rate", "TaxAmt", party, "PAlias",
           "Product", "Strength", "Batch", "ExpiryDate"},
          what,
          [&](sql::RecordSet& rs, const NamedColumns& c) {
            const std::string number = number_text(row_number(rs, c[0]));
            status(std::string(*type == 'S' ? "Generate Data For Sales " : "Generate Data For Purchase ") +
                   trimmed(rs.text_or_empty(c[0])));
            const rt::Date expiry = rs.date(c[12]);
            lines.push_back({code, trimmed(rs.text_or_empty(c[7])), clean_text(rs.text_or_empty(c[8])),
                             clean_text(rs.text_or_empty(c[9])), clean_text(rs.text_or_empty(c[10])),
                             rs.date(c[1]).dtoc(), number, clean_text(rs.text_or_empty(c[11])),
                             expiry.empty() ? std::string() : date_digits(expiry).substr(2),
                             number_text(row_number(rs, c[2])), number_text(row_number(rs, c[3])),
                             number_text(row_number(rs, c[4])), number_text(row_number(rs, c[5])),
                             number_text(row_number(rs, c[6])), type, names.from_text, names.to_text});
          });
    };
    transactions(vendra_sales_lines_query(), "Customer", "sales query", "S");
    transactions(vendra_purchase_lines_query(), "Vendor", "purchase query", "P");
    db.close();
  }
  result.customers = static_cast<long>(customers.size());
  result.products = static_cast<long>(products.size());
  result.lines = static_cast<long>(lines.size());
  if (lines.empty() && r.confirm_no_documents) {
    status("");
    if (!r.confirm_no_documents("No sale or purchase from " + r.period.from.dtoc("DD/MM/YYYY") + " to " +
                                r.period.upto.dtoc("DD/MM/YYYY") + ". Write the files all the same?"))
      throw RuralDeclined{};
  }

  // Only now, with everything read, do the folders and files appear.
  result.outer_folder = (fs::path(folder) / names.folder_code).string();
  write_and_pack_rural(make_rural_folders(folder, names), names,
                       {rural_bytes(rural_customer_columns(), customers, !customers.empty()),
                        rural_bytes(rural_product_columns(), products, !products.empty()),
                        rural_bytes(rural_transaction_columns(r.batch_width), lines)},
                       result, r.status);
}

}  // namespace

TextExportResult export_vendra_plain(const VendraTextRequest& request) {
  TextExportResult result;
  result.error = failure_of([&] { plain_run(request, result); });
  result.ok = result.error.empty();
  return result;
}

RuralExportResult export_vendra_rural(const VendraTextRequest& request) {
  RuralExportResult result;
  run_rural(result, [&] { rural_run(request, result); });
  return result;
}

}  // namespace quim::transfer

#include "transfer/vendra/vendra.h"

#include <cmath>
#include <optional>
#include <unordered_set>

#include "platform/os/files.h"
#include "platform/runtime/memvar.h"
#include "platform/sql/odbc.h"
#include "settings/secret.h"
#include "transfer/orx/masters.h"
#include "transfer/orx/transferfile.h"
#include "util/memfile.h"

namespace quim::transfer {

using rt::Symbol;
using rt::Usual;

namespace {

constexpr const char* kNames[5] = {"MCONST1", "MCONST2", "MCONST3", "MCONST4", "MCONST5"};

std::optional<std::string> text_of(Symbol name) {
  const std::optional<Usual> v = rt::memvar::find(name);
  if (!v || !v->is_string()) return std::nullopt;
  return v->str();
}

// A whole number of a column in decimal digits; empty for NULL.
std::string whole_number(sql::RecordSet& rs, int column) {
  if (!rs.text(column)) return {};
  return std::to_string(std::llround(rs.number(column)));
}

// The columns of the query, found once by name.
struct Columns {
  int entry_date, entry_no, batch, qty, free_qty, trade_disc, rate, alias, prod_name, strength, customer, cust_name,
      address, phone, pin, mkt_alias, group_name, series, station, expiry, tax_rate;

  explicit Columns(sql::RecordSet& rs) {
    auto at = [&rs](const char* name) {
      const int c = rs.find(name);
      if (c < 0) throw ExportFailure(std::string("The Vendra query gave no column ") + name + ".");
      return c;
    };
    entry_date = at("EntryDate");
    entry_no = at("EntryNo");
    batch = at("Batch");
    qty = at("Qty");
    free_qty = at("FreeQty");
    trade_disc = at("TradeDisc");
    rate = at("Rate");
    alias = at("Alias");
    prod_name = at("ProdName");
    strength = at("Strength");
    customer = at("Customer");
    cust_name = at("CustName");
    address = at("Address");
    phone = at("Phone1");
    pin = at("PinCode");
    mkt_alias = at("MktAlias");
    group_name = at("GroupName");
    series = at("Series");
    station = at("Station");
    expiry = at("ExpiryDate");
    tax_rate = at("TaxRate");
  }
};

}  // namespace

VendraSettings load_vendra_settings(const std::string& path, std::string* notice) {
  VendraSettings s;
  if (!os::exists_ci(path)) return s;
  rt::memvar::PrivateFrame frame;
  for (const char* n : kNames) rt::memvar::declare_private(Symbol(n), Usual());
  util::_MEMRESTORE(os::resolve_path_ci(path), true);
  if (auto v = text_of(Symbol(kNames[0]))) s.server = *v;
  if (auto v = text_of(Symbol(kNames[1]))) s.database = *v;
  if (auto v = text_of(Symbol(kNames[2]))) s.folder = *v;
  if (auto v = text_of(Symbol(kNames[3]))) s.user = *v;
  if (auto v = text_of(Symbol(kNames[4]))) {
    std::string why;
    if (auto clear = settings::open_secret(*v, &why))
      s.password = *clear;
    else if (notice)
      *notice = "The saved password of the Vendra database could not be read (" + why + "); enter it again and Save.";
  }
  return s;
}

bool save_vendra_settings(const std::string& path, const VendraSettings& s, std::string* error) {
  std::string why;
  const std::optional<std::string> sealed = settings::seal_secret(s.password, &why);
  if (!sealed) {
    if (error) *error = "The settings were not saved: the password could not be protected (" + why + ").";
    return false;
  }
  rt::memvar::PrivateFrame frame;
  const std::string values[5] = {s.server, s.database, s.folder, s.user, *sealed};
  for (int i = 0; i < 5; ++i) rt::memvar::declare_private(Symbol(kNames[i]), Usual(values[i]));
  util::_MEMSAVE(path, "MCONST*", true);
  return true;
}

MonthRange month_range(int month, int year) {
  MonthRange r;
  r.from = rt::Date::from_ymd(year, month, 1);
  r.before = month == 12 ? rt::Date::from_ymd(year + 1, 1, 1) : rt::Date::from_ymd(year, month + 1, 1);
  return r;
}

const std::string& vendra_query() {
  static const std::string q = std::string("Select ") + "Trn.EntryDate,Trn.EntryNo," +
                               "COALESCE(Dtl.Batch,' ') as Batch,COALESCE(Dtl.Qty,0) as Qty,"
                               "COALESCE(Dtl.FreeQty,0) as FreeQty,COALESCE(Dtl.TradeDisc,0) as TradeDisc,"
                               "COALESCE(Dtl.Rate,0) as Rate," +
                               "Prod.PKProdId as Alias,COALESCE(Prod.Product,' ') AS ProdName,"
                               "COALESCE(Prod.Strength,' ') as Strength," +
                               "Cust.PKCustomerID as Customer,COALESCE(Cust.Customer,' ') as CustName,"
                               "COALESCE(Cust.Address,' ') as Address,COALESCE(Cust.Phone1,' ') as Phone1,"
                               "COALESCE(Cust.PinCode,' ') as PinCode," +
                               "COALESCE(Mkt.Alias,' ') AS MktAlias,COALESCE(Mkt.GroupName,' ') as GroupName," +
                               "Ser.Series,COALESCE(St.Station,' ') as Station," + "Lot.ExpiryDate," +
                               "COALESCE(Tax.TaxRate,0) as TaxRate " + " From tblSalesInv_Trn Trn " +
                               "Left Join tblSalesInv_Dtl Dtl On Trn.PkSalesInvID=Dtl.FKSalesInvID " +
                               "Left Join tblCustomer_Mas Cust On Cust.PKCustomerID=Trn.FKCustomerId " +
                               "Left Join tblStation_Mas St ON St.PKStationID=Cust.FKStationID " +
                               "Left Join tblTax_Mas Tax On Tax.PKTaxId=Dtl.FKTaxID " +
                               "Left Join tblProd_Mas Prod On Prod.PKProdId=Dtl.FKProdID " +
                               "Left Join tblMktGroup_Mas Mkt On Mkt.PKMktGroupId=Prod.FKMktGroupID " +
                               "Left Join tblSeries_Mas Ser On Ser.PKSeriesId=Trn.FKSeriesID " +
                               "Left Join tblProdLot_Dtl Lot On Prod.PKProdId=Lot.FKProdId and Lot.PKLotID =Dtl.FKLotId " +
                               "Where Trn.EntryDate >= ? And Trn.EntryDate < ? " + "Order by Trn.EntryDate ";
  return q;
}

VendraServices& vendra_services() {
  static VendraServices s;
  return s;
}

std::string vendra_driver() {
  if (vendra_services().odbc_driver) {
    std::string d = trim(vendra_services().odbc_driver());
    if (!d.empty()) return d;
  }
  return "FreeTDS";
}

sql::Connection open_vendra_database(const VendraSettings& settings, const std::string& driver,
                                     int login_timeout_seconds) {
  sql::ConnectOptions o;
  o.driver = driver.empty() ? vendra_driver() : driver;
  o.server = settings.server;
  o.database = settings.database;
  o.user = settings.user;
  o.password = settings.password;
  o.login_timeout_seconds = login_timeout_seconds;
  try {
    return sql::Connection::open(o);
  } catch (const sql::Error& e) {
    throw ExportFailure(std::string("Cannot connect to the Vendra database:\n") + e.what());
  }
}

ExportResult export_vendra(const VendraRequest& request) {
  // The progress steps read the callback from an export request.
  ExportRequest steps_request;
  steps_request.progress = request.progress;
  steps_request.confirm_no_documents = request.confirm_no_documents;
  return run_guarded([&](ExportResult& result) {
    ProgressSteps progress(steps_request, 7);
    if (request.month < 1 || request.month > 12 || request.year < 1900 || request.year > 2999)
      throw ExportFailure("There is no month " + std::to_string(request.month) + "/" + std::to_string(request.year) + ".");
    if (const std::string why = stockist_code_problem(request.stockist_code); !why.empty()) throw ExportFailure(why);

    progress.step(1, "Connection Opening...");
    std::optional<sql::Connection> db;
    db.emplace(open_vendra_database(request.settings, request.driver, request.login_timeout_seconds));

    const MonthRange range = month_range(request.month, request.year);
    const std::string folder = os::native_path(trim(request.settings.folder));

    progress.step(2, "Creating Files...");
    TransferSet set;
    TransferFile& sst = set.add(FileKind::SalesTransactions, folder,
                                file_name(FileKind::SalesTransactions, request.stockist_code, request.month, request.year));
    TransferFile& spd = set.add(FileKind::SalesProducts, folder,
                                file_name(FileKind::SalesProducts, request.stockist_code, request.month, request.year));
    TransferFile& scu = set.add(FileKind::SalesCustomers, folder,
                                file_name(FileKind::SalesCustomers, request.stockist_code, request.month, request.year));
    for (auto& f : set.files()) {
      std::string error;
      if (!f->create(error)) {
        // The folder as the user typed it, joined in its own style.
        std::string where = trim(request.settings.folder);
        const char sep = where.find('/') != std::string::npos && where.find('\\') == std::string::npos ? '/' : '\\';
        if (!where.empty() && where.back() != '\\' && where.back() != '/') where += sep;
        throw ExportFailure("Can not Create " + where + f->name() + (error.empty() ? "" : "\n" + error));
      }
    }

    progress.step(3, "Executing Query...");
    std::optional<sql::RecordSet> rs;
    try {
      rs.emplace(db->query(vendra_query(), {range.from, range.before}));
    } catch (const sql::Error& e) {
      throw ExportFailure(std::string("The Vendra query failed:\n") + e.what());
    }

    const std::string code4 = code_in_rows(request.stockist_code, 4);
    std::unordered_set<std::string> products, customers;
    try {
      bool first = true;
      std::optional<Columns> col;
      while (rs->next()) {
        if (first) {
          progress.step(4, "Appending Records...");
          col.emplace(*rs);
          first = false;
        }
        const Columns& c = *col;
        const std::string alias = whole_number(*rs, c.alias);
        // An invoice without lines, or a line whose product is gone.
        if (alias.empty()) continue;
        const std::string product = pad_right(alias, 12);
        const std::string customer = pad_right(whole_number(*rs, c.customer), 7);

        sst.row();
        sst.text("STK_CODE", code4);
        sst.text("CUST_CODE", customer);
        sst.text("PROD_CODE", product);
        sst.date("TRAN_DATE", rs->date(c.entry_date));
        const std::string series = rs->text_or_empty(c.series);
        const long entry_no = static_cast<long>(std::llround(rs->number(c.entry_no)));
        sst.text("INV_NUM", series.substr(0, series.empty() ? 0 : 1) + digits(entry_no, 6));
        sst.text("BATCH_NUM", rs->text_or_empty(c.batch));
        sst.text("EXP_DATE", expiry_text(rs->date(c.expiry)));
        sst.number("QTY", rs->number(c.qty));
        if (request.options.free_qty) sst.number("FREE_UNITS", rs->number(c.free_qty));
        if (request.options.discount) sst.number("DISCOUNTS", rs->number(c.trade_disc));
        sst.number("SALE_PRICE", rs->number(c.rate));
        sst.number("SALE_TAX", rs->number(c.tax_rate));
        sst.text("TRAN_TYPE", "SO");

        // The first row of a product or customer gives its record.
        if (products.insert(product).second) {
          spd.row();
          spd.text("STK_CODE", code4);
          spd.text("COMP_CODE", rs->text_or_empty(c.mkt_alias));
          spd.text("COMP_NAME", rs->text_or_empty(c.group_name));
          spd.text("PROD_CODE", product);
          spd.text("PROD_NAME", rs->text_or_empty(c.prod_name));
          spd.text("PACK_NAME", rs->text_or_empty(c.strength));
          spd.number("PRICE", 0);
        }
        if (customers.insert(customer).second) {
          scu.row();
          scu.text("STK_CODE", code4);
          scu.text("CUST_CODE", customer);
          scu.text("CUST_NAME", rs->text_or_empty(c.cust_name));
          if (request.options.address) scu.text("CUST_ADD", rs->text_or_empty(c.address));
          if (request.options.telephone) scu.text("TEL", rs->text_or_empty(c.phone));
          scu.text("CITY", rs->text_or_empty(c.station));
          scu.text("ZIP", trim(rs->text_or_empty(c.pin)));
        }
      }
    } catch (const sql::Error& e) {
      throw ExportFailure(std::string("The Vendra query failed:\n") + e.what());
    }
    rs.reset();
    if (sst.rows() == 0)
      confirm_no_documents(steps_request, "No sale in " + digits(request.month, 2) + "/" +
                                              std::to_string(request.year) +
                                              ". Write files holding only the count record?");

    progress.step(5, "Appending Extra Records...");
    close_file(sst, "STK_CODE", "CUST_CODE", 10);
    close_file(spd, "STK_CODE", "PROD_CODE", 10);
    close_file(scu, "STK_CODE", "CUST_CODE", 10);
    std::string error;
    for (auto& f : set.files()) {
      result.rows.push_back(f->rows());
      for (const std::string& w : f->warnings()) result.warnings.push_back(w);
      if (!f->finish(error)) throw ExportFailure(error);
    }

    progress.step(6, "Closing Connection...");
    db->close();
    db.reset();
    if (!set.commit(error)) throw ExportFailure(error);
    for (auto& f : set.files()) result.files.push_back(f->final_path());
    // The files are in place: the last step can no longer stop the run.
    if (request.progress) request.progress(ExportProgress{7, 7, "Please Wait", "Conncetion Closed"});
  });
}

}  // namespace quim::transfer

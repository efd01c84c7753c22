#include "inventory/tablechecks.h"

#include <optional>
#include <span>

#include "data/accounting/account.h"
#include "data/accounting/addresses.h"
#include "data/inventory/common.h"
#include "data/inventory/documents/crdrdtl.h"
#include "data/inventory/documents/invhdr.h"
#include "data/inventory/masters/invoicelock.h"
#include "data/inventory/masters/itemrates.h"
#include "data/inventory/masters/product.h"
#include "data/inventory/masters/scheme.h"
#include "data/inventory/masters/usertables.h"
#include "data/inventory/parties/customer.h"
#include "data/inventory/parties/supplier.h"
#include "data/inventory/stock/batch.h"
#include "data/inventory/stock/stock.h"
#include "data/inventory/stock/stockrules.h"
#include "platform/runtime/error.h"
#include "platform/runtime/functions.h"
#include "platform/runtime/object.h"
#include "util/messages.h"

namespace quim::inventory {

using data::DBFSERVER;
using data::inventory::logic_of;
using data::inventory::number_of;
using data::inventory::text_of;
using rt::Array;
using rt::Usual;
using Args = std::span<const Usual>;

bool CHKDISCONTINUED(data::inventory::PRODUCT& product, rt::Date date) {
  if (const auto warning = product.discontinued_warning(date)) util::warning_box("WARNING", *warning);
  return true;
}

bool CHECKNEWSTOCK(data::inventory::PRODUCT& product, DBFSERVER* batches, std::string_view old_code,
                   std::string_view new_code, std::string_view old_batch, std::string_view new_batch, double old_qty,
                   double new_qty, std::string_view location) {
  const auto refused =
      product.new_stock_refusal(batches, old_code, new_code, old_batch, new_batch, old_qty, new_qty, location);
  if (!refused) return true;
  util::error_box(*refused);
  return false;
}

bool CHECKNEWSTOCK(data::inventory::STOCK& stock, std::string_view kind, long number, DBFSERVER& products,
                   DBFSERVER* batches, std::string_view location, std::string_view series) {
  const auto refused = stock.document_stock_refusal(kind, number, products, batches, location, series);
  if (!refused) return true;
  if (!refused->empty()) util::error_box(*refused);
  return false;
}

bool CHECKNEWSTOCK(data::inventory::CRDRDTLSERVER& lines, std::string_view series, long number,
                   data::inventory::PRODUCT& products, DBFSERVER* batches, std::string_view location,
                   std::string_view sub_series) {
  const auto refused = lines.note_stock_refusal(series, number, products, batches, location, sub_series);
  if (!refused) return true;
  if (!refused->empty()) util::error_box(*refused);
  return false;
}

bool CHKNEAREXPIRED(data::inventory::BATCH& batch, rt::Date date, bool show) {
  const auto warning = batch.expiry_warning(date);
  if (warning && show) util::warning_box("WARNING", *warning);
  return warning.has_value();
}

bool CHKSTATUS(data::inventory::CUSTOMER& customer, const Usual& status) {
  if (const auto warning = customer.status_warning(status)) util::warning_box("Warning", *warning);
  return true;
}

bool CHKSTATUS(data::inventory::SUPPLIER& supplier, const Usual& status) {
  if (const auto warning = supplier.status_warning(status)) util::warning_box("Warning", *warning);
  return true;
}

bool FINDINVLOCK(data::inventory::LOCKDTL& locks, std::string_view supplier, std::string_view category,
                 std::string_view group, std::string_view product, std::string_view batch) {
  const auto lock = locks.invoice_lock(supplier, category, group, product, batch);
  if (!lock) return true;
  util::info_box("Lock Invoice", *lock);
  return false;
}

int GETCDOPT(std::string_view series) {
  if (const auto option = data::inventory::note_option(series)) return *option;
  util::error_box("Invalid series in crdrdtl");
  return 1;
}

bool GETFREEQTY(data::inventory::SCHMAS& schemes, data::inventory::FreeGoodsLine& line) {
  line.slab_notice.clear();
  const bool result = schemes.GETFREEQTY(line);
  if (!line.slab_notice.empty()) util::info_box("Scheme Slab", line.slab_notice);
  return result;
}

std::string GLISNOFORPOSTING(data::inventory::INVHDRSERVER& header, bool show) {
  std::string refusal;
  std::string code = header.posting_line_code(&refusal);
  if (show && !refusal.empty()) util::error_box(refusal);
  return code;
}

bool UPDATECURBAL(data::accounting::ACCOUNT& accounts, std::string_view code, double amount, bool check_cash) {
  std::string cash;
  const bool stored = accounts.post_to_balance(code, amount, check_cash, &cash);
  if (!cash.empty()) util::info_box("Cash Balance", cash);
  return stored;
}

bool LOADEMAILBOOK(data::accounting::ACADDRES& addresses, Array& rows, Array& selection, bool show,
                   std::string_view title) {
  addresses.fill_email_book(rows, selection);
  if (!show) return true;
  if (rows.empty()) {
    util::info_box("Selection", "No Item Exist");
    return false;
  }
  return addresses.pick_from_email_book(rows, selection, title);
}

bool UPDATEITRATE(data::inventory::ITEMRT& rates, std::string_view product, std::string_view customer, rt::Date date,
                  double rate, double box_size, std::string_view doc_letter, double entry_no) {
  std::string failure;
  if (rates.store_item_rate(product, customer, date, rate, box_size, doc_letter, entry_no, &failure)) return true;
  util::error_box(failure);
  return false;
}

bool UPDATEMENUID(data::inventory::URMENU& rights, std::string_view user_code, std::string_view ids) {
  std::string failure;
  if (rights.save_menu_ids(user_code, ids, &failure)) return true;
  util::error_box(failure);
  return false;
}

namespace {

template <class T>
T& self(rt::Object& o) {
  return static_cast<T&>(o);
}

rt::Date date_arg(const Usual& v) { return v.is_date() ? v.as_date() : rt::Date(); }
long whole_arg(const Usual& v) { return v.is_number() ? v.as_long() : 0; }
bool logic_or_true(const Usual& v) { return v.is_logic() ? v.as_logic() : true; }
DBFSERVER* server_arg(const Usual& v) {
  return v.is_object() ? dynamic_cast<DBFSERVER*>(v.as_object().get()) : nullptr;
}

Usual fn_cdopt(std::span<Usual> a) {
  const Usual& v = rt::arg(a, 0);
  return Usual(static_cast<long>(GETCDOPT(v.is_string() ? v.str() : std::string())));
}

}  // namespace

void register_table_check_methods() {
  namespace inv = data::inventory;
  namespace acc = data::accounting;
  using rt::arg;
  inv::PRODUCT::klass().add_method("CHKDISCONTINUED", [](rt::Object& o, Args a) {
    return Usual(CHKDISCONTINUED(self<inv::PRODUCT>(o), date_arg(arg(a, 0))));
  });
  inv::PRODUCT::klass().add_method("CHECKNEWSTOCK", [](rt::Object& o, Args a) {
    return Usual(CHECKNEWSTOCK(self<inv::PRODUCT>(o), server_arg(arg(a, 0)), text_of(arg(a, 1)), text_of(arg(a, 2)),
                               text_of(arg(a, 3)), text_of(arg(a, 4)), number_of(arg(a, 5)), number_of(arg(a, 6)),
                               text_of(arg(a, 7))));
  });
  inv::STOCK::klass().add_method("CHECKNEWSTOCK", [](rt::Object& o, Args a) {
    DBFSERVER* products = server_arg(arg(a, 2));
    if (!products) rt::arg_error("CHECKNEWSTOCK", 3, arg(a, 2), rt::Type::Object);
    return Usual(CHECKNEWSTOCK(self<inv::STOCK>(o), text_of(arg(a, 0)), whole_arg(arg(a, 1)), *products,
                               server_arg(arg(a, 3)), text_of(arg(a, 4)), text_of(arg(a, 5))));
  });
  inv::CRDRDTLSERVER::klass().add_method("CHECKNEWSTOCK", [](rt::Object& o, Args a) {
    auto* products = dynamic_cast<inv::PRODUCT*>(server_arg(arg(a, 2)));
    if (!products) rt::arg_error("CHECKNEWSTOCK", 3, arg(a, 2), rt::Type::Object);
    return Usual(CHECKNEWSTOCK(self<inv::CRDRDTLSERVER>(o), text_of(arg(a, 0)), whole_arg(arg(a, 1)), *products,
                               server_arg(arg(a, 3)), text_of(arg(a, 4)), text_of(arg(a, 5))));
  });
  inv::BATCH::klass().add_method("CHKNEAREXPIRED", [](rt::Object& o, Args a) {
    return Usual(CHKNEAREXPIRED(self<inv::BATCH>(o), date_arg(arg(a, 0)), logic_or_true(arg(a, 1))));
  });
  inv::CUSTOMER::klass().add_method(
      "CHKSTATUS", [](rt::Object& o, Args a) { return Usual(CHKSTATUS(self<inv::CUSTOMER>(o), arg(a, 0))); });
  inv::SUPPLIER::klass().add_method(
      "CHKSTATUS", [](rt::Object& o, Args a) { return Usual(CHKSTATUS(self<inv::SUPPLIER>(o), arg(a, 0))); });
  inv::INVHDRSERVER::klass().add_method("GLISNOFORPOSTING", [](rt::Object& o, Args a) {
    return Usual(GLISNOFORPOSTING(self<inv::INVHDRSERVER>(o), logic_or_true(arg(a, 0))));
  });
  acc::ACCOUNT::klass().add_method("UPDATECURBAL", [](rt::Object& o, Args a) {
    return Usual(UPDATECURBAL(self<acc::ACCOUNT>(o), text_of(arg(a, 0)), number_of(arg(a, 1)), logic_of(arg(a, 2))));
  });
  acc::ACADDRES::klass().add_method("LOADEMAILBOOK", [](rt::Object& o, Args a) {
    // The caller's arrays are filled in place.
    Array rows = arg(a, 0).is_array() ? arg(a, 0).as_array() : Array();
    Array selection = arg(a, 1).is_array() ? arg(a, 1).as_array() : Array();
    const bool show = arg(a, 2).is_nil() || logic_of(arg(a, 2));
    const std::string title = arg(a, 3).is_string() ? arg(a, 3).str() : std::string("Email Book");
    return Usual(LOADEMAILBOOK(self<acc::ACADDRES>(o), rows, selection, show, title));
  });
  inv::URMENU::klass().add_method("UPDATEMENUID", [](rt::Object& o, Args a) {
    return Usual(UPDATEMENUID(self<inv::URMENU>(o), a.empty() ? std::string() : text_of(a[0]),
                              a.size() < 2 ? std::string() : text_of(a[1])));
  });
  rt::register_function("GETCDOPT", 1, 2, fn_cdopt);
}

}  // namespace quim::inventory

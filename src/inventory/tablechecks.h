// The table operations that tell the user what they found.
//
// The tables below answer each of these checks with a verdict and its
// text and show nothing. The operations here are the ones windows and
// stored text call by name: each asks its table for the verdict and shows
// the text in the box the user has always seen, then answers as before.
// register_table_check_methods() gives the table classes these operations
// by name, and the stored-text function GETCDOPT.
#pragma once

#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "platform/runtime/date.h"
#include "platform/runtime/usual.h"

namespace quim::data::inventory {
class BATCH;
class CRDRDTLSERVER;
class CUSTOMER;
class INVHDRSERVER;
class ITEMRT;
class LOCKDTL;
class PRODUCT;
class SCHMAS;
class STOCK;
class SUPPLIER;
class URMENU;
struct FreeGoodsLine;
}  // namespace quim::data::inventory
namespace quim::data::accounting {
class ACADDRES;
class ACCOUNT;
}  // namespace quim::data::accounting

namespace quim::inventory {

// A "WARNING" box when the product is discontinued by the date (default:
// the working date). Always true: the caller goes on with the product.
bool CHKDISCONTINUED(data::inventory::PRODUCT& product, rt::Date date = {});

// May a stored inward line change or go (see PRODUCT::new_stock_refusal)?
// False after an error box with the refusal.
bool CHECKNEWSTOCK(data::inventory::PRODUCT& product, data::DBFSERVER* batches, std::string_view old_code,
                   std::string_view new_code, std::string_view old_batch, std::string_view new_batch, double old_qty,
                   double new_qty, std::string_view location);

// May a document's rows be taken away (see STOCK::document_stock_refusal)?
// False after an error box with the refusal; a product server of another
// class has told the user itself.
bool CHECKNEWSTOCK(data::inventory::STOCK& stock, std::string_view kind, long number, data::DBFSERVER& products,
                   data::DBFSERVER* batches, std::string_view location, std::string_view series);

// May the note's incoming goods be taken out again (see
// CRDRDTLSERVER::note_stock_refusal)? False after an error box with the
// refusal.
bool CHECKNEWSTOCK(data::inventory::CRDRDTLSERVER& lines, std::string_view series, long number,
                   data::inventory::PRODUCT& products, data::DBFSERVER* batches, std::string_view location,
                   std::string_view sub_series);

// True when the batch has expired by the date or is near expiry, with a
// "WARNING" box when `show`.
bool CHKNEAREXPIRED(data::inventory::BATCH& batch, rt::Date date, bool show = true);

// A "Warning" box when the customer's or supplier's status (default: the
// row's) is "D". Always true.
bool CHKSTATUS(data::inventory::CUSTOMER& customer, const rt::Usual& status = {});
bool CHKSTATUS(data::inventory::SUPPLIER& supplier, const rt::Usual& status = {});

// True when the line may be invoiced; false after the "Lock Invoice" box
// when a lock row covers it (see LOCKDTL::invoice_lock).
bool FINDINVLOCK(data::inventory::LOCKDTL& locks, std::string_view supplier, std::string_view category,
                 std::string_view group, std::string_view product, std::string_view batch);

// The amount option of a credit/debit-note series (see note_option); a
// series outside the list gets an error box and option 1.
int GETCDOPT(std::string_view series);

// The free goods of a line (SCHMAS::GETFREEQTY), with the "Scheme Slab"
// box when the order is not a whole number of slabs. Always false.
bool GETFREEQTY(data::inventory::SCHMAS& schemes, data::inventory::FreeGoodsLine& line);

// The ledger line code of the current cash memo; a memo out of limit gets
// "", with an error box when `show`.
std::string GLISNOFORPOSTING(data::inventory::INVHDRSERVER& header, bool show = true);

// Posts the amount to the account's balance; with `check_cash` a credit
// balance left on the cash account is shown in the "Cash Balance" box.
bool UPDATECURBAL(data::accounting::ACCOUNT& accounts, std::string_view code, double amount, bool check_cash = false);

// Fills the e-mail book; with `show` the user ticks recipients: false when
// the list was left, or, after the "No Item Exist" box, when it is empty.
bool LOADEMAILBOOK(data::accounting::ACADDRES& addresses, rt::Array& rows, rt::Array& selection, bool show = true,
                   std::string_view title = "Email Book");

// Writes a document's rate for a product and customer
// (ITEMRT::store_item_rate); false after an error box when it was not saved.
bool UPDATEITRATE(data::inventory::ITEMRT& rates, std::string_view product, std::string_view customer, rt::Date date,
                  double rate, double box_size, std::string_view doc_letter, double entry_no);

// Replaces a user's list of barred menu ids (URMENU::save_menu_ids); false
// after an error box when the lock or a write failed.
bool UPDATEMENUID(data::inventory::URMENU& rights, std::string_view user_code, std::string_view ids);

// Gives the table classes the operations above by name, and registers
// the stored-text function GETCDOPT. Called once at start; again is
// harmless.
void register_table_check_methods();

}  // namespace quim::inventory

#include "sample/daybooks.h"

#include <stdexcept>
#include <string>

#include "data/accounting/books.h"
#include "data/accounting/fields.h"
#include "data/opened_table.h"
#include "util/strings.h"

namespace quim::sample {

using data::accounting::padded;
using data::accounting::text_at;
using rt::Usual;

namespace {

void put(data::DBFSERVER& t, std::initializer_list<std::pair<const char*, Usual>> values, const char* what) {
  if (!t.APPEND()) throw std::runtime_error(std::string("the day books: ") + what + " could not be added");
  for (const auto& [field, value] : values) t.FIELDPUT(Usual(field), value);
  if (!t.COMMITANDUNLOCK()) throw std::runtime_error(std::string("the day books: ") + what + " could not be written");
}

}  // namespace

void write_column_day_book() {
  data::OpenedTable<data::accounting::BKTYPE> books({.order = Usual("BK_SR")});
  if (!books) throw std::runtime_error("the day books could not be opened");
  if (books->SEEK(Usual("MC")) && text_at(*books, "BKISNO") == "MC") return;
  // The cash account is the cash book's.
  std::string cash = "CASH";
  if (books->SEEK(Usual("CB")) && text_at(*books, "BKISNO") == "CB") cash = util::trim(text_at(*books, "BKACISNO"));
  put(*books,
      {{"BKISNO", Usual("MC")}, {"BKNAME", Usual("CASH AND BANK COLUMNS")}, {"BKTYPE", Usual("M")},
       {"BKVTSERIES", Usual("")}, {"BKDRAMT", Usual("Dr.Amount")}, {"BKCRAMT", Usual("Cr.Amount")},
       {"BKPAGESKIP", Usual(false)}, {"BKPRNDATE", Usual(true)}, {"BKDTCD", Usual("Date")},
       {"BKPRNVNO", Usual(true)}, {"BKVNOCD", Usual("V.No.")}, {"BKPRNACNM", Usual(true)},
       {"BKACCD", Usual("Account")}, {"BKPRNPART", Usual(true)}, {"BKPRNNET", Usual(true)},
       {"BKNETCD", Usual("Net Amount")}, {"BKPRNNETCW", Usual(12L)}, {"BKPRNNETFL", Usual(false)},
       {"BKPRNSTLEN", Usual(10L)}, {"BKPRNACLEN", Usual(30L)}},
      "the cash and bank columns");
  data::OpenedTable<data::accounting::BKDETAIL> columns({.order = Usual("BD_SR")});
  if (!columns) throw std::runtime_error("the day-book columns could not be opened");
  struct Column {
    const char* no;
    std::string account;
    const char* heading;
  };
  const Column list[] = {{"01", cash, "Cash"}, {"02", "BANK", "Bank"}};
  for (const Column& c : list)
    put(*columns,
        {{"BDBKISNO", Usual("MC")}, {"BDISNO", Usual(c.no)}, {"BDTYPE", Usual("A")},
         {"BDACISNO", Usual(padded(c.account, 7))}, {"BDDRFLAG", Usual("Y")}, {"BDCRFLAG", Usual("B")},
         {"BDCOLDESC", Usual(c.heading)}, {"BDCOLWIDTH", Usual(12L)}},
        "a column of the cash and bank columns");
}

}  // namespace quim::sample

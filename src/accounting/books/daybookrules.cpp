#include "accounting/books/daybookrules.h"

#include <vector>

#include "util/server_guards.h"
#include "util/strings.h"

namespace quim::accounting::books {

using rt::Usual;

namespace {

std::string text_at(data::DBFSERVER& s, const char* field) {
  const Usual v = s.FIELDGET(Usual(field));
  return v.is_string() ? v.str() : std::string();
}

long number_at(data::DBFSERVER& s, const char* field) {
  const Usual v = s.FIELDGET(Usual(field));
  return v.is_number() ? static_cast<long>(v.as_long()) : 0;
}

bool blank(std::string_view s) { return util::trim(s).empty(); }

}  // namespace

BookTypeControls book_type_controls(std::string_view type) {
  BookTypeControls c;
  const std::string t = util::trim(type);
  c.account = t == "A" || t == "C";
  c.series = !c.account;
  c.multi_column = t == "M";
  c.page_skip_caption = c.multi_column ? "Include Other Account" : "Page Skip On Each Date";
  c.page_skip_help = c.multi_column ? "Other Account (Day Book Master)" : "Page Skip on Each Date";
  return c;
}

Refusal design_refusal(const DesignEntry& e) {
  if (blank(e.name)) return {"MBKNAME", "Empty Book Name"};
  if (blank(e.code)) return {"MBKISNO", "Empty Book Code"};
  if (blank(e.type)) return {"MBKTYPE", "Empty Book Type"};
  if (!blank(e.account) && blank(e.account_name)) return {"MBKACISNO", "Invalid Account Code"};
  return {};
}

Refusal column_refusal(const ColumnEntry& e) {
  const std::string t = util::trim(e.type);
  if (t == "A" && blank(e.account)) return {"MBDACISNO", "Empty Account"};
  if (t == "S" && e.schedule == 0) return {"MBDSCISNO", "Empty Schedule"};
  if (t == "C" && blank(e.block)) return {"MBDWCOND", "Empty Code Block"};
  return {};
}

ColumnTypeControls column_type_controls(std::string_view type) {
  const std::string t = util::trim(type);
  if (t == "A") return {true, false, false, "Account Name"};
  if (t == "S") return {false, true, false, "Schedule Name"};
  return {false, false, true, "Code Block"};
}

const PrintChoice* print_choice(std::string_view check_box) {
  for (const PrintChoice& p : kPrintChoices)
    if (check_box == p.check_box) return &p;
  return nullptr;
}

std::optional<std::string> heading_after_click(std::string_view check_box, bool ticked, std::string_view heading) {
  const PrintChoice* p = print_choice(check_box);
  if (!p || !ticked || !blank(heading)) return std::nullopt;
  return std::string(p->heading);
}

std::string series_selection(std::string_view stored) {
  std::string s = util::trim(stored) + ",";
  for (char& c : s)
    if (c == ',') c = '/';
  return s;
}

std::string series_from_selection(std::string_view selection) {
  std::string s(selection);
  for (char& c : s)
    if (c == '/') c = ',';
  return s;
}

std::string column_description(data::DBFSERVER& columns, data::DBFSERVER& accounts, data::DBFSERVER& schedules) {
  const std::string type = util::trim(text_at(columns, "BDTYPE"));
  if (type == "A") {
    accounts.SEEK(Usual(text_at(columns, "BDACISNO")));
    return text_at(accounts, "ACNAME");
  }
  if (type == "S") {
    schedules.SEEK(Usual(number_at(columns, "BDSCISNO")));
    return text_at(schedules, "SCNAME");
  }
  return text_at(columns, "BDWCOND");
}

std::string delete_design(data::DBFSERVER& designs, data::DBFSERVER& columns) {
  if (designs.EOF_()) return "There is no book to delete.";
  const std::string book = text_at(designs, "BKISNO");
  if (!designs.RECLOCK()) return "The book " + util::trim(book) + " is in use by another user. Nothing was deleted.";
  // Every column is locked before the first goes, so the book loses all of
  // them or none.
  std::vector<std::int64_t> rows;
  std::size_t busy = 0;
  {
    util::NotificationPause quiet(&columns);
    columns.SEEK(Usual(book), Usual(true));
    for (; !columns.EOF_() && text_at(columns, "BDBKISNO") == book; columns.SKIP(1)) {
      rows.push_back(columns.RECNO());
      if (!columns.RLOCK(columns.RECNO())) ++busy;
    }
  }
  if (busy > 0) {
    columns.UNLOCK();
    designs.UNLOCK();
    return std::to_string(busy) + (busy == 1 ? " column of book " : " columns of book ") + util::trim(book) +
           " in use by another user. Nothing was deleted.";
  }
  for (const std::int64_t r : rows) {
    columns.GOTO(r);
    columns.DELETE_();
  }
  columns.COMMIT();
  columns.UNLOCK();
  designs.DELETE_();
  designs.COMMIT();
  designs.UNLOCK();
  return {};
}

}  // namespace quim::accounting::books

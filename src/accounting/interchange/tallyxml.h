// The import files of the outside accounting product: what every writer of
// them shares.
//
// An import file is one XML document: one envelope (TALLYEXPSTART ..
// TALLYEXPEND) holding one message per exported object (STARTTALLYMSG ..
// ENDTALLYMSG). Each line is its text followed by CR LF; the leading blanks
// of a line are part of the format.
//
// Text leaves the tables as single bytes of their code page, read as
// Latin-1 as the screen shows them, and goes into the file as UTF-8 (ASCII
// stays byte for byte). Values are escaped (&, <, >, " and ') wherever they
// stand, in element text and attribute values alike; control characters
// other than tab, CR and LF are dropped, since no XML reader takes them.
//
// The writers build the file in memory (TallyFile); the export run writes it
// under a temporary name and renames it only once it is complete.
#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "data/dbfserver.h"
#include "data/opened_table.h"
#include "platform/os/files.h"
#include "platform/runtime/date.h"

namespace quim::accounting::interchange {

// A table that could not be read, or a file that could not be written:
// the text says which and why.
class TallyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The lines of one import file: kept in memory, or streamed into a file
// being written under its temporary name (in pieces of about a megabyte).
class TallyFile {
 public:
  TallyFile() = default;
  explicit TallyFile(os::AtomicFile& sink) : sink_(&sink) {}
  // Appends a line of markup whose values are already escaped: the bytes
  // go through the code-page conversion, then CR LF.
  void line(std::string_view text);
  // The lines not yet handed to the file (all of them in memory).
  const std::string& bytes() const { return bytes_; }
  bool empty() const { return bytes_.empty() && !streamed_; }
  // Hands the rest to the file: 0, or the first write's error.
  int finish();

 private:
  void flush();
  std::string bytes_;
  os::AtomicFile* sink_ = nullptr;
  bool streamed_ = false;
  int error_ = 0;
};

// A stored value as the file's text: &, <, >, " and ' as entities.
std::string tally_text(std::string_view stored);
// Stored bytes (Latin-1) as UTF-8 without the control characters XML
// refuses; tab, CR and LF stay.
std::string tally_utf8(std::string_view bytes);
// A signed amount with two decimals, a leading minus when negative, no
// blanks ("-1500.00", "0.00").
std::string tally_amount(double amount);
// Eight digits YYYYMMDD (eight blanks for an empty date).
std::string tally_date(rt::Date date);
// The plain decimal form of a number: no leading zeros, no blanks.
std::string tally_number(double value);

// Names of groups and ledgers. The master file and the receipts trim first
// and then remove the special characters (a name that ended in one keeps
// the blank before it); the vouchers and invoices remove first and trim
// after.
std::string master_name(std::string_view stored);
std::string ledger_name(std::string_view stored);

// ---- envelope and message ------------------------------------------------------

bool TALLYEXPSTART(TallyFile& file, std::string_view report, std::string_view request,
                   std::string_view company);
bool STARTTALLYMSG(TallyFile& file);
bool ENDTALLYMSG(TallyFile& file);
bool TALLYEXPEND(TallyFile& file);
// The currency message, message lines included.
bool TALLYFORMASTER(TallyFile& file);

// ---- what the writers read besides their own tables ----------------------------

// The program-wide and company values the writers use, taken once per run.
struct TallySettings {
  std::string company;        // the current company's NAME
  std::string company_taxno;  // its RSTNO
  std::string cash = "CASH   ";  // the cash account's code (7)
  long closing_stock_schedule = 0;  // CLSTKSNO
  rt::Date from, upto;          // the voucher range
  // The progress line of the main window's status bar; empty clears it.
  std::function<void(const std::string&)> status;
};
// The values of the running program: the current company and the global
// constants; the dates are left empty.
TallySettings program_tally_settings();

struct TallyAccount {
  std::string name;       // ACNAME as stored
  long schedule = 0;      // ACSCISNO
  double opening = 0;     // ACOPBAL
  double credit_days = 0; // ACCREDITDY
  bool has_address = false;
  std::string pan = std::string(10, ' '), tin = std::string(20, ' '), cst = std::string(20, ' ');
  std::string desc, address1, address2, address3;
};

// The accounts with their statutory details, by code without trailing
// blanks; read once per run.
class TallyAccounts {
 public:
  // Reads ACCOUNT and ACADDRES of the default folder (a missing address
  // table is none); throws TallyError when a table cannot be read.
  static TallyAccounts load();
  void add(std::string code, TallyAccount a) { by_code_[std::move(code)] = std::move(a); }
  // Null when there is no such account.
  const TallyAccount* find(std::string_view code) const;
  // Every account in code order.
  const std::map<std::string, TallyAccount>& all() const { return by_code_; }

 private:
  std::map<std::string, TallyAccount> by_code_;
};

// ---- reading rows ----------------------------------------------------------------

// The field positions of a table, taken once, and the readers by position.
class FieldReader {
 public:
  FieldReader(data::DBFSERVER& s, std::initializer_list<const char*> names);
  std::string text(std::size_t i) const;  // as stored, blanks kept
  double number(std::size_t i) const;
  rt::Date date(std::size_t i) const;

 private:
  data::DBFSERVER& s_;
  std::vector<int> pos_;
};

// A table opened for the export (read-only, quiet, optional): a missing
// file is an empty table; one that could not be opened throws TallyError
// naming it.
template <class T>
void require_table(const data::OpenedTable<T>& t, std::string_view what) {
  if (t.used() || t.missing()) return;
  throw TallyError("The " + std::string(what) + " could not be read." +
                   (t.failure().empty() ? std::string() : "\r\n" + t.failure()));
}

}  // namespace quim::accounting::interchange

// The record corruption checks of a company's data.
//
// Each check walks one table from the record it stands on to its end and
// tests every record against a fixed list of rules: key fields left blank,
// characters outside the printable range, a code its master does not hold.
// The first rule that holds decides the record's remark. For every faulty
// record the check appends a line to the report text ("\r\n", the lead, one
// space, the remark) and a row to the rows; at the end it appends its
// summary line, and it answers whether it met a faulty record.
//
//   MasterCodes products = MasterCodes::load(*product, "PDCODE");
//   std::string text;
//   CorruptRows rows;
//   stock->GOTOP();
//   bool faulty = CHECKCORRUPTIONINSTOCK(*stock, products, text, rows);
//
// Promises:
//  - A check never writes, locks, appends or deletes; it reads the table
//    through its server and leaves it at its end.
//  - A damaged record never ends the walk: unreadable numbers read as 0 and
//    impossible dates as the empty date, as the table driver reads them, and
//    the record is judged on those values.
//  - A table that lacks a field a check reads gets one line naming the
//    field and the summary of a faulty table; it adds no rows (there is no
//    record to blame), so nothing of it is offered for removal.
//  - Master look-ups are held in memory (MasterCodes); no index tag is made
//    in the masters' shared index files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "data/dbfserver.h"
#include "platform/runtime/usual.h"

namespace quim::gui { class Window; }

namespace quim::maintenance::corruption {

// One faulty record, as the corruption-removal window lists it.
struct CorruptRow {
  bool SELECTED = true;
  std::string TABLE;   // upper-case table name without extension ("PRODUCT")
  std::string CODE1;   // the record's code or document number
  std::string NAME1;   // its name, party, batch number or product code
  std::string REMARK;  // the remark of the rule that failed
  std::int64_t RECNO = 0;
  // The values of the fields that identify the record, as the walk read
  // them: its removal deletes the record only while they still hold.
  std::vector<std::pair<std::string, rt::Usual>> key;

  // The six-element row {SELECTED, TABLE, CODE1, NAME1, REMARK, RECNO}.
  rt::Array as_array() const;
};
using CorruptRows = std::vector<CorruptRow>;

// The codes of one master table, right-trimmed, for exact look-ups.
class MasterCodes {
 public:
  MasterCodes() = default;
  // Reads `field` of every visible record of `master` (from its first record
  // in whatever order it stands); the server is left at its end.
  static MasterCodes load(data::DBFSERVER& master, std::string_view field);
  // Whether the master holds `code` (trailing blanks ignored on both sides).
  bool holds(std::string_view code) const;
  void add(std::string_view code);
  std::size_t size() const { return codes_.size(); }

 private:
  std::unordered_set<std::string> codes_;
};

// True when the text holds a character below 32 or above 125 (the
// printable range runs from the space to "}"); false for the empty text.
bool CHECKSTRCURR(std::string_view text);

// ---- the masters and the stock movements --------------------------------
bool CHECKCORRUPTIONINPRODUCT(data::DBFSERVER& product, std::string& text, CorruptRows& rows);
// Walks the batch table, then opens the expired-batch table itself and walks
// it with the same rules.
bool CHECKCORRUPTIONINBATCH(const MasterCodes& products, data::DBFSERVER& batch, std::string& text,
                            CorruptRows& rows);
bool CHECKCORRUPTIONINCUSTOMER(data::DBFSERVER& customer, std::string& text, CorruptRows& rows);
bool CHECKCORRUPTIONINSUPPLIER(data::DBFSERVER& supplier, std::string& text, CorruptRows& rows);
bool CHECKCORRUPTIONINSTOCK(data::DBFSERVER& stock, const MasterCodes& products, std::string& text,
                            CorruptRows& rows);

// ---- inventory documents ------------------------------------------------------
// mode 1: CRDRDTL, otherwise CR2DTL.
bool CHECKCORRUPTIONINCRDRDTL(data::DBFSERVER& table, const MasterCodes& products, std::string& text,
                              CorruptRows& rows, int mode);
// mode 1: CRDRHDR (customers), otherwise CR2HDR (suppliers).
bool CHECKCORRUPTIONINCRDRHDR(data::DBFSERVER& table, const MasterCodes& parties, std::string& text,
                              CorruptRows& rows, int mode);
// cash memo and mode 1: CMHDR; mode 2 SIHDR, 3 TOHDR, 4 SI2HDR.
bool CHECKCORRUPTIONINSALES(data::DBFSERVER& table, const MasterCodes& customers, std::string& text,
                            bool cash_memo, CorruptRows& rows, int mode);
// mode 1: PIHDR, otherwise TIHDR.
bool CHECKCORRUPTIONINPURCHASE(data::DBFSERVER& table, const MasterCodes& suppliers, std::string& text,
                               CorruptRows& rows, int mode);
bool CHECKCORRUPTIONINPACKINGHDR(data::DBFSERVER& table, const MasterCodes& customers, std::string& text,
                                 CorruptRows& rows);
bool CHECKCORRUPTIONINPACKINGDTL(data::DBFSERVER& table, const MasterCodes& products, std::string& text,
                                 CorruptRows& rows);
bool CHECKCORRUPTIONINCHLNHDR(data::DBFSERVER& table, const MasterCodes& suppliers, std::string& text,
                              CorruptRows& rows);

// ---- accounting tables --------------------------------------------------------
bool CHECKCORRUPTIONINACCOUNT(data::DBFSERVER& table, std::string& text, CorruptRows& rows);
bool CHECKCORRUPTIONINGRLEDGER(data::DBFSERVER& table, const MasterCodes& accounts, std::string& text,
                               CorruptRows& rows);
bool CHECKCORRUPTIONINVHEADER(data::DBFSERVER& table, const MasterCodes& accounts, std::string& text,
                              CorruptRows& rows);

// ---- the second product's tables (prefix C_) ---------------------------------
bool CHECKCORRUPTIONINCSTOCK(data::DBFSERVER& table, const MasterCodes& products, std::string& text,
                             CorruptRows& rows);
bool CHECKCORRUPTIONINCSALES(data::DBFSERVER& table, std::string& text, CorruptRows& rows);
bool CHECKCORRUPTIONINCPURCHASE(data::DBFSERVER& table, const MasterCodes& suppliers, std::string& text,
                                CorruptRows& rows);
bool CHECKCORRUPTIONINCCRDRHDR(data::DBFSERVER& table, std::string& text, CorruptRows& rows);
bool CHECKCORRUPTIONINCCRDRDTL(data::DBFSERVER& table, const MasterCodes& suppliers, std::string& text,
                               CorruptRows& rows);

// ---- one table, or the whole run -----------------------------------------------
// The codes of the current company's masters, as the checks look codes up.
struct Masters {
  MasterCodes products, customers, suppliers, accounts;
};
Masters load_masters();

// The tables the run checks, in its order: table classes, and the files of
// the second product's tables ("C_STOCK.DBF").
const std::vector<std::string>& checked_tables();

// Checks one table of the current company, named as checked_tables() names
// it, from its first record. A missing table is clean and adds nothing; one
// that cannot be opened is faulty, with a line saying why; a name no check
// serves gets a line saying so and is not faulty.
bool check_table(std::string_view table, const Masters& masters, std::string& text, CorruptRows& rows);

// Checks the current company's data table by table, writes "Corruption.txt"
// into its folder and, when a table held a faulty record, asks whether to go
// on. True when the user chose not to go on with corrupted data.
bool CHECKCORRUPTION(gui::Window& shell);

}  // namespace quim::maintenance::corruption

// The tax engine: per tax type, the values, taxes and discounts of a sales
// or purchase document (or of a run over many documents).
//
// A tax system is built over the open tax-type table and holds one
// accumulator item per tax type of its side, in the table's order:
// SITAXSYSTEM (items SITAXSYSITEM) for sales rows (TXFLAG "S"),
// PITAXSYSTEM (items PITAXSYSITEM) for purchase rows ("P"). A caller zeroes
// it with INITWITHZERO at the start of each document, feeds credit/debit
// notes (CCALCITVALUE) and lines (SCALCITVALUE / PCALCAMTTX) in any order,
// then reads the totals (SCALCTAXANDHDDISC / PCALCPINETAMT) and the items.
//
// Amounts are rounded by the rules of util/money.h (half away from zero on
// the decimal value the double stands for) at the points named below.
//
// The line valuation at MRP (GETABTTAXABLE, GETPROMOAMT, GETMRPTAXABLE and
// their companions for a raw note line) is in mrpvalues.h.
//
// The systems and items are run-time objects: stored text and late-bound
// callers reach them by name (CURITEMNO, CURITEM, SCANCURITEM,
// SCALCITVALUE with four arguments, SCALCTAXANDHDDISC, the item fields).
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::data {
class DBFSERVER;
}
namespace quim::util {
struct CDAMTINFO;
}

namespace quim::inventory {

// The rules of one tax type, copied from its row when the item is made.
// Field names are those of the item; the table field each comes from is
// noted where it differs.
struct TaxTypeRules {
  std::string TAXCD;    // TXSEQNO
  std::string TAXDESC;  // TXDESC
  std::string SALEAC;   // TXPOSTAC
  std::string POSTAC;   // TXPOSTAC
  std::string TAXAC;    // TXTAXAC
  double TAXRT = 0;     // tax on 100: TXRSTRATE rounded to 5 decimals
  double CSTRT = 0;     // the rate of a central type (TXCSTFLAG), else 0
  double RSTRT = 0;     // the rate of a local type, else 0
  std::string ABTAC;    // TXABTAC
  std::string ABTFLAG;  // TXABTFLAG: "B" abatement on the undiscounted value
  double ABTRT = 0;     // TXABTRATE
  double SCRT = 0;      // TXSCHRG
  std::string SCON = "T";  // TXSCON: "T" on the tax, "S" on the taxable, "N" on both
  std::string SCAC;        // TXSCHAC
  double ADSCRT = 0;       // TXADSCHRG
  std::string ADSCON = "T";  // TXADSCON
  std::string ADSCAC;        // TXADSCHAC
  bool TXBEFOREDS = false;
  bool TXMRPFLAG = false;
  double TXABATERT = 0;
  bool TXLTEFLAG = false;
  bool TXFQTYFLAG = false;
  bool TXICFQFLAG = false;
  bool TXABTONMRP = false;
  bool TXFQGVFLAG = false;
  double TXPROMORT = 0;
  bool TXVATFLAG = false;
  // Read by the MRP valuation, not an item field.
  bool TXMRPINCIC = false;

  // The rules of the row `taxtype` stands on (all empty at end of file).
  static TaxTypeRules from_row(data::DBFSERVER& taxtype);
};

// ---- items ---------------------------------------------------------------------

// One accumulator per tax type: the copied rules and the credit/debit-note
// values adjusted in the document.
class VXTAXSYSITEM : public rt::Object, public TaxTypeRules {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Copies the current row of the table and zeroes the item.
  VXTAXSYSITEM& INIT(data::DBFSERVER& taxtype);
  VXTAXSYSITEM& INIT(const TaxTypeRules& rules);
  // The item's own values and the note values become 0.
  virtual bool INITWITHZERO() { return true; }
  // The 19 note values become 0.
  bool INITWITHZEROCD();

  // Tax of a base at TAXRT, not rounded.
  double GETTAXAMT(double base) const;
  // Surcharge by SCON ("S" taxable, "N" taxable + tax, else the tax) at
  // SCRT, not rounded; the additional surcharge likewise.
  double GETSCAMT(double tax, double taxable) const;
  double GETADSCAMT(double tax, double taxable) const;
  // Tax + surcharge + additional surcharge of a taxable value, rounded to
  // 2 decimals (the parts are not rounded first).
  double GETTAXSCAMOUNT(double taxable) const;
  // From the arguments only (decimals 0 count as 5); the total rounded to 2.
  static double GETTAXSCAMOUNTNEW(double taxable, double& tax, double& sc, double& adsc, double tax_rate,
                                  double sc_rate, double adsc_rate, std::string_view sc_on, std::string_view adsc_on,
                                  int tax_dec = 5, int sc_dec = 5);

  double ITXCDACAMT() const { return CDACAMT; }
  double ITXCDNOTAMT() const { return CDRAMT + CDEAMT + CDBAMT; }
  double ITXCDNOTVAL() const { return CDRVAL + CDEVAL + CDBVAL; }
  bool CSTFLAG() const { return CSTRT > 0; }

  // Credit/debit notes adjusted in the document.
  double CDVAL = 0, CDDISC = 0, CDMRPTAXABLE = 0, CDFMRPTAXABLE = 0, CDABTAMT = 0, FCDABTAMT = 0,
         FCDABTTXABLE = 0, CDPROMOAMT = 0, FCDVAL = 0, FCDDISC = 0, CDLOTDISC = 0, CDRAMT = 0, CDBAMT = 0,
         CDEAMT = 0, CDACAMT = 0, CDRVAL = 0, CDBVAL = 0, CDEVAL = 0, CDACVAL = 0;

 protected:
  // Registers the copied fields and note values as accesses of `c`.
  static rt::ClassInfo&& describe(rt::ClassInfo&& c);
};

// The settings POSTAMT reads.
struct PostingSettings {
  std::string DISC_AC;
  int ONLYTPDISC = 2;
  // From the open company's system constants (defaults when none).
  static PostingSettings current();
};

class SITAXSYSITEM final : public VXTAXSYSITEM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool INITWITHZERO() override;
  // Adds another item's values into this one (see taxengine.cpp).
  bool ADDVALUEBYOTHER(const SITAXSYSITEM& other);

  // Taxable values of the item, not rounded.
  double STAXABLE() const;
  double STAXABLEOFFREE() const;
  double STAXABLEOFMRP() const;
  double STAXABLEOFMRPFREE() const;
  // The amount to post to the item's sales account.
  double POSTAMT(const PostingSettings& settings) const;
  double POSTAMT() const { return POSTAMT(PostingSettings::current()); }

  double DISCTVAL = 0, WODISCVAL = 0, DISTDISC = 0, TAXVAL = 0, FTAXVAL = 0, SCVAL = 0, ADSCVAL = 0,
         PACKING = 0, EXDUTY = 0, MRPTAXABLE = 0, FMRPTAXABLE = 0, ABTAMT = 0, PROMOAMT = 0, FDISCTVAL = 0,
         FWODISCVAL = 0, FDISTDISC = 0, LOTDISC = 0, WSDISCTVAL = 0, FWSDISCTVAL = 0;
};

class PITAXSYSITEM final : public VXTAXSYSITEM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool INITWITHZERO() override;

  double PTAXABLE(double hd_disc_per) const;
  double PTAXABLEOFFREE(double hd_disc_per = 0) const;
  double PTAXABLEOFMRP() const;
  double PTAXABLEOFMRPFREE() const;
  double PINETAMT() const;

  double PIGAMT = 0, PIDDAMT = 0, PIABTAMT = 0, PITPRAMT = 0, PIHDAMT = 0, PITAXABLE = 0, PIFTAXABLE = 0,
         PITXAMT = 0, PIFTXAMT = 0, PISCAMT = 0, PIADSCAMT = 0, PIPROMOAMT = 0, PILOTDIS = 0;
};

// ---- systems -------------------------------------------------------------------

// What a system is built over: the open tax-type table, or (for tests and
// callers that hold the rules already) a list of rows with their side.
struct TaxTypeSource {
  struct Row {
    std::string TXFLAG;  // "S" or "P"
    TaxTypeRules rules;
  };
  std::vector<Row> rows;
};

class VXTAXSYSTEM : public rt::Object {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  std::uint32_t ITEMCOUNT() const { return item_count_; }
  // The current position (0 before any item is current).
  long CURITEMNO() const { return static_cast<long>(cur_pos_); }
  // Makes item n (1-based) current when 0 < n <= ITEMCOUNT; else nothing
  // changes. Returns the current position.
  long CURITEMNO(long n);
  // The item at position n (1-based); n must be in range.
  VXTAXSYSITEM& item_at(std::size_t n) const { return *items_.at(n - 1); }
  // The current item; null before any item is current.
  VXTAXSYSITEM* current_item() const { return cur_item_; }

  // The first item whose trimmed code equals the trimmed code becomes
  // current; its position, or 0 (the current item unchanged).
  long SCANCURITEM(std::string_view code);

  void INIT();
  bool INITWITHZERO();
  bool INITWITHZEROCD();
  bool EVAL(const std::function<void(VXTAXSYSITEM&)>& block);
  // Sorts the items; the current item stays the same object, its position
  // is not recomputed.
  void SORT(const std::function<bool(const VXTAXSYSITEM&, const VXTAXSYSITEM&)>& before);

  // A credit/debit note, or a plain value, into the item of `code`. An
  // empty code of a note of type "C", "D" or "CD" means the first item. An
  // unknown code is reported ("Undefined Tax Type :" ...) and gives 0 with
  // nothing added; else the item's position. `total`, when given, grows by
  // what the note adds to the document.
  long CCALCITVALUE(std::string_view code, double value, double* total = nullptr);
  long CCALCITVALUE(std::string_view code, const util::CDAMTINFO& note, double* total = nullptr);
  // The common part, on a given item.
  void CCALCITVALUE(VXTAXSYSITEM& item, double value, double* total);
  void CCALCITVALUE(VXTAXSYSITEM& item, const util::CDAMTINFO& note, double* total);

  double MRPREPLAMT = 0;  // discounted value of MRP-to-MRP replacement notes
  double MRPRECDAMT = 0;  // discounted value of the other MRP-to-MRP notes

  // Codes whose "undefined" message was shown already: a run reports each
  // unknown code once, not once per line.
  const std::set<std::string>& reported_codes() const { return reported_; }

 protected:
  // Loads the rows of `side`; see the sales and purchase constructors.
  void load(const TaxTypeSource& source, std::string_view side, std::string* other_code,
            std::string_view only_code);
  virtual rt::Ref<VXTAXSYSITEM> make_item() const = 0;
  // True the first time `code` (trimmed) is reported by this system.
  bool first_report(std::string_view code);

  std::vector<rt::Ref<VXTAXSYSITEM>> items_;
  std::uint32_t item_count_ = 0;
  std::uint32_t cur_pos_ = 0;
  VXTAXSYSITEM* cur_item_ = nullptr;
  std::set<std::string> reported_;
};

// One sales line: the line array of the stock and packing tables
// (SICALCARRAY, PKCALCARRAY), elements 1 to 13.
struct SalesLine {
  double qty = 0;                // 1 quantity
  double free = 0;               // 2 free quantity
  double rate = 0;               // 3 rate per unit
  double disc = 0;               // 4 trade discount
  std::string disc_type = "%";   // 5 "%", "R" or "W"
  double sch = 0;                // 6 scheme discount
  std::string sch_type = "%";    // 7 "%", "R" or "W"
  std::string product;           // 8
  std::string batch;             // 9
  rt::Date date;                 // 10
  double lot = 0;                // 11 lot discount amount
  double sign = 1;               // 12 1, or -1 for returns
  double mrp = 0;                // 13 MRP per unit

  // From a line array; fewer than 13 elements is a run-time error.
  static SalesLine from_array(const rt::Array& line);
};

// The caller's totals of line mode: the first ones grow line by line; abt,
// taxable and free_taxable receive the last line's values.
struct SalesLineTotals {
  double gross = 0, discounted = 0, net = 0, tax = 0, sc = 0, adsc = 0, lot_disc = 0, scheme = 0, promo = 0;
  double abt = 0, taxable = 0, free_taxable = 0;
};

// The invoice totals of SCALCTAXANDHDDISC, in the order of its by-reference
// arguments 2 to 14.
struct SalesInvoiceTotals {
  double gross = 0, tax = 0, notes = 0, discounted = 0, net = 0, sc = 0, adsc = 0, lot_disc = 0, scheme = 0,
         cst = 0, abt = 0, promo = 0, note_ac = 0;
};

class SITAXSYSTEM final : public VXTAXSYSTEM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Over the open tax-type table (moved to its first row and read to its
  // end; left at end of file). `other_code` receives the code of the last
  // row posting to the other account (OTH_AC); with `only_code` only that
  // code is loaded. A sales type with a surcharge or additional-surcharge
  // rate but no account is reported and leaves the system empty; no row at
  // all is reported as "No Tax Type Found".
  explicit SITAXSYSTEM(data::DBFSERVER& taxtype, std::string* other_code = nullptr,
                       std::string_view only_code = {});
  explicit SITAXSYSTEM(const TaxTypeSource& source, std::string* other_code = nullptr,
                       std::string_view only_code = {});

  SITAXSYSITEM* CURITEM() const { return static_cast<SITAXSYSITEM*>(cur_item_); }
  SITAXSYSITEM& item(std::size_t n) const { return static_cast<SITAXSYSITEM&>(item_at(n)); }

  // Item mode: the line's values into the item of `code`. Returns the
  // item's position, or 0 for a code that is no sales tax type (reported
  // once per code: "Undefined Sales Tax Type :" ...).
  long SCALCITVALUE(data::DBFSERVER* taxtype, data::DBFSERVER* batch, std::string_view code,
                    const SalesLine& line);
  // Line mode: header discount, lot discount, taxable value and tax of the
  // line at once, into the item and into `totals`.
  long SCALCITVALUE(data::DBFSERVER* taxtype, data::DBFSERVER* batch, std::string_view code,
                    const SalesLine& line, double hd_disc_per, SalesLineTotals& totals);
  // Spreads the header discount over every item, computes each item's tax
  // on its whole taxable value and returns the invoice totals.
  SalesInvoiceTotals SCALCTAXANDHDDISC(double hd_disc_per);

 protected:
  rt::Ref<VXTAXSYSITEM> make_item() const override;

 private:
  long line(data::DBFSERVER* taxtype, data::DBFSERVER* batch, std::string_view code, const SalesLine& line,
            double hd_disc_per, SalesLineTotals* totals);
};

// The by-reference results of the purchase line calculation (PCALCAMT), by
// its argument numbers.
struct PurchaseLineAmounts {
  double lot_disc = 0;      // 12
  double gross = 0;         // 13
  double trade_disc = 0;    // 14
  double scheme_disc = 0;   // 15
  double extra = 0;         // 16
  double abatement = 0;     // 18
  double tpr = 0;           // 20
  double header_disc = 0;   // 22
  double tax = 0;           // 23
  double sc = 0;            // 24
  double adsc = 0;          // 25
  double taxable = 0;       // 26
  double free_taxable = 0;  // 27
  double promo = 0;         // 28
};

// The purchase line calculation: fills the amounts, answers the line value.
using PurchaseLineCalc = std::function<double(PurchaseLineAmounts& amounts)>;

// The invoice totals of PCALCPINETAMT, by its by-reference arguments 4 to 18.
struct PurchaseInvoiceTotals {
  double value = 0, gross = 0, notes = 0, tax = 0, sc = 0, adsc = 0, hd_disc = 0, lot_disc = 0, net_amt = 0,
         taxable = 0, cst = 0, lst = 0, promo = 0, disc = 0, note_ac = 0;
};

class PITAXSYSTEM final : public VXTAXSYSTEM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  explicit PITAXSYSTEM(data::DBFSERVER& taxtype, std::string* other_code = nullptr,
                       std::string_view only_code = {});
  explicit PITAXSYSTEM(const TaxTypeSource& source, std::string* other_code = nullptr,
                       std::string_view only_code = {});

  PITAXSYSITEM* CURITEM() const { return static_cast<PITAXSYSITEM*>(cur_item_); }
  PITAXSYSITEM& item(std::size_t n) const { return static_cast<PITAXSYSITEM&>(item_at(n)); }

  // One purchase line: `calc` works it out and its amounts go into the item
  // of `code`. An unknown code is reported ("Undefined Purchase TaxType : "),
  // the amounts are zeroed, `calc` is not run and 0 is returned.
  long PCALCAMTTX(std::string_view code, PurchaseLineAmounts& amounts, const PurchaseLineCalc& calc);
  // Header discount, taxable values and tax of every item; the net amount
  // (also in totals.net_amt).
  double PCALCPINETAMT(double hd_disc_per, double less, double add, PurchaseInvoiceTotals& totals);

 protected:
  rt::Ref<VXTAXSYSITEM> make_item() const override;
};

// Registers the engine's classes with the run time (the program calls it at
// start, with the other libraries' register functions).
void register_tax_engine_classes();

}  // namespace quim::inventory

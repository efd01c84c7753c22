// VATSUMLINKWIN: the VAT summary's drill-down of one tax account's amount
// from the generated book data (GLHDR, GLDTL): by month, by date within the
// chosen month and by document on the chosen date, three lists on one
// screen. A double click on a document opens its voucher.
//
// The opener gives {the summary grid's server on the row (TAXVARCOL,
// ACISNOCOL), the principal code, the report's first and last date}. A tax
// variable beginning with "SI" reads the sales-side series (the principal
// code and "C", "S", "A", "O", "o", "m"), one beginning with "PI" the
// purchase side ("P", "I", "t"); any other gives empty lists.
//
// Promises:
//  - Months are told apart by year and month; the dates of a month and the
//    documents of a date are read within the report's period.
//  - A document is opened by its series and number through the ledger,
//    never by taking its label apart.
//  - Missing book data give empty lists, nothing else.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/dbfserver.h"
#include "platform/runtime/date.h"
#include "ui/windows/datawindow.h"

namespace quim::ui {
class BARRAYSERVER;
class TBBROWSER;
}  // namespace quim::ui

namespace quim::accounting::vatcredit {

// The series codes of the book data one side of the summary reads.
std::vector<std::string> link_series(std::string_view tax_variable, std::string_view principal);

// One row of a level: level 1 a month (year and month), level 2 a date,
// level 3 a document (series and number); its signed total; the series of
// the first document met; the document's party account.
struct LinkRow {
  int year = 0, month = 0;
  rt::Date date;
  std::string series, voucher, account;
  double amount = 0;
  std::string label;  // "April-      2008" for a month, "1S-000012" for a document
};

// Collects a level's rows from the documents of the listed series dated
// from..upto, adding the account's amounts of each document; rows come in
// the order their key was first met. The servers' orders must be GLHVD and
// GLDNO; their record pointers move.
std::vector<LinkRow> GETRECDETAILS(int level, std::string_view account, const std::vector<std::string>& series,
                                   data::DBFSERVER& headers, data::DBFSERVER& details, rt::Date from, rt::Date upto);

class VATSUMLINKWIN : public ui::TBDATAWINDOW {
 public:
  VATSUMLINKWIN();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // Builds the window for the opener's four-element array.
  static rt::Ref<VATSUMLINKWIN> open(rt::Ref<gui::Window> owner, const rt::Usual& summary);

  void INIT() override;
  void POSTINIT() override;
  void SHOW() override;
  void DESTROY() override;
  // A row chosen in the month or the date list refills the list below it.
  void CELLSELECT(gui::Control* grid);
  bool CELLDOUBLECLICK(gui::Control* grid);
  // Fills one list (1 month, 2 date, 3 document).
  bool FILLBROWSER(int level);

  ui::TBBROWSER* browser(int n) const;
  ui::BARRAYSERVER* list(int n) const;

  std::string MACSR;
  std::string MACISNO;
  std::vector<std::string> MINVSR;
  rt::Date DATEFROM, DATEUPTO;
  rt::Ref<data::DBFSERVER> GLHDR, GLDTL;
  rt::Usual SUMMARY;  // the opener's array

 protected:
  void on_cell_event(const gui::Event& e) override;
  void on_key_up(const gui::Event& e) override;

 private:
  rt::Ref<ui::BARRAYSERVER> lists_[3];
};

void register_vat_sum_link_window();

}  // namespace quim::accounting::vatcredit

// The tables around the ledger: voucher headers (VHEADER), bill links
// (LINK, with its packed copy GLLINK), the bank-reconciliation ledger
// (BLEDGER) and the day-book designs (BKTYPE, BKDETAIL).
//
//   VHEADER  VH_SR  VHVTSERIES+VHNO                      VH_DT  DTOS(VHDATE)+VHVTSERIES+VHNO
//   LINK     LINK_SR  the settling line's key            LINKD_SR  the settled line's key
//   BLEDGER  BGL_SR, BGL_AC, BGL_DT, BGL_DV as the ledger; BGL_ACB  GLACISNO+DTOS(GLBDATE)
//   BKTYPE   BK_NM  UPPER(BKNAME)   BK_SR  BKISNO        BKDETAIL  BD_SR  BDBKISNO+BDISNO
#pragma once

#include <string>
#include <string_view>

#include "data/accounting/glpart.h"
#include "data/dbfserver.h"
#include "data/inventory/common.h"
#include "platform/runtime/date.h"

namespace quim::data::accounting {

// The voucher number the books print for a line (series "?C?" cash sales
// print their memo number): `width` is 11 for the ledger, 10 for the bank
// ledger.
std::string voucher_number_to_print(std::string_view series, std::string_view voucher, std::string_view reference,
                                    rt::Date date, std::string_view narration, bool print_voucher_numbers,
                                    std::size_t width);

class VHEADER final : public DBFSERVER {
  QUIM_TABLE_CLASS(VHEADER);
  // Moves the narrations an older file kept in its rows into the narration table.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;
  ~VHEADER() override;

  bool VHNARRATIONOPEN(bool reopen = false);
  std::string GETNARRATION(std::string_view series, std::string_view voucher);
  bool PUTNARRATION(std::string_view series, std::string_view voucher, std::string_view text);
  std::string VHNARRATION();
  bool set_narration(std::string_view text);
  // Removes the current voucher's header narration, nothing else.
  bool DELETEPART();
  // Writes one header (appending it when `append`) and commits; the
  // narration is stored when given. False when nothing could be written.
  bool UPDATERECORD(bool append, std::string_view series, std::string_view voucher, rt::Date date,
                    std::string_view reference, rt::Date reference_date, double amount, std::string_view account,
                    const std::optional<std::string>& narration);
  bool close_with_narrations();
  bool CLOSE() override { return close_with_narrations(); }

 private:
  rt::Ref<GLPART> narrations_;
};

class LINK : public DBFSERVER {
  QUIM_TABLE_CLASS(LINK);
  // Widens the series of an older file.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;

  bool UPDATERECORD(bool append, std::string_view series, std::string_view voucher, std::string_view item,
                    std::string_view linked_series, std::string_view linked_voucher, std::string_view linked_item,
                    double amount);
  // Stands on the link from the settling line to the settled one (the
  // caller has set LINK_SR).
  bool SEEKWITHLINKED(std::string_view series, std::string_view voucher, std::string_view item,
                      std::string_view linked_series, std::string_view linked_voucher, std::string_view linked_item);
  // The adjusted amount of a line's own links: account links add, bill
  // links subtract.
  double FILLADJUSTAMT(std::string_view series, std::string_view voucher, std::string_view item = "\x80\x81");
  // What post-dated cheques ("Rp ", "Ip ") settle of a line, and the links.
  double GETPDCAMT(std::string_view series, std::string_view voucher, std::string_view item, rt::Array& links);
};

class BLEDGER final : public DBFSERVER {
  QUIM_TABLE_CLASS(BLEDGER);

  // The cleared balance of an account up to a date in the date column
  // (GLBDATE unless named); the caller has set the matching order.
  double GETREPBAL(std::string_view account, rt::Date to, std::string_view date_column = "GLBDATE");
  std::string VOUCHERNUMBERTOPRINT();
  // Carries the entries not cleared by the cut-off date into another
  // year's table, numbered with a leading blank.
  bool TRANSFERDATATONEWTBL(DBFSERVER& next_year, rt::Date cut_off);
};

class BKDETAIL : public DBFSERVER {
  QUIM_TABLE_CLASS(BKDETAIL);

  bool APPENDRECORD(std::string_view book, std::string_view serial, std::string_view type, std::string_view account,
                    int schedule, std::string_view debit, std::string_view credit, std::string_view heading,
                    int width, std::string_view block);
};

class BKTYPE final : public DBFSERVER {
  QUIM_TABLE_CLASS(BKTYPE);

  // The book's main settings {name, kind, account or series, debit heading,
  // credit heading, page skip, print block}; nil when the book does not exist.
  rt::Usual BKTYPEINFO(std::string_view book);
  // The book's 26 column settings in their fixed order; nil when the book
  // does not exist.
  rt::Usual BKTYPECOLINFO(std::string_view book);
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;

 private:
  bool find(std::string_view book);
};

}  // namespace quim::data::accounting

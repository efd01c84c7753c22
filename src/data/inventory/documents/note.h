// Three tables of one principal:
//  - NOTE: free-text notes of documents, kept as a run of rows of 80
//    characters under the document's series letter, sub-series and number
//    (print formats read it as NTTBL);
//  - FREE: free quantities of products by date;
//  - CSVMSG: one remark of up to 255 characters per invoice.
#pragma once

#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "data/inventory/common.h"

namespace quim::data::inventory {

class NOTE final : public PDBFSERVER {
  QUIM_TABLE_CLASS(NOTE);

  // Stores the note of a document (trailing blanks dropped): its rows are
  // rewritten in order, rows left over are deleted and further text is
  // appended in rows of 80; an empty text deletes the note. The sub-series
  // is the stored one-character value (a blank one as one blank). Both
  // search in the order Nt_no and put the caller's order back. The whole
  // note is written under the file lock: when another station holds the
  // file or one of its rows, nothing is changed, the error log says so and
  // the answer is false.
  bool UPDATENOTE(std::string_view series, long number, std::string_view text, std::string_view sub_series);
  // The note of a document: its rows joined, 80 characters each; 80 blanks
  // when it has none.
  std::string GETNOTE(std::string_view series, long number, std::string_view sub_series);

  // When the change brings NTSERIES: every row takes its NTSR.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;
};

class FREE final : public PDBFSERVER {
  QUIM_TABLE_CLASS(FREE);
};

class CSVMSG final : public PDBFSERVER {
  QUIM_TABLE_CLASS(CSVMSG);
  // When the change brings CSVSERIES: every row takes its CSVSR.
  bool POSTCHANGE(const rt::Usual& old_structure, const rt::Usual& progress) override;
};

}  // namespace quim::data::inventory

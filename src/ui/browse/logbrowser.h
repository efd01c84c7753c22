// The transaction-log browser and the log removal.
//
// A supervisor reviews the transaction log one document type at a time.
// VIEWLOGVX offers the logged document types in a choice list; the type
// chosen opens TRNLOGBROWSER, a browse table over the log entries of that
// type, with the snapshot fields of the type's header table as columns. The
// supervisor marks entries verified (F2 on the Verified column, or
// UPDATEVERIFIED), opens the document itself (Select), and removes verified
// entries, all entries of the type, or the whole log (Remove, which opens
// TRNLOGREMOVEWINDOW). A browse table of a document type opens the browser
// for the one document under its cursor (TBTABLE::TBVIEWLOG).
//
// A log description is an array {caption, header table class, principal
// prefix, document-type codes[, document number]}.
#pragma once

#include <string>

#include "data/trnlog.h"
#include "ui/browse/table.h"
#include "ui/dialogs/paramwindow.h"

namespace quim::ui {

// The principal prefix of the per-principal log ids: empty unless several
// principals are kept; then the current principal's code as a per-principal
// table applies it (none for the main principal "1").
std::string log_principal_prefix();

// The logged document types, in menu order (the main window's
// VXLOGFILEDESCARR).
rt::Array VXLOGFILEDESCARR();
// For a supervisor only: the choice of a logged type, then its browser owned
// by the main window. FALSE (after "No Log to View") for anyone else.
bool VIEWLOG(const rt::Array& descriptions, const rt::Usual& series = {});
bool VIEWLOGVX();

class TRNLOGBROWSER : public TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  using TBTABLE::POSTINIT;
  // `extra` is the log description. FALSE for a description of three
  // elements or fewer: the list then opens without columns or commands.
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ListOptions options = {}) override;
  // The columns for a header table's snapshot layout.
  rt::Array GETBROWSERCOL(const rt::Array& layout) const;
  // Opens the document of the current entry (not in a one-document browser).
  bool TBSELECT() override;
  // Opens the document's own list window positioned on it. TRUE.
  bool TRNLOGSELECT(const rt::Usual& trn_id, const rt::Usual& doc_no);
  // Opens the removal window. TRUE.
  bool TBREMOVE() override;
  // Asks, then marks the current entry verified. TRUE.
  bool UPDATEVERIFIED();

  // The log server the grid shows; null before POSTINIT.
  const rt::Ref<data::TRNLOG>& log() const { return log_; }

  std::string CPROMPT;
  std::string CTRNID;
  std::string MSEQNO;
  bool LSENDTRNLOGSELECT = false;

 private:
  rt::Ref<data::TRNLOG> log_;
};

// The type code and search key of a logged document (TRNLOGSELECT's table);
// an empty code when the type opens no window.
struct LoggedDocument {
  std::string code;
  rt::Usual key;
};
LoggedDocument logged_document(std::string_view trn_id, std::string_view doc_no, std::string_view prefix);

class TRNLOGREMOVEWINDOW : public PARAMETERWINDOW {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  using PARAMETERWINDOW::SHOW;
  // The three choices, laid out and shown modally; the parameter window's
  // answer.
  bool SHOW(TRNLOGBROWSER& browser);
  // The removal the choices ask for; runs when OK is pressed, before the
  // window closes. TRUE.
  bool UPDATEPARAM();
  // Drops the links to itself (as its call-back) and to the browser.
  void DESTROY() override;

  rt::Ref<TRNLOGBROWSER> OTRNLOGBROWSER;
};

void register_log_browser_classes();

}  // namespace quim::ui

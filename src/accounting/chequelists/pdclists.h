// The lists of pending post-dated cheques: PDCRECEIPTLISTBROWSER (received,
// "Rp ") and PDCISSUELISTBROWSER (issued, "Ip "), both a PDCLISTBROWSER
// over the cheques of their series not yet presented, in entry-number
// order, opening on the newest.
//
// Nothing is added, changed or removed here: View opens the cheque's entry
// form PDCHDRWINDOW, and Print the cheque list PDCLPRINT of the list's
// series. The account table the list opens for the names goes with it.
#pragma once

#include <string>

#include "data/dbfserver.h"
#include "ui/browse/table.h"

namespace quim::accounting::chequelists {

class PDCLISTBROWSER : public ui::TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options) override;
  // The list of one series under its caption.
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Usual& extra, std::string_view series,
                std::string_view caption);
  // The command row with View, which the list offers without Add, Modify
  // and Remove.
  void SHOW() override;
  void DESTROY() override;
  bool TBPRINT() override;

  virtual const char* series() const { return "Rp "; }
  virtual const char* list_caption() const { return "Post Dated Cheques Receipt List"; }
  data::DBFSERVER* cheques() const { return cheques_.get(); }
  // The cheque list Print opened last, while this list is open.
  rt::Object* last_print() const { return print_.get(); }

  std::string MPDCMSR = "Rp ";

 private:
  rt::Ref<data::DBFSERVER> cheques_;
  rt::Ref<data::DBFSERVER> accounts_;
  rt::Ref<rt::Object> print_;
};

class PDCRECEIPTLISTBROWSER final : public PDCLISTBROWSER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
};

class PDCISSUELISTBROWSER final : public PDCLISTBROWSER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  const char* series() const override { return "Ip "; }
  const char* list_caption() const override { return "Post Dated Cheques Issue List"; }
};

}  // namespace quim::accounting::chequelists

// The lists of the TDS records: TDSENTRYBROWSER over the entries (TDSDTL),
// opening the entry form TDSENTRYWINDOW, and TDSHDRBROWSER over the
// certificates (TFRMHDR), opening the certificate form TDSHDRWINDOW, with
// the Form 16A of the highlighted certificate on Print and the TDS
// register on Ctrl+T.
//
// The certificate form and both prints are reached by class name; a class
// this version lacks is reported in a box and nothing opens.
//
// Promises:
//  - An entry gathered into a certificate (TFRMSEQNO not 0, read afresh)
//    is not removed; the box says why.
//  - Print on an empty list does nothing.
//  - A list closes its table server and lets go of the prints it started.
#pragma once

#include "data/dbfserver.h"
#include "ui/browse/table.h"

namespace quim::accounting::statutory {

class TDSENTRYBROWSER final : public ui::TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool POSTINIT(rt::Ref<gui::Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  rt::Array GETBROWSERCOL() const;
  bool TBREMOVE() override;
  bool TBPRINT() override;
  void DESTROY() override;
  data::DBFSERVER* entries() const { return entries_.get(); }

 private:
  rt::Ref<data::DBFSERVER> entries_;
};

class TDSHDRBROWSER final : public ui::TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool POSTINIT(rt::Ref<gui::Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  void SHOW() override;
  bool ADDTOOLBAR();
  int KEYDOWN(int key, unsigned modifiers);
  bool KEYCTRLT();
  bool TBPRINT() override;
  bool TBADD() override;
  bool TBMODIFY() override;
  bool TBREMOVE() override;
  bool TBVIEW() override;
  void DESTROY() override;
  data::DBFSERVER* certificates() const { return certificates_.get(); }

 protected:
  void on_key_down(const gui::Event& e) override;

 private:
  rt::Ref<data::DBFSERVER> certificates_;
  rt::Ref<rt::Object> register_, certificate_print_;
};

// Registers both lists and the entry form.
void register_tds_list_classes();

}  // namespace quim::accounting::statutory

// UPDGENCATEGORYWIN: the products of one category (PDCATCD) or of one
// generic name (PDGENCODE), with products put into it (UPDDETAIL) or taken
// out of it one at a time. Every change is written to the product record
// at once; the list is only a view of what was written.
//
// Promises:
//  - A product record another station holds keeps its code; its row stays
//    in the list (Delete) or is not added (Add), and one box names the
//    products that could not be changed. The window stays open.
//  - Delete asks no question; the mode is the one shown when it is pressed.
//  - Only the one field of the product record changes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/dbfserver.h"
#include "ui/controls/edits.h"
#include "ui/controls/lookupedit.h"
#include "ui/grid/arrayserver.h"
#include "ui/grid/grid.h"
#include "ui/windows/datawindow.h"

namespace quim::maintenance::masterupd {

// "C": the product category, "G": the generic name.
enum class GroupMode { Category, Generic };
GroupMode group_mode_of(std::string_view value);

struct GroupedProduct {
  std::string code, name, packing, shown;
};

// The code of the category (generic) whose upper-cased name is `name`: the
// first in name order; empty when there is none.
std::string group_code_of(GroupMode mode, std::string_view name);
// The products carrying the category (generic) of that name, in the order of
// the product index on the field; an empty name lists the products without.
std::vector<GroupedProduct> products_in(GroupMode mode, std::string_view name);
// Gives the product the code (empty: takes it out). "" when written, else
// why not (the product is unknown or held by another station).
std::string set_product_group(GroupMode mode, std::string_view product, std::string_view code);

// The list table of the window's grid.
class UPDSERVER final : public ui::BARRAYSERVER {
 public:
  UPDSERVER();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  // Appends a row (add) or uses the current one, puts the values in, commits.
  void UPDATEDATA(bool add, const rt::Usual& code, const rt::Usual& name, const rt::Usual& packing,
                  const rt::Usual& shown);
};

class UPDGENCATEGORYWIN final : public ui::TBDATAWINDOW {
 public:
  UPDGENCATEGORYWIN();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  void INIT() override;
  void POSTINIT() override;
  void SHOW() override;
  void DESTROY() override;
  void LISTBOXSELECT(const gui::Event& e) override;
  rt::Array GETBROWSERCOL() const;
  int KEYUP(int key, unsigned modifiers);
  bool PBSHOW();
  bool PBADD();
  bool PBDELETE();
  bool PBEXIT();

  GroupMode mode() const;
  // The value of the second box: a category's or a generic's name.
  std::string chosen_name() const;
  ui::TBCOMBOBOX* update_box() const;
  ui::TBCOMBOBOX* group_box() const;
  ui::TBBROWSER* grid() const;
  const rt::Ref<UPDSERVER>& rows() const { return OARRSERVER; }
  // Refills the second box for the mode, its empty entry chosen.
  void fill_group_box();
  // Shows the rows again and goes to the last one.
  void show_rows(bool last = true);

  rt::Ref<UPDSERVER> OARRSERVER;
  rt::Ref<rt::Object> detail;  // the open UPDDETAIL, if any

 protected:
  void on_key_up(const gui::Event& e) override;
};

// The dialog in which a product is picked to be put into the list window's
// category (generic). The product is found by code or by name through the
// two product look-up fields, which share one list and one table; the
// category (generic) to give is shown, not typed.
//
// Promises:
//  - Leaving the code field with a code puts the name of that product in
//    the name field, leaving the name field puts its code in the code
//    field; an entry no product has empties the other field, so the two
//    never name different products.
//  - Ok writes the product record and then the list row, whose name and
//    packing are the looked-up product's; a code no product has, an empty
//    generic or a product held by another station is refused in one box,
//    nothing is written and the dialog stays for another product.
class UPDDETAIL final : public ui::TBDATAWINDOW {
 public:
  UPDDETAIL();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  // Makes the dialog for the list window and shows it; `add`: Ok appends a
  // row to the list.
  static rt::Ref<UPDDETAIL> open(rt::Ref<UPDGENCATEGORYWIN> list, bool add = true);

  void INIT() override;
  void POSTINIT() override;
  void SHOW() override;
  // After the base handling: a code or name field left with a value makes
  // the other field follow the product its list stands on.
  void EDITFOCUSCHANGE(gui::Control& c, bool got_focus);
  bool PBOK();
  int KEYUP(int key, unsigned modifiers);

  ui::TBTABLESLE* code_field() const;
  ui::TBTABLESLE* name_field() const;
  ui::TBTABLESLE* generic_field() const;
  ui::TBTABLESLE* category_field() const;

  rt::Ref<UPDGENCATEGORYWIN> MOWNER;
  bool LADDFLAG = false;

 protected:
  void on_focus_lost(gui::Control& c) override;
  void on_key_up(const gui::Event& e) override;

 private:
  ui::TBTABLESLE* field(const char* name) const;
  // The product table record the code field's list stands on, when it is
  // the product of `code`; null otherwise.
  util::TableServer* product_record(std::string_view code);
};

void register_gen_category_classes();

}  // namespace quim::maintenance::masterupd

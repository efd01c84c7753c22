// UPDCATEGORYWIN: the categories (PDCATCD) of the listed products, shown
// and chosen by name, written by code. A product keeps its code unless its
// row was given another category; a name is taken by the first category
// that carries it, whatever its case.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "maintenance/masterupd/discontinue.h"

namespace quim::maintenance::masterupd {

// The categories by code and the code of each upper-case name (the first
// in name order).
struct CategoryNames {
  std::map<std::string, std::string> name_of;  // trimmed code -> name
  std::map<std::string, std::string> code_of;  // trimmed upper-case name -> code
  std::vector<std::string> names_in_code_order;
  void read(data::DBFSERVER& categories);
  std::string name(const std::string& code) const;
  // nullopt: no category of that name; "" for a blank name.
  std::optional<std::string> code(const std::string& name) const;
  // The grid's drop-down entries: an empty one, then the names in code
  // order.
  std::vector<std::string> value_list() const;
  // The category box's entries: an empty one, then the names sorted
  // without regard to case.
  std::vector<std::string> sorted_list() const;
};

class UPDCATEGORYWIN final : public ProductListWindow {
 public:
  UPDCATEGORYWIN();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void INIT() override;
  void POSTINIT() override;
  void DESTROY() override;
  // "Update Category To All": false before a product list is shown.
  bool PBUPDATE();

  const CategoryNames& categories() const { return names_; }
  std::unique_ptr<data::OpenedTable<data::DBFSERVER>> CATTBL;

 protected:
  const char* product_field() const override { return "PDCATCD"; }
  const char* grid_field() const override { return "PDCATNM"; }
  rt::Array grid_structure() const override;
  rt::Array grid_columns() const override;
  std::string run_name() const override { return "Product Categories"; }
  rt::Usual shown_of(const rt::Usual& stored) override;
  std::optional<rt::Usual> stored_of(const rt::Usual& shown) override;
  void after_show() override;

 private:
  CategoryNames names_;
};

void register_category_window();

}  // namespace quim::maintenance::masterupd

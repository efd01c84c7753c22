#include <cstdio>

#include "accounting/yearend/closing.h"

namespace quim::accounting::yearend {

std::string ClosingContext::old_path(const std::string& file) const { return OLDDIR + "/" + file; }
std::string ClosingContext::new_path(const std::string& file) const { return NEWDIR + "/" + file; }
std::string ClosingContext::closing_dtos() const { return MCLOSINGDATE.dtos(); }
std::string ClosingContext::new_start_dtos() const { return (MCLOSINGDATE + 1).dtos(); }

std::string Removal::describe() const {
  switch (kind) {
    case Kind::DeleteWhere:
      return "delete from " + file + " where " + condition;
    case Kind::DeleteDetailsOfMoved:
      return "delete from " + file + " the lines of moved headers of " + header_file;
    case Kind::AddQuantity: {
      char b[96];
      std::snprintf(b, sizeof b, "%.4f / %.4f", amount, free_amount);
      return "add " + std::string(b) + " to " + field + "/" + free_field + " of " + file + " key " + key;
    }
  }
  return file;
}

}  // namespace quim::accounting::yearend

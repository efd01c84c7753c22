// VOUCHERBROWSER: the voucher list, "Voucher Information". Every voucher
// header of the company in voucher order (all series), the way into the
// voucher entry form. Created with a two-character default series ("WD",
// "JV") that a new voucher takes; the main window's two commands differ
// only in it.
//
// Promises:
//  - A voucher that a tax-deducted-at-source entry belongs to is not
//    removed ("TDS Entry Exist,First Remove Entry").
//  - The voucher-number search builds its key from the answer only as a
//    key: nothing typed becomes part of a filter or an expression.
#pragma once

#include <string>
#include <string_view>

#include "ui/browse/table.h"

namespace quim::accounting::vouchers {

class VOUCHERBROWSER final : public ui::TBTABLE {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<util::TableServer>& server,
                const rt::Usual& extra, ui::ListOptions options = {}) override;
  bool TBREMOVE() override;
  bool TBPRINT() override;
  // The voucher-number search from the type and number columns; the
  // ordinary search elsewhere.
  rt::Usual search();

  std::string DEFAULTVTSERIES;
};

// The key the voucher-number search seeks for an answer "XX999999": two
// characters of series padded to three, then the number's digits filled
// with "0" to six.
std::string search_key(std::string_view answer);

// The list with its default series, owned by the shell, shown.
bool open_voucher_list(rt::Ref<gui::Window> shell, std::string_view series);

// Registers the voucher list, the entry form, its line form and the line
// narration dialog.
void register_voucher_entry_classes();

}  // namespace quim::accounting::vouchers

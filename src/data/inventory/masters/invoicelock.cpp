#include "data/inventory/masters/invoicelock.h"

#include "data/fieldspecs.h"
#include "settings/constants.h"
#include "util/strings.h"

namespace quim::data::inventory {

using rt::Array;
using rt::Usual;
using namespace desc;

const rt::ClassInfo& LOCKDTL::klass() {
  static const rt::ClassInfo c = table_class<LOCKDTL>("LOCKDTL", PDBFSERVER::klass());
  return c;
}

Array LOCKDTL::FIELDDESC() const {
  return Array{field_row<CHARACTER7>("ILCUCODE", "Supplier Code"),  field_row<CHARACTER3>("ILCATCODE", "Category Code"),
               field_row<CHARACTER7>("ILMGCODE", "Master Group Code"), field_row<CHARACTER7>("ILGPCODE", "Group Code"),
               field_row<CHARACTER12>("ILPDCODE", "Product Code"),  field_row<BNOWIDTHFS>("ILBHNO", "Batch No.")};
}

std::string invoice_lock_key_text(int width) {
  return "ILCUCODE+ILCATCODE+ILGPCODE+ILPDCODE+PADL(ALLTRIM(ILBHNO)," + std::to_string(width) + ")";
}

// The width goes into the key text only after it was checked as a whole
// number in range (batch_width); a damaged setting gives the built-in width.
Array LOCKDTL::INDEXLIST() const {
  return index_file("LOCKDTL.CDX", {tag_row("IL_CD", invoice_lock_key_text(batch_width()))});
}

std::string find_invoice_lock(DBFSERVER& locks, std::string_view supplier, std::string_view category,
                              std::string_view group, std::string_view product, std::string_view batch,
                              std::string_view wild_batch) {
  // An empty wild batch number occurs in no batch number: nothing is locked.
  if (wild_batch.empty() || batch.find(wild_batch) == std::string_view::npos) return {};
  const std::size_t w = static_cast<std::size_t>(batch_width());
  const std::string bh = right(batch, w);
  // supplier, category, group, product, batch-in-key
  struct Step {
    bool s, c, g, p, b;
  };
  static constexpr Step kSteps[] = {
      {1, 1, 1, 1, 1}, {1, 1, 1, 1, 0}, {1, 1, 1, 0, 0}, {1, 1, 0, 0, 0}, {1, 0, 1, 0, 0},
      {1, 0, 0, 1, 1}, {1, 0, 0, 1, 0}, {1, 0, 0, 0, 0}, {0, 1, 1, 1, 1}, {0, 1, 1, 1, 0},
      {0, 1, 1, 0, 0}, {0, 1, 0, 1, 1}, {0, 1, 0, 1, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 1, 1},
      {0, 0, 1, 1, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 1, 1}, {0, 0, 0, 1, 0}};
  for (const Step& st : kSteps) {
    const std::string key = pad(st.s ? supplier : "", 7) + pad(st.c ? category : "", 3) +
                            pad(st.g ? group : "", 7) + pad(st.p ? product : "", 12) +
                            (st.b ? bh : std::string(w, ' '));
    if (!locks.SEEK(Usual(key), Usual(false)) || locks.EOF_()) continue;
    std::string codes;
    auto add = [&codes](bool on, std::string_view code) {
      if (!on) return;
      if (!codes.empty()) codes += ' ';
      codes += code;
    };
    add(st.s, supplier);
    add(st.c, category);
    add(st.g, group);
    add(st.p, product);
    add(st.b, batch);
    return "Lock Invoice With Combination " + codes;
  }
  return {};
}

std::optional<std::string> LOCKDTL::invoice_lock(std::string_view supplier, std::string_view category,
                                                std::string_view group, std::string_view product,
                                                std::string_view batch) {
  const std::string wild = settings::has_sysconst() ? settings::sysconst().WILDBHNO : std::string("***");
  const std::string text = find_invoice_lock(*this, supplier, category, group, product, batch, wild);
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace quim::data::inventory

// The code-block texts the default voucher types and book designs store.
// Other parts of the program compile and run them later (a voucher type's
// block opens the document behind a ledger line, its window block that
// document's browser; a book's blocks print the register), so they are kept
// here exactly as they are stored.
#pragma once

#include <span>
#include <string_view>

namespace quim::maintenance::defaults {

// The two texts of one document kind: `kind` is its document letter
// ("o", "C" ...), or the whole code for the receipt ("Rc") and the cash
// book ("CB").
struct KindTexts {
  const char* kind;
  const char* block;   // VTBLOCK / BKBLOCK
  const char* window;  // VTWBLOCK / BKWBLOCK
};

// The texts a new voucher type gets: o, t, m, C, S, A, O, P, I, Rc.
std::span<const KindTexts> voucher_type_texts();
// The texts the default code-block command fills in empty voucher types:
// o, t, m, C, S, A, O, P, I, Rc, CB.
std::span<const KindTexts> code_block_texts();
// The texts of a new sales ("C") and purchase ("P") register.
std::span<const KindTexts> book_texts();
// The texts the default code-block command fills in empty registers.
std::span<const KindTexts> book_code_block_texts();

// The kind's texts in a list; null when the list has none.
const KindTexts* texts_of(std::span<const KindTexts> list, std::string_view kind);

}  // namespace quim::maintenance::defaults

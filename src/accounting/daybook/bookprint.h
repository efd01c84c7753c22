// The day-book dispatcher: prints one user-designed day book by its code.
//
//   BK_PRINT("JB", shell);                 // a journal book: BK_PRINTACJ
//   BK_PRINT(code, owner, host, false);    // a multi-column book inside
//                                          // the host report's own output
//
// The book's type chooses the printer: "M" (multi column) prints through
// its stored code block when it has one and blocks are to run, else
// through BK_PRINTCOL (or, with a host report, through a BK_PRINTCOLLINK
// engine the host takes over by UPDATEBKPRINT); every other type through
// BK_PRINTACJ.
//
// Promises:
//  - An empty code answers false at once; a code the book table does not
//    hold shows "Please Create User Defined Report from Day Book with Code
//    as : " and the code, and answers false.
//  - A stored block is compiled with the vocabulary user text may call. A
//    block that does not compile or fails while it runs gives one error
//    box naming the book, and the answer is false; nothing is thrown.
//  - The book table is open only while the design is read.
#pragma once

#include <string>
#include <string_view>

#include "platform/gui/window.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::accounting::daybook {

// The settings of a book as BKTYPE:BKTYPEINFO gives them.
struct BookInfo {
  std::string code;
  std::string name;
  std::string type;
  std::string link;     // the account (types "A", "C") or the series list
  std::string debit_heading;
  std::string credit_heading;
  bool page_skip = false;
  std::string block;
};

bool BK_PRINT(std::string_view code, rt::Ref<gui::Window> owner, rt::Ref<rt::Object> caller = {},
              bool run_block = true);

// The main window's BK_PRINT: with the browse flag nil or true the day-book
// list opens on the books by name; with false the book of the code prints.
void book_print_command(gui::Window& shell, const rt::Usual& browse, const rt::Usual& code);

// BK_PRINT by name for the program's own callers.
void register_book_print_function();

}  // namespace quim::accounting::daybook

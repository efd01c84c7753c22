#include "accounting/daybook/bookprint.h"

#include <exception>

#include "data/accounting/books.h"
#include "data/opened_table.h"
#include "platform/runtime/error.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/functions.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::accounting::daybook {

using rt::Array;
using rt::Symbol;
using rt::Usual;

namespace {

std::string text_of(const Usual& v) { return v.is_string() ? v.str() : std::string(); }

// The book's settings, or nothing when the table does not hold the code.
// A table that cannot be read is said in a box (`unreadable`), and nothing
// is printed.
std::optional<BookInfo> read_book(std::string_view code, bool& unreadable) {
  data::OpenedTable<data::accounting::BKTYPE> books({.access = data::Access::ReadOnly, .order = Usual("BK_SR"),
                                                     .optional = true, .quiet = true});
  if (!books) {
    unreadable = !books.failure().empty();
    if (unreadable) util::error_box("The day books could not be read.\r\n" + books.failure());
    return std::nullopt;
  }
  const Usual info = books->BKTYPEINFO(code);
  if (!info.is_array() || info.as_array().size() < 7) return std::nullopt;
  const Array& a = info.as_array();
  BookInfo b;
  b.code = std::string(code);
  b.name = text_of(a[1]);
  b.type = util::trim(text_of(a[2]));
  b.link = text_of(a[3]);
  b.debit_heading = text_of(a[4]);
  b.credit_heading = text_of(a[5]);
  b.page_skip = a[6].is_logic() && a[6].as_logic();
  b.block = text_of(a[7]);
  return b;
}

void book_failed(const BookInfo& b, const std::string& why) {
  util::error_box("Day Book " + util::trim(b.code) + " (" + util::trim(b.name) + "): " + why);
}

// The user-defined report of a multi-column book: its stored block, run
// with the six values a book's block receives.
bool run_book_block(const BookInfo& b, const rt::Ref<gui::Window>& owner) {
  const std::string text = util::trim(b.block);
  if (text.empty() || text.front() != '{') {
    book_failed(b, "the code block \"" + text + "\" is not a code block; the book is not printed.");
    return false;
  }
  std::string why;
  std::optional<rt::Expression> e = rt::Expression::try_compile(text, rt::Trust::User, &why);
  if (!e) {
    book_failed(b, "the code block \"" + text + "\" could not be compiled: " + why);
    return false;
  }
  try {
    const Usual block = e->eval();
    if (!block.is_block()) {
      book_failed(b, "the code block \"" + text + "\" is not a code block; the book is not printed.");
      return false;
    }
    block.eval({Usual(b.name), Usual(b.code), Usual(b.link), Usual(b.page_skip), Usual(),
                owner ? Usual(rt::Ref<rt::Object>(owner.get())) : Usual()});
  } catch (const std::exception& ex) {
    book_failed(b, "the code block \"" + text + "\" failed: " + ex.what());
    return false;
  }
  return true;
}

Usual owner_value(const rt::Ref<gui::Window>& owner) {
  return owner ? Usual(rt::Ref<rt::Object>(owner.get())) : Usual();
}

// Creates a printer report by its class name and opens it on the book.
bool expose_printer(const char* klass, const BookInfo& b, const rt::Ref<gui::Window>& owner) {
  rt::Ref<rt::Object> r = rt::create_object(Symbol(klass));
  if (!r) {
    util::info_box("Day Book", "This option is not available in this version.");
    return false;
  }
  r->send(Symbol("INIT"), {owner_value(owner), Usual(false), Usual(false)});
  r->send(Symbol("EXPOSE"), {Usual(b.code), Usual(b.name), Usual(b.type), Usual(b.link), Usual(b.debit_heading),
                             Usual(b.credit_heading), Usual(b.page_skip), Usual(true)});
  return true;
}

// A multi-column book inside a host report: the host takes the engine over
// (UPDATEBKPRINT sets its period and form) and the book prints on the host's
// output.
bool print_in_host(const BookInfo& b, const rt::Ref<rt::Object>& host) {
  rt::Ref<rt::Object> engine = rt::create_object(Symbol("BK_PRINTCOLLINK"));
  if (!engine) return false;
  engine->send(Symbol("UPDATEVARS"), {Usual(b.code), Usual(b.name), Usual(b.type), Usual(b.link),
                                      Usual(b.debit_heading), Usual(b.credit_heading), Usual(b.page_skip),
                                      Usual(false), Usual(host)});
  if (host->has_method(Symbol("UPDATEBKPRINT"))) host->send(Symbol("UPDATEBKPRINT"), {Usual(engine)});
  try {
    engine->send(Symbol("DEFINECOLUMNS"));
    engine->send(Symbol("START"));
  } catch (const std::exception& e) {
    // A stored block of the design failed (the engine's error names the
    // book): the book stops and the host ends its own output.
    util::error_box(e.what());
    return false;
  }
  return true;
}

}  // namespace

bool BK_PRINT(std::string_view code, rt::Ref<gui::Window> owner, rt::Ref<rt::Object> caller, bool run_block) {
  if (util::trim(code).empty()) return false;
  bool unreadable = false;
  const std::optional<BookInfo> book = read_book(code, unreadable);
  if (unreadable) return false;
  if (!book) {
    util::info_box("Information",
                   "Please Create User Defined Report from Day Book with Code as : " + std::string(code));
    return false;
  }
  if (book->type == "M") {
    if (!util::trim(book->block).empty() && run_block) return run_book_block(*book, owner);
    if (!caller) return expose_printer("BK_PRINTCOL", *book, owner);
    return print_in_host(*book, caller);
  }
  return expose_printer("BK_PRINTACJ", *book, owner);
}

void book_print_command(gui::Window& shell, const Usual& browse, const Usual& code) {
  const rt::Ref<gui::Window> me(&shell);
  if (browse.is_nil() || (browse.is_logic() && browse.as_logic())) {
    rt::Ref<rt::Object> list = rt::create_object(Symbol("DAYBOOKBROWSER"));
    if (!list) {
      util::info_box("Day Book Print", "This option is not available in this version.");
      return;
    }
    list->send(Symbol("INIT"), {owner_value(me), Usual(), Usual(),
                                Usual(Array{Usual(true), Usual(false), Usual(), Usual("BK_NM")})});
    if (auto* w = dynamic_cast<gui::Window*>(list.get()); w && !w->destroyed()) list->send(Symbol("SHOW"));
    return;
  }
  BK_PRINT(text_of(code), me);
}

void register_book_print_function() {
  // Called by the program's own reports (the sales check list's summary),
  // not by user-written text.
  rt::register_function(
      "BK_PRINT", 2, 4,
      [](std::span<Usual> a) -> Usual {
        const Usual owner = rt::arg(a, 1);
        const Usual caller = rt::arg(a, 2);
        const Usual run = rt::arg(a, 3);
        rt::Ref<gui::Window> w =
            owner.is_object() ? rt::Ref<gui::Window>(dynamic_cast<gui::Window*>(owner.as_object().get())) : nullptr;
        return Usual(BK_PRINT(text_of(rt::arg(a, 0)), w, caller.is_object() ? caller.as_object() : nullptr,
                              !run.is_logic() || run.as_logic()));
      },
      rt::Trust::Program);
}

}  // namespace quim::accounting::daybook

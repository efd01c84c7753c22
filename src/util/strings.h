// String and number functions of the utility library.
//
// Small free functions that reports, registers, account statements and
// print formats use to print amounts (with a Dr/Cr suffix or in brackets),
// turn values into text, clean texts of special characters and split them.
// Most of them are also callable by name from stored expression text; those
// are registered by register_strings_functions().
//
// Sign convention: an amount below 0 is a debit ("Dr"), 0 and above a credit
// ("Cr"). Amounts whose absolute value is below money::kTolerance count as nil where a
// function says so. Text is bytes (the OEM code page) and is never transcoded.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/usual.h"

namespace quim::util {


// The text repeated count times (empty for a count below 1); a result too
// long to build raises the run time's string overflow error.
std::string REPL(std::string_view text, std::int64_t count);

// The value formatted with the picture (TRANSFORM); TRANS is the same.
std::string TRAN(const rt::Usual& value, std::string_view picture);
std::string TRANS(const rt::Usual& value, std::string_view picture);

// Blanks as long as the picture when the number is 0, else TRAN.
std::string TRANSFORMZ(double number, std::string_view picture);
// Blanks when |number| < money::kTolerance and the picture holds "@Z" (its length less
// 3 with "@Z ", less 2 without the blank), else TRAN.
std::string TRANSFORMN(double number, std::string_view picture);

// "Dr" for an amount below 0, else "Cr".
std::string ACCRDRPROMPT(double amount);
// The absolute amount formatted and trimmed, with "Dr"/"Cr", padded on the
// left to the picture's length. An amount too wide for the picture drops its
// decimals; a text still wider than the picture is returned whole, never cut.
std::string CACTTRAN(double amount, std::string_view picture);
// The absolute amount formatted, a blank, and ACCRDRPROMPT.
std::string ACTTRANS(double amount, std::string_view picture);
// The absolute amount with two decimals (blank for 0), in brackets when
// asked, padded on the left to the width (never cut). `brackets` is nil or a
// logical; the marks choose brackets ("B") when it is nil.
std::string AMTSTR(double amount, const rt::Usual& brackets, int width,
                   std::string_view mark_not_above_zero = "", std::string_view mark_above_zero = "");

// One line of a text word-wrapped at the line length, padded with blanks to
// it; an empty text for a line number past the last line (the run time's
// MEMOLINE with the same arguments).
std::string NMEMOLINE(std::string_view text, int line_length = 79, int line_number = 1,
                      int tab_size = 4, bool word_wrap = true);

// When `var` is empty or nil it receives `def`; always true.
bool EMPTYDEFAULT(rt::Usual& var, const rt::Usual& def);

// The remainder moved into the divisor's sign; the dividend when the divisor is 0.
double MODULO(double dividend, double divisor);
double NMOD(double dividend, double divisor);

double ABSIFNEGATIVE(double number);  // |n| when n < 0, else 0
double ABSIFPOSITIVE(double number);  // n when n > 0, else 0

// First letter of every word upper case, the other letters lower case.
std::string NPROPER(std::string_view text);
// Two decimals with trailing zeros and a trailing point removed (12.5, 12).
std::string NTOCDEC(double number);
// Trimmed text of a value by a type letter: "L", "N", "S", "D"; else "".
std::string CONVERTINTOSTR(const rt::Usual& value, std::string_view type_letter);
// The value as text cut or padded to the width, trimmed, and centred in the
// width with the fill character.
std::string NPADC(const rt::Usual& value, int width, std::string_view fill = " ");
// The low 16 bits of the number as a signed 16-bit integer.
int DW2I(double number);
// The fractional part, keeping its sign, rounded to 2 decimals.
double DECPART(double number);
// 0 when the divisor is 0, else the quotient.
double ADVDIV(double dividend, double divisor);
// The number formed by the trailing digits and points of the trimmed text,
// with a "-" just before them; 0 when there are none.
double RVAL(std::string_view text);
// Every character, trailing blanks removed, is a digit or ".".
bool ISDIGITALL(std::string_view text);
// The text without the special characters (codes 33-47 except "," and ".",
// 58-64, 91-96, 123-126, and Chr(26)); the twin removes "," too.
std::string CHKSPLCHAR(std::string_view text);
std::string CHKSPLCHARWITHCOMMA(std::string_view text);
// The pieces of the text between separators (an empty piece in the middle
// stays; a remaining text of blanks ends the list).
std::vector<std::string> STRARRAYFROMSTRING(std::string_view text, std::string_view separator = ",");
// Any character of `chars` occurs in `text`.
bool INCHRSTR(std::string_view chars, std::string_view text);

// Helpers shared by this library.
// VAL(): the number at the start of the text (leading blanks skipped); 0 when none.
double read_number(std::string_view text);
// The number a field holds: a number as it is, a text as read_number reads
// it once trimmed, anything else 0.
double field_number(const rt::Usual& v);
std::string trim(std::string_view text);   // ALLTRIM (blanks only)
// True when the text holds nothing but blanks.
inline bool is_blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }
std::string rtrim(std::string_view text);  // TRIM (blanks only)
std::string pad_left(std::string_view text, std::size_t width, char fill = ' ');  // never cuts

// Registers the functions of this file that stored text may call.
void register_strings_functions();

}  // namespace quim::util

// The statement's print columns and its page heading.
//
// Two layouts: the plain one carries last year's amounts before the name
// and this year's after it; the T format sets the two sides of a
// statement next to each other. Each layout has hidden columns with the
// account code and schedule number of a line: they never print, but a
// grid run keeps them in its rows for the drill-down.
#include <functional>
#include <string>

#include "accounting/finals/statement.h"
#include "data/fieldspecs.h"
#include "platform/runtime/codeblock.h"
#include "util/strings.h"

namespace quim::accounting::finals {

using rt::Symbol;
using rt::Usual;

namespace {

const char* const kPlainPicture = "9999999999999.99";
const char* const kTPicture = "9999999999.99";

// A zero amount prints as blanks of the picture's width, any other
// through the picture.
Usual blank_zero(const std::string& picture) {
  return Usual(rt::make_block(
      [picture](std::span<const Usual> a) {
        const Usual v = rt::arg(a, 0);
        if (!v.is_number()) return Usual(std::string(picture.size(), ' '));
        return Usual(util::TRANSFORMZ(v.as_double(), picture));
      },
      "TRANSFORMZ(value, \"" + picture + "\")"));
}

report::TBREPORTCOL::Options text_column(long alignment, const char* font, bool printed, const char* role) {
  report::TBREPORTCOL::Options o;
  o.alignment = alignment;
  o.font = Usual(Symbol(font));
  o.printable = Usual(printed);
  o.graph_role = Usual(Symbol(role));
  return o;
}

report::TBREPORTCOL::Options amount_column(const char* picture, bool printed, bool totals) {
  report::TBREPORTCOL::Options o = text_column(2, "FONTCONTINUE", printed, "COL");
  o.picture = blank_zero(picture);
  o.totals = Usual(totals);
  return o;
}

rt::Ref<data::FIELDSPEC> chars(long width) { return rt::make_ref<data::CHARACTERFS>(width); }
rt::Ref<data::FIELDSPEC> number(long width) { return rt::make_ref<data::NUMERICFS>(width, 2); }

bool schedule_print(long type) { return type >= kScheduleAll && type <= kScheduleOne; }

// "Account Name" for the one- and all-schedule prints; a summary (layout
// 1) names its lines "Particular", centred over the name's 45 characters.
std::string name_caption(long type, long layout) {
  if (type == kScheduleAll || type == kScheduleOne) return "Account Name";
  if (layout == 1) return util::NPADC(Usual("Particular"), 45);
  return "Account Name";
}

}  // namespace

bool STATEMENT::DEFINECOLUMNS() {
  CLEARCOLUMNLIST();
  NAMECOL = SCHNOCOL = ACISNOCOL = AMTCOL = TOTAMTCOL = {};
  LNAMECOL = LSCHNOCOL = LACISNOCOL = LAMTCOL = LTOTAMTCOL = {};
  LBNAMECOL = LBAMTCOL = ASNAMECOL = ASAMTCOL = SPCCOL = ACISNO1COL = SCHNO1COL = {};
  if (two_sided()) {
    LBNAMECOL = ADDCOLUMN(Symbol("LBNAMECOL"), Usual("LIBILITES"), chars(26), text_column(1, "FONTNORMAL", true, "CAP"));
    LBAMTCOL = ADDAMTCOLUMN(Symbol("LBAMTCOL"), Usual("Amount"), number(13), amount_column(kTPicture, true, true));
    ACISNOCOL = ADDCOLUMN(Symbol("ACISNOCOL"), Usual("Acisno"), chars(7), text_column(1, "FONTCONTINUE", false, "NO"));
    SCHNOCOL = ADDCOLUMN(Symbol("SCHNOCOL"), Usual("SCISNO"), chars(4), text_column(1, "FONTCONTINUE", false, "NO"));
    SPCCOL = ADDCOLUMN(Symbol("SPCCOL"), Usual(""), chars(2), text_column(1, "FONTNORMAL", true, "CAP"));
    ASNAMECOL = ADDCOLUMN(Symbol("ASNAMECOL"), Usual("ASSETS"), chars(26), text_column(1, "FONTNORMAL", true, "CAP"));
    ASAMTCOL = ADDAMTCOLUMN(Symbol("ASAMTCOL"), Usual("Amount"), number(13), amount_column(kTPicture, true, true));
    ACISNO1COL =
        ADDCOLUMN(Symbol("ACISNO1COL"), Usual("Acisno"), chars(7), text_column(1, "FONTCONTINUE", false, "NO"));
    SCHNO1COL = ADDCOLUMN(Symbol("SCHNO1COL"), Usual("SCISNO"), chars(4), text_column(1, "FONTCONTINUE", false, "NO"));
    return true;
  }
  const std::string caption = name_caption(FSELECT, MSELECT);
  LNAMECOL = ADDCOLUMN(Symbol("LNAMECOL"), Usual(caption), chars(45), text_column(1, "FONTNORMAL", false, "CAP"));
  LTOTAMTCOL = ADDAMTCOLUMN(Symbol("LTOTAMTCOL"), Usual("LastYr.(Total)"), number(16),
                            amount_column(kPlainPicture, COMPLASTYEAR, false));
  LAMTCOL = ADDAMTCOLUMN(Symbol("LAMTCOL"), Usual("LastYr.(Detail)"), number(16),
                         amount_column(kPlainPicture, COMPLASTYEAR, false));
  LACISNOCOL = ADDCOLUMN(Symbol("LACISNOCOL"), Usual("Acisno"), chars(7), text_column(1, "FONTCONTINUE", false, "NO"));
  LSCHNOCOL = ADDCOLUMN(Symbol("LSCHNOCOL"), Usual("SCISNO"), chars(4), text_column(1, "FONTCONTINUE", false, "NO"));
  NAMECOL = ADDCOLUMN(Symbol("NAMECOL"), Usual(caption), chars(45), text_column(1, "FONTNORMAL", true, "CAP"));
  // The detail amounts print in every layout: a summary statement's
  // schedule blocks put their sub-schedules' amounts there too.
  AMTCOL = ADDAMTCOLUMN(Symbol("AMTCOL"), Usual("Detail"), number(16), amount_column(kPlainPicture, true, true));
  TOTAMTCOL = ADDAMTCOLUMN(Symbol("TOTAMTCOL"), Usual("Total"), number(16), amount_column(kPlainPicture, true, false));
  ACISNOCOL = ADDCOLUMN(Symbol("ACISNOCOL"), Usual("Acisno"), chars(7), text_column(1, "FONTCONTINUE", false, "NO"));
  SCHNOCOL = ADDCOLUMN(Symbol("SCHNOCOL"), Usual("SCISNO"), chars(4), text_column(1, "FONTCONTINUE", false, "NO"));
  return true;
}

bool STATEMENT::PRINTHEADLINE() {
  if (!schedule_print(FSELECT)) return report::TBWINREPORT::PRINTHEADLINE();
  // A schedule print lays out its own lines: the heading lines alone, no
  // rules and no column captions.
  report::PageChecksOff one_unit(*this);
  auto padded = [](const Usual& e) {
    rt::Array a = e.as_array().copy();
    while (a.size() < 5) a.add(Usual());
    return a;
  };
  for (const Usual& e : HEADLINE.items()) {
    if (e.is_string()) {
      QOUTROW(e, Usual(PAGEWIDTH), Usual(1L), Usual(Symbol("FONTNORMAL")), e);
    } else if (e.is_array() && !e.as_array().empty() && e.as_array()[1].is_array()) {
      QOUTROW();
      for (const Usual& part : e.as_array().items()) {
        const rt::Array b = padded(part);
        QQOUTROW(b[1], b[2], b[3], b[4], b[1]);
      }
    } else if (e.is_array()) {
      const rt::Array b = padded(e);
      QOUTROW(b[1], b[2], b[3], b[4], b[1]);
    }
  }
  return true;
}

}  // namespace quim::accounting::finals

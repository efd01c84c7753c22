#include "data/accounting/addresses.h"

#include "data/accounting/fields.h"
#include "data/accounting/tables.h"
#include "data/filesystem.h"
#include "data/inventory/masters/fieldforce.h"
#include "platform/runtime/error.h"
#include "platform/runtime/symbol.h"
#include "util/strings.h"

namespace quim::data::accounting {

using inventory::log_line;
using rt::Array;
using rt::Usual;

namespace {

std::string column(std::string_view text, std::size_t width) { return padded(util::rtrim(text), width) + " "; }

}  // namespace

const rt::ClassInfo& ACADDRES::klass() {
  static const rt::ClassInfo c =
      table_class<ACADDRES>("ACADDRES");
  return c;
}

Array ACADDRES::FIELDDESC() const { return field_desc(table_decl("ACADDRES")); }
Array ACADDRES::INDEXLIST() const { return index_list(table_decl("ACADDRES")); }

void ACADDRES::fill_email_book(Array& rows, Array& selection) {
  // The caller's arrays are filled in place.
  rows.clear();
  selection.clear();
  auto add = [&](const Usual& name, const Usual& mail, const Usual& code, const Usual& station) {
    rows.add(Usual(Array{name, mail, code, station}));
    selection.add(Usual(Array{code, Usual(false), mail}));
  };
  {
    OrderKept keep(*this);
    SETORDER(Usual("ACADD_NM"));
    for (GOTOP(); !EOF_(); SKIP(1))
      if (!util::trim(text_at(*this, "ACEMAIL")).empty())
        add(FIELDGET(Usual("ACPERSON")), FIELDGET(Usual("ACEMAIL")), FIELDGET(Usual("ACISNO")),
            FIELDGET(Usual("ACSTATION")));
  }
  if (rt::Ref<DBFSERVER> reps = open_existing(*this, "MSR", Usual(1L), true)) {
    for (reps->GOTOP(); !reps->EOF_(); reps->SKIP(1))
      if (!util::trim(text_at(*reps, "MREMAIL")).empty())
        add(reps->FIELDGET(Usual("MRNAME")), reps->FIELDGET(Usual("MREMAIL")), reps->FIELDGET(Usual("MRCODE")),
            reps->FIELDGET(Usual("MRSTATION")));
    reps->CLOSE();
  }
  {
    if (rt::Ref<DBFSERVER> people = open_existing(*this, "SPMAS", Usual(0L), true)) {
      for (people->GOTOP(); !people->EOF_(); people->SKIP(1))
        if (!util::trim(text_at(*people, "SPEMAIL")).empty())
          add(people->FIELDGET(Usual("SPNAME")), people->FIELDGET(Usual("SPEMAIL")), people->FIELDGET(Usual("SPCODE")),
              Usual(""));
      people->CLOSE();
    }
  }
}

bool ACADDRES::pick_from_email_book(const Array& rows, Array& selection, std::string_view title) {
  FilePick pick;
  pick.title = std::string(title);
  pick.height = 20;
  pick.width = 70;
  for (std::size_t i = 1; i <= rows.size(); ++i) {
    Array r = rows[i].as_array();
    pick.rows.push_back(column(inventory::text_of(r[1]), 30) + column(inventory::text_of(r[2]), 30) +
                        column(inventory::text_of(r[3]), 7) + util::rtrim(inventory::text_of(r[4])));
  }
  const auto& picker = file_system_services().pick_files;
  if (!picker) return true;
  std::optional<std::vector<bool>> marks = picker(pick);
  if (!marks) return false;
  for (std::size_t i = 0; i < marks->size() && i < selection.size(); ++i)
    selection[i + 1].as_array()[2] = Usual((*marks)[i]);
  return true;
}

}  // namespace quim::data::accounting

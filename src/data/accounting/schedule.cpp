#include "data/accounting/schedule.h"

#include "data/fieldspecs.h"

namespace quim::data::accounting {

using inventory::field_row;
using inventory::index_file;
using inventory::tag_row;
using rt::Array;
using rt::make_ref;
using rt::Symbol;
using rt::Usual;

namespace {
// The balances are stored as floating numbers of 15 with 2 decimals.
rt::Ref<FIELDSPEC> balance_spec() {
  return make_ref<NFIELDSPEC>(make_label(Symbol("NUMERIC15_2"), "Numeric15_2"), "F", 15, 2);
}
}  // namespace

const rt::ClassInfo& SCHEDULE::klass() {
  using Args = std::span<const Usual>;
  static const rt::ClassInfo c =
      table_class<SCHEDULE>("SCHEDULE").method("APPENDRECORD", [](rt::Object& o, Args a) {
        auto arg = [&](std::size_t i) { return i < a.size() ? a[i] : Usual(); };
        return Usual(static_cast<SCHEDULE&>(o).APPENDRECORD(
            static_cast<int>(inventory::number_of(arg(0))), inventory::text_of(arg(1)), inventory::text_of(arg(2)),
            inventory::logic_of(arg(3)), inventory::logic_of(arg(4)), static_cast<int>(inventory::number_of(arg(5))),
            inventory::text_of(arg(6))));
      });
  return c;
}

Array SCHEDULE::FIELDDESC() const {
  return Array{
      field_row<NUMERIC3>("SCISNO", "IsNo"),
      field_row<CHARACTER40>("SCNAME", "Name"),
      field_row<CHARACTER1>("SCCODE", "Code"),
      field_row<LOGICALFS>("SCGLFLAG", "Gl Flag"),
      field_row<LOGICALFS>("SCSDFLAG", "SD Flag"),
      field_row<NUMERIC3>("SCMISNO", "MIsNo"),
      field_row("SCCURBAL", balance_spec(), "Current Balance"),
      field_row("SCREPBAL", balance_spec(), "Rep. Balance"),
      field_row<CHARACTER1>("SCBSFLAG", "BS Flag"),
      field_row<NUMERIC3>("SCBSISNO", "BS IsNo"),
      field_row<CHARACTER1>("SMBSFLAG", "BS Flag"),
  };
}

Array SCHEDULE::INDEXLIST() const {
  return index_file("SCHEDULE.CDX", {tag_row("SC_NM", "UPPER(SCNAME)"), tag_row("SC_SR", "SCISNO"),
                                     tag_row("SC_SC", "SCMISNO"), tag_row("SC_BS", "SCBSFLAG")});
}

bool SCHEDULE::APPENDRECORD(int number, std::string_view name, std::string_view code, bool general_ledger, bool detail,
                            int master, std::string_view nature) {
  if (!APPEND()) {
    inventory::log_line("SCHEDULE: schedule " + std::to_string(number) + " could not be appended");
    return false;
  }
  return inventory::write_row(
      *this,
      [&] {
        FIELDPUT(Usual("SCISNO"), Usual(static_cast<long>(number)));
        FIELDPUT(Usual("SCNAME"), Usual(std::string(name)));
        FIELDPUT(Usual("SCCODE"), Usual(std::string(code)));
        FIELDPUT(Usual("SCGLFLAG"), Usual(general_ledger));
        FIELDPUT(Usual("SCSDFLAG"), Usual(detail));
        FIELDPUT(Usual("SCMISNO"), Usual(static_cast<long>(master)));
        FIELDPUT(Usual("SCBSFLAG"), Usual(std::string(nature)));
      },
      "Appending schedule " + std::to_string(number), false);
}

}  // namespace quim::data::accounting

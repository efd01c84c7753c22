#include "report/formats/format.h"

#include "data/fieldspecs.h"
#include "data/inventory/common.h"
#include "util/strings.h"

namespace quim::report::formats {

using data::inventory::field_row;
using data::inventory::index_file;
using data::inventory::tag_row;
using rt::Array;
using rt::Usual;

namespace {

FORMAT& self(rt::Object& o) { return static_cast<FORMAT&>(o); }

std::string text_arg(std::span<const Usual> a, std::size_t i) {
  const Usual v = rt::arg(a, i);
  return v.is_string() ? v.str() : std::string();
}

long number_arg(std::span<const Usual> a, std::size_t i) {
  const Usual v = rt::arg(a, i);
  return v.is_number() ? static_cast<long>(v.as_long()) : 0;
}

}  // namespace

const rt::ClassInfo& FORMAT::klass() {
  static const rt::ClassInfo c =
      data::table_class<FORMAT>("FORMAT")
          .method("APPENDRECORD",
                  [](rt::Object& o, std::span<const Usual> a) {
                    return Usual(self(o).APPENDRECORD(text_arg(a, 0), text_arg(a, 1), text_arg(a, 2), number_arg(a, 3)));
                  })
          .access("FMTDESC", [](rt::Object& o) { return Usual(self(o).FMTDESC()); })
          .access("FMTFILE", [](rt::Object& o) { return Usual(self(o).FMTFILE()); })
          .access("FMTTYPEDESC", [](rt::Object& o) { return Usual(self(o).FMTTYPEDESC()); })
          .method("ISFORMATEXIST",
                  [](rt::Object& o, std::span<const Usual> a) { return Usual(self(o).ISFORMATEXIST(number_arg(a, 0))); })
          .method("GETFMTBLOCKS",
                  [](rt::Object& o, std::span<const Usual> a) { return Usual(self(o).GETFMTBLOCKS(text_arg(a, 0))); })
          .method("GETFMTSR", [](rt::Object&, std::span<const Usual>) { return Usual(FORMAT::GETFMTSR()); })
          .method("CREATEFMT",
                  [](rt::Object& o, std::span<const Usual> a) { return Usual(self(o).CREATEFMT(rt::arg(a, 0))); });
  return c;
}

Array FORMAT::FIELDDESC() const {
  using namespace data;
  return Array{
      field_row<CHARACTER2>("FMTSR", "Transaction Type"),   field_row<NUMERIC3>("FMTID", "Format ID"),
      field_row<CHARACTER40>("FMTBLOCK", "Block ID"),       field_row<NUMERIC3>("FMTLINENO", "Line No."),
      field_row<NUMERIC3>("FMTLINEINO", "Line Seq. No."),   field_row<CHARACTER255>("FMTLINE", "Line to Eval"),
      field_row<LOGICALFS>("FMTACTIVE", "Format Status"),
  };
}

Array FORMAT::INDEXLIST() const {
  return index_file("FORMATS.CDX",
                    {
                        tag_row("FMT_ID", "PadL(FMTID,3,'0')"),
                        tag_row("FMT_CD", "PadL(FMTID,3,'0')+Upper(FMTBLOCK)+PadL(FMTLINENO,3,'0')", "FMTLINENO<>-1"),
                        tag_row("FMT_MST", "PadL(FMTID,3,'0')", "FMTLINENO=-1"),
                        tag_row("FMT_DTL", "PadL(FMTID,3,'0')", "FMTLINENO<>-1"),
                        tag_row("FMT_NM", "Upper(FMTBLOCK)", "FMTLINENO=-1"),
                    });
}

std::string FORMAT::FMTDESC() const {
  const Usual v = const_cast<FORMAT*>(this)->FIELDGET(Usual("FMTBLOCK"));
  return v.is_string() ? v.str() : std::string();
}

std::string FORMAT::FMTFILE() const {
  const Usual v = const_cast<FORMAT*>(this)->FIELDGET(Usual("FMTLINE"));
  std::string s = v.is_string() ? v.str() : std::string();
  if (s.size() > 40) s.resize(40);
  return s;
}

std::string FORMAT::FMTTYPEDESC() const {
  const Usual v = const_cast<FORMAT*>(this)->FIELDGET(Usual("FMTLINEINO"));
  return v.is_number() && v.as_long() != 0 ? "Pre-Printed" : "Plain";
}

std::string format_key(long format_id) {
  std::string s = std::to_string(format_id);
  if (s.size() < 3) s.insert(0, 3 - s.size(), '0');
  return s;
}

}  // namespace quim::report::formats

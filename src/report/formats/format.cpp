#include "report/formats/format.h"

namespace quim::report::formats {

const rt::ClassInfo& FORMAT::klass() {
  static const rt::ClassInfo c = data::table_class<FORMAT>("FORMAT");
  return c;
}

long FORMAT::APPENDRECORD(std::string_view, std::string_view, std::string_view, long) { return 0; }
std::string FORMAT::FMTDESC() const { return {}; }
std::string FORMAT::FMTFILE() const { return {}; }
std::string FORMAT::FMTTYPEDESC() const { return {}; }
rt::Array FORMAT::INDEXLIST() const { return {}; }
bool FORMAT::ISFORMATEXIST(long) { return false; }
rt::Array FORMAT::FIELDDESC() const { return {}; }
rt::Array FORMAT::GETFMTBLOCKS(std::string_view) const { return {}; }
rt::Array FORMAT::GETFMTSR() { return {}; }
bool FORMAT::POSTCHANGE(const rt::Usual&, const rt::Usual&) { return true; }
bool FORMAT::POSTCHANGENEWDBF(const rt::Usual&) { return true; }
bool FORMAT::CREATEFMT(const rt::Usual&) { return true; }

long GEN_FMTID() { return 0; }
bool UPDATEFORMAT(std::string_view, long, const rt::Array&, bool) { return true; }
rt::Array GETFMTLAYOUT(std::string_view, long) { return {}; }

}  // namespace quim::report::formats

#include "data/inventory/stock/stockrecords.h"

#include "data/inventory/common.h"
#include "data/inventory/documents/adjhdr.h"
#include "data/inventory/documents/formhdr.h"
#include "data/inventory/documents/note.h"
#include "data/inventory/documents/orderforms.h"
#include "data/inventory/documents/svhdr.h"
#include "data/inventory/masters/location.h"
#include "data/inventory/masters/masterdesc.h"
#include "data/inventory/parties/smthdr.h"
#include "data/inventory/stock/ssaledtl.h"
#include "data/inventory/stock/sthist.h"
#include "data/inventory/stock/stkloc.h"
#include "settings/constants.h"

namespace quim::data::inventory {

using rt::Usual;

void LentTable::attach(const Usual& value) { server_ = desc::server_of(value); }

Usual LentTable::value() const { return server_ ? Usual(rt::Ref<rt::Object>(server_)) : Usual(); }

std::string LentTable::seek_text(const Usual& key, const char* field, std::size_t width) const {
  DBFSERVER* s = get();
  if (!s || !s->SEEK(key)) return std::string(width, ' ');
  return desc::pad(text_of(s->FIELDGET(Usual(field))), width);
}

bool fill_rows(DBFSERVER& s, std::string_view what, const std::function<bool()>& when,
               const std::function<void()>& fill) {
  s.SETORDER(Usual(0));
  bool all = true;
  for (s.GOTOP(); !s.EOF_(); s.SKIP()) {
    if (when && !when()) continue;
    all &= write_row(s, fill, what);
  }
  return all;
}

bool not_held(const DBFSERVER& s, std::string_view what) {
  log_line(std::string(what) + ": " + s.full_name() + " could not be had exclusively; nothing was changed");
  return false;
}

std::string default_series() { return settings::has_sysconst() ? settings::sysconst().DEFAULTSSR : "A"; }
std::string default_location() { return settings::has_sysconst() ? settings::sysconst().DEFLOCATION : "01"; }

void register_stock_record_tables() {
  for (const rt::ClassInfo* c : {&FRFMHDR::klass(),
                                 &FRFMDTL::klass(),
                                 &ORDERFORMBROWSERDETAIL_FRFMHDR::klass(),
                                 &ORDERFORMDETAIL_FRFMDTL::klass(),
                                 &PORDER::klass(),
                                 &ADJHDR::klass(),
                                 &SHORTSTK::klass(),
                                 &SPOSDTL::klass(),
                                 &STPART::klass(),
                                 &TGOOD::klass(),
                                 &SVHDR::klass(),
                                 &SVDTL1::klass(),
                                 &SVDTL2::klass(),
                                 &LOCATION::klass(),
                                 &SERIES::klass(),
                                 &NOTE::klass(),
                                 &FREE::klass(),
                                 &CSVMSG::klass(),
                                 &SSALEDTL::klass(),
                                 &STHIST::klass(),
                                 &HISTORY::klass(),
                                 &SMTHDR::klass(),
                                 &SMTDTL::klass(),
                                 &FORMHDR::klass(),
                                 &FORMDTL::klass(),
                                 &STKLOC::klass(),
                                 &STTFHDR::klass(),
                                 &STTFDTL::klass(),
                                 &TTRAN::klass()})
    rt::register_class(*c);
}

}  // namespace quim::data::inventory

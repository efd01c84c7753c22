// The stock locations (godowns) of a company and the document series known
// at each location: one file each for the whole company. A location's name
// is read by seeking its code under LC_CD; a code the table lacks leaves it
// past its end, where the name reads as blanks.
#pragma once

#include "data/dbfserver.h"

namespace quim::data::inventory {

class LOCATION final : public DBFSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  rt::Array FIELDDESC() const override;
  rt::Array INDEXLIST() const override;
};

class SERIES final : public DBFSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  rt::Array FIELDDESC() const override;
  rt::Array INDEXLIST() const override;
};

}  // namespace quim::data::inventory

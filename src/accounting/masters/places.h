// The place masters: areas, localities, regions and stations, each a list
// (AREABROWSER, LOCALITYBROWSER, REGIONBROWSER, STATIONBROWSER) and an
// entry form (AREAWINDOW, LOCALITYWINDOW, REGIONWINDOW, STATIONWINDOW).
//
// Stations name their area and region. Renaming an area or a region
// renames it in every station that names it (letter case aside), and
// neither is deleted while a station names it.
//
// Promises:
//  - A rename holds every station it changes before anything is written:
//    when one of them cannot be locked (it is being changed elsewhere)
//    the area or region is not saved and the form says why, so a
//    station never keeps a name that no longer exists.
//  - A delete guard that cannot read the station table keeps the row.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "accounting/masters/masterbrowser.h"
#include "accounting/masters/masterform.h"

namespace quim::accounting::masters {

// ---- the rules ---------------------------------------------------------------------

// The octroi type a station shows for what it stores: "P" for "P" or "%",
// otherwise (blank included) "R".
std::string shown_octroi_type(std::string_view stored);

// The stations that name a place, each held under its lock until they
// take the place's new name.
class StationRename {
 public:
  StationRename() = default;
  ~StationRename();
  StationRename(const StationRename&) = delete;
  StationRename& operator=(const StationRename&) = delete;

  // Finds the stations whose `field` names `old_name`, compared
  // upper-cased, and locks each. False, nothing held, when one is locked
  // elsewhere or the table cannot be read; `failure` says why. A company
  // without a station table has nothing to rename.
  bool hold(std::string_view field, std::string_view old_name, std::string* failure = nullptr);
  // Writes the new name into every station held, commits and lets the
  // table go; the number of stations renamed.
  int apply(std::string_view new_name);
  void release();
  bool held() const { return static_cast<bool>(stations_); }

 private:
  rt::Ref<data::DBFSERVER> stations_;
  std::vector<std::int64_t> rows_;
  std::string field_;
};

// ---- the lists -------------------------------------------------------------------

#define QUIM_PLACE_LIST(NAME)                                            \
  class NAME final : public MASTERBROWSER {                              \
   public:                                                               \
    static const rt::ClassInfo& klass();                                 \
    const rt::ClassInfo& class_info() const override { return klass(); } \
    MasterList master_list() const override;                             \
  };
QUIM_PLACE_LIST(AREABROWSER)
QUIM_PLACE_LIST(LOCALITYBROWSER)
QUIM_PLACE_LIST(REGIONBROWSER)
QUIM_PLACE_LIST(STATIONBROWSER)
#undef QUIM_PLACE_LIST

// ---- the forms -------------------------------------------------------------------

// An area or a region: one name, renamed in the stations and guarded
// against deletion while a station names it.
struct NamedPlace {
  const char* window;       // class
  const char* resource;     // dialog resource
  const char* caption;      // window caption
  const char* help;         // hyperlabel help context; may be null
  const char* table;
  const char* field;        // ARNAME
  const char* control;      // MARNAME
  const char* label;        // "Area :"
  const char* key_caption;  // "Area Name"
  const char* series;
  const char* order;
  const char* blank;          // "Blank Area Name"
  const char* station_field;  // SNARNAME
  const char* noun;           // "area"
};

class NAMEDPLACEWINDOW : public MASTERFORM {
 public:
  explicit NAMEDPLACEWINDOW(const NamedPlace& place) : place_(place) {}
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  std::vector<MasterKey> master_keys() const override;
  const char* master_table() const override { return place_.table; }
  bool exempt_from_lock_date() const override { return true; }
  DeleteRefusal delete_refusal() override;

  void INIT() override;
  void TBINIT() override;
  void TBREAD() override;
  void TBUPDATE(bool commit = true) override;
  std::string TBVALIDATERECORD(bool detail_check) override;
  bool TBFORMUNLOAD(bool saved) override;

  // The name as the row held it when it was read (EAREA, EREGION).
  const std::string& stored_name() const { return stored_; }

 protected:
  const NamedPlace& place_;
  std::string stored_;
  StationRename rename_;
};

class AREAWINDOW final : public NAMEDPLACEWINDOW {
 public:
  AREAWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  bool TBSETFOCUS() override;
  const std::string& EAREA() const { return stored_; }
};

class REGIONWINDOW final : public NAMEDPLACEWINDOW {
 public:
  REGIONWINDOW();
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  void TBINIT() override;
  const std::string& EREGION() const { return stored_; }
};

class LOCALITYWINDOW final : public MASTERFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  std::vector<MasterKey> master_keys() const override;
  const char* master_table() const override { return "LOCALITY"; }
  bool exempt_from_lock_date() const override { return true; }

  void INIT() override;
  void TBINIT() override;
  void TBREAD() override;
  void TBUPDATE(bool commit = true) override;
  std::string TBVALIDATERECORD(bool detail_check) override;
  bool TBSETFOCUS() override;
};

class STATIONWINDOW final : public MASTERFORM {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }
  std::vector<MasterKey> master_keys() const override;
  const char* master_table() const override { return "STATION"; }
  bool exempt_from_lock_date() const override { return true; }

  void INIT() override;
  bool POSTINIT(rt::Ref<Window> owner, const rt::Usual& id, const rt::Ref<data::DBFSERVER>& server,
                const rt::Usual& extra) override;
  void TBINIT() override;
  void TBREAD() override;
  void TBUPDATE(bool commit = true) override;
  std::string TBVALIDATERECORD(bool detail_check) override;
  bool TBSETFOCUS() override;
  // The octroi type buttons can be chosen only for a rate above 0.
  bool VALIDOCT(const rt::Usual& rate);

 private:
  void type_buttons(bool on);
};

void register_place_classes();

}  // namespace quim::accounting::masters

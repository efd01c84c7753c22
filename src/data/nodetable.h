// The node table: how the stations working on one company folder share out
// numbers and codes.
//
// "GLOBAL.DBF" in the company's data folder holds one row per number or
// code in use: a kind ("A" held for adding, "M" held for editing, "C" a free
// row, "P" a number handed out and not used), the holder (a station or an
// entry form), the series and the number padded with "0" to 40 characters.
// `GLOBALTABLE` hands out numbers that are unique across the stations
// (`GENERATENO`), marks a code while a form adds or edits it (`ADDREC`,
// `DELREC`), gives each open entry form an identity of its own
// (`GENMACHINEID`), and cleans up what stations that ended without closing
// left behind when the first station opens the company (`REFRESHDATA`).
//
// Promises:
//  - Every read-and-take (a new number, a mark, a form identity) runs under
//    the node table's file lock, taken for that section alone and released
//    on every way out. Two stations never take the same number or mark the
//    same value at once, and a station that dies while it holds the lock
//    loses it with its process: nothing persistent blocks a series.
//  - The FLAG field is kept in the file for the stations' shared layout and
//    is never set by this program.
//  - Boxes are shown only after the lock is released.
//  - The number control is any object with `VALUE` and `OWNER`; the owner
//    answers `GLOBALUNIQUECHECK(number, control, .F.)` and may take the
//    control through the assign `GLOBALNOCTRL`. An owner without the check
//    accepts every number. The control given to `ADDREC` answers `CAPTION`.
#pragma once

#include <string>
#include <string_view>

#include "data/dbfserver.h"
#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::data {

class GLOBALTABLE final : public DBFSERVER {
 public:
  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  rt::Array FIELDDESC() const override;
  rt::Array INDEXLIST() const override;
  // The file is "GLOBAL", whatever the class is called.
  void PREINIT(const rt::Usual& arg) override;

  // The series of the form-identity rows.
  static std::string GLOBALMIDSR() { return "GLBMI"; }

  // REFRESHDATA, then the base open with the same arguments. True.
  bool OPEN(const rt::Usual& order = {}, const rt::Usual& shared = {}, const rt::Usual& read_only = {}) override;
  // While the server is closed: creates missing files; when the table can
  // be had exclusively, turns held-for-adding rows into pending ones, drops
  // the pending rows and the form identities of the last run, and packs.
  bool REFRESHDATA();

  // Places a number unique across the stations in the control: the holder's
  // own held number, the lowest pending one, or the larger of the proposal
  // (the control's value) and one more than the series' highest held
  // number. False (the control unchanged) when the lock or a row cannot be
  // had; the reason has been shown.
  bool GENERATENO(const rt::Usual& holder, rt::Object& control, const rt::Usual& series);
  // Marks a value as held by the holder for adding or editing; false when
  // another holder marks it (the box says so) or no row can be had. An
  // empty value needs no mark.
  bool ADDREC(const rt::Usual& holder, const rt::Usual& adding, const rt::Usual& series, const rt::Usual& value,
              rt::Object* control);
  // True when no other holder marks the value for adding or editing.
  bool __SEEKINGLOBAL(const rt::Usual& holder, const rt::Usual& adding, const rt::Usual& series,
                      const rt::Usual& value, rt::Object* control);
  // Moves the holder's mark of that kind and series to the value, or makes one.
  bool __ADDINGLOBAL(const rt::Usual& holder, const rt::Usual& adding, const rt::Usual& series,
                     const rt::Usual& value, rt::Object* control);
  // Releases the holder's mark: a number held for adding whose entry was
  // not saved goes back as pending (unless the kind flag is "M"), anything
  // else becomes a free row. Always true.
  bool DELREC(const rt::Usual& holder, const rt::Usual& adding, const rt::Usual& series, const rt::Usual& value,
              const rt::Usual& saved, const rt::Usual& kind_flag = rt::Usual("T"));
  // Releases whatever value the holder marks in the series for adding or
  // editing, as DELREC releases one value: a master form leaving a row
  // gives up its mark even when its control no longer holds the value it
  // marked. Always true.
  bool release_series(const rt::Usual& holder, const rt::Usual& adding, const rt::Usual& series,
                      const rt::Usual& saved, const rt::Usual& kind_flag = rt::Usual("T"));
  // A form identity no open form of that class holds (15 characters).
  std::string GENMACHINEID(const rt::Usual& class_name);
  bool DELMACHINEID(const rt::Usual& class_name, const rt::Usual& form_id);

  // ---- how the current row reads in the node-table viewer -------------------
  // The kind in words, 10 characters: "Appending", "Editing", "Canceled",
  // "Pending", or blanks for any other kind.
  std::string TRNIDDESC();
  // The holder's first 13 characters and, for a form identity (last
  // character above code 128), the form counter right-aligned in two places;
  // else two blanks.
  std::string USERIDDESC();
  // The number without its leading "0" characters, 40 characters.
  std::string NUMBERVALUE();

 private:
  class TakeLock;
  std::string holder_of(const rt::Usual& holder) const;
  std::string text(const char* field);
  void put(const char* field, const std::string& value);
  // Stands on a free row (locked) or a new one; false when neither can be had.
  bool take_free_row();
  // The check of __SEEKINGLOBAL: the box text when another holder marks
  // the value, else empty.
  std::string foreign_mark(const std::string& holder, const std::string& sr, const std::string& no,
                           rt::Object* control);
  bool add_mark(const std::string& holder, bool adding, const std::string& sr, const std::string& no);
};

// ---- the program-wide instance ---------------------------------------------------

// Closes the program-wide instance and opens a new one with the given share
// mode and read-only flag (nil: the defaults); true when it is open.
bool GLOBALOPEN(const rt::Usual& shared = {}, const rt::Usual& read_only = {});
// Closes and forgets the program-wide instance. True.
bool GLOBALCLOSE();
// True when another station has the company open; the box "Sharing By
// Others" is shown when asked. On false the instance stays open
// exclusively until the caller reopens it shared.
bool GLOBALISUSEDBYOTHERNODE(bool show_message = true);
// The program-wide instance; null while there is none.
GLOBALTABLE* global_table();

// ---- identities -------------------------------------------------------------------

// The station identity of a host: "W" and the upper-case host name padded
// to 15 characters. A name longer than 14 characters keeps its first 9 and
// ends in 5 characters derived from the whole name, so hosts whose names
// share a long prefix get different identities.
std::string station_identity(std::string_view host_name);
// MACHINEID of the global constants object when one is installed, else the
// identity of this host.
std::string machine_id();

// ---- table files ------------------------------------------------------------------

// An index-list key as a code block with its text.
rt::Usual key_block(std::string_view key_text);

}  // namespace quim::data

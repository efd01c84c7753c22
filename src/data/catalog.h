// The catalogue of a company's data files and the maintenance run over it.
//
// `TBFILESYSTEM` knows which tables make up a company's data, by the names
// of their table classes only: the folder, file name, principal prefix,
// fields and indexes of each table come from its class. A catalogue entry
// is the pair {class name, principal prefix}; the prefix is the principal
// code for a table kept per principal company and "" for the others.
//
//   TBFILESYSTEM all;                                  // the whole catalogue
//   TBFILESYSTEM designer(rt::Usual(rt::Symbol("FILELISTOFUTILITY")));
//   TBFILESYSTEM one(rt::Usual(rt::Array{"TRNLOG"}));  // a list of one's own
//   one.SHOW("I");                                     // see filesystem.h
//
// The list methods append to the array they are given (arrays are shared,
// so the caller's array grows) and return it, so that they can be chained.
// Only FILELISTOFVELMORIX chooses the prefix (the current principal when
// several principals are kept and none is given, none when only one is);
// the other list methods use the prefix as given.
//
// The catalogue names the table classes of the whole program; a name whose
// class is not (or not yet) known is reported by the run, which goes on
// with the other tables.
#pragma once

#include <string>

#include "platform/runtime/object.h"
#include "platform/runtime/usual.h"

namespace quim::data {

class TBFILESYSTEM : public rt::Object {
 public:
  // Builds AFILELIST from the list source: an array is taken as it is; a
  // symbol or the name of a list method is sent to this instance with
  // `argument`; anything else sends FILELIST with `argument`. Bare names
  // become entries with the empty prefix; entries are copied.
  explicit TBFILESYSTEM(const rt::Usual& source = {}, const rt::Usual& argument = {});

  static const rt::ClassInfo& klass();
  const rt::ClassInfo& class_info() const override { return klass(); }

  // ---- the catalogue ------------------------------------------------------------
  // The whole catalogue: FILELISTOFVELMORIX(prefix, list, true, false, true).
  rt::Array FILELIST(const rt::Usual& prefix = {}, const rt::Usual& list = {});
  // The inventory and company area, then the accounting and system areas
  // (with accounts), the designer area, and the mailing-list area (with the
  // other areas).
  rt::Array FILELISTOFVELMORIX(const rt::Usual& prefix = {}, const rt::Usual& list = {},
                               const rt::Usual& with_accounts = {}, const rt::Usual& reserved = {},
                               const rt::Usual& with_other_areas = {});
  // The accounting area, then the system area with the same prefix.
  rt::Array FILELISTOFACCOUNT(const rt::Usual& prefix = {}, const rt::Usual& list = {});
  // The system area: the user tables take the prefix, the others none.
  rt::Array FILELISTOFWINSYSTEM(const rt::Usual& prefix = {}, const rt::Usual& list = {});
  // The report and query designer area; the prefix is not used.
  rt::Array FILELISTOFUTILITY(const rt::Usual& prefix = {}, const rt::Usual& list = {});
  // The mailing-list area, then (with system tables) the system area.
  rt::Array FILELISTOFPA(const rt::Usual& list = {}, const rt::Usual& prefix = {},
                         const rt::Usual& with_system = {});

  // ---- the maintenance run (filesystem.cpp) ------------------------------------
  // Runs one mode over the list or the part of it the user picks; see
  // filesystem.h. True when a run took place.
  bool SHOW(const rt::Usual& mode, const rt::Usual& preselect_all = {}, const rt::Usual& ask = {},
            const rt::Usual& caption = {}, const rt::Usual& check_nodes = {}, const rt::Usual& extra = {});
  // Runs one mode over the list (default: a copy of AFILELIST) inside the
  // progress window. True.
  bool RUN(const rt::Usual& mode, const rt::Usual& list = {}, const rt::Usual& caption = {},
           const rt::Usual& extra = {});
  // The steps: the check and repair, creation of missing tables, index
  // rebuild, index rebuild from nothing, erasing a company's index files,
  // removal of blank records. Each works through the list in order and
  // returns true.
  bool _CHECKDBF(const rt::Array& list);
  bool _CREATEDBF(const rt::Array& list);
  bool _CREATENTX(const rt::Array& list);
  bool _DELETECDX(const rt::Array& list);
  bool _DELETECOMPANYCDX(const rt::Array& list, const rt::Usual& company);
  bool _DELETEBLANKREC(const rt::Array& list, const rt::Usual& unused = {});

  // ---- instance variables ----------------------------------------------------------
  rt::Array AFILELIST;
  bool LREPFLAG = false;
  rt::Usual OSCROLLBARPROCESS;

 private:
  // True when the progress window's Quit was confirmed.
  bool quit_confirmed() const;
};

// A catalogue entry {name, prefix}.
rt::Usual catalogue_entry(std::string name, std::string prefix = {});

}  // namespace quim::data

// The one-time conversion of the packing slips' credit/debit entries into
// ordinary credit/debit notes.
//
// Older data kept the customer notes made with a packing slip in three
// forms: notes of series "k" numbered like their slip, notes of any series
// linked to a slip's challan (CHPHSEQNO), and notes of series "K" marked
// earlier as having no lines of their own. Each becomes a note of series
// "o" with a new number in its sub-series; its lines and stock lines are
// renumbered with it and the packing slip points at it. The lines a linked
// note had of its own keep a header of their old number. Then the slips of
// the principal are reposted.
//
// Promises:
//  - A note changes whole or not at all: its header, its lines, their stock
//    lines and its packing slip are all locked before the first is written;
//    when one cannot be locked nothing of the note changes and the note is
//    named at the end. Nothing loops on a locked record.
//  - The records are collected first and visited by record number, so a
//    rewritten key is never met again.
//  - No index tag is added to the tables' shared index files.
//  - The principal that was current is current again afterwards, however
//    the run ends.
#pragma once

#include <string>
#include <vector>

#include "platform/gui/window.h"

namespace quim::maintenance::startup {

struct PackConversion {
  int converted = 0;                  // notes turned into series "o"
  int marked = 0;                     // "k" notes without lines marked "K"
  int unmarked = 0;                   // "K" notes without linked lines back to "k"
  int headers_added = 0;              // headers made for a linked note's own lines
  std::vector<std::string> skipped;   // notes left because a record was locked
};

// The conversion of the current principal's notes (no box, no reposting).
PackConversion convert_packing_notes();

// The command and the packing-slip table's after-restructure step: the
// information box, then the conversion principal by principal, each
// followed by the reposting of its packing slips. True.
bool CONVERTPACKINGCRDREXIST(gui::Window& shell);

}  // namespace quim::maintenance::startup

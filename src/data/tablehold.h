// A hold on one slot of a table between stations: a lock of the station's
// process on a byte of the table's file that the table driver never uses
// (past its open-mode, index and memo locks, before its record locks), so
// it excludes neither records nor the file lock. Stations that ask for the
// same slot of the same table exclude each other; the hold goes with the
// scope, or with the process when it dies. Nothing is written. A file that
// cannot be opened for the hold is no hold of another station: error() says
// what failed.
#pragma once

#include <cstdint>
#include <string>

#include "data/dbfserver.h"

namespace quim::data {

class TableHold {
 public:
  // Waits for the slot as a record lock waits (tries below 1: the run-wide
  // setting); held() tells whether it was had.
  TableHold(DBFSERVER& table, std::uint32_t slot, int tries = 0);
  ~TableHold();
  TableHold(const TableHold&) = delete;
  TableHold& operator=(const TableHold&) = delete;
  bool held() const { return held_; }
  // Why the hold could not even be asked for (the file not opened); empty
  // when the slot was asked for.
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  long long at_ = 0;
  bool held_ = false;
  std::string error_;
};

}  // namespace quim::data

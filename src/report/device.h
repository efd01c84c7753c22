// Where the bytes of a text report go.
//
// A text report writes one print file: each line is CR LF, the left margin
// and the line's text, with the printer's control codes and line-drawing
// bytes inside. The report hands those bytes to a TextDevice and tells it
// where each page ends; what happens with them is the device's business:
//
//   CaptureDevice     keeps every page in memory (the tests compare it with
//                     expected text)
//   PrintFileDevice   the station's own print file in the company folder,
//                     which the preview shows and the printer copy sends
//   FileOutputDevice  a file the user named, written beside its place and
//                     renamed into it only when the run completes
//
// A device is opened once per run and then either closed (the output is
// complete) or abandoned (the run failed: nothing half-written is left
// looking complete). Drawn pages and grid rows have devices of their own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/files.h"

namespace quim::report {

class TextDevice {
 public:
  virtual ~TextDevice() = default;
  // Opens for one run; false with the reason when the output cannot open.
  virtual bool open(std::string& why) = 0;
  // Bytes of the print file, in order. False once a write has failed (the
  // reason is kept for close()).
  virtual bool write(std::string_view bytes) = 0;
  // The page that was being written has ended (its fill or form feed is
  // already written).
  virtual void page_end() {}
  // The output is complete; false with the reason when it could not be
  // finished (a short write, a failed close). The device is closed either way.
  virtual bool close(std::string& why) = 0;
  // The run failed: drop what was written. Never throws.
  virtual void abandon() noexcept {}
  // The finished file, for devices that write one; empty otherwise.
  virtual std::string path() const { return {}; }
};

// Keeps the output in memory, page by page.
class CaptureDevice final : public TextDevice {
 public:
  bool open(std::string& why) override;
  bool write(std::string_view bytes) override;
  void page_end() override;
  bool close(std::string& why) override;
  void abandon() noexcept override;

  // Every byte written, in order.
  const std::string& bytes() const { return bytes_; }
  // The pages' bytes; the last page is complete once the device is closed.
  const std::vector<std::string>& pages() const { return pages_; }
  bool opened() const { return opened_; }
  bool closed() const { return closed_; }
  bool abandoned() const { return abandoned_; }
  // The lines of a page's bytes: split at CR LF, the empty piece before the
  // first line break left out.
  static std::vector<std::string> lines(std::string_view page);

 private:
  std::string bytes_;
  std::string current_;
  std::vector<std::string> pages_;
  bool opened_ = false, closed_ = false, abandoned_ = false;
};

// The station's print file: "<prefix>.PRN", else "<prefix>01.PRN" to
// "<prefix>99.PRN", in `folder`, each created exclusively, so two stations
// (or two runs) never share one. The prefix carries the station's id.
class PrintFileDevice final : public TextDevice {
 public:
  PrintFileDevice(std::string folder, std::string prefix);
  ~PrintFileDevice() override;
  bool open(std::string& why) override;
  bool write(std::string_view bytes) override;
  bool close(std::string& why) override;
  void abandon() noexcept override;
  std::string path() const override { return path_; }

 private:
  bool flush();
  std::string folder_, prefix_, path_, buffer_, error_;
  std::uint64_t written_ = 0;
  int fd_ = -1;
};

// A file the user chose: written to a temporary file beside it and renamed
// into place on close; an existing file is replaced only then.
class FileOutputDevice final : public TextDevice {
 public:
  explicit FileOutputDevice(std::string target);
  ~FileOutputDevice() override;
  bool open(std::string& why) override;
  bool write(std::string_view bytes) override;
  bool close(std::string& why) override;
  void abandon() noexcept override;
  std::string path() const override { return target_; }

 private:
  bool flush();
  std::string target_, buffer_, error_;
  os::AtomicFile file_;
};

// The first print-file name of a prefix: its first six characters, trimmed.
std::string print_file_base(std::string_view prefix);

// Printers a text report may be sent to. A port name from the settings
// ("PRN", "LPT1", "COM2", a queue's name) is only ever resolved to a
// printer queue that exists or to one of the fixed local printer devices;
// it is never used as a path.
struct PrinterTarget {
  enum Kind { None, Queue, Device } kind = None;
  std::string name;  // the queue's name or the device's path
  std::string why;   // for None: why the port names no printer
};

// The printer queues the station knows (default first when there is one).
struct PrinterQueues {
  std::vector<std::string> names;
  std::string default_name;
};

// The fixed local devices: LPT1-3 and the parallel and USB line printers.
const std::vector<std::pair<std::string, std::string>>& local_printer_devices();

PrinterTarget resolve_printer_target(std::string_view port, const PrinterQueues& queues);

// The ports of this station that are pointed at a print queue (the printer
// port mapping): a mapped port whose queue the station knows resolves to
// that queue. Kept in the user's settings folder ("ports.map", one line
// "PORT=queue"); nothing is mapped while there is no such folder.
std::string mapped_port_queue(std::string_view port);
// Points the port at the queue; an empty queue clears the port's mapping.
// Empty on success, else what failed.
std::string set_port_queue(std::string_view port, std::string_view queue);

// Copies a finished print file to a local printer device `copies` times:
// the device must exist (nothing is ever created at its path); every copy's
// byte count and close are checked. Empty on success, else what failed.
std::string copy_to_device(const std::string& file, const std::string& device, int copies);

// What the program offers for printer queues: the list, and printing a
// print file's bytes on a queue as plain text pages (`copies` times).
// Empty on success, else the reason.
struct PrinterServices {
  std::function<PrinterQueues()> queues;
  std::function<std::string(const std::string& queue, const std::string& file, int copies, int page_length)>
      print_text;
};
PrinterServices& printer_services();

}  // namespace quim::report

// The services that only the Qt program provides, installed by its start
// for as long as it runs: the program's own message boxes for the utility
// library's boxes, the rich edit's print engine, the bell, and the printer
// queues that text reports print on.
#pragma once

#include <memory>

#include "platform/qt/page_printer.h"
#include "ui/controls/richedit.h"

namespace quim::app {

class QtServices {
 public:
  QtServices();
  ~QtServices();
  QtServices(const QtServices&) = delete;
  QtServices& operator=(const QtServices&) = delete;

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

// The rich edit's view of a Qt page printer (a printer by name, or a PDF
// file in its place).
std::unique_ptr<ui::RichPrintDevice> rich_print_device(std::unique_ptr<qt::PagePrinter> printer);
// The layout engine that lays a rich edit's text out on such a device.
ui::RichTextLayout& qt_rich_text_layout();

}  // namespace quim::app

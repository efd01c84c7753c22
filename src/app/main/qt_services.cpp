#include "app/main/qt_services.h"

#include <QApplication>

#include "app/errorhandler.h"
#include "ui/msgbox.h"
#include "util/messages.h"

namespace quim::app {

namespace {

long to_pixels(long twips, long per_inch) { return static_cast<long>((static_cast<long long>(twips) * per_inch + 720) / 1440); }

class QtRichDevice final : public ui::RichPrintDevice {
 public:
  explicit QtRichDevice(std::unique_ptr<qt::PagePrinter> p) : p_(std::move(p)) {}
  long physical_width() const override { return p_->physical_width(); }
  long physical_height() const override { return p_->physical_height(); }
  long pixels_per_inch_x() const override { return p_->pixels_per_inch_x(); }
  long pixels_per_inch_y() const override { return p_->pixels_per_inch_y(); }
  bool start_doc(const std::string& name) override { return p_->start_doc(name); }
  bool start_page() override { return p_->start_page(); }
  bool end_page() override { return p_->end_page(); }
  bool end_doc() override { return p_->end_doc(); }
  void text_out(long x, long y, const std::string& text) override { p_->text_out(x, y, text); }
  qt::PagePrinter& printer() { return *p_; }

 private:
  std::unique_ptr<qt::PagePrinter> p_;
};

class QtRichLayout final : public ui::RichTextLayout {
 public:
  long format_range(ui::RichPrintDevice& dev, const std::string& text, const ui::TwipRect& print,
                    const ui::TwipRect&, long first, long last, bool draw) override {
    auto* d = dynamic_cast<QtRichDevice*>(&dev);
    if (!d) return first;  // not a device of ours: nothing laid out
    const long x = d->pixels_per_inch_x(), y = d->pixels_per_inch_y();
    const qt::PixelRect area{to_pixels(print.left, x), to_pixels(print.top, y), to_pixels(print.right, x),
                             to_pixels(print.bottom, y)};
    return d->printer().format_range(text, area, first, last, draw);
  }
};

}  // namespace

std::unique_ptr<ui::RichPrintDevice> rich_print_device(std::unique_ptr<qt::PagePrinter> printer) {
  if (!printer) return nullptr;
  return std::make_unique<QtRichDevice>(std::move(printer));
}

ui::RichTextLayout& qt_rich_text_layout() {
  static QtRichLayout layout;
  return layout;
}

struct QtServices::Saved {
  util::BoxHandler boxes;
  ui::RichTextPrinting printing;
  std::function<void()> beep;
};

QtServices::QtServices() : saved_(std::make_unique<Saved>()) {
  // The utility library's boxes go through the program's own box windows.
  saved_->boxes = ui::install_message_boxes();
  saved_->printing = ui::rich_text_printing();
  ui::rich_text_printing().open_printer = [](const std::string& device) {
    return rich_print_device(qt::PagePrinter::open(device));
  };
  ui::rich_text_printing().layout = &qt_rich_text_layout();
  saved_->beep = error_handler_services().beep;
  error_handler_services().beep = [] { QApplication::beep(); };
}

QtServices::~QtServices() {
  // Boxes go back to the standard error stream.
  util::set_box_handler(std::move(saved_->boxes));
  ui::rich_text_printing() = saved_->printing;
  error_handler_services().beep = saved_->beep;
}

}  // namespace quim::app

#include "app/main/qt_services.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <fstream>
#include <sstream>

#include "app/errorhandler.h"
#include "app/main/qt_pages.h"
#include "data/dbfserver.h"
#include "platform/qt/canvas_printer.h"
#include "report/graph/graphprint.h"
#include "report/device.h"
#include "report/drawn.h"
#include "ui/dialogs/msgbox.h"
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

// A chart's page on the default printer or in a PDF file.
class QtChartPage final : public report::graph::ChartPageDevice {
 public:
  explicit QtChartPage(std::unique_ptr<qt::CanvasPrinter> p) : p_(std::move(p)) {}
  long width() const override { return p_->width(); }
  long height() const override { return p_->height(); }
  bool print(const gui::PageCanvas& page, std::string& why) override { return p_->print(page, why); }

 private:
  std::unique_ptr<qt::CanvasPrinter> p_;
};

std::unique_ptr<report::graph::ChartPageDevice> chart_page(std::unique_ptr<qt::CanvasPrinter> p) {
  if (!p) return nullptr;
  return std::make_unique<QtChartPage>(std::move(p));
}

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

// A byte of a print file as the page shows it: the line-drawing bytes of
// code page 437 as box characters, other bytes as Latin-1.
QChar page_char(unsigned char b) {
  switch (b) {
    case 179: return QChar(0x2502);
    case 180: return QChar(0x2524);
    case 191: return QChar(0x2510);
    case 192: return QChar(0x2514);
    case 193: return QChar(0x2534);
    case 194: return QChar(0x252C);
    case 195: return QChar(0x251C);
    case 196: return QChar(0x2500);
    case 197: return QChar(0x253C);
    case 217: return QChar(0x2518);
    case 218: return QChar(0x250C);
    default: return QChar(b < 32 ? ' ' : b);
  }
}

report::PrinterQueues printer_queues() {
  report::PrinterQueues q;
  for (const QString& n : QPrinterInfo::availablePrinterNames()) q.names.push_back(n.toStdString());
  q.default_name = QPrinterInfo::defaultPrinterName().toStdString();
  return q;
}

// A text report's print file on a printer queue: its lines in a fixed-pitch
// font, a page at each form feed or each `page_length` lines.
std::string print_text_on_queue(const std::string& queue, const std::string& file, int copies, int page_length) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(queue));
  if (info.isNull()) return "The printer " + queue + " is not installed";
  std::ifstream in(file, std::ios::binary);
  if (!in) return "Failed to read " + file;
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string bytes = ss.str();
  std::vector<std::vector<QString>> pages(1);
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t e = bytes.find('\n', at);
    std::string line = bytes.substr(at, e == std::string::npos ? std::string::npos : e - at);
    at = e == std::string::npos ? bytes.size() : e + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    QString text;
    for (unsigned char b : line) {
      if (b == 12) {
        pages.emplace_back();
        continue;
      }
      text += page_char(b);
    }
    if (page_length > 0 && static_cast<int>(pages.back().size()) >= page_length) pages.emplace_back();
    pages.back().push_back(text);
  }
  while (!pages.empty() && pages.back().empty()) pages.pop_back();
  if (pages.empty()) return {};
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setCopyCount(std::max(1, copies));
  printer.setDocName(QStringLiteral("Report"));
  QPainter p;
  if (!p.begin(&printer)) return "The printer " + queue + " could not start the report";
  const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
  QFont font(QStringLiteral("Liberation Mono"));
  font.setStyleHint(QFont::TypeWriter);
  const int lines = std::max(page_length, 1);
  font.setPixelSize(std::max(4, static_cast<int>(area.height() / lines * 0.9)));
  p.setFont(font);
  const QFontMetricsF fm(font, &printer);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (i > 0 && !printer.newPage()) return "The printer " + queue + " stopped taking the report's pages";
    qreal y = fm.ascent();
    for (const QString& l : pages[i]) {
      p.drawText(QPointF(0, y), l);
      y += area.height() / lines;
    }
  }
  if (!p.end()) return "The printer " + queue + " did not take the report";
  return {};
}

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
  report::PrinterServices printers;
  QMetaObject::Connection settle_appends;
  report::PageDeviceServices pages;
  report::graph::GraphPrintServices charts;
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
  saved_->printers = report::printer_services();
  report::printer_services().queues = printer_queues;
  report::printer_services().print_text = print_text_on_queue;
  // An append held for its commit ends before the program waits for the
  // user, in the main loop and in every modal one alike.
  if (QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance())
    saved_->settle_appends = QObject::connect(events, &QAbstractEventDispatcher::aboutToBlock,
                                              [] { data::settle_held_appends(); });
  saved_->pages = report::page_device_services();
  report::page_device_services().printer = qt_page_printer;
  report::page_device_services().pdf = qt_page_pdf;
  saved_->charts = report::graph::graph_print_services();
  report::graph::graph_print_services().printer = [](const std::string& job, std::string& why) {
    return chart_page(qt::CanvasPrinter::open_default(job, why));
  };
  report::graph::graph_print_services().pdf = [](const std::string& path, const std::string& job, std::string& why) {
    return chart_page(qt::CanvasPrinter::open_pdf(path, job, why));
  };
}

QtServices::~QtServices() {
  // Boxes go back to the standard error stream.
  util::set_box_handler(std::move(saved_->boxes));
  ui::rich_text_printing() = saved_->printing;
  error_handler_services().beep = saved_->beep;
  report::printer_services() = saved_->printers;
  QObject::disconnect(saved_->settle_appends);
  report::page_device_services() = saved_->pages;
  report::graph::graph_print_services() = saved_->charts;
}

}  // namespace quim::app

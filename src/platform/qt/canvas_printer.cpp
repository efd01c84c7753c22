#include "platform/qt/canvas_printer.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cerrno>
#include <cstring>

#include "platform/os/files.h"
#include "platform/qt/page_canvas_view.h"
#include "platform/qt/pictures.h"
#include "platform/qt/window_view.h"

namespace quim::qt {

namespace {

constexpr double kPageDpi = 96.0;

}  // namespace

struct CanvasPrinter::State {
  std::unique_ptr<QPrinter> printer;
  std::unique_ptr<QBuffer> bytes;
  std::unique_ptr<QPdfWriter> pdf;
  std::unique_ptr<os::AtomicFile> file;
  QPagedPaintDevice* device() const {
    return printer ? static_cast<QPagedPaintDevice*>(printer.get()) : static_cast<QPagedPaintDevice*>(pdf.get());
  }
  QRectF area() const {
    QPagedPaintDevice* d = device();
    return d->pageLayout().paintRectPixels(d->logicalDpiX());
  }
  double scale() const { return device()->logicalDpiX() / kPageDpi; }
};

CanvasPrinter::CanvasPrinter(std::unique_ptr<State> s) : s_(std::move(s)) {}
CanvasPrinter::~CanvasPrinter() {
  if (s_ && s_->file) s_->file->discard();
}

std::unique_ptr<CanvasPrinter> CanvasPrinter::open_default(const std::string& job, std::string& why) {
  QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    const QStringList names = QPrinterInfo::availablePrinterNames();
    if (names.isEmpty()) {
      why = "No printer is installed";
      return nullptr;
    }
    info = QPrinterInfo::printerInfo(names.front());
  }
  auto s = std::make_unique<State>();
  s->printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  s->printer->setDocName(QString::fromStdString(job));
  // Drawn at 96 dpi: the page's pixels and its fonts in points agree.
  s->printer->setResolution(static_cast<int>(kPageDpi));
  if (!s->printer->isValid()) {
    why = "The printer " + info.printerName().toStdString() + " is not ready";
    return nullptr;
  }
  return std::unique_ptr<CanvasPrinter>(new CanvasPrinter(std::move(s)));
}

std::unique_ptr<CanvasPrinter> CanvasPrinter::open_pdf(const std::string& path, const std::string& job,
                                                       std::string& why) {
  auto s = std::make_unique<State>();
  s->file = std::make_unique<os::AtomicFile>();
  if (int err = s->file->open(path)) {
    why = "The PDF file " + path + " cannot be created: " + std::strerror(err);
    return nullptr;
  }
  s->bytes = std::make_unique<QBuffer>();
  s->bytes->open(QIODevice::WriteOnly);
  s->pdf = std::make_unique<QPdfWriter>(s->bytes.get());
  s->pdf->setResolution(static_cast<int>(kPageDpi));
  s->pdf->setTitle(QString::fromStdString(job));
  s->pdf->setPageSize(QPageSize(QPageSize::A4));
  s->pdf->setPageOrientation(QPageLayout::Landscape);
  s->pdf->setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
  return std::unique_ptr<CanvasPrinter>(new CanvasPrinter(std::move(s)));
}

long CanvasPrinter::width() const { return static_cast<long>(s_->area().width() / s_->scale()); }
long CanvasPrinter::height() const { return static_cast<long>(s_->area().height() / s_->scale()); }

bool CanvasPrinter::print(const gui::PageCanvas& page, std::string& why) {
  QPainter p;
  if (!p.begin(s_->device())) {
    why = "The printer could not start the graph";
    return false;
  }
  p.scale(s_->scale(), s_->scale());
  paint_strokes(p, page.strokes(), QFont(QStringLiteral("Arial")));
  if (!p.end()) {
    why = "The printer did not take the graph";
    return false;
  }
  if (!s_->file) return true;
  s_->pdf.reset();  // the writer finishes the document
  const QByteArray& data = s_->bytes->data();
  int err = s_->file->write(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
  if (!err) err = s_->file->commit();
  if (err) {
    why = "The PDF file " + s_->file->target() + " could not be written: " + std::strerror(err);
    s_->file->discard();
    return false;
  }
  return true;
}

}  // namespace quim::qt

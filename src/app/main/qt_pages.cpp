#include "app/main/qt_pages.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>

#include <cstring>

#include "platform/os/files.h"
#include "platform/qt/pictures.h"

namespace quim::app {

namespace {

QString latin1(std::string_view s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

class QtPagePlotter final : public report::Plotter {
 public:
  // A printer queue.
  explicit QtPagePlotter(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)), device_(printer_.get()) {}
  // A PDF file: the document is made in memory and written to `file`,
  // which replaces its target when the document is finished.
  QtPagePlotter(std::unique_ptr<QBuffer> bytes, std::unique_ptr<os::AtomicFile> file)
      : bytes_(std::move(bytes)),
        pdf_(std::make_unique<QPdfWriter>(bytes_.get())),
        device_(pdf_.get()),
        file_(std::move(file)) {}
  QPdfWriter& pdf() { return *pdf_; }
  ~QtPagePlotter() override { abandon(); }

  bool begin_document() override {
    if (painter_.isActive()) return true;
    return painter_.begin(device_);
  }
  bool NEWPAGE() override { return device_->newPage(); }
  report::TextSize SIZETEXT(std::string_view text) const override {
    const QFontMetrics fm(qfont(), device_);
    return {fm.horizontalAdvance(latin1(text)), fm.height()};
  }
  void draw_text(long x, long y, std::string_view text) override {
    if (!painter_.isActive()) return;
    const QFont f = qfont();
    const QFontMetrics fm(f, device_);
    painter_.setFont(f);
    painter_.setPen(Qt::black);
    painter_.drawText(QPoint(static_cast<int>(x), static_cast<int>(flip(y) - fm.descent())), latin1(text));
  }
  void draw_line(long x1, long y1, long x2, long y2, int pen, bool dotted) override {
    if (!painter_.isActive()) return;
    QPen p(Qt::black);
    p.setWidth(std::max(1, pen));
    if (dotted) p.setStyle(Qt::DotLine);
    painter_.setPen(p);
    painter_.drawLine(static_cast<int>(x1), static_cast<int>(flip(y1)), static_cast<int>(x2),
                      static_cast<int>(flip(y2)));
  }
  void draw_bitmap(long left, long bottom, long width, long height, std::string_view resource) override {
    if (!painter_.isActive()) return;
    const QPixmap pm = qt::picture(resource);
    if (pm.isNull()) return;
    painter_.drawPixmap(QRect(static_cast<int>(left), static_cast<int>(flip(bottom + height)),
                              static_cast<int>(width), static_cast<int>(height)),
                        pm);
  }
  report::TextSize area() const override {
    const QRectF r = printer_ ? printer_->pageLayout().paintRectPixels(printer_->resolution())
                              : pdf_->pageLayout().paintRectPixels(pdf_->resolution());
    return {static_cast<long>(r.width()), static_cast<long>(r.height())};
  }
  double dots_per_inch_y() const override { return device_->logicalDpiY(); }
  double print_area_vert_inch() const override {
    const double dpi = dots_per_inch_y();
    return dpi > 0 ? static_cast<double>(area().height) / dpi : 0;
  }
  bool finish(std::string& why) override {
    if (done_) return true;
    done_ = true;
    const bool started = painter_.isActive();
    const bool ended = !started || painter_.end();
    if (!ended) {
      why = pdf_ ? "The PDF file " + file_->target() + " could not be written" : "The printer did not take the report";
      if (file_) file_->discard();
      return false;
    }
    if (pdf_) {
      pdf_.reset();  // ends the document in the buffer
      if (!started) {
        file_->discard();
        return true;
      }
      const QByteArray& doc = bytes_->data();
      int err = file_->write(std::string_view(doc.constData(), static_cast<std::size_t>(doc.size())));
      if (err == 0) err = file_->commit();
      file_->discard();
      if (err != 0) {
        why = "The PDF file " + file_->target() + " could not be written: " + std::strerror(err);
        return false;
      }
    }
    return true;
  }
  void abandon() noexcept override {
    if (done_) return;
    done_ = true;
    if (printer_ && painter_.isActive()) printer_->abort();
    if (painter_.isActive()) painter_.end();
    pdf_.reset();
    if (file_) file_->discard();
  }

 private:
  long flip(long y) const { return area().height - 1 - y; }
  QFont qfont() const {
    const report::PlotFont* f = font();
    QFont q(f ? QString::fromStdString(f->face) : QStringLiteral("Times New Roman"));
    q.setPointSize(f ? std::max(1, f->size) : 12);
    q.setBold(f && f->bold);
    q.setUnderline(f && f->underline);
    if (f && f->fixed) q.setStyleHint(QFont::TypeWriter);
    return q;
  }

  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QBuffer> bytes_;
  std::unique_ptr<QPdfWriter> pdf_;
  QPagedPaintDevice* device_;
  std::unique_ptr<os::AtomicFile> file_;
  QPainter painter_;
  bool done_ = false;
};

}  // namespace

std::unique_ptr<report::Plotter> qt_page_printer(const gui::PrinterSetup& setup, const std::string& job,
                                                 std::string& why) {
  QPrinterInfo info = setup.printer.empty() ? QPrinterInfo::defaultPrinter()
                                            : QPrinterInfo::printerInfo(QString::fromStdString(setup.printer));
  if (info.isNull() && !setup.printer.empty()) {
    why = "The printer " + setup.printer + " is not installed";
    return nullptr;
  }
  if (info.isNull()) {
    const QStringList names = QPrinterInfo::availablePrinterNames();
    if (names.isEmpty()) {
      why = "No printer is installed";
      return nullptr;
    }
    info = QPrinterInfo::printerInfo(names.front());
  }
  auto p = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  p->setDocName(QString::fromStdString(job.empty() ? std::string("Report") : job));
  if (setup.landscape) p->setPageOrientation(QPageLayout::Landscape);
  return std::make_unique<QtPagePlotter>(std::move(p));
}

std::unique_ptr<report::Plotter> qt_page_pdf(const std::string& path, const gui::PrinterSetup& setup,
                                             const std::string& job, std::string& why) {
  // The file is made now, so that a folder that refuses it says so before
  // the report runs; it takes the name only when the document is whole.
  auto file = std::make_unique<os::AtomicFile>();
  if (int err = file->open(path)) {
    why = "The PDF file " + path + " cannot be created: " + std::strerror(err);
    return nullptr;
  }
  auto bytes = std::make_unique<QBuffer>();
  bytes->open(QIODevice::WriteOnly);
  auto plotter = std::make_unique<QtPagePlotter>(std::move(bytes), std::move(file));
  QPdfWriter& w = plotter->pdf();
  w.setResolution(600);
  w.setTitle(QString::fromStdString(job));
  w.setPageSize(QPageSize(QPageSize::A4));
  if (setup.landscape) w.setPageOrientation(QPageLayout::Landscape);
  w.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
  return plotter;
}

}  // namespace quim::app

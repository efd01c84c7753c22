#include "platform/qt/page_printer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextLayout>

#include <algorithm>
#include <vector>

namespace quim::qt {

struct PagePrinter::State {
  explicit State(const QPrinterInfo& info) : printer(info, QPrinter::HighResolution) {}
  State() : printer(QPrinter::HighResolution) {}
  QPrinter printer;
  QPainter painter;
};

PagePrinter::PagePrinter(std::unique_ptr<State> s) : s_(std::move(s)) {
  // Positions are taken from the paper's corner, not the printable area's.
  s_->printer.setFullPage(true);
}

PagePrinter::~PagePrinter() {
  if (s_->painter.isActive()) s_->painter.end();
}

std::unique_ptr<PagePrinter> PagePrinter::open(const std::string& printer_name) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromLocal8Bit(printer_name.c_str()));
  if (info.isNull()) return nullptr;
  return std::unique_ptr<PagePrinter>(new PagePrinter(std::make_unique<State>(info)));
}

std::unique_ptr<PagePrinter> PagePrinter::open_pdf(const std::string& path) {
  auto s = std::make_unique<State>();
  s->printer.setOutputFormat(QPrinter::PdfFormat);
  s->printer.setOutputFileName(QString::fromLocal8Bit(path.c_str()));
  return std::unique_ptr<PagePrinter>(new PagePrinter(std::move(s)));
}

long PagePrinter::physical_width() const {
  return s_->printer.pageLayout().fullRectPixels(s_->printer.resolution()).width();
}
long PagePrinter::physical_height() const {
  return s_->printer.pageLayout().fullRectPixels(s_->printer.resolution()).height();
}
long PagePrinter::pixels_per_inch_x() const { return s_->printer.logicalDpiX(); }
long PagePrinter::pixels_per_inch_y() const { return s_->printer.logicalDpiY(); }

bool PagePrinter::start_doc(const std::string& name) {
  s_->printer.setDocName(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  pages_ = 0;
  page_open_ = false;
  return s_->painter.begin(&s_->printer);
}

bool PagePrinter::start_page() {
  if (!s_->painter.isActive()) return false;
  // The document comes with its first page.
  if (pages_ > 0 && !s_->printer.newPage()) return false;
  ++pages_;
  page_open_ = true;
  return true;
}

bool PagePrinter::end_page() {
  page_open_ = false;
  return s_->painter.isActive();
}

bool PagePrinter::end_doc() {
  if (!s_->painter.isActive()) return false;
  return s_->painter.end();
}

void PagePrinter::text_out(long x, long y, const std::string& text) {
  if (!s_->painter.isActive()) return;
  const QFontMetricsF fm(s_->painter.font(), &s_->printer);
  s_->painter.drawText(QPointF(static_cast<qreal>(x), static_cast<qreal>(y) + fm.ascent()),
                       QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
}

long PagePrinter::format_range(const std::string& text, const PixelRect& area, long first, long last, bool draw) {
  const long size = static_cast<long>(text.size());
  const long end = last < 0 ? size : std::min(size, last + 1);
  const QString all = QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  const QFont font = s_->painter.isActive() ? s_->painter.font() : QFont();
  const qreal width = static_cast<qreal>(std::max(1L, area.right - area.left));
  const QPointF origin(static_cast<qreal>(area.left), static_cast<qreal>(area.top));
  qreal y = 0;
  const qreal height = static_cast<qreal>(area.bottom - area.top);
  long pos = std::clamp(first, 0L, end);
  while (pos < end) {
    long para_end = static_cast<long>(all.indexOf(QLatin1Char('\n'), pos));
    if (para_end < 0 || para_end > end) para_end = end;
    long content_end = para_end;
    if (content_end > pos && all[content_end - 1] == QLatin1Char('\r')) --content_end;
    QTextLayout layout(all.mid(pos, content_end - pos), font, &s_->printer);
    layout.beginLayout();
    int fitted = 0;
    long placed = 0;
    bool page_full = false;
    for (;;) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(width);
      // A page takes at least one line, however tall, so printing moves on.
      if (y + line.height() > height && y > 0) {
        page_full = true;
        break;
      }
      line.setPosition(QPointF(0, y));
      y += line.height();
      placed = line.textStart() + line.textLength();
      ++fitted;
    }
    layout.endLayout();
    if (draw && s_->painter.isActive())
      for (int i = 0; i < fitted; ++i) layout.lineAt(i).draw(&s_->painter, origin);
    if (page_full) return pos + placed;
    pos = para_end < end ? para_end + 1 : para_end;
  }
  return last < 0 ? size + 2 : last + 1;
}

}  // namespace quim::qt

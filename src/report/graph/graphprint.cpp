#include "report/graph/graphprint.h"

#include <algorithm>
#include <cmath>

#include "platform/gui/host.h"
#include "util/messages.h"
#include "util/strings.h"

namespace quim::report::graph {

namespace {

// The owner's label font is lent to the page while it is drawn and given
// back on every way out.
class LabelFontLoan {
 public:
  LabelFontLoan(GRAPHWINDOW& w, gui::Font page) : w_(w), saved_(w.OARIAL10) { w_.OARIAL10 = std::move(page); }
  ~LabelFontLoan() { w_.OARIAL10 = saved_; }
  LabelFontLoan(const LabelFontLoan&) = delete;
  LabelFontLoan& operator=(const LabelFontLoan&) = delete;

 private:
  GRAPHWINDOW& w_;
  gui::Font saved_;
};

gui::Dimension extent(const gui::Font& f, std::string_view text) {
  return gui::has_host() ? gui::host().text_extent(f, text) : gui::Host::fixed_text_extent(f, text);
}

// A heading line at height y (its lower edge, counted upward from the foot
// of the page), centred on its number of characters.
void heading_line(gui::PageCanvas& page, const std::string& text, double y, const gui::Font& f) {
  const std::string shown = util::trim(text);
  if (shown.empty()) return;
  const double W = static_cast<double>(page.page_width()), H = static_cast<double>(page.page_height());
  const double letter = extent(f, "L").width;
  const double x = (W - letter * static_cast<double>(shown.size())) / 2;
  gui::PageStroke s;
  s.kind = gui::PageStroke::Text;
  s.x1 = std::lround(std::max(0.0, x));
  s.y1 = std::lround(H - y - extent(f, shown).height);
  s.text = shown;
  s.font = f;
  page.add(std::move(s));
}

std::string with_pdf_extension(std::string path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) path += ".pdf";
  return path;
}

}  // namespace

GraphPrintServices& graph_print_services() {
  static GraphPrintServices s;
  return s;
}

gui::Font page_font(double height) {
  return gui::Font{"Arial", std::max(4, static_cast<int>(std::lround(height * 72.0 / 96.0)))};
}

GRAPHPRINTER::GRAPHPRINTER(std::string job, GRAPHWINDOW& owner, std::unique_ptr<ChartPageDevice> device)
    : OOWNER(&owner), job_(std::move(job)), device_(std::move(device)) {}

bool GRAPHPRINTER::START(std::string& why) {
  if (!device_) {
    why = "Printer not ready.";
    return false;
  }
  gui::PageCanvas page("GRAPHPAGE");
  page.begin_page(std::max(1L, device_->width()), std::max(1L, device_->height()));
  PRINTEREXPOSE(page);
  return device_->print(page, why);
}

bool GRAPHPRINTER::PRINTEREXPOSE(gui::PageCanvas& page) {
  GRAPHWINDOW& w = *OOWNER;
  const double W = static_cast<double>(page.page_width()), H = static_cast<double>(page.page_height());
  if (w.LPRINTCOMANY) {
    const gui::Font a = page_font(0.018 * H);
    heading_line(page, w.COMPANY, 0.98 * H, a);
    heading_line(page, w.COADDRESS, 0.96 * H, a);
    const gui::Font b = page_font(0.018 * H - 2);
    heading_line(page, w.caption(), 0.94 * H, b);
  }
  LabelFontLoan loan(w, page_font(0.018 * H));
  ChartTarget t;
  t.canvas = &page;
  t.width = W;
  t.height = H;
  t.printing = true;
  t.label_font = w.OARIAL10;
  w.draw(t);
  return false;
}

bool GRAPHWINDOW::PBPRINT() {
  rt::Ref<gui::Window> keep(this);
  if (!LFITSWINDOW) {
    util::error_box("Select less data to print graph.");
    return true;
  }
  GraphPrintServices& s = graph_print_services();
  std::string why;
  std::unique_ptr<ChartPageDevice> device = s.printer ? s.printer("Graph", why) : nullptr;
  if (!device && s.pdf && gui::has_host()) {
    // A station without a printer puts the page in a PDF file instead.
    gui::FileDialogRequest r;
    r.title = "Print Graph";
    r.filters = {{"PDF files (*.pdf)", "*.pdf"}};
    r.file_name = "Graph.pdf";
    const auto choice = gui::host().file_save_dialog(this, r);
    if (!choice || util::trim(choice->path).empty()) return true;
    device = s.pdf(with_pdf_extension(choice->path), "Graph", why);
    if (!device) {
      util::error_box(why.empty() ? std::string("Printer not ready.") : why);
      return true;
    }
  }
  GRAPHPRINTER printer("Graph", *this, std::move(device));
  if (!printer.valid()) {
    util::error_box("Printer not ready.");
    return true;
  }
  if (!printer.START(why)) util::error_box(why.empty() ? std::string("Printer not ready.") : why);
  return true;
}

}  // namespace quim::report::graph

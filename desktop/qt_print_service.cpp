// desktop/qt_print_service.cpp: printing and PDF output of a page model.
#include "desktop/qt_print_service.hpp"

#include <cstdlib>

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "desktop/page_painter.hpp"
#include "desktop/units.hpp"

namespace desktop {

int QtPrintService::Print(const rt::PageModel& pages) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setFullPage(true);
  PreparePageLayout(printer, pages);
  QPrintDialog dialog(&printer, parent_);
  dialog.setWindowTitle(QString::fromUtf8("打印"));
  if (dialog.exec() != QDialog::Accepted) return 0;
  return PaintAllPages(printer, pages, printer.resolution()) ? 1 : -1;
}

int QtPrintService::WritePdf(const rt::PageModel& pages, const std::string& path) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(Q(path));
  printer.setFullPage(true);
  PreparePageLayout(printer, pages);
  return PaintAllPages(printer, pages, printer.resolution()) ? 1 : -1;
}

int QtPrintService::SavePdf(const rt::PageModel& pages, const std::string& path) {
  if (const char* unattended = std::getenv("WMS_PDF_OUT"); unattended != nullptr && *unattended) {
    return WritePdf(pages, unattended);
  }
  QString chosen = QFileDialog::getSaveFileName(parent_, QString::fromUtf8("保存PDF"), Q(path),
                                                QStringLiteral("PDF (*.pdf)"));
  if (chosen.isEmpty()) return 0;
  if (!chosen.endsWith(".pdf", Qt::CaseInsensitive)) chosen += ".pdf";
  return WritePdf(pages, S(chosen));
}

}  // namespace desktop

// desktop/qt_print_service.hpp: the print service of the desktop: the system's printer dialog and
// printers, and PDF files, both painted by page_painter.
//
// A PDF goes to the file the clerk picks (the preview's suggestion first, in the clerk's documents
// folder); when the environment
// names one in WMS_PDF_OUT, it goes there without asking, so a test or a script can save
// unattended.
#pragma once

#include <QWidget>

#include "host/frame/print_service.hpp"

namespace desktop {

// The program's save dialog: opens in the documents folder (never the database's), proposes the
// file name of `suggested`, and reads no file it lists. "" when the clerk cancels.
QString AskFileToSave(QWidget* parent, const QString& title, const QString& suggested,
                      const QString& filter);

class QtPrintService : public PrintService {
 public:
  explicit QtPrintService(QWidget* dialog_parent = nullptr) : parent_(dialog_parent) {}
  int Print(const rt::PageModel& pages) override;   // 1 printed, 0 cancelled, -1 failed
  int SavePdf(const rt::PageModel& pages, const std::string& path) override;  // 1, 0, -1

  // Writes the PDF without asking; 1 or -1.
  static int WritePdf(const rt::PageModel& pages, const std::string& path);

 private:
  QWidget* parent_;  // borrowed: the frame the dialogs belong to
};

}  // namespace desktop

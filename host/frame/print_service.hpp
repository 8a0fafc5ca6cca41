// host/frame/print_service.hpp: PrintService, where the print preview sends its pages to be
// printed or saved as PDF; the desktop installs one that paints with its toolkit.
//
// The preview keeps the page model (laid out by platform/dataview/print_layout.hpp); drawing and
// the printer dialog are the front end's. Without an installed service the headless default
// records every call, so tests and the headless program see what was asked.
#pragma once

#include <string>
#include <vector>

#include "platform/dataview/print_layout.hpp"

class PrintService {
 public:
  virtual ~PrintService() = default;
  // Sends the pages to a printer. 1 printed; 0 the clerk cancelled; -1 failed.
  virtual int Print(const rt::PageModel& pages) = 0;
  // Writes the pages to a PDF file at `path`. 1 written; -1 failed.
  virtual int SavePdf(const rt::PageModel& pages, const std::string& path) = 0;
};

// Records the calls and answers 1; the service in force until another is installed.
class HeadlessPrintService : public PrintService {
 public:
  struct Call {
    std::string what;   // "print" or "pdf"
    std::string path;   // the PDF file, "" for print
    rt::PageModel pages;
  };
  int Print(const rt::PageModel& pages) override;
  int SavePdf(const rt::PageModel& pages, const std::string& path) override;
  std::vector<Call> calls;
};

// Installs a service (borrowed) and answers the one before; nullptr goes back to the headless
// default.
PrintService* SetPrintService(PrintService* service);
PrintService& print_service();
HeadlessPrintService& headless_print_service();  // the default, for tests to read

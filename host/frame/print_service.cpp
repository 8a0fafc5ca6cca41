// host/frame/print_service.cpp: the installed print service and its headless default.
#include "host/frame/print_service.hpp"

namespace {
PrintService* installed = nullptr;  // borrowed; nullptr: the headless default
}

int HeadlessPrintService::Print(const rt::PageModel& pages) {
  calls.push_back({"print", "", pages});
  return 1;
}

int HeadlessPrintService::SavePdf(const rt::PageModel& pages, const std::string& path) {
  calls.push_back({"pdf", path, pages});
  return 1;
}

HeadlessPrintService& headless_print_service() {
  // Built on first use and kept until the program ends, so recorded calls pile up across installs.
  static HeadlessPrintService service;
  return service;
}

// Passing the answer back in later restores the former state, nullptr included.
PrintService* SetPrintService(PrintService* service) {
  PrintService* before = installed;
  installed = service;
  return before;
}

// Chosen afresh at each call: a reference kept across SetPrintService still names the former
// service.
PrintService& print_service() {
  return installed != nullptr ? *installed : headless_print_service();
}

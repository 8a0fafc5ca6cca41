// desktop/main.cpp: the program outbound-desktop. Everything but main() is in desktop_lib, so the
// widget test runs the same code.
#include <QApplication>

#include "desktop/program.hpp"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  app.setApplicationName("outbound-desktop");
  return desktop::RunProgram(app, argc, argv);
}

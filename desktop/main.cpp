// desktop/main.cpp: the program outbound-desktop. Everything but main() is in desktop_lib, so the
// widget test runs the same code.
#include <iostream>

#include <QApplication>
#include <QCoreApplication>

#include "desktop/program.hpp"

int main(int argc, char** argv) {
  // Answered before any window system is needed, so it works from a plain terminal.
  if (desktop::WantsHelp(argc, argv)) {
    std::cout << desktop::HelpText();
    return 0;
  }
  if (desktop::WantsSetPassword(argc, argv)) {
    QCoreApplication app(argc, argv);  // no window: the password is typed on the terminal
    app.setApplicationName("outbound-desktop");
    return desktop::RunSetPassword(argc, argv);
  }
  QApplication app(argc, argv);
  app.setApplicationName("outbound-desktop");
  return desktop::RunProgram(app, argc, argv);
}

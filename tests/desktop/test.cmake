# tests/desktop: the real widgets of the desktop program on Qt's offscreen platform: typing into a
# grid and a form, the totals band, the print preview's PDF, the floor plan, pictures of windows.
# Qt's imported targets are per directory, so the test's folder looks them up itself.
find_package(Qt6 REQUIRED COMPONENTS Widgets PrintSupport Test)
set(TEST_LIBS desktop_lib Qt6::Test)

# tests/host: the bill-window frame, the other ancestors, the global functions, the stock
# operations and the frame menu, over the shared fixture. The frame is tried on the notice's
# views, so the module's built-in views are linked in (whole: nothing calls into them).
set(TEST_LIBS test_support "$<LINK_LIBRARY:WHOLE_ARCHIVE,outbound_views>")

// desktop/page_painter.hpp: draws one laid-out page (platform/dataview/print_layout.hpp) with a
// QPainter, for the screen and for printers and PDF alike.
//
// The painter is scaled so that one unit of the page model (1/1000 inch) is one unit of drawing;
// fonts are sized in those units from their points, so a page looks the same at every zoom and on
// every device.
#pragma once

#include <QPagedPaintDevice>
#include <QPainter>

#include "platform/dataview/print_layout.hpp"

namespace desktop {

// Paints `page` of `model` with `painter` already scaled to page units; the page is filled white.
void PaintPage(QPainter& painter, const rt::PageModel& model, const rt::Page& page);

// Sets up a printer (or PDF writer) for the model's paper and orientation.
void PreparePageLayout(QPagedPaintDevice& device, const rt::PageModel& model);
// Paints every page on a prepared device; false when the painter could not start.
bool PaintAllPages(QPagedPaintDevice& device, const rt::PageModel& model, int resolution_dpi);

}  // namespace desktop

#pragma once
// Paints laid-out pages with QPainter, on any device.

#include "report/Document.h"

#include <QPageLayout>

class QPainter;
class QPagedPaintDevice;

namespace plat::report {

// Paints one page; the painter's units are the device's.
void paintPage(QPainter& painter, const Document& document, int pageIndex);

// Paints every page onto a printer or PDF writer on which painter is active,
// starting a new sheet for each page after the first.
void paintDocument(QPainter& painter, QPagedPaintDevice& device, const Document& document);

// A4 in the document's orientation, without margins: the pages carry their own.
QPageLayout pageLayoutOf(const Document& document);

} // namespace plat::report

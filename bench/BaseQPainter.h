#pragma once
// The baseline of the report benchmarks: the texts of a laid-out report, at
// the same places and in the same fonts, drawn straight into a PDF with
// QPainter, one page after another.

#include "report/Document.h"
#include "report/Fonts.h"

#include <QPainter>
#include <QPdfWriter>

#include <vector>

namespace bench {

inline void PintarTextos(const plat::report::Document& documento, const QString& pdf, const QPageSize& tamano,
                         QPageLayout::Orientation orientacion = QPageLayout::Portrait)
{
    QPdfWriter escritor(pdf);
    escritor.setPageSize(tamano);
    escritor.setPageOrientation(orientacion);
    escritor.setPageMargins(QMarginsF());
    escritor.setResolution(1440);   // one unit a twip
    QPainter pintor(&escritor);
    std::vector<QFont> fuentes;
    for (const auto& f : documento.fonts)
        fuentes.push_back(plat::report::makeFont(f));
    for (size_t p = 0; p < documento.pages.size(); ++p) {
        if (p > 0)
            escritor.newPage();
        for (const plat::report::DrawOp& op : documento.pages[p].ops) {
            if (op.kind != plat::report::DrawOp::Kind::Text)
                continue;
            pintor.setFont(fuentes[size_t(op.font)]);
            pintor.drawText(op.rect, int(Qt::AlignVCenter) | (op.wrap ? int(Qt::TextWordWrap) : 0), op.text);
        }
    }
}

} // namespace bench

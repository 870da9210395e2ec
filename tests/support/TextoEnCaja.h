#pragma once
// Whether a text of a laid-out report stays inside its box: each of its
// lines no wider than the box leaves room for, and all of them, where the
// layout put them, between the box's top and bottom.

#include "report/Document.h"
#include "report/Fonts.h"
#include "report/Layout.h"

#include <QFontMetricsF>

namespace testsupport {

inline bool textoEnSuCaja(const plat::report::Document& d, const plat::report::DrawOp& op)
{
    if (op.kind != plat::report::DrawOp::Kind::Text || op.text.isEmpty())
        return true;
    const QFontMetricsF medida(plat::report::makeFont(d.fonts.at(size_t(op.font)), op.shrink));
    const qreal ancho = op.rect.width() - 2 * plat::report::TextPadding;
    const QStringList lineas = op.text.split(u'\n');
    for (const QString& l : lineas)
        if (medida.horizontalAdvance(l) > ancho + 0.5)
            return false;
    return op.textTop >= op.rect.top() - 0.5
           && op.textTop + lineas.size() * op.lineHeight <= op.rect.top() + op.rect.height() + 0.5;
}

} // namespace testsupport

/*
 * Lays out one band for a row as draw operations, and fits page-number texts once those texts are
 * known. measure gathers a cell for each text an element prints and fits each one through fitted,
 * which caches fits by font, width, height and text. It records a step at the foot of each text
 * that grows; a point moves down by the largest step at or above it. It then walks the elements
 * again, in order, shifting and stretching texts, lines and boxes by those moves. Cache entries
 * keep their addresses as more are added, so cells hold pointers into the cache.
 */
#include "report/BandMeasure.h"
#include "report/Layout.h"

#include <QtMath>

#include <algorithm>

namespace plat::report {

BandMeasure::BandMeasure(const Template& report, const Table& main, const std::map<QString, LinkedRows>& linked,
                         const std::map<QString, QString>& parameters, const std::vector<FontSpec>& fonts,
                         const std::map<QString, int>& fontIndex)
    : m_t(report), m_main(main), m_linked(linked), m_parameters(parameters), m_fonts(fonts), m_fontIndex(fontIndex)
{
}

// The source is looked up by its lowercased name, and only the first linked row is read. Without a
// source, the own row wins over the main row, and with no main row the value is empty.
QVariant BandMeasure::valueOf(const Element& e, const QString& field, const Row* row, const Row* own,
                              const Table* ownTable) const
{
    if (!e.source.isEmpty()) {
        const LinkedRows& linked = m_linked.at(e.source.toLower());
        const std::vector<const Row*> rows = linked.of(row);
        return rows.empty() ? QVariant() : (*rows.front())[linked.table().column(field)];
    }
    if (own)
        return (*own)[ownTable->column(field)];
    return row ? (*row)[m_main.column(field)] : QVariant();
}

const BandMeasure::Fit& BandMeasure::fitted(const FitKey& key)
{
    auto it = m_fits.find(key);
    if (it == m_fits.end()) {
        const FontSpec& font = m_fonts[size_t(key.font)];
        // For height -1, the text is fitted as a growing box through the cache and then cut to its
        // first line, so both keys share one growing fit.
        FittedText fit = key.height < 0 ? firstLines(fitted({key.font, key.width, 0, key.text}), font, key.width, 1)
                                        : fitText(key.text, font, key.width, key.height);
        QString text = fit.lines.join(u'\n');
        it = m_fits.emplace(key, Fit{std::move(fit), std::move(text)}).first;
    }
    return it->second;
}

namespace {

// Prints a fitted text in the op, its lines centred in the height from top.
void setFitted(DrawOp& op, const FittedText& fit, const QString& text, int top, int height)
{
    op.text = text;
    op.rightToLeft = fit.rightToLeft;
    op.shrink = fit.shrink;
    op.lineHeight = fit.lineHeight;
    op.textTop = top + (height - fit.height()) / 2;
}

} // namespace

void BandMeasure::setPageNumber(DrawOp& op, const QString& text)
{
    // A page number is fitted like a fixed box, with padding taken off both sides of its width.
    const Fit& fit = fitted({op.font, op.rect.width() - 2 * TextPadding, op.rect.height(), text});
    setFitted(op, fit, fit.text, op.rect.top(), op.rect.height());
}

// A text that may grow (unless the band is measured as fixed) takes the
// height its lines need; every point of the band below the foot of such a
// text moves down by its growth (after the move of its own top), so the
// elements below it move down, and boxes, lines and frames that reach below
// it stretch. Every other text keeps its place and height; its lines are
// centred in that height.
PlacedBand BandMeasure::measure(const Band& b, const Row* row, const Row* own, const Table* ownTable, Measure mode)
{
    struct Cell {
        const Element* e;
        QRect box;
        QString text;
        const Fit* fit = nullptr;
        int font = 0;   // index into the document's fonts
        int height = 0;
    };
    const bool repeat = mode == Measure::Repeat || mode == Measure::RepeatLine;
    std::vector<Cell> cells;
    const int ox = m_t.marginLeft;
    for (const Element& e : b.elements) {
        // Only x gets the page margin; y stays relative to the band's top.
        const QRect box(ox + e.x, e.y, e.w, e.h);
        switch (e.type) {
        case Element::Type::Field:
            cells.push_back({&e, box, displayText(valueOf(e, e.field, row, own, ownTable))});
            break;
        case Element::Type::Columns: {
            const QStringList fields = e.fields();
            for (qsizetype i = 0; i < fields.size(); ++i)
                cells.push_back({&e, box.translated(int(i) * e.step, 0),
                                 displayText(valueOf(e, fields[i], row, own, ownTable))});
            break;
        }
        case Element::Type::Text:
        case Element::Type::PageNumber:
            cells.push_back({&e, box, e.text});
            break;
        case Element::Type::Parameter: {
            const auto it = m_parameters.find(e.parameter.toLower());
            // An unknown parameter prints as empty text.
            cells.push_back({&e, box, it == m_parameters.end() ? QString() : it->second});
            break;
        }
        case Element::Type::Line:
        case Element::Type::Box:
            break;
        }
        // On a repeated line, the cells just pushed for an element that does not repeat are
        // emptied; a Columns element may have pushed several of them.
        if (repeat && !e.repeat)
            for (size_t i = cells.size(); i > 0 && cells[i - 1].e == &e; --i)
                cells[i - 1].text.clear();
    }

    // How far down each point of the band moves: steps at the feet of
    // the texts that grow, sorted by foot.
    struct Step {
        int foot;
        int shift;
    };
    std::vector<Step> steps;
    // Example: with steps at foot 200 (shift 200) and foot 400 (shift 300), y = 350 moves by 200
    // and y = 450 moves by 300.
    auto shift = [&](int y) {
        int d = 0;
        for (const Step& s : steps)
            if (s.foot <= y)
                d = qMax(d, s.shift);
        return d;
    };
    std::vector<const Cell*> growing;
    for (Cell& c : cells) {
        c.height = c.box.height();
        c.font = m_fontIndex.at(c.e->font);
        // A page number's text is only its format here; it is fitted later by setPageNumber.
        if (c.e->type == Element::Type::PageNumber)
            continue;
        const bool grows = c.e->grow && mode != Measure::Fixed;
        const int height = !grows ? c.box.height() : mode == Measure::RepeatLine ? -1 : 0;
        c.fit = &fitted({c.font, c.box.width() - 2 * TextPadding, height, c.text});
        // A text whose lines fit in its box keeps the box height even when it may grow.
        if (grows && c.fit->height() > c.box.height()) {
            c.height = qCeil(c.fit->height());
            growing.push_back(&c);
        }
    }
    // Sorting by foot means every step that lies above a text's top is already recorded, so each
    // step includes the growth above it. Example: A spans 0 to 200 and grows to 400, giving a step
    // at 200 of 200. B spans 300 to 400 and needs 200, giving a step at 400 of 200 + 100.
    std::sort(growing.begin(), growing.end(), [](const Cell* a, const Cell* b) {
        return a->box.top() + a->box.height() < b->box.top() + b->box.height();
    });
    for (const Cell* c : growing)
        steps.push_back({c->box.top() + c->box.height(), shift(c->box.top()) + c->height - c->box.height()});

    PlacedBand placed;
    placed.height = b.height + shift(b.height);
    size_t next = 0;
    for (const Element& e : b.elements) {
        if (e.type == Element::Type::Line) {
            PlacedBand::Piece piece;
            piece.op.kind = DrawOp::Kind::Line;
            // Each end moves by the shift at its own y, so a line that crosses a growing text's
            // foot stretches.
            piece.op.line = QLine(ox + e.x, e.y + shift(e.y), ox + e.x2, e.y2 + shift(e.y2));
            piece.op.width = e.border;
            placed.pieces.push_back(piece);
            continue;
        }
        if (e.type == Element::Type::Box) {
            PlacedBand::Piece piece;
            piece.op.kind = DrawOp::Kind::Box;
            // A box stretches when its top and bottom lie on different sides of a foot.
            const int top = e.y + shift(e.y), bottom = e.y + e.h + shift(e.y + e.h);
            piece.op.rect = QRect(ox + e.x, top, e.w, bottom - top);
            piece.op.width = e.border;
            placed.pieces.push_back(piece);
            continue;
        }
        // Cells were pushed in element order, so next walks them in step with the elements; lines
        // and boxes have no cells.
        for (; next < cells.size() && cells[next].e == &e; ++next) {
            const Cell& c = cells[next];
            PlacedBand::Piece piece;
            DrawOp& op = piece.op;
            op.kind = DrawOp::Kind::Text;
            const int top = c.box.top() + shift(c.box.top());
            // A text keeps the larger of its grown height and its shifted foot, so a fixed text
            // reaching below a growing one stretches with it.
            const int bottom = qMax(top + c.height, c.box.top() + c.box.height() + shift(c.box.top() + c.box.height()));
            op.rect = QRect(c.box.left(), top, c.box.width(), bottom - top);
            op.font = c.font;
            op.align = e.align;
            op.width = e.border;
            piece.repeats = e.repeat;
            if (c.fit) {
                setFitted(op, *c.fit, c.fit->text, top, c.height);
                // Only a text that itself grew is marked as growing, not one stretched by a text
                // above it.
                piece.grows = c.height > c.box.height();
            } else {
                op.text = c.text;   // the page number's format
                piece.pageNumber = true;
            }
            placed.pieces.push_back(piece);
        }
    }
    placed.finish();
    return placed;
}

} // namespace plat::report

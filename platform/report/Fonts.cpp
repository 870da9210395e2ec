#include "report/Fonts.h"

#include <QTextBoundaryFinder>
#include <QtMath>

#include <limits>
#include <vector>

namespace plat::report {

QFont makeFont(const FontSpec& spec, qreal shrink)
{
    QFont font(spec.family);
    font.setPixelSize(qMax(1, qRound(spec.points * 20 * shrink)));
    font.setBold(spec.bold);
    // Unhinted glyphs keep their widths on every device, so what fits on
    // the screen fits on paper and in the PDF.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    // Latin text needs no shaping; without it no ligatures are printed, so
    // the words of a saved PDF read and search as they were written.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

namespace {

// A text as it is broken into lines: its paragraphs (its own line breaks),
// each a list of words, and the blanks that set a paragraph in, which stand
// before each of its lines. Blanks between words count as one.
struct Paragraph {
    QString indent;
    QStringList words;
    bool rightToLeft = false;
};
using Paragraphs = std::vector<Paragraph>;

Paragraphs paragraphsOf(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    Paragraphs paragraphs;
    if (text.isEmpty())
        return paragraphs;
    for (const QString& p : text.split(QLatin1Char('\n'))) {
        qsizetype lead = 0;
        while (lead < p.size() && p[lead] == u' ')
            ++lead;
        const QStringList words = p.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        paragraphs.push_back({words.isEmpty() ? QString() : p.left(lead), words, p.isRightToLeft()});
    }
    return paragraphs;
}

// The font at one whole pixel size, and how wide its texts are.
class Size {
public:
    Size(const FontSpec& spec, int pixels)
        : shrink(pixels / (spec.points * 20)), metrics(makeFont(spec, shrink)), space(metrics.horizontalAdvance(u' '))
    {
    }
    qreal advance(const QString& text) const { return metrics.horizontalAdvance(text); }

    const qreal shrink;
    const QFontMetricsF metrics;
    const qreal space;
};

// The pieces of a word too wide for width, each as wide as fits, broken
// between whole characters.
QStringList breakWord(const QString& word, const Size& size, qreal width)
{
    QStringList pieces;
    QString piece;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        const QString character = word.mid(start, end - start);
        start = end;
        if (!piece.isEmpty() && size.advance(piece + character) > width) {
            pieces << piece;
            piece.clear();
        }
        piece += character;
    }
    if (!piece.isEmpty())
        pieces << piece;
    return pieces;
}

// Breaks the paragraphs into lines no wider than width, between words, and
// inside a word too wide for a line when anywhere is true, each line with
// its paragraph's direction (none kept while every paragraph reads left to
// right). False, with the lines unfinished, when a word does not fit (and
// anywhere is false) or the lines grow past maxLines.
bool breakLines(const Paragraphs& paragraphs, const Size& size, qreal width, bool anywhere, qsizetype maxLines,
                FittedText& fit)
{
    QStringList& lines = fit.lines;
    lines.clear();
    fit.rightToLeft.clear();
    bool directions = false;
    for (const Paragraph& p : paragraphs) {
        if (p.rightToLeft && !directions) {
            directions = true;
            fit.rightToLeft.fill(false, lines.size());
        }
        const qsizetype first = lines.size();
        // An indent as wide as the box is left out.
        const qreal indentWidth = p.indent.isEmpty() ? 0 : size.advance(p.indent);
        const QString indent = indentWidth < width / 2 ? p.indent : QString();
        const qreal room = width - (indent.isEmpty() ? 0 : indentWidth);
        QString line;
        qreal lineWidth = 0;
        for (const QString& word : p.words) {
            const qreal wordWidth = size.advance(word);
            if (!line.isEmpty()) {
                // Widths add up without kerning; a line near the edge is
                // measured whole.
                const qreal joined = lineWidth + size.space + wordWidth;
                if (joined <= room - 0.5 || (joined <= room + 0.5 && size.advance(line + u' ' + word) <= room)) {
                    line += u' ' + word;
                    lineWidth = joined;
                    continue;
                }
                lines << indent + line;
                line.clear();
            }
            if (wordWidth <= room) {
                line = word;
                lineWidth = wordWidth;
            } else if (!anywhere) {
                return false;
            } else {
                QStringList pieces = breakWord(word, size, room);
                line = pieces.takeLast();
                lineWidth = size.advance(line);
                for (const QString& piece : std::as_const(pieces))
                    lines << indent + piece;
            }
            if (lines.size() > maxLines)
                return false;
        }
        lines << (line.isEmpty() ? line : indent + line);
        if (directions)
            fit.rightToLeft.append(QList<bool>(lines.size() - first, p.rightToLeft));
        if (lines.size() > maxLines)
            return false;
    }
    return true;
}

// The last line kept of a text cut short: as much of it as leaves room for
// "…" after it.
QString endWithEllipsis(QString line, const Size& size, qreal width)
{
    while (!line.isEmpty() && size.advance(line + Ellipsis) > width) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
        finder.toEnd();
        line.truncate(qMax<qsizetype>(0, finder.toPreviousBoundary()));
    }
    while (!line.isEmpty() && line.back().isSpace())
        line.chop(1);
    return line + Ellipsis;
}

} // namespace

FittedText fitText(const QString& text, const FontSpec& spec, int width, int height)
{
    const Paragraphs paragraphs = paragraphsOf(text);
    if (paragraphs.empty())
        return {};   // no lines, so nothing reads their height
    const qreal full = spec.points * 20;
    const int largest = qMax(1, qRound(full));
    const int smallest = qMin(largest, qMax(1, qCeil(full * MinimumShrink)));
    const qreal room = qMax(1, width);
    auto linesThatFit = [&](const Size& size) {
        if (height <= 0)
            return std::numeric_limits<qsizetype>::max();
        return qsizetype(qFloor((height + 0.01) / size.metrics.height()));
    };
    // The text at a size, as far as it is broken: whether it fits; when it
    // does, `fit` holds it whole at that size.
    auto fitsAt = [&](int pixels, FittedText& fit) {
        const Size size(spec, pixels);
        fit.shrink = size.shrink;
        fit.lineHeight = size.metrics.height();
        return breakLines(paragraphs, size, room, false, linesThatFit(size), fit);
    };

    FittedText fit;
    if (fitsAt(largest, fit))
        return fit;
    // Smaller sizes fit more: the largest that fits is searched for between
    // the smallest, if it fits at all, and the font's own.
    if (fitsAt(smallest, fit)) {
        int fits = smallest;
        FittedText fitting = fit;
        int fails = largest;
        while (fails - fits > 1) {
            const int middle = (fits + fails) / 2;
            if (fitsAt(middle, fit)) {
                fits = middle;
                fitting = fit;
            } else {
                fails = middle;
            }
        }
        return fitting;
    }

    // Nothing fits between words: at the smallest size, words too wide are
    // broken too, and the lines the box cannot hold are left out.
    const Size size(spec, smallest);
    fit.shrink = size.shrink;
    fit.lineHeight = size.metrics.height();
    breakLines(paragraphs, size, room, true, std::numeric_limits<qsizetype>::max(), fit);
    const qsizetype kept = qMax<qsizetype>(1, linesThatFit(size));
    if (fit.lines.size() > kept) {
        fit.lines.resize(kept);
        if (!fit.rightToLeft.isEmpty())
            fit.rightToLeft.resize(kept);
        fit.lines.last() = endWithEllipsis(fit.lines.last(), size, room);
        fit.cut = true;
    }
    return fit;
}

FittedText firstLines(FittedText fit, const FontSpec& spec, int width, qsizetype count)
{
    if (fit.lines.size() <= count)
        return fit;
    const Size size(spec, qMax(1, qRound(spec.points * 20 * fit.shrink)));
    fit.lines.resize(count);
    if (!fit.rightToLeft.isEmpty())
        fit.rightToLeft.resize(count);
    fit.lines.last() = endWithEllipsis(fit.lines.last(), size, qMax(1, width));
    fit.cut = true;
    return fit;
}

} // namespace plat::report

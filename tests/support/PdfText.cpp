/*
 * Turns a PDF into values the tests can compare by running pdftotext and pdfinfo through run and
 * parsing what they print. pdfText gives the normalized text, pdfPages the page count and size,
 * and pdfWords every word with its page and box. overlappingWords, wordsBelow, hasWord and
 * pagesNotStartingWith only read a list from pdfWords, and pagesNotStartingWith builds on
 * wordsBelow. matchesExpected compares any such text with a stored file and leaves the text beside
 * the build when they differ.
 */
#include "PdfText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>

namespace testsupport {

namespace {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A tool that takes over 30 seconds, crashes or exits non-zero yields the string "<program
    // failed: its error output>" instead of text, so a comparison fails and shows why instead of
    // comparing empty output.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

QString pdfText(const QString& path)
{
    // The trailing "-" sends the text to standard output, where run reads it.
    const QString raw = run(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                                          QStringLiteral("-")});
    // pdftotext ends every page with a form feed.
    QStringList pages = raw.split(QLatin1Char('\f'));
    // A last page ending in a form feed leaves an empty piece after it: "p1\fp2\f" splits into
    // three pieces, the third is dropped, and two pages remain. Empty output stays one empty
    // piece, so it still yields one page marker.
    if (pages.size() > 1 && pages.last().trimmed().isEmpty())
        pages.removeLast();
    QStringList lines;
    for (const QString& page : std::as_const(pages)) {
        for (QString line : page.split(QLatin1Char('\n'))) {
            // Runs of spaces and tabs become one space, e.g. "a  \t b" gives "a b"; blank lines
            // are then skipped, so only the markers separate pages.
            line.replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
            line = line.trimmed();
            if (!line.isEmpty())
                lines << line;
        }
        lines << QStringLiteral("[página]");
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

PdfPages pdfPages(const QString& path)
{
    PdfPages info;
    const QString text = run(QStringLiteral("pdfinfo"), {path});
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"),
                                                             QRegularExpression::MultilineOption).match(text);
    // When pdfinfo fails or prints no Pages line, the capture is empty and toInt gives 0; the size
    // likewise stays 0 and the paper name empty.
    info.count = pages.captured(1).toInt();
    // Only the first "Page size:" line is read, and its paper name in parentheses is optional, so
    // a size without one leaves paper empty.
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("^Page size:\\s+([\\d.]+) x ([\\d.]+) pts(?: \\((\\w+)\\))?"),
                           QRegularExpression::MultilineOption)
            .match(text);
    info.width = size.captured(1).toDouble();
    info.height = size.captured(2).toDouble();
    info.paper = size.captured(3);
    return info;
}

std::vector<PdfWord> pdfWords(const QString& path)
{
    const QString xhtml = run(QStringLiteral("pdftotext"),
                              {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                               QStringLiteral("-")});
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page\b|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<PdfWord> words;
    // Starts at -1 because each "<page" tag raises it before that page's words, so the first
    // page's words get 0.
    int page = -1;
    for (auto it = tag.globalMatch(xhtml); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QStringLiteral("<page"))) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        // Entities are undone with &amp; last, so "&amp;lt;" becomes the text "&lt;" and is not
        // turned into "<" as well.
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<")).replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        text.replace(QStringLiteral("&quot;"), QStringLiteral("\"")).replace(QStringLiteral("&apos;"), QStringLiteral("'"));
        text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
        // The box spans xMin,yMin to xMax,yMax: 10,20 to 40,28 gives a 30 by 8 rectangle at 10,20.
        words.push_back({page, text, QRectF(x0, y0, m.captured(3).toDouble() - x0, m.captured(4).toDouble() - y0)});
    }
    return words;
}

QStringList overlappingWords(const std::vector<PdfWord>& words)
{
    QStringList over;
    // Each pair is compared once, only within a page, and each box is first shrunk by 0.1 point on
    // every side, so words that merely touch at an edge do not count; the page is reported from 1.
    for (size_t i = 0; i < words.size(); ++i)
        for (size_t j = i + 1; j < words.size(); ++j)
            if (words[i].page == words[j].page
                && words[i].box.adjusted(0.1, 0.1, -0.1, -0.1).intersects(words[j].box.adjusted(0.1, 0.1, -0.1, -0.1)))
                over << QStringLiteral("%1 over %2, page %3").arg(words[i].text, words[j].text).arg(words[i].page + 1);
    return over;
}

std::vector<PdfWord> wordsBelow(const std::vector<PdfWord>& words, int page, const QString& heading, double bottom)
{
    std::vector<PdfWord> below;
    // Only the first word equal to heading on that page counts; without one the result is empty.
    const auto head = std::find_if(words.begin(), words.end(),
                                   [&](const PdfWord& w) { return w.page == page && w.text == heading; });
    if (head == words.end())
        return below;
    // The heading itself is left out, its top lying above its own bottom; a word must lie wholly
    // between the heading's bottom and bottom.
    for (const PdfWord& w : words)
        if (w.page == page && w.box.top() >= head->box.bottom() && w.box.bottom() <= bottom)
            below.push_back(w);
    // The stable sort keeps pdftotext's order for words with the same top and left.
    std::stable_sort(below.begin(), below.end(), [](const PdfWord& a, const PdfWord& b) {
        return a.box.top() != b.box.top() ? a.box.top() < b.box.top() : a.box.left() < b.box.left();
    });
    return below;
}

bool hasWord(const std::vector<PdfWord>& words, int page, const QString& text)
{
    return std::any_of(words.begin(), words.end(), [&](const PdfWord& w) { return w.page == page && w.text == text; });
}

QStringList pagesNotStartingWith(const std::vector<PdfWord>& words, int pages, const QString& heading, double bottom,
                                 double lineHeight, const QString& word)
{
    QStringList without;
    // Starts at index 1, the second page, and reports pages numbered from 1.
    for (int page = 1; page < pages; ++page) {
        const std::vector<PdfWord> body = wordsBelow(words, page, heading, bottom);
        // The line is the band lineHeight high below the topmost body word, which the sort in
        // wordsBelow puts first. An empty body makes any_of false without reaching front(), so
        // such a page is reported.
        const bool starts = std::any_of(body.begin(), body.end(), [&](const PdfWord& w) {
            return w.text == word && w.box.top() < body.front().box.top() + lineHeight;
        });
        if (!starts)
            without << QStringLiteral("page %1").arg(page + 1);
    }
    return without;
}

::testing::AssertionResult matchesExpected(const QString& text, const QString& expectedPath)
{
    QFile file(expectedPath);
    QString expected;
    // A missing or unreadable expected file leaves expected empty, so only empty text matches it.
    if (file.open(QIODevice::ReadOnly))
        expected = QString::fromUtf8(file.readAll());
    if (text == expected)
        return ::testing::AssertionSuccess();
    // The file goes into the current folder, named after the expected one: report.txt gives
    // report.txt.actual. A failed write is ignored; the text is also in the failure message.
    const QString actual = QDir::current().filePath(QFileInfo(expectedPath).fileName() + QStringLiteral(".actual"));
    QFile out(actual);
    if (out.open(QIODevice::WriteOnly))
        out.write(text.toUtf8());
    return ::testing::AssertionFailure() << "text differs from " << expectedPath.toStdString() << "; got (also in "
                                         << actual.toStdString() << "):\n"
                                         << text.toStdString();
}

} // namespace testsupport

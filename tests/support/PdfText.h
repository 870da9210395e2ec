#pragma once
// What a PDF says, as the tests compare it: its text as pdftotext extracts
// it (without -layout), line order kept, runs of blanks collapsed and each
// page ended by a line "[página]"; and its pages as pdfinfo reports them.
// The templates name one font family that the setup installs, so the text
// is the same on every machine.

#include <QRectF>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <vector>

namespace testsupport {

QString pdfText(const QString& path);

struct PdfPages {
    int count = 0;
    double width = 0, height = 0;  // points, of the first page as printed
    QString paper;                 // "A4" when pdfinfo names it so
};
PdfPages pdfPages(const QString& path);

// A word of a PDF where pdftotext -bbox finds it: its page (from 0) and its
// box in points from the page's top left corner.
struct PdfWord {
    int page = 0;
    QString text;
    QRectF box;
};
std::vector<PdfWord> pdfWords(const QString& path);

// The words drawn over another word of their page, as "a over b, page n".
QStringList overlappingWords(const std::vector<PdfWord>& words);

// The words of one page below the first word `heading` of the page (a
// column heading, which the report prints again on every page it runs
// onto) and above `bottom` (points from the page's top, where its footer
// starts), from the top down and, at one height, from the left.
std::vector<PdfWord> wordsBelow(const std::vector<PdfWord>& words, int page, const QString& heading, double bottom);

// Whether the page holds the word.
bool hasWord(const std::vector<PdfWord>& words, int page, const QString& text);

// For a line that runs on over pages: the pages after the first (of pages)
// whose words below heading and above bottom (as wordsBelow) do not start
// with a line, lineHeight points high, that holds the word, as "page n".
QStringList pagesNotStartingWith(const std::vector<PdfWord>& words, int pages, const QString& heading, double bottom,
                                 double lineHeight, const QString& word);

// Compares text with the file at expectedPath; when they differ, the text
// is written beside the build as "<expected file name>.actual" for review.
::testing::AssertionResult matchesExpected(const QString& text, const QString& expectedPath);

} // namespace testsupport

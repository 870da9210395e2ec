#pragma once
// What a PDF says, as the tests compare it: its text as pdftotext extracts
// it (without -layout), line order kept, runs of blanks collapsed and each
// page ended by a line "[página]"; and its pages as pdfinfo reports them.
// The templates name one font family that the setup installs, so the text
// is the same on every machine.

#include <QRectF>
#include <QString>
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

// Compares text with the file at expectedPath; when they differ, the text
// is written beside the build as "<expected file name>.actual" for review.
::testing::AssertionResult matchesExpected(const QString& text, const QString& expectedPath);

} // namespace testsupport

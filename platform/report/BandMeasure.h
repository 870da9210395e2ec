#pragma once
// How a band prints for a row: its texts fitted to their boxes by the one
// rule (Fonts.h), its growing texts taking the room they need.

#include "report/Document.h"
#include "report/Fonts.h"
#include "report/LinkedRows.h"
#include "report/PlacedBand.h"

#include <QHash>

#include <map>
#include <unordered_map>

namespace plat::report {

// How a band is measured: as a body band, whose texts that may grow take
// the room they need; as a header or footer, whose texts keep their boxes;
// or as the line of a row repeated at the top of a page it runs onto: its
// identifying cells grown as they were printed (or only their first line),
// its cells that do not repeat left empty.
enum class Measure { Body, Fixed, Repeat, RepeatLine };

class BandMeasure {
public:
    // The document's fonts are those of the template, in the order given
    // to fonts.
    BandMeasure(const Template& report, const Table& main, const std::map<QString, LinkedRows>& linked,
                const std::map<QString, QString>& parameters, const std::vector<FontSpec>& fonts,
                const std::map<QString, int>& fontIndex);

    // The band as it prints for a main row and, in a band with a source,
    // one of its rows (own, of ownTable).
    PlacedBand measure(const Band& b, const Row* row, const Row* own, const Table* ownTable, Measure mode);

    // A page number's op, its text made and fitted once the pages are counted.
    void setPageNumber(DrawOp& op, const QString& text);

private:
    QVariant valueOf(const Element& e, const QString& field, const Row* row, const Row* own,
                     const Table* ownTable) const;

    // Reports print the same grades and names in the same columns again
    // and again: each text is fitted once. The fits stay where they are as
    // more are added, so a band holds on to those of its texts while it is
    // measured.
    struct FitKey {
        int font;
        int width;
        int height;   // 0: a box that grows; -1: one that grows, of which only the first line prints
        QString text;
        bool operator==(const FitKey&) const = default;
    };
    struct FitKeyHash {
        size_t operator()(const FitKey& k) const { return qHashMulti(0, k.font, k.width, k.height, k.text); }
    };
    // A fit as it is kept: its lines are joined once, as a DrawOp holds
    // them, and copied into every op that prints it.
    struct Fit : FittedText {
        QString text;
    };
    const Fit& fitted(const FitKey& key);

    const Template& m_t;
    const Table& m_main;
    const std::map<QString, LinkedRows>& m_linked;
    const std::map<QString, QString>& m_parameters;
    const std::vector<FontSpec>& m_fonts;
    const std::map<QString, int>& m_fontIndex;
    std::unordered_map<FitKey, Fit, FitKeyHash> m_fits;
};

} // namespace plat::report

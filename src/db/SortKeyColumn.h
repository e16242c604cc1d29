#pragma once

#include <QString>
#include <QVariant>

#include <vector>

namespace jxc {

// One sort key's values for the rows being sorted, held in the cheapest form that orders them exactly
// as compareValues does: plain texts, integers or doubles when every value of the column has that
// type, else the values themselves. Sorting 50,000 rows compares about a million pairs, so the
// per-comparison type dispatch of compareValues is what a sort costs.
class SortKeyColumn {
public:
    // values: the normalized values, one per row, in row order; taken over.
    explicit SortKeyColumn(std::vector<QVariant> values);

    // compareValues(values[a], values[b]) with its default case handling.
    int compare(size_t a, size_t b) const {
        const bool aNull = m_null[a];
        const bool bNull = m_null[b];
        if (aNull || bNull) return aNull == bNull ? 0 : (aNull ? -1 : 1);
        switch (m_kind) {
        case Kind::Text: {
            const int c = QString::compare(m_texts[a], m_texts[b], Qt::CaseInsensitive);
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        case Kind::Integer:
            return threeWay(m_integers[a], m_integers[b]);
        case Kind::Real:
            return threeWay(m_reals[a], m_reals[b]);
        case Kind::Mixed:
            break;
        }
        return compareMixed(a, b);
    }

private:
    enum class Kind { Text, Integer, Real, Mixed };
    template <typename T> static int threeWay(T a, T b) { return a < b ? -1 : (b < a ? 1 : 0); }
    int compareMixed(size_t a, size_t b) const;

    Kind m_kind = Kind::Mixed;
    std::vector<char> m_null;
    std::vector<QString> m_texts;
    std::vector<qint64> m_integers;
    std::vector<double> m_reals;
    std::vector<QVariant> m_values; // Kind::Mixed only
};

} // namespace jxc

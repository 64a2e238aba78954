// Table look-ups for the vector maths: each lane's own row of a table of
// doubles, two neighbouring columns at a time. A row's columns are
// neighbours in memory, so each lane loads its pair with one 16-byte load,
// and the pairs are put together into the two column vectors by block
// inserts and one interleave: on processors whose gather instructions are
// microcoded (AMD's) several times faster than a gather per column, and no
// slower elsewhere. The values are the table's bits either way.
//
// Included once per instruction set by code compiled with
// hwy/foreach_target.h; hence the toggling include guard.

#if defined(SGP4ECEF_MATHS_VECTOR_TABLE_ROWS_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef SGP4ECEF_MATHS_VECTOR_TABLE_ROWS_INL_H_
#undef SGP4ECEF_MATHS_VECTOR_TABLE_ROWS_INL_H_
#else
#define SGP4ECEF_MATHS_VECTOR_TABLE_ROWS_INL_H_
#endif

#include <cstddef>
#include <cstdint>

#include "hwy/highway.h"

HWY_BEFORE_NAMESPACE();
namespace sgp4ecef::maths::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// The offsets (in doubles) of each lane's row, in memory for the loads.
template <class D>
struct TableRows {
    std::int64_t offset[hn::MaxLanes(D())];
};

template <class D>
HWY_INLINE TableRows<D> RowsAt(D d, hn::Vec<hn::RebindToSigned<D>> offsets) {
    (void)d;
    TableRows<D> rows;
    hn::StoreU(offsets, hn::RebindToSigned<D>(), rows.offset);
    return rows;
}

// Columns `column` and `column` + 1 of each lane's row of `table`.
template <class D, class V = hn::Vec<D>>
HWY_INLINE void LoadColumnPair(D d, const double* table, const TableRows<D>& rows, std::size_t column, V& first,
                               V& second) {
    constexpr std::size_t kLanes = hn::MaxLanes(D());
    const double* t = table + column;
    const std::int64_t* o = rows.offset;
#if HWY_TARGET == HWY_SCALAR
    static_assert(kLanes == 1, "the scalar target has one lane");
    first = hn::LoadU(d, t + o[0]);
    second = hn::LoadU(d, t + o[0] + 1);
#else
    if constexpr (kLanes == 1) {
        first = hn::LoadU(d, t + o[0]);
        second = hn::LoadU(d, t + o[0] + 1);
    } else {
        // a holds the pairs of the even lanes, one a 128-bit block, b those
        // of the odd lanes: the interleaves of each block's lower and upper
        // halves are the two columns in lane order.
        V a, b;
        if constexpr (kLanes == 2) {
            a = hn::LoadU(d, t + o[0]);
            b = hn::LoadU(d, t + o[1]);
        } else if constexpr (kLanes == 4) {
            const hn::Half<D> dh;
            a = hn::Combine(d, hn::LoadU(dh, t + o[2]), hn::LoadU(dh, t + o[0]));
            b = hn::Combine(d, hn::LoadU(dh, t + o[3]), hn::LoadU(dh, t + o[1]));
        } else {
            static_assert(kLanes == 8, "vectors of 1, 2, 4 or 8 doubles");
            const hn::Half<D> dh;
            const hn::Half<decltype(dh)> dq;
            a = hn::Combine(d, hn::Combine(dh, hn::LoadU(dq, t + o[6]), hn::LoadU(dq, t + o[4])),
                            hn::Combine(dh, hn::LoadU(dq, t + o[2]), hn::LoadU(dq, t + o[0])));
            b = hn::Combine(d, hn::Combine(dh, hn::LoadU(dq, t + o[7]), hn::LoadU(dq, t + o[5])),
                            hn::Combine(dh, hn::LoadU(dq, t + o[3]), hn::LoadU(dq, t + o[1])));
        }
        first = hn::InterleaveLower(d, a, b);
        second = hn::InterleaveUpper(d, a, b);
    }
#endif
}

}  // namespace sgp4ecef::maths::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif

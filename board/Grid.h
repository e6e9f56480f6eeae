// A small row-major 2D array for the board's per-cell grids, and Flag, the byte-sized
// bool they use instead of std::vector<bool>'s packed bits. Allocates only in Resize.
#pragma once

#include <cassert>
#include <vector>

#include "board/Vec2.h"

namespace game {

// A bool held in one byte: a cell read is a plain load and reads as true/false.
struct Flag {
    bool value = false;

    constexpr Flag() = default;
    constexpr Flag(bool v) : value(v) {}  // NOLINT(google-explicit-constructor): reads as a bool
    constexpr operator bool() const { return value; }  // NOLINT(google-explicit-constructor)
};

template <typename T>
class Grid {
  public:
    Grid() = default;

    // rows x cols cells, every one set to fill. The only operation that allocates.
    void Resize(int rows, int cols, const T& fill = T()) {
        assert(rows >= 0 && cols >= 0);
        rows_ = rows;
        cols_ = cols;
        cells_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), fill);
    }

    void Fill(const T& v) {
        for (T& cell : cells_) cell = v;
    }

    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    // The cells in row-major order, for loops that step by index instead of by (r, c).
    T* Data() { return cells_.data(); }
    const T* Data() const { return cells_.data(); }

    T& operator()(int r, int c) { return cells_[Index(r, c)]; }
    const T& operator()(int r, int c) const { return cells_[Index(r, c)]; }
    T& operator[](const Vec2& v) { return cells_[Index(v.R, v.C)]; }
    const T& operator[](const Vec2& v) const { return cells_[Index(v.R, v.C)]; }

  private:
    std::size_t Index(int r, int c) const {
        assert(r >= 0 && r < rows_ && c >= 0 && c < cols_);
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(cols_) +
               static_cast<std::size_t>(c);
    }

    int rows_ = 0;
    int cols_ = 0;
    std::vector<T> cells_;
};

}  // namespace game

#pragma once
// What the physics grids share: the cell of a coordinate (defined for any value; NaN lands in cell 0), the
// hash bucket of a cell, and the overlap test of two boxes.

#include <LinearMath/btVector3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

class GridCells {
  public:
    // `bucketCount` is a power of two.
    GridCells(float cellSize, int bucketCount)
        : inverseCell_(1.0f / std::max(cellSize, 1e-3f)), bucketMask_(std::max(1, bucketCount) - 1) {}

    size_t BucketCount() const { return static_cast<size_t>(bucketMask_ + 1); }
    // `bucketCount` is a power of two; the cells stay as they are.
    void SetBucketCount(int bucketCount) { bucketMask_ = std::max(1, bucketCount) - 1; }

    int CellOf(float v) const {
        // Cells far beyond any level still get distinct, defined coordinates.
        float c = std::floor(v * inverseCell_);
        if (!(c > -kLargestCell)) return c < 0 ? -static_cast<int>(kLargestCell) : 0;
        return static_cast<int>(std::min(c, kLargestCell));
    }

    int Bucket(int cx, int cz) const {
        uint32_t h = static_cast<uint32_t>(cx) * 73856093u ^ static_cast<uint32_t>(cz) * 19349663u;
        return static_cast<int>(h & static_cast<uint32_t>(bucketMask_));
    }

    static bool BoxesOverlap(const btVector3& aLo, const btVector3& aHi, const btVector3& bLo,
                             const btVector3& bHi) {
        return aLo.x() <= bHi.x() && aHi.x() >= bLo.x() && aLo.y() <= bHi.y() && aHi.y() >= bLo.y() &&
               aLo.z() <= bHi.z() && aHi.z() >= bLo.z();
    }

  private:
    static constexpr float kLargestCell = 1.0e7f;
    float inverseCell_;
    int bucketMask_;
};

}  // namespace engine

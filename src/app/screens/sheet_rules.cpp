/*
 * Chooses where the portrait sheet goes after a handle tap or a drag release, using
 * SheetController's three snap sizes in ascending order. SnapTickRule reports when a changing size
 * enters a snap zone and remembers where it did, so staying in the zone does not report again.
 */
#include "screens/sheet_rules.h"

#include <cmath>

#include "screens/sheet_controller.h"

namespace hueloom::app {

namespace {

constexpr double kSnapSizes[] = {SheetController::kMinSize, SheetController::kMiddleSnapSize,
                                 SheetController::kMaxSize};

}  // namespace

double handleTapTarget(double size) {
    // NaN compares false, so it is tested on its own: an unknown size collapses.
    if (std::isnan(size) || size > kHandleCollapseAbove) return SheetController::kMinSize;
    return SheetController::kMaxSize;
}

std::optional<double> flingCloseTarget(double size, double downwardVelocity) {
    // Only a fast downward fling outside the middle zone closes the sheet. A slow fling, a fling
    // inside the zone, or a NaN size (all comparisons false) gives no target.
    if (downwardVelocity > kFlingCloseVelocity && (size < kFlingMiddleZoneLow || size > kFlingMiddleZoneHigh))
        return SheetController::kMinSize;
    return std::nullopt;
}

double snapSettleTarget(double size, double downwardVelocity) {
    if (std::isnan(size)) return SheetController::kMinSize;
    // The snaps ascend, so the last one more than kSnapZone below the size wins; if none
    // qualifies, the result is kMinSize.
    if (downwardVelocity > kSnapFlickVelocity) {
        // Moving down: the largest snap size below the current one.
        double target = SheetController::kMinSize;
        for (double snap : kSnapSizes)
            if (snap < size - kSnapZone) target = snap;
        return target;
    }
    // Moving up: the smallest snap more than kSnapZone above the size, else kMaxSize.
    if (downwardVelocity < -kSnapFlickVelocity) {
        for (double snap : kSnapSizes)
            if (snap > size + kSnapZone) return snap;
        return SheetController::kMaxSize;
    }
    // A slow release goes to the nearest snap; for size 0.3 the distances are 0.2, 0.1 and 0.7,
    // giving 0.4. The strict < keeps the smaller snap on a tie.
    double nearest = kSnapSizes[0];
    for (double snap : kSnapSizes)
        if (std::abs(snap - size) < std::abs(nearest - size)) nearest = snap;
    return nearest;
}

bool SnapTickRule::onSizeChanged(double size) {
    // Points at the first snap whose zone contains the size, if there is one.
    const double* zone = nullptr;
    for (const double& snap : kSnapSizes) {
        if (std::abs(snap - size) < kSnapZone) {
            zone = &snap;
            break;
        }
    }
    if (zone == nullptr) {
        // Leaving every zone clears the memory, so coming back into a zone reports again.
        _lastSnapSize.reset();
        return false;
    }
    // Compares with the size recorded at the last tick, not with the snap itself.
    if (_lastSnapSize && std::abs(*_lastSnapSize - size) <= kSnapZone) return false;
    _lastSnapSize = size;
    return true;
}

}  // namespace hueloom::app

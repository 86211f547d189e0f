#include "viewer/command_support.h"

namespace cie {

Progress ProgressBarOf(View& view) {
    return [&view](int position) { view.SetProgress(position); };
}

Location ClampedLocation(const View& view) {
    return {ClampToRange(Spin::SElat, view.SpinValue(Spin::SElat)), ClampToRange(Spin::SElon, view.SpinValue(Spin::SElon))};
}

}  // namespace cie

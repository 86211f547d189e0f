// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Proposed file names of the saved pictures, built like the exports' names
// from the spin controls at the moment of use, e.g. "Map_1_6_1958_0E50N.png".
#include <string>

#include "app/charts_page.h"
#include "engine/region.h"
#include "engine/year_span.h"
#include "viewer/view.h"

namespace cie {

// The map of the start day: "Map_D_M_Y_<lon>E<lat>N.png".
std::string ProposeMapPictureName(const View& view);
// The same for the map of a grid of its own, named by the chosen cell's centre.
std::string ProposeMapPictureName(const View& view, const CellPlace& cell);
// The map of the start day with a region outlined, named by the region's
// south-west and north-east cells: "Region_D_M_Y_<W>E<S>N_<E>E<N>N.png".
std::string ProposeRegionPictureName(const View& view, const Region& region);
// The trend map: "Trend_<first>-<last>.png".
std::string ProposeTrendPictureName(YearSpan span);
// The comparison map of B with A: "Compare_<A first>-<A last>_<B first>-<B last>.png".
std::string ProposeComparePictureName(YearSpan a, YearSpan b);
// What the analysis pages save, as CSV (a NetCDF name the user may type
// instead where the writer takes one): the region's normals
// "Region_stats_<W>E<S>N_<E>E<N>N_<first>-<last>.csv", its daily series
// "Region_daily_...", every cell's trends "Trend_<first>-<last>.csv", the
// change field "Compare_<A first>-<A last>_<B first>-<B last>.csv".
std::string ProposeRegionStatsName(const Region& region, YearSpan span);
std::string ProposeRegionDailyName(const Region& region, YearSpan span);
std::string ProposeTrendTableName(YearSpan span);
std::string ProposeChangeFieldName(YearSpan a, YearSpan b);
// A chart: "<Kind>_D_M_Y-D_M_Y_<lon>E<lat>N.png" over the start and end
// dates; the start year's daily doses name the start date only.
std::string ProposeChartPictureName(const View& view, ChartKind kind);

}  // namespace cie

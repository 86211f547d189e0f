// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the tests of files written a band of latitudes at a time share: the
// least band budget that gives a band height, and a variable read back.
#include <netcdf.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace cie::test {

// The least band budget that holds `rows` rows a band by `rowsPerBand(bytes)`.
template <typename RowsPerBandOf>
std::size_t BudgetFor(std::size_t rows, RowsPerBandOf&& rowsPerBand) {
    std::size_t low = 1, high = std::size_t{1} << 30;
    while (low < high) {
        const std::size_t mid = low + (high - low) / 2;
        if (rowsPerBand(mid) >= rows)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

// Every value of a NetCDF variable, as doubles; its chunk sizes too when asked.
inline std::vector<double> NetcdfValues(const std::string& file, const char* name,
                                        std::vector<std::size_t>* chunks = nullptr) {
    int nc = -1, var = -1, dims = 0;
    EXPECT_EQ(nc_open(file.c_str(), NC_NOWRITE, &nc), NC_NOERR);
    EXPECT_EQ(nc_inq_varid(nc, name, &var), NC_NOERR);
    EXPECT_EQ(nc_inq_varndims(nc, var, &dims), NC_NOERR);
    std::size_t count = 1;
    std::vector<int> dimIds(static_cast<std::size_t>(dims));
    nc_inq_vardimid(nc, var, dimIds.data());
    for (int id : dimIds) {
        std::size_t length = 0;
        nc_inq_dimlen(nc, id, &length);
        count *= length;
    }
    std::vector<double> values(count);
    EXPECT_EQ(nc_get_var_double(nc, var, values.data()), NC_NOERR);
    if (chunks) {
        int storage = 0;
        chunks->assign(static_cast<std::size_t>(dims), 0);
        nc_inq_var_chunking(nc, var, &storage, chunks->data());
    }
    nc_close(nc);
    return values;
}

}  // namespace cie::test

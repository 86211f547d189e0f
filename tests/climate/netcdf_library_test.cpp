// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/netcdf/netcdf_library.h"

#include <gtest/gtest.h>

#include <string>

#include "text/platform_error.h"

namespace cie {
namespace {

// Checks how the netcdf-c library is loaded at run time. An Unloadable pairs a library name with a
// fragment its error must contain. The second test calls through the loaded table and expects
// Netcdf() to return the same object again.
struct Unloadable {
    const char* Soname;
    const char* Reason;  // part of what the error says after the library's name
};

TEST(NetcdfLibrary, AnUnloadableLibraryIsNamedWithWhy) {
    for (const Unloadable& u : {Unloadable{"libcie-no-such-library.so.0", "No such file"},
                                // loads, but holds none of netcdf-c's calls
                                Unloadable{"libm.so.6", "nc_strerror"}}) {
        try {
            LoadNetcdf(u.Soname);
            ADD_FAILURE() << u.Soname << " loaded";
        } catch (const PlatformError& e) {
            const std::string what = e.what();
            // With position 0, rfind can match only at the very start, so this tests the message's
            // prefix.
            EXPECT_EQ(what.rfind(std::string("Unable to load ") + u.Soname + " for NetCDF files: ", 0), 0u) << what;
            EXPECT_NE(what.find(u.Reason), std::string::npos) << what;
        }
    }
}

TEST(NetcdfLibrary, TheBuildsLibraryGivesEveryCall) {
    const NetcdfCalls& nc = Netcdf();
    EXPECT_STREQ(nc.StrError(NC_ENOTNC), "NetCDF: Unknown file format");
    EXPECT_EQ(&Netcdf(), &nc) << "loaded once";
}

}  // namespace
}  // namespace cie

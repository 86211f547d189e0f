// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/netcdf/netcdf_library.h"

#include <dlfcn.h>

#include <string>

#include "text/platform_error.h"

namespace cie {

namespace {

// Loads netcdf-c at run time and hands out its functions as a table of typed pointers. Netcdf()
// keeps one table for the process, filled by LoadNetcdf, which opens the library, turns off HDF5's
// exit clean-up and then has Take look up each symbol. A missing library or symbol ends in the
// PlatformError built here, so a table that is returned has no null entry.
PlatformError UnableToLoad(const char* soname, const char* reason) {
    return PlatformError(std::string("Unable to load ") + soname +
                         " for NetCDF files: " + (reason ? reason : "unknown reason"));
}

// Call is deduced from the table member, so the pointer gets the type netcdf.h declares. Nothing
// checks that `name` belongs to that member: the pair must be kept right by hand.
template <typename Call>
void Take(void* library, const char* soname, const char* name, Call& call) {
    // Clears an older error, so that the dlerror() below reports this lookup.
    dlerror();
    void* symbol = dlsym(library, name);
    if (!symbol) throw UnableToLoad(soname, dlerror());
    call = reinterpret_cast<Call>(symbol);
}

}  // namespace

// RTLD_NOW resolves the library's functions here, so an unresolved one fails the load and not a
// later call.
NetcdfCalls LoadNetcdf(const char* soname) {
    // Found as the dynamic linker finds a linked library; never unloaded.
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!library) throw UnableToLoad(soname, dlerror());
    // Only before HDF5's first call, which registers the clean-up.
    if (void* dontAtExit = dlsym(library, "H5dont_atexit")) reinterpret_cast<int (*)()>(dontAtExit)();
    // Starts with null pointers: a member added to NetcdfCalls stays null until it gets its own
    // Take line below.
    NetcdfCalls nc{};
    // The first name the library lacks throws, and the partly filled table is dropped.
    Take(library, soname, "nc_strerror", nc.StrError);
    Take(library, soname, "nc_create", nc.Create);
    Take(library, soname, "nc_close", nc.Close);
    Take(library, soname, "nc_def_dim", nc.DefDim);
    Take(library, soname, "nc_def_var", nc.DefVar);
    Take(library, soname, "nc_def_var_deflate", nc.DefVarDeflate);
    Take(library, soname, "nc_def_var_chunking", nc.DefVarChunking);
    Take(library, soname, "nc_def_var_fill", nc.DefVarFill);
    Take(library, soname, "nc_put_att_text", nc.PutAttText);
    Take(library, soname, "nc_put_att_double", nc.PutAttDouble);
    Take(library, soname, "nc_enddef", nc.EndDef);
    Take(library, soname, "nc_put_var_int", nc.PutVarInt);
    Take(library, soname, "nc_put_var_float", nc.PutVarFloat);
    Take(library, soname, "nc_put_var_double", nc.PutVarDouble);
    Take(library, soname, "nc_put_vara_int", nc.PutVaraInt);
    Take(library, soname, "nc_put_vara_float", nc.PutVaraFloat);
    Take(library, soname, "nc_put_vara_double", nc.PutVaraDouble);
    Take(library, soname, "nc_open", nc.Open);
    Take(library, soname, "nc_inq", nc.Inq);
    Take(library, soname, "nc_inq_dim", nc.InqDim);
    Take(library, soname, "nc_inq_var", nc.InqVar);
    Take(library, soname, "nc_inq_att", nc.InqAtt);
    Take(library, soname, "nc_inq_var_fill", nc.InqVarFill);
    Take(library, soname, "nc_inq_var_chunking", nc.InqVarChunking);
    Take(library, soname, "nc_inq_var_deflate", nc.InqVarDeflate);
    Take(library, soname, "nc_inq_var_fletcher32", nc.InqVarFletcher32);
    Take(library, soname, "nc_inq_var_filter_ids", nc.InqVarFilterIds);
    Take(library, soname, "nc_set_var_chunk_cache", nc.SetVarChunkCache);
    Take(library, soname, "nc_get_att_text", nc.GetAttText);
    Take(library, soname, "nc_get_att_double", nc.GetAttDouble);
    Take(library, soname, "nc_get_vara_float", nc.GetVaraFloat);
    Take(library, soname, "nc_get_vara_double", nc.GetVaraDouble);
    Take(library, soname, "nc_get_vars_float", nc.GetVarsFloat);
    return nc;
}

// Threads that arrive during the first load wait for it, as a local static is initialised once.
const NetcdfCalls& Netcdf() {
    // Constant once loaded, like the library itself; a failed load is tried
    // again by the next NetCDF file.
    static const NetcdfCalls calls = LoadNetcdf(CIE_NETCDF_SONAME);
    return calls;
}

}  // namespace cie

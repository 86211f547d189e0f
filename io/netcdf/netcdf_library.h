// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// netcdf-c, loaded when the first NetCDF file is written or read. Linked
// in, the library and the forty others it needs (HDF5, curl, TLS, Kerberos,
// ...) cost every start of cie some 12 ms, most of a short command's time,
// though most commands touch no NetCDF file.
#include <netcdf.h>
#include <netcdf_filter.h>

namespace cie {

// The calls of netcdf-c the writers and the reader make, typed from its own header.
struct NetcdfCalls {
    decltype(&::nc_strerror) StrError;
    decltype(&::nc_create) Create;
    decltype(&::nc_close) Close;
    decltype(&::nc_def_dim) DefDim;
    decltype(&::nc_def_var) DefVar;
    decltype(&::nc_def_var_deflate) DefVarDeflate;
    decltype(&::nc_def_var_chunking) DefVarChunking;
    decltype(&::nc_def_var_fill) DefVarFill;
    decltype(&::nc_put_att_text) PutAttText;
    decltype(&::nc_put_att_double) PutAttDouble;
    decltype(&::nc_enddef) EndDef;
    decltype(&::nc_put_var_int) PutVarInt;
    decltype(&::nc_put_var_float) PutVarFloat;
    decltype(&::nc_put_var_double) PutVarDouble;
    decltype(&::nc_put_vara_int) PutVaraInt;
    decltype(&::nc_put_vara_float) PutVaraFloat;
    decltype(&::nc_put_vara_double) PutVaraDouble;
    decltype(&::nc_open) Open;
    decltype(&::nc_inq) Inq;
    decltype(&::nc_inq_dim) InqDim;
    decltype(&::nc_inq_var) InqVar;
    decltype(&::nc_inq_att) InqAtt;
    decltype(&::nc_inq_var_fill) InqVarFill;
    decltype(&::nc_inq_var_chunking) InqVarChunking;
    decltype(&::nc_inq_var_deflate) InqVarDeflate;
    decltype(&::nc_inq_var_fletcher32) InqVarFletcher32;
    decltype(&::nc_inq_var_filter_ids) InqVarFilterIds;
    decltype(&::nc_set_var_chunk_cache) SetVarChunkCache;
    decltype(&::nc_get_att_text) GetAttText;
    decltype(&::nc_get_att_double) GetAttDouble;
    decltype(&::nc_get_vara_float) GetVaraFloat;
    decltype(&::nc_get_vara_double) GetVaraDouble;
    decltype(&::nc_get_vars_float) GetVarsFloat;
};

// The library the build was made with, loaded on the first call and kept
// to the end of the process. HDF5 under it is told to run no clean-up at
// exit: a file whose write failed stays in HDF5's tables, as its close
// fails again at each try, and that clean-up crashes on it. The writers
// and the reader close every file they open, so it has nothing else to do. Throws
// PlatformError when it cannot be loaded.
const NetcdfCalls& Netcdf();

// Loads `soname` (a library with netcdf-c's calls) and takes its calls:
// "Unable to load SONAME for NetCDF files: REASON" when it can't. Before
// any call, turns off HDF5's clean-up at exit when the library brought
// HDF5 with it.
NetcdfCalls LoadNetcdf(const char* soname);

}  // namespace cie

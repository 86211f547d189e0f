// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading back what the writers produced, with netcdf-c as a client would.
#include <gtest/gtest.h>
#include <netcdf.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

namespace cie::test {

// Opens a NetCDF file read-only and hands its dimensions, variables and attributes to the tests as
// plain C++ values. The constructor obtains the file id and the destructor closes it; a failed
// open adds a test failure and leaves id_ at -1, which IsOpen() tells. Variable and attribute
// lookups go through Var, which turns a name into an id. CommandOutput stands apart and runs a
// shell command.
class NcReader {
public:
    explicit NcReader(const std::string& path) {
        const int status = nc_open(path.c_str(), NC_NOWRITE, &id_);
        if (status != NC_NOERR) {
            ADD_FAILURE() << path << ": " << nc_strerror(status);
            id_ = -1;
        }
    }
    ~NcReader() {
        if (id_ >= 0) nc_close(id_);
    }
    // The destructor closes the id, so a copy would close it twice.
    NcReader(const NcReader&) = delete;
    NcReader& operator=(const NcReader&) = delete;

    bool IsOpen() const { return id_ >= 0; }
    int Id() const { return id_; }

    std::size_t DimLength(const char* name) const {
        int dim = -1;
        std::size_t length = 0;
        if (nc_inq_dimid(id_, name, &dim) != NC_NOERR || nc_inq_dimlen(id_, dim, &length) != NC_NOERR)
            ADD_FAILURE() << "no dimension " << name;
        return length;
    }
    int Var(const char* name) const {
        // Null selects the file's global attributes, which lets Text and Number serve both kinds.
        if (name == nullptr) return NC_GLOBAL;
        int var = -1;
        if (nc_inq_varid(id_, name, &var) != NC_NOERR) ADD_FAILURE() << "no variable " << name;
        return var;
    }
    std::vector<std::string> DimNames(const char* var) const {
        int count = 0;
        int dims[NC_MAX_VAR_DIMS];
        nc_inq_varndims(id_, Var(var), &count);
        nc_inq_vardimid(id_, Var(var), dims);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            char name[NC_MAX_NAME + 1] = {};
            nc_inq_dimname(id_, dims[i], name);
            names.push_back(name);
        }
        return names;
    }
    nc_type Type(const char* var) const {
        nc_type type = NC_NAT;
        nc_inq_vartype(id_, Var(var), &type);
        return type;
    }
    // A text attribute of a variable, or of the file for var == nullptr.
    std::string Text(const char* var, const char* name) const {
        std::size_t length = 0;
        if (nc_inq_attlen(id_, Var(var), name, &length) != NC_NOERR) return "<none>";
        // A text attribute has a stored length and need not end in a NUL, so the string is sized
        // first and then filled in place.
        std::string text(length, '\0');
        nc_get_att_text(id_, Var(var), name, text.data());
        return text;
    }
    template <typename T>
    T Number(const char* var, const char* name) const {
        T value{};
        // The netCDF call follows T. The last branch passes the value's address as an int pointer,
        // so T has to be float, double or int.
        if constexpr (sizeof(T) == 4 && std::is_floating_point_v<T>)
            nc_get_att_float(id_, Var(var), name, &value);
        else if constexpr (std::is_floating_point_v<T>)
            nc_get_att_double(id_, Var(var), name, &value);
        else
            nc_get_att_int(id_, Var(var), name, &value);
        return value;
    }
    // count has to be the variable's full number of elements: nc_get_var reads the whole variable
    // and knows nothing of the buffer's size. climatology_bounds, 12 by 2, needs 24.
    template <typename T>
    std::vector<T> Values(const char* var, std::size_t count) const {
        std::vector<T> values(count);
        int status = NC_NOERR;
        if constexpr (std::is_same_v<T, float>)
            status = nc_get_var_float(id_, Var(var), values.data());
        else if constexpr (std::is_same_v<T, double>)
            status = nc_get_var_double(id_, Var(var), values.data());
        else
            status = nc_get_var_int(id_, Var(var), values.data());
        EXPECT_EQ(status, NC_NOERR) << var;
        return values;
    }

private:
    int id_ = -1;
};

// The standard output of a shell command, empty when it could not run.
inline std::string CommandOutput(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> chunk;
        for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0;) text.append(chunk.data(), n);
        pclose(pipe);
    }
    return text;
}

}  // namespace cie::test

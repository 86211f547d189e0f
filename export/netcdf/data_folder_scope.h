#pragma once
// Points State.DataDir, where ReadYearFile looks, at a command's data folder
// and puts the previous folder back when the command ends, however it ends.
#include <string>
#include <utility>

#include "engine/process_state.h"

namespace cie {

class DataFolderScope {
public:
    // dataDir may be State.DataDir itself, as the command line passes it.
    explicit DataFolderScope(const std::string& dataDir) : previous_(State.DataDir) { State.DataDir = dataDir; }
    ~DataFolderScope() { State.DataDir = std::move(previous_); }
    DataFolderScope(const DataFolderScope&) = delete;
    DataFolderScope& operator=(const DataFolderScope&) = delete;

private:
    std::string previous_;
};

}  // namespace cie

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replacing a file so that its name only ever shows the old file or the
// whole new one. The one rule set for every file the program writes:
// - the target is checked before any work (ReplaceTarget);
// - links are followed: the file a link names is replaced, with the old
//   file's permissions; a dangling link creates the file it names;
// - the new text goes to a temporary file beside the target (named by
//   TempFileName, so an orphan can be recognised later), which is synced,
//   renamed over the target, and the folder synced;
// - a library that opens its file by name (ByName) writes it in a folder of
//   this process's own (mode 0700) made beside the target, reached through
//   this process's handle of that folder: nobody else can put a link or
//   another file under the name the library opens;
// - a pipe or a device is written directly, once it can be opened without
//   blocking (a FIFO without a reader is an error, not a hang);
// - where no temporary file can be made beside an existing writable file
//   (a read-only folder), the file is written in place without risking its
//   bytes: the new text goes after the old end, and only once all of it is
//   there is it moved to the start and the file cut to its length;
// - on every other way out, the temporary file is removed (and a file grown
//   in place cut back), on SIGINT, SIGTERM and SIGHUP too.
// A hard link to the target keeps the old file: the rename gives the name a
// new one, as editors do.
#include <sys/types.h>

#include <string>
#include <string_view>

#include "io/replace_target.h"

namespace cie {

// The name that makes a writer in AnyTarget mode write to standard output,
// as command-line tools take it; its errors name "standard output".
inline constexpr const char* kStandardOutputName = "-";

enum class ReplaceMode {
    AnyTarget,        // a pipe or device is written directly
    RegularFileOnly,  // a pipe or device is refused
    ByName,           // for a library that creates the temporary file by name
                      // (and must never find one there): a pipe, device or a
                      // folder taking no new file is refused
};

class ReplacedFile {
public:
    ReplacedFile() = default;
    // Discard() unless committed.
    ~ReplacedFile();
    ReplacedFile(const ReplacedFile&) = delete;
    ReplacedFile& operator=(const ReplacedFile&) = delete;

    // Checks `path` and opens what will be written; first removes orphaned
    // temporary files from the target's folder. Throws
    // UnableToWrite(path, reason) when it cannot be written at all; nothing
    // under `path` has changed then.
    void Open(const std::string& path, ReplaceMode mode = ReplaceMode::AnyTarget);

    // The file replaced (the chosen path with its links followed), and
    // whether it existed.
    const std::string& Target() const { return target_.Path; }
    bool Existed() const { return target_.Exists; }
    // The path at which a ByName writer creates its file (which does not
    // exist yet), and closes it before Commit.
    const std::string& TempPath() const { return temp_; }

    // Appends `bytes`. After the first failure, nothing more is written and
    // false is given; Commit then reports that failure.
    bool Write(std::string_view bytes);

    // Puts the new file in place (see above). Throws UnableToWrite(path,
    // reason) for the first write, sync, close or rename that failed, having
    // left the old file as it was and removed the temporary file.
    void Commit();
    // Gives up the new text: removes the temporary file, cuts a file grown
    // in place back, closes a pipe. Never throws.
    void Discard();

private:
    enum class Way { None, Temp, Direct, InPlace, OwnFolder };
    void OpenDirect();
    void OpenStandardOutput();
    int OpenTemp();
    int OpenOwnFolder();
    int OpenInPlace();
    int CommitTemp();
    int CommitOwnFolder();
    int CommitInPlace();
    void RemoveOwnFolder();

    std::string path_;  // as chosen, for messages
    ReplaceTarget target_;
    Way way_ = Way::None;
    std::string temp_;
    int fd_ = -1;
    // ByName: the target's folder, the own folder in it and its name and path.
    int folderFd_ = -1;
    int ownFd_ = -1;
    std::string ownName_;
    std::string ownPath_;
    off_t oldLength_ = 0;  // in place: where the new text starts
    off_t written_ = 0;
    int error_ = 0;  // errno of the first failed write
};

}  // namespace cie

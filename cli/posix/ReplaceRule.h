#pragma once
// Whether zortana may replace an existing file by renaming a new one over it, asked
// before the dialog opens so that no answer is lost to an error that was knowable: the
// file must be a regular file the user may write (as root, one with a write bit), on a
// writable file system, neither immutable nor append-only nor a mount point, and in a
// sticky folder owned by the user or the folder's owner (unless the user is root).

#include <sys/stat.h>

#include <string>

namespace zortana::cli {

// CliError 73 naming shown (the name the user gave) and the reason when target, whose
// status is st, may not be replaced.
void check_replaceable(const std::string& shown, const std::string& target, const struct stat& st);

}  // namespace zortana::cli

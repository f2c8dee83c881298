#pragma once
// Symbolic links on the way to a file that zortana replaces are followed only where the
// kernel's protected-symlinks rule would follow them: in a sticky world-writable folder
// (such as /tmp) only a link owned by the user or by the folder's owner, so a link that
// another user planted there cannot aim the write-back at a file of the victim's.

#include <string>

namespace zortana::cli {

// The name that a write through path reaches, with no symbolic link left on the way
// (relative when path is). CliError 73 for a link the rule refuses, a loop of links or a
// link that cannot be read, and ENOENT or ENOTDIR for a ".." after a name that is not a
// folder. A last name that does not exist yet is kept as it is; ".." is kept too, for
// the kernel to resolve.
std::string followed_path(const std::string& path);

}  // namespace zortana::cli

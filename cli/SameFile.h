#pragma once
// Whether two names reach one file: the same device and inode, so a symbolic or a hard
// link to a file is that file. A name that does not exist yet stands for the entry a
// write would create: the same folder (by device and inode) and the same last name.
// On Windows a file is known by its volume and file index. One implementation per
// platform: cli/posix/SameFile.cpp, cli/win32/SameFile.cpp.

#include <string>

namespace zortana::cli {

bool same_file(const std::string& a, const std::string& b);
// Whether the open descriptor fd is the file that path reaches.
bool same_file(int fd, const std::string& path);
// Whether anything has the name already (a symbolic link that leads nowhere included).
bool name_taken(const std::string& path);

}  // namespace zortana::cli

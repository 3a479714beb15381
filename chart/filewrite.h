// Files and standard output written all or nothing, with the system's reason when they cannot be.
// Standard C++ and POSIX only: the bytes are made in memory first, so no library's stream stands
// between them and the system, and every short or failed write is seen here.
#pragma once

#include <string>
#include <string_view>

// Writes every byte to the descriptor, going on after a short write (a full disk accepts part of a
// write and refuses the next). False, with the system's reason in *error, when any write fails.
bool writeAll(int fd, std::string_view bytes, std::string* error);

// Replaces the file at path with bytes: written to a temporary file beside it, flushed to the disk
// and closed, then renamed over it. On failure the old file is as it was, no temporary file is
// left, and *error holds the system's reason. A new file gets the usual permissions (0666 less the
// umask); a replaced one keeps its own.
bool replaceFile(const std::string& path, std::string_view bytes, std::string* error);

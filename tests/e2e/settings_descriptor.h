#pragma once

// For the fault libraries the end-to-end tests preload: whether a
// descriptor is open on the settings file, wherever that lies.
#include <unistd.h>

#include <string>

inline bool isSettingsFile(int fd) {
    char target[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
    return length > 0 &&
           std::string(target, static_cast<std::size_t>(length)).ends_with("/VrdelD3D.vdl");
}

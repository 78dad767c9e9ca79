// Reading the text files the game is handed: data a designer tunes, settings
// an operator sets, state the game keeps beside its store. Only a regular
// file is read, and only up to the size its caller allows: a pipe in its
// place would hold the start until someone writes to it, a device such as
// /dev/zero would be read without end, and a folder has no text. Each is
// refused at once with a plain reason, without opening a pipe or a device.
#pragma once

#include <cstddef>
#include <string>

namespace cl {

enum class TextFileRead {
    Ok,       // text holds the whole file
    Missing,  // nothing there (or a link to nothing): callers with an optional file stay quiet
    Refused,  // there, but not readable as text; error says why
};

// Reads the whole file at path into text. On anything but Ok, error holds the
// reason as a phrase that follows the path: "no such file", "is a folder",
// "is a pipe, not a regular file", "is larger than 65536 bytes",
// "cannot be read: permission denied".
TextFileRead ReadTextFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error);

// Why what is at path is not a regular file ("is a folder", "is a pipe, not a
// regular file", ...), looking through links; empty when it is one or when
// nothing is there. Never opens it.
std::string NotARegularFile(const std::string& path);

}  // namespace cl

// Whole-record file access at absolute offsets for the configuration
// models. Paths are system paths ("/kolven/config/..."); the destructor
// flushes and closes.
#pragma once

#include <cstdio>

class FileHandler {
public:
    // readWrite: open an existing file for update, creating it when missing;
    // otherwise open an existing file for update only. openedOk may be null.
    FileHandler(const char *fileName, bool readWrite, bool *openedOk = nullptr);
    ~FileHandler();
    FileHandler(const FileHandler &) = delete;
    FileHandler &operator=(const FileHandler &) = delete;

    // Bytes written or read at offset from the start; 0 without a file.
    int Write(const void *data, unsigned len, long offset);
    int Read(void *buf, unsigned len, long offset);
    // Size of the file at a system path (low 32 bits); -1 on failure.
    static long GetFileLength(const char *path);

private:
    FILE *file = nullptr;
};

/*
 * Opens one configuration file for update and moves blocks of bytes in and out of it at absolute
 * offsets. The constructor sets the one stream that Write and Read share and the destructor
 * closes, while GetFileLength works on a path alone.
 */
#include "FileHandler.h"

#include "phonesys/Path.h"

#include <QDebug>

#include <cstdint>
#include <sys/stat.h>

FileHandler::FileHandler(const char *fileName, bool readWrite, bool *openedOk)
{
    const char *name = fileName ? fileName : "";
    const std::string path = SysPath(name);
    if (readWrite) {
        file = fopen64(path.c_str(), "r+");
        if (file == nullptr) {
            qDebug() << "Failed to open file in read write mode: " << name;
            // Never truncates: only reached when the file could not be
            // opened for update, and "x" refuses a file that exists.
            file = fopen64(path.c_str(), "w+x");
            if (file == nullptr)
                qDebug() << "File Handeler Err:Failed to Open Config file %s" << name;
        }
    } else {
        // The mode is "r+" here too, so a missing file is not created and one without write
        // permission fails to open.
        file = fopen64(path.c_str(), "r+");
        if (file == nullptr)
            qDebug() << "Failed to open file in read mode: " << name;
    }
    if (file != nullptr)
        fseek(file, 0, SEEK_SET);
    if (openedOk != nullptr)
        *openedOk = (file != nullptr);
}

FileHandler::~FileHandler()
{
    if (file != nullptr) {
        fflush(file);
        fclose(file);
    }
}

int FileHandler::Write(const void *data, unsigned len, long offset)
{
    if (file == nullptr || (data == nullptr && len > 0))
        return 0;
    // Seeking on each call also meets the C rule that an update stream be repositioned between
    // reading and writing.
    fseek(file, offset, SEEK_SET);
    return static_cast<int>(fwrite(data, 1, len, file));
}

int FileHandler::Read(void *buf, unsigned len, long offset)
{
    if (file == nullptr || (buf == nullptr && len > 0))
        return 0;
    fseek(file, offset, SEEK_SET);
    return static_cast<int>(fread(buf, 1, len, file));
}

long FileHandler::GetFileLength(const char *path)
{
    struct stat64 st;
    if (path == nullptr || stat64(SysPath(path).c_str(), &st) != 0) {
        qDebug() << "File Handler:GetFileLength() Fail:";
        return -1;
    }
    // Keeps the low 32 bits: a size of 4294967301 is returned as 5.
    return static_cast<long>(static_cast<std::uint32_t>(st.st_size));
}

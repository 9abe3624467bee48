// What every feature model does with its record, its daemon-owned file and
// its one request: the current record (confirmed by the daemon or read from
// the file) and the pending one (what the outstanding request asks for).
// A request is outstanding from a send the link took until its answer; an
// answer without one changes nothing.
#pragma once

#include "CnfgKit.h"

#include "config/CnfgStore.h"
#include "phonesys/Path.h"

#include <QDebug>

#include <functional>
#include <unistd.h>

template <class Current, class Pending = Current>
class FeatureRecord {
public:
    // Turns the file image into the record in memory and back (both no-ops
    // unless set; used for fields the file holds encoded).
    using Codec = std::function<void(Current &)>;

    FeatureRecord(const char *fileName, const char *what) : mFile(fileName), mRequest(what) {}

    Current current{};
    Pending pending{};

    void setCodec(Codec toMemory, Codec toFile)
    {
        mToMemory = std::move(toMemory);
        mToFile = std::move(toFile);
    }
    // Accepts or refuses a file image before it is taken (unset: any).
    void setValidator(std::function<bool(const Current &)> validate)
    {
        mValidate = [validate = std::move(validate)](const void *rec) {
            return validate(*static_cast<const Current *>(rec));
        };
    }

    // The whole record from the configuration file (or the staged copy)
    // into current; a missing, short or refused file leaves current alone.
    bool read(bool fromConfigDir)
    {
        Current image;
        if (!CnfgKit::ReadDaemonImage(mFile, !fromConfigDir, &image, sizeof(image), mValidate)) {
            if (access(SysPath(CnfgKit::FilePath(mFile, !fromConfigDir).c_str()).c_str(), F_OK) != 0)
                qWarning() << "Failed to open file in read mode " << mFile;
            else
                qWarning() << "Failed to Read Data from file %s" << mFile;
            return false;
        }
        if (mToMemory)
            mToMemory(image);
        current = image;
        return true;
    }
    // current over the existing configuration file; a missing file stays
    // missing.
    bool write()
    {
        Current image = current;
        if (mToFile)
            mToFile(image);
        return CnfgKit::WriteDaemonImage(mFile, &image, sizeof(image));
    }
    // read; a failed read of the configuration file writes current back,
    // which repairs a short file.
    bool load(bool fromConfigDir)
    {
        if (read(fromConfigDir))
            return true;
        if (fromConfigDir)
            write();
        return false;
    }
    // The staged copy, read whole, becomes current and the configuration
    // file; a missing or short copy changes nothing.
    bool adoptStaged()
    {
        Current image;
        if (!CnfgKit::AdoptStagedImage(mFile, &image, sizeof(image), mValidate)) {
            qWarning() << "Staged copy of" << mFile << "not taken";
            return false;
        }
        if (mToMemory)
            mToMemory(image);
        current = image;
        return true;
    }

    // Runs send, also while a request is outstanding (its answer then takes
    // the newer pending); a send the link refused puts pending back as it was.
    bool submit(const std::function<bool()> &send)
    {
        const Pending saved = pending;
        if (mRequest.submit(send))
            return true;
        pending = saved;
        return false;
    }
    // An answer came: true when a request was outstanding (it ends).
    bool answer() { return mRequest.answer(); }
    bool outstanding() const { return mRequest.pending(); }

    const char *fileName() const { return mFile; }

private:
    const char *mFile;
    OutstandingRequest mRequest;
    Codec mToMemory;
    Codec mToFile;
    CnfgKit::Validator mValidate;
};

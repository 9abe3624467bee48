/*
 * Moves records between memory and the configuration and staging folders, and tracks whether a
 * model's request awaits its answer. The image readers go through ReadImage, which hands a record
 * over once it was read whole and validated; adopting a staged file builds on that and then writes
 * the result to the configuration folder. Record tables are read separately, because a short one
 * is still usable. The text helpers check widths before touching a field. OutstandingRequest
 * objects enter themselves in one shared list, so a daemon restart can end them together.
 */
#include "CnfgKit.h"

#include "config/CnfgStore.h"
#include "phonesys/Path.h"

#include <QFile>
#include <QList>

#include <cstring>
#include <unistd.h>
#include <vector>

namespace CnfgKit {

const char kSecretMask[] = "********";

std::string FilePath(const char *fileName, bool staging)
{
    char path[CNFG_PATH_LEN];
    CnfgBuildPath(path, fileName, staging ? 1 : 0);
    return path;
}

namespace {

bool ReadImage(const std::string &path, int version, void *rec, size_t size, const Validator &validate)
{
    // The scratch buffer keeps a failed read or a refused record away from rec, which may hold
    // defaults the caller goes on using.
    std::vector<unsigned char> scratch(size);
    if (!CnfgReadImage(path.c_str(), version, scratch.data(), size, CNFG_VER_MSG_FILE))
        return false;
    if (validate && !validate(scratch.data())) {
        qWarning() << "Data validation Failed for file" << path.c_str();
        return false;
    }
    std::memcpy(rec, scratch.data(), size);
    return true;
}

}  // namespace

bool ReadGuiFile(const char *fileName, quint8 version, void *rec, size_t size, const Validator &validate)
{
    return ReadImage(FilePath(fileName), version, rec, size, validate);
}

bool WriteGuiFile(const char *fileName, quint8 version, const void *rec, size_t size)
{
    if (CnfgWriteImage(FilePath(fileName).c_str(), version, rec, size))
        return true;
    qWarning() << "Failed to write data to file" << fileName;
    return false;
}

bool LoadGuiFile(const char *fileName, quint8 version, void *rec, size_t size, const Validator &validate)
{
    if (ReadGuiFile(fileName, version, rec, size, validate))
        return true;
    // rec is untouched by the failed read, so the defaults are what gets written. A failed write
    // is logged but not reported: false just means rec was not read from the file.
    WriteGuiFile(fileName, version, rec, size);
    return false;
}

bool ReadDaemonImage(const char *fileName, bool staging, void *rec, size_t size, const Validator &validate)
{
    return ReadImage(FilePath(fileName, staging), CNFG_NO_VERSION, rec, size, validate);
}

int ReadRecordTable(const std::string &path, size_t recordSize, int maxRecords, QByteArray *bytes)
{
    QFile file(QString::fromStdString(SysPath(path.c_str())));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    *bytes = file.read(qint64(recordSize) * maxRecords);
    // With 40-byte records, 100 bytes give 2 whole records; the 20 bytes left over are cut off
    // below, so the caller can index bytes up to the returned count.
    const qint64 size = bytes->size();
    const int whole = int(size / qint64(recordSize));
    if (whole < maxRecords)
        qWarning().noquote() << QStringLiteral("%1 is short: %2 bytes, %3 whole records of %4%5; the missing "
                                               "records read as empty")
                                    .arg(QString::fromStdString(path))
                                    .arg(size)
                                    .arg(whole)
                                    .arg(maxRecords)
                                    .arg(size % qint64(recordSize) ? QStringLiteral(" and a cut one") : QString());
    bytes->truncate(int(qint64(whole) * qint64(recordSize)));
    return whole;
}

bool WriteDaemonImage(const char *fileName, const void *rec, size_t size)
{
    const std::string path = FilePath(fileName);
    if (access(SysPath(path.c_str()).c_str(), F_OK) != 0) {
        qWarning() << "Failed to open file in read mode " << fileName;
        return false;
    }
    if (!CnfgWriteImage(path.c_str(), CNFG_NO_VERSION, rec, size)) {
        qWarning() << "Failed to write data to file " << fileName;
        return false;
    }
    qDebug() << "Successfuly Updated file" << fileName;
    return true;
}

bool AdoptStagedImage(const char *fileName, void *rec, size_t size, const Validator &validate)
{
    return AdoptStagedFile(fileName, CNFG_NO_VERSION, rec, size, validate);
}

bool AdoptStagedFile(const char *fileName, int version, void *rec, size_t size, const Validator &validate)
{
    std::vector<unsigned char> staged(size);
    if (!ReadImage(FilePath(fileName, true), version, staged.data(), size, validate))
        return false;
    std::memcpy(rec, staged.data(), size);
    // rec already holds the new record here, so a failed write is logged and the adoption still
    // counts as done.
    if (!CnfgWriteImage(FilePath(fileName).c_str(), version, rec, size))
        qWarning() << "Failed to write data to file " << fileName;
    return true;
}

bool SetText(char *field, size_t width, const QString &text)
{
    const QByteArray bytes = text.toLatin1();
    // A zero width is tested first, since width - 1 would wrap to a huge value. A field of 8 takes
    // 7 characters; 8 are refused.
    if (width == 0 || size_t(bytes.size()) > width - 1) {
        qWarning() << "Text too long for its field" << bytes.size() << "of" << width;
        return false;
    }
    std::memset(field, 0, width);
    std::memcpy(field, bytes.constData(), size_t(bytes.size()));
    return true;
}

bool StageTexts(std::initializer_list<StagedText> texts)
{
    // The lengths are checked before the first copy, so one oversized text cannot leave the group
    // half written.
    for (const StagedText &t : texts)
        if (size_t(t.text.size()) + 1 > t.width) {
            qWarning() << "Text too long for its field" << t.text.size() << "of" << t.width << ", nothing staged";
            return false;
        }
    for (const StagedText &t : texts)
        std::memcpy(t.field, t.text.constData(), size_t(t.text.size()) + 1);
    return true;
}

QString Text(const char *field, size_t width)
{
    return QString::fromLatin1(field, int(strnlen(field, width)));
}

QString Masked(const QString &secret)
{
    Q_UNUSED(secret);
    return QString::fromLatin1(kSecretMask);
}

}  // namespace CnfgKit

namespace {

QList<OutstandingRequest *> &Requests()
{
    // Built at first use, so a request constructed during static initialization finds the list
    // ready.
    static QList<OutstandingRequest *> requests;
    return requests;
}

}  // namespace

OutstandingRequest::OutstandingRequest(const char *what) : mWhat(what)
{
    Requests().append(this);
}

OutstandingRequest::~OutstandingRequest()
{
    Requests().removeAll(this);
}

bool OutstandingRequest::submit(const std::function<bool()> &send)
{
    if (!send())
        return false;
    mPending = true;
    return true;
}

bool OutstandingRequest::answer()
{
    // One flag covers repeated submits: after two submits the first answer ends the request and
    // the second is ignored.
    if (!mPending) {
        qWarning() << mWhat << "answer ignored: no request outstanding";
        return false;
    }
    mPending = false;
    return true;
}

void OutstandingRequest::endAll()
{
    // end() just clears the flag; no signal tells the models.
    for (OutstandingRequest *request : Requests())
        request->end();
}

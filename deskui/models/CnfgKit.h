// What every configuration model does with its files and records: versioned
// GUI files, daemon-written images, staged copies, fixed-width texts, TX
// lines with secrets masked, and the one-outstanding-request rule. Files go
// through the configuration store (temporary file + rename, folder made).
#pragma once

#include <QByteArray>
#include <QDebug>
#include <QString>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>

namespace CnfgKit {

// Accepts or refuses a record read from a file (a scratch copy).
using Validator = std::function<bool(const void *record)>;

// System path of fileName in the configuration folder, or in the staging
// folder when staging is set.
std::string FilePath(const char *fileName, bool staging = false);

// Versioned GUI file: one version byte, then the record. A read fills rec
// only when the file is there, has the version, holds the whole record and
// the validator accepts it; else rec is left alone.
bool ReadGuiFile(const char *fileName, quint8 version, void *rec, size_t size, const Validator &validate = {});
bool WriteGuiFile(const char *fileName, quint8 version, const void *rec, size_t size);
// Reads the file; when that fails writes rec (the defaults) back. True when
// the file was read.
bool LoadGuiFile(const char *fileName, quint8 version, void *rec, size_t size, const Validator &validate = {});

// Daemon-written image without version byte: read whole and accepted, or
// rec is left alone.
bool ReadDaemonImage(const char *fileName, bool staging, void *rec, size_t size, const Validator &validate = {});
// A daemon's table of records of recordSize bytes (system path): its whole
// records, at most maxRecords, into bytes. A short or cut file is logged
// and read as far as its whole records go. -1 when it cannot be opened.
int ReadRecordTable(const std::string &path, size_t recordSize, int maxRecords, QByteArray *bytes);
// Writes rec over the daemon's file in the configuration folder; a missing
// file is never created.
bool WriteDaemonImage(const char *fileName, const void *rec, size_t size);
// Takes the staged copy: read whole and accepted, then copied into rec and
// written to the configuration folder. A refused copy changes nothing.
bool AdoptStagedImage(const char *fileName, void *rec, size_t size, const Validator &validate = {});
// The same for a file led by a version byte (version: the byte it must
// hold, or -1 for none).
bool AdoptStagedFile(const char *fileName, int version, void *rec, size_t size, const Validator &validate = {});

// Fixed-width texts of records: at most width - 1 Latin-1 characters plus
// the terminator. SetText refuses a longer text and leaves field alone.
bool SetText(char *field, size_t width, const QString &text);
// The text up to the first NUL, never reading past width.
QString Text(const char *field, size_t width);
template <size_t N>
QString Text(const char (&field)[N])
{
    return Text(field, N);
}
template <size_t N>
bool SetText(char (&field)[N], const QString &text)
{
    return SetText(field, N, text);
}

// One text of a group staged into its field.
struct StagedText {
    char *field;
    size_t width;
    QByteArray text;  // Latin-1
};
template <size_t N>
StagedText Staged(char (&field)[N], const QString &text)
{
    return {field, N, text.toLatin1()};
}
// Stages every text of a group or none (logged): each must fit its field
// with the terminator. Only the text and its NUL are written; the bytes
// behind stay as they were.
bool StageTexts(std::initializer_list<StagedText> texts);

// Shown in place of a secret in logs and dumps.
extern const char kSecretMask[];
QString Masked(const QString &secret);

// "TX: " line of a value a model sends.
template <class T>
void LogTx(const QString &model, const char *label, const T &value)
{
    qDebug().noquote() << model << "TX:" << label << value;
}

}  // namespace CnfgKit

// Whether a model's request waits for its answer. Nothing is refused: a
// second submit goes out and its data is what the next answer takes; a send
// the link refused leaves the state as it was; an answer with nothing
// outstanding is ignored; the daemon's start (Config IE 0) ends every
// outstanding request.
class OutstandingRequest {
public:
    explicit OutstandingRequest(const char *what);
    ~OutstandingRequest();
    OutstandingRequest(const OutstandingRequest &) = delete;
    OutstandingRequest &operator=(const OutstandingRequest &) = delete;

    // Runs send; the request is outstanding when send returns true.
    // Returns what send returned.
    bool submit(const std::function<bool()> &send);
    // An answer came: true when a request was outstanding (it ends), false
    // (logged) when nothing was.
    bool answer();
    bool pending() const { return mPending; }
    void end() { mPending = false; }

    // Ends every model's request (the daemon restarted).
    static void endAll();

private:
    const char *mWhat;
    bool mPending = false;
};

// The BLF key table's file: blflist.xml read and written whole, and the
// older blflist.cnfg taken over once.
#include "BlfSubscription.h"

#include "BlfKeyFields.h"
#include "CnfgKit.h"

#include "common/CnfgFiles.h"
#include "config/CnfgStore.h"
#include "phonesys/Path.h"
#include "xml/XmlParser.h"

#include <QDebug>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace blfkeys;

namespace {

// These two sizes describe the old file, not the present table: 18 * 28 = 504 bytes follow the
// version byte. They must stay as they are even if BLF_KEY_MAX changes.
const int kOldRecords = 18;
const int kOldRecordLen = 28;

// The tag's text of a record element, at most max characters.
QByteArray ChildText(ezxml_t rec, const char *tag, int max)
{
    // The copy makes the text independent of the XML tree, which is freed after parsing. A null
    // pointer becomes an empty text.
    return QByteArray(EzXml_GetNextChildDataStrByTag(rec, tag)).left(max);
}

// The escaped text is allocated by ezxml with malloc, so it is copied and then released with free,
// not delete.
QByteArray Escaped(const char *text)
{
    char *esc = ezxml_escape(text);
    const QByteArray out(esc);
    std::free(esc);
    return out;
}

// Reads four bytes with the lowest first, whatever the alignment or byte order of the machine: 02
// 01 00 00 gives 258. The unsigned bytes keep values from 128 up from being sign-extended.
quint32 ReadU32(const char *p)
{
    const auto *b = reinterpret_cast<const unsigned char *>(p);
    return quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 | quint32(b[3]) << 24;
}

// Puts rec at the position of its key index: 255 leaves nothing, a bad or
// repeated index is dropped. taken marks the positions already filled.
void Place(BlfCnfg_t *keys, bool *taken, int id, const BlfCnfg_t &rec, int element)
{
    if (id == BLF_KEY_INDEX_NONE)
        return;
    // The id is an int, so 256 is still 256 here and is refused; narrowed to a byte first, it
    // would have landed on key 0.
    if (id < 0 || id >= BLF_KEY_MAX) {
        qWarning() << " Invalid bLFCnfgId for Index=" << element << "id" << id;
        return;
    }
    // The first record for an index wins; later ones are dropped and logged.
    if (taken[id]) {
        qWarning() << " Repeated bLFCnfgId for Index=" << element << "id" << id << "dropped";
        return;
    }
    taken[id] = true;
    keys[id] = rec;
    // Set after the copy, which brings along the index freeRecord left in rec. This keeps position
    // and key index equal.
    keys[id].keyIndex = quint8(id);
}

}  // namespace

// blflist.cnfg: version byte 1, then 18 records of 28 bytes.
bool BlfSubscription::migrateBlfListCnfg(BlfCnfg_t *keys)
{
    const std::string path = SysPath(CnfgKit::FilePath(BLF_LIST_CNFG_FILE).c_str());
    std::ifstream in(path, std::ios::binary);
    char version = 0;
    // A missing or empty file fails in the read itself and is logged with version 0. On any false
    // return keys is unchanged.
    if (!in.read(&version, 1) || quint8(version) != mVersion) {
        qDebug() << "Failed to match Version of file" << BLF_LIST_CNFG_FILE << int(quint8(version));
        return false;
    }
    // All records are read before the first one is placed, so a file that is too short changes
    // nothing and stays on disk.
    char old[kOldRecords * kOldRecordLen];
    if (!in.read(old, sizeof old)) {
        qDebug() << "Failed to read data to file for BLf Config file ";
        return false;
    }
    // Positions that no record claims keep what the caller had in keys; they are not cleared here.
    bool taken[BLF_KEY_MAX] = {};
    for (int i = 0; i < kOldRecords; ++i) {
        const char *o = old + i * kOldRecordLen;
        BlfCnfg_t rec;
        // The old layout has no contact index and no name, so these keep the values set here.
        freeRecord(rec);
        // Offsets count from the start of the record: key index at 0, type at 4, number at 8, the
        // two ports at 16 and 20, channel at 24. Record 2 starts at byte 56 of old, so its type is
        // at 60.
        rec.blfType = ReadU32(o + 4);
        // The number may fill all 8 bytes without a NUL, hence the bounded length.
        Put(rec.number, QByteArray(o + 8, int(strnlen(o + 8, 8))));
        rec.trunkPort = ReadU32(o + 16);
        rec.qrbTrunkPort = ReadU32(o + 20);
        rec.channelNumber = quint8(o[24]);
        // Going through quint8 makes the byte FF 255, the mark for an unused record, where a
        // signed char would give -1 and be logged as invalid.
        Place(keys, taken, quint8(o[0]), rec, i);
    }
    qDebug() << " After Reading File ";
    for (int p = 0; p < BLF_KEY_MAX; ++p)
        qDebug() << " blfCnfg[" << p << "].index " << keys[p].keyIndex << "].type " << keys[p].blfType
                 << "].number " << Field(keys[p].number) << "].trunkPort " << keys[p].trunkPort
                 << "].channelNumber " << keys[p].channelNumber << "].contactIndex " << keys[p].contactIndex
                 << "].name " << Field(keys[p].name);
    in.close();
    // Removing the file is what keeps the old data from being taken over a second time. A failure
    // is only logged, since the keys have been read by now.
    if (unlink(path.c_str()) != 0)
        qWarning() << "Failed to remove" << path.c_str() << std::strerror(errno);
    return true;
}

// Fills keys from the XML file by each element's id, not by its place in the file. Bad elements
// are skipped one by one, and the result is false only when the file cannot be read or has the
// wrong root.
bool BlfSubscription::xmlParserBLFListCnfg(BlfCnfg_t *keys)
{
    if (keys == nullptr) {
        qDebug() << "Invalid data recived in xmlParserBLFListCnfg \n ";
        return false;
    }
    const std::string path = SysPath(CnfgKit::FilePath(BLF_LIST_XML_FILE).c_str());
    if (access(path.c_str(), R_OK) != 0) {
        qDebug() << "Failed to open config file" << path.c_str();
        return false;
    }
    ezxml_t root = nullptr;
    if (!EzXml_ParseXmlFile(&root, path.c_str()))
        return false;
    const char *tag = EzXml_GetHndlTagName(root);
    // From here on errors are kept in ok instead of returning, so that the parsed tree is released
    // at the single exit below.
    bool ok = true;
    if (tag == nullptr) {
        qDebug() << " Not a xml file ";
        ok = false;
    } else if (std::strcmp(tag, "BLFLIST_CNFG") != 0) {
        qDebug() << "Invalid Xml File, <BLFLIST_CNFG> head not found ";
        ok = false;
    }
    bool taken[BLF_KEY_MAX] = {};
    int n = 0;
    for (ezxml_t e = ok ? ezxml_child(root, "BLF_Index") : nullptr; e != nullptr; e = e->next, ++n) {
        // The limit counts elements, including those skipped for a bad id, so skipped ones use up
        // places as well.
        if (n >= BLF_KEY_MAX) {
            qWarning() << " More than" << BLF_KEY_MAX << "BLF_Index elements: the rest dropped";
            break;
        }
        const char *idText = ezxml_attr(e, "id");
        char *end = nullptr;
        const long id = idText != nullptr ? std::strtol(idText, &end, 10) : -1;
        // Accepts an id only if the whole text is a number: "12" passes, while "12a", an empty
        // text and a missing attribute are skipped.
        if (idText == nullptr || end == idText || *end != '\0') {
            qWarning() << " Missing bLFCnfgId for Index=" << n;
            continue;
        }
        qDebug() << " __Index[" << n << "]__=" << id;
        BlfCnfg_t rec;
        // Gives each field a defined value first, which matters for QRB_TRUNK_PORT below: it is
        // assigned only when its tag is present.
        freeRecord(rec);
        rec.blfType = quint8(EzXml_GetNextChildDataValueByTag(e, "BLF_TYPE"));
        Put(rec.number, ChildText(e, "NUMBER", 16));
        rec.trunkPort = quint8(EzXml_GetNextChildDataValueByTag(e, "TRUNK_PORT"));
        if (ezxml_child(e, "QRB_TRUNK_PORT") != nullptr)
            rec.qrbTrunkPort = quint8(EzXml_GetNextChildDataValueByTag(e, "QRB_TRUNK_PORT"));
        rec.channelNumber = quint8(EzXml_GetNextChildDataValueByTag(e, "CHANNEL_NUMBER"));
        rec.contactIndex = quint32(EzXml_GetNextChildDataValueByTag(e, "CONTACT_INDEX"));
        Put(rec.name, ChildText(e, "NAME", 12));
        qDebug() << " __BLF_Type[" << n << "]__=" << rec.blfType << " __BLF_Number__=" << Field(rec.number)
                 << " __BLF_Trunk_Port__=" << rec.trunkPort << rec.qrbTrunkPort
                 << " __BLF_Channel_Num__=" << rec.channelNumber << " __BLF_Contact_Index__=" << rec.contactIndex
                 << " __BLF_Name__=" << Field(rec.name);
        Place(keys, taken, int(id), rec, n);
    }
    // Can be freed now because the texts were copied into the records, not pointed to.
    EzXml_FreeXmlHndl(root);
    return ok;
}

// Lets each extension or intercom number stand on one key only: the lowest position keeps it and
// later ones are freed. The file is written again even if nothing was freed.
void BlfSubscription::validatePreviousData(BlfCnfg_t *keys)
{
    qDebug() << " BlfSubscription::validatePreviousData";
    for (int k = 0; k < BLF_KEY_MAX; ++k) {
        if (!IsExtension(keys[k].blfType))
            continue;
        for (int j = k + 1; j < BLF_KEY_MAX; ++j) {
            // The two kinds are compared with each other: with extension 201 on key 3 and intercom
            // 201 on key 7, key 7 is freed. Two such keys with empty numbers count as duplicates
            // too.
            if (IsExtension(keys[j].blfType) && Field(keys[j].number) == Field(keys[k].number)) {
                qDebug() << " INVALID DATA AT INDEX :" << j << " NUMBER :" << Field(keys[j].number);
                freeRecord(keys[j]);
            }
        }
    }
    prepareXmlBLFListCnfg(keys);
}

// Written whole to a temporary file and renamed; texts escaped.
bool BlfSubscription::prepareXmlBLFListCnfg(const BlfCnfg_t *keys)
{
    if (keys == nullptr) {
        qDebug() << "Invalid data recived in prepareXmlBLFListCnfg \n ";
        return false;
    }
    // The declared encoding has to stay ISO-8859-1, because the numbers and names are stored as
    // Latin-1 bytes.
    QByteArray text = "<?xml version='1.0' encoding='ISO-8859-1' ?>\n<BLFLIST_CNFG>\n";
    for (int p = 0; p < BLF_KEY_MAX; ++p) {
        const BlfCnfg_t &k = keys[p];
        // Free records are written as well. The id comes from the record and not from the
        // position, so one holding 255 is read back as nothing by Place.
        text += "<BLF_Index id=\"" + QByteArray::number(k.keyIndex) + "\">\n";
        text += "<BLF_TYPE>" + QByteArray::number(k.blfType) + "</BLF_TYPE>\n";
        // Without escaping, a & or < in a number or name would make the file unreadable at the
        // next start.
        text += "<NUMBER>" + Escaped(Field(k.number).constData()) + "</NUMBER>\n";
        text += "<TRUNK_PORT>" + QByteArray::number(k.trunkPort) + "</TRUNK_PORT>\n";
        text += "<QRB_TRUNK_PORT>" + QByteArray::number(k.qrbTrunkPort) + "</QRB_TRUNK_PORT>\n";
        text += "<CHANNEL_NUMBER>" + QByteArray::number(k.channelNumber) + "</CHANNEL_NUMBER>\n";
        text += "<CONTACT_INDEX>" + QByteArray::number(k.contactIndex) + "</CONTACT_INDEX>\n";
        text += "<NAME>" + Escaped(Field(k.name).constData()) + "</NAME>\n";
        text += "</BLF_Index>\n";
    }
    text += "</BLFLIST_CNFG>\n";
    // The complete text is built before this one call; its failure goes back to the caller, while
    // the table in memory is not affected.
    if (!CnfgWriteImage(CnfgKit::FilePath(BLF_LIST_XML_FILE).c_str(), CNFG_NO_VERSION, text.constData(),
                        size_t(text.size()))) {
        qWarning() << "Failed to open config file" << BLF_LIST_XML_FILE;
        return false;
    }
    return true;
}

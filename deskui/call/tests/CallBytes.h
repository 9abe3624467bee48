// Byte fixtures of packed call IEs.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <string>

// Bytes from hex digits; spaces and commas are ignored.
QByteArray HexBytes(const char *hex);
// A text NUL-filled to width bytes.
QByteArray FieldText(const std::string &text, int width);
QByteArray Le32(uint32_t v);
QByteArray Le16(uint16_t v);
// The nine header bytes: both masks and the call id.
QByteArray IeHeader(uint32_t mask, uint32_t mask2, uint8_t callId);
// One inbound Digit IE's data in the daemon's packing: flags, then the
// delete count, index, acknowledgement and text each when flagged.
QByteArray DigitIeData(quint8 flags, int del, int index, const char *text);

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

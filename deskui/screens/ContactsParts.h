// What the directory window's files share: list geometry, the corporate
// directory's pick key, the scroll indicators' figures and the contact
// model.
#pragma once

#include "Contact.h"
#include "MainWindow.h"

namespace directory {

const int kCorporateDirectoryKey = 249;
const int kRowHeight = 50;
const int kListMax = 226;

// Range and ratio of the scroll indicators for a row count; an empty or
// short list never divides by zero.
inline float RangeFor(int rows)
{
    return float(rows * kRowHeight - kListMax);
}

inline float RatioFor(int rows, double visible)
{
    return rows < 5 ? 1.0f : float(visible / (rows * kRowHeight));
}

// The contact model; null when the run has none.
}  // namespace directory

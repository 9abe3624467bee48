// Start-up steps of deskui that reach outside the program.
#pragma once

class QWidget;

// Makes the process dumpable with unlimited core size; prints each result.
void PrepareCoreDumps();
// Points the kernel's core files at the RAM disk (through the tool seam).
void SetCorePattern();
// Stops the boot splash program (through the tool seam); result ignored.
void StopBootSplash();
// Builds and shows the start-up splash: background picture, logo and the
// start-up text. Returns the top-level background widget.
QWidget *ShowSplash();

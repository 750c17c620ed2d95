#pragma once
// The program's side of the serial download session: its settings file, the active
// project's memory areas and drivers, the language texts, questions asked on the
// user-interface thread while the transfer's worker waits, and the progress window's
// attention. installSerialDownload() puts the session's three exports into the host
// function table, where our device libraries find them for COM ports 1 to 4.
void installSerialDownload();

#pragma once

// Replay blobs, for checking runs by hand and for tests. FILE may be a blob
// file or "ARCHIVE:ENTRY", an entry of a zip archive (replays.dat:0101).
int RunReplayDump(int argc, char** argv);
int RunReplayEncode(int argc, char** argv);
int RunReplayAt(int argc, char** argv);

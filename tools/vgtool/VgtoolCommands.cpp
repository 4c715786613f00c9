#include "tools/vgtool/CheckDataCommand.h"
#include "tools/vgtool/ClassCommands.h"
#include "tools/vgtool/DigestCommands.h"
#include "tools/vgtool/FileSystemCommands.h"
#include "tools/vgtool/FontCommands.h"
#include "tools/vgtool/ImageCommands.h"
#include "tools/vgtool/KeyValueCommands.h"
#include "tools/vgtool/LevelCommands.h"
#include "tools/vgtool/ReplayCommands.h"
#include "tools/vgtool/ResourceCommands.h"
#include "tools/vgtool/ShapeCommands.h"
#include "tools/vgtool/SoundCommands.h"
#include "tools/vgtool/StoreCommands.h"
#include "tools/vgtool/VgtoolCommand.h"

const VgtoolCommand kVgtoolCommands[] = {
    {"sha1", "FILE", "SHA-1 of a file as 40 hex digits (the digest stored for a level file)", RunSha1},
    {"hmac-sha1", "KEYFILE FILE", "HMAC-SHA1 of FILE keyed by the bytes of KEYFILE, as 40 hex digits", RunHmacSha1},
    {"kv2json", "[--compact] FILE", "key/value text file as one JSON object (pretty unless --compact)", RunKv2Json},
    {"json2kv", "FILE", "JSON file's root children as key/value text, as template files are written", RunJson2Kv},
    {"json", "[--in-place] [--compact] FILE", "JSON read and written back (exit 1 when it yields no tree)", RunJson},
    {"data-ls", "--data DIR FOLDER MASK", "files under FOLDER matching MASK, archives first: \"name size\" per line",
     RunDataLs},
    {"data-cat", "--data DIR NAME", "the bytes of a data file as the game opens it (archives first)", RunDataCat},
    {"zip-put", "[--truncate] ARCHIVE ENTRY FILE", "store FILE as ENTRY of ARCHIVE (replacing it; --truncate: only it)",
     RunZipPut},
    {"zip-get", "ARCHIVE ENTRY", "the bytes of ENTRY (exact case) of ARCHIVE", RunZipGet},
    {"image-info", "--data DIR FILE", "decode FILE under DIR as a texture: width height channels bits mips sha1",
     RunImageInfo},
    {"sound-info", "--data DIR NAME", "decode a sound or music file under DIR: channels bits rate frames duration_ms",
     RunSoundInfo},
    {"font-dump", "FILE", "line height, base, glyphs and kerning of a binary font file", RunFontDump},
    {"polygon", "X;Y X;Y ...", "convex pieces of a prepared polygon, one line of vertex numbers each", RunPolygon},
    {"resources", "--data DIR", "every resource after the start-up scan: \"Class name file\" per line", RunResources},
    {"template-dump", "--data DIR NAME", "the entity tree of an instance of template NAME with its changed properties",
     RunTemplateDump},
    {"classes", "", "every reflected class in registration order with its own properties (member, kind, label)",
     RunClasses},
    {"store-dump", "FILE", "a player store: \"checksum: ok\" or \"checksum: mismatch\", then its tree as JSON",
     RunStoreDump},
    {"check-data", "--data DIR", "instance every template of a data folder; one line per finding, exit 1 on any",
     RunCheckData},
    {"replay-dump", "FILE",
     "a replay blob (FILE or ARCHIVE:ENTRY): \"samples N duration D\", then \"t x y\" per sample", RunReplayDump},
    {"replay-encode", "TEXT LEVELFILE OUT",
     "lines \"t x y\" (ms, 1/16 units) as a replay blob of the level file LEVELFILE", RunReplayEncode},
    {"replay-at", "FILE T", "a replay at T seconds: \"x y vx vy finished\"", RunReplayAt},
    {"solve", "[--data DIR] [--out FILE] [--delay FRAMES] LEVEL",
     "stick input that wins LEVEL (number or template file) through the flight step, its stick late by FRAMES; "
     "exit 1 when none is found",
     RunSolve},
    {"level-map", "[--data DIR] [--input FILE] LEVEL OUT.png",
     "top-down picture of LEVEL's walls, zones, force points and spawn, with the path of an input script", RunLevelMap},
    {"level-sheet", "[--data DIR] [--inputs DIR] OUT.png LEVEL...",
     "the maps of the LEVELs (numbers) on one picture, a row per world, with the runs of DIR/level_WWLL.input",
     RunLevelSheet},
    {nullptr, nullptr, nullptr, nullptr},
};

// How the program loads a room that it does not link (the window room, the video room): a shared
// library beside the program's own file, loaded the first time the room is needed and kept until
// the program ends, since what the room makes lives in it. Each room's library exports one
// function that returns the room's table.
#pragma once

#include <string>

namespace md::app {

struct RoomLibrary {
    const char* file;  // e.g. "musicdisk-video.so", looked for beside the program
    const char* entry; // the exported function returning the table
};

// The room's entry function; nothing when the library or its entry cannot be loaded, with
// `error` set to one line: "WHAT needs FILE, which cannot be loaded (REASON)".
void* find_room_entry(const RoomLibrary& room, const char* what, std::string& error);

// The room's table (the type its entry returns); nothing, with `error` set, as above.
template <class Table>
const Table* load_room(const RoomLibrary& room, const char* what, std::string& error) {
    using Entry = const Table* (*)();
    void* entry = find_room_entry(room, what, error);
    return entry ? reinterpret_cast<Entry>(entry)() : nullptr;
}

} // namespace md::app

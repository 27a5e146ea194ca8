#pragma once
// A SQLite file system that writes each commit to the write-ahead log in one
// system call. SQLite writes a log frame as two calls, its 24-byte header and
// then its page, so a commit of five pages made ten; on this machine each
// small write costs about 5 µs and one write of the whole commit 6 µs in all
// (53 µs against 6 for five frames, measured on the company disk).
//
// Frames are kept in the log file's object from their header on and written
// together once the commit frame's page (the frame whose header carries the
// database size, by the documented WAL file format) has arrived: the write
// of that page returns the commit's write result, before SQLite publishes
// the frames to other connections. Any other use of the log file writes what
// is kept first. Reads of the log come from one mapping of it that the
// process's connections share (db/MapaWal.h), where it holds what they ask
// for. The database file and everything else are the default file system's,
// as are the log's own calls underneath.
//
// Frames are safe to keep only when every batch SQLite writes ends in a
// commit frame: a connection on this file system must never spill pages to
// the log mid-transaction ("PRAGMA cache_spill=OFF", set by whoever opens
// it), or a batch abandoned by a rollback could be written later over
// another connection's frames. Thread-safe as SQLite's files are: one
// connection's file used by one thread at a time.

namespace quorvex::db {

// The file system's name for sqlite3_open_v2, registered at the first call
// under a name of this copy of the code's own (the SDK library links one
// too) and unregistered when the copy is unloaded. Null when SQLite refused
// it; callers then open with the default one.
const char* VfsWalAgrupado();

}  // namespace quorvex::db

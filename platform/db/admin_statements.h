#pragma once
// The two administration statements the local server carries out on its administration catalog
// ("master"), which holds none of the client's data:
//
//   BACKUP DATABASE n TO DISK = 'f' WITH INIT
//   RESTORE DATABASE n FROM DISK = 'f' WITH MOVE 'Pelmar_dat' TO 'p', MOVE 'Pelmar_log' TO 'q'
//
// n is a plain name (letters, digits, "_"), f a Windows path (ToLocalPath), quotes doubled inside a
// literal. f that is the live database or one of its -wal, -shm and -journal as the file system
// sees them (links followed) is refused, nothing changed. Before it starts, a backup removes what
// killed runs left beside f, and a restore what they left beside the catalog
// (".<name>.<token>.part" and its journal, log and index; a running run holds its file locked, so
// only a killed run's goes). A failure of the machine (a full disk, an input/output error, a lock)
// is told in its own words on the message's second line and never blames the file. The backup file
// is a copy of the catalog's database file made with SQLite's online backup and marked as this
// version's backup (kBackupApplicationId in its header), written beside f and renamed over it only
// when complete, readable and writable by its owner only; the old -wal, -shm and -journal at f are
// removed first, so the backup is one file.
//
// A restore reads f alone (no log or index beside it is read, nothing is written beside it) and
// checks it against the expected layout (the local database's schema, which the caller passes in as
// its CREATE TABLE text; without one nothing is restored): it must pass the integrity check, define
// no trigger and no view in a table's place, hold some table of the layout and every one of the
// agency's record tables (kAgencyRecordTables) with the layout's columns; a file without the mark
// must hold every table of the layout so. The restored database is then built in a file beside the
// catalog from the layout's own statements (a code table of a marked file with other columns as a
// plain table of the file's columns, a code table it lacks empty) with the file's rows copied in by
// column name, each value as the client stores it in its column (read as the client reads it and
// written as it writes it; a byte string in a text column as its UTF-8 text); rows that break a key
// of the layout, or a value its column cannot hold, refuse the file. The built database takes the
// live database's page size. Nothing else of the file comes in. Refusals carry what is wrong on the
// message's second line. The built file, once it passes the integrity check, goes into a catalog
// that still reads in one transaction, also while other connections read it, after which its write-
// ahead log is emptied. A catalog that no longer reads (not a database, its table list damaged) is
// replaced: a copy is written beside its file and renamed over it, its stale write-ahead log, index
// and journal moved aside first and removed once the rename is done (put back when it fails), only
// while no other connection has it open (else "in use", the file untouched). The MOVE clauses are
// checked for their form and logical names only, the catalog keeps its one file. Any other shape
// raises DB_E_ERRORSINCOMMAND; a failure leaves the catalog, its companion files and the previous
// backup file as they were.
#include <cstdint>
#include <string_view>

namespace pelmar::db {

// The application id SQLite keeps in a backup file's header: "PLMR", a backup this version took.
inline constexpr std::int32_t kBackupApplicationId = 0x504C4D52;

// True for a text whose first two words are BACKUP DATABASE or RESTORE DATABASE.
bool IsAdministrationStatement(std::u16string_view sql);
// Carries the statement out on the server; catalog is the connection's and must be "master".
// restoreSchema: the CREATE TABLE text (as the local database's schema is written) a restored
// database must match; a restore without it fails.
void RunAdministrationStatement(std::u16string_view server, std::u16string_view catalog, std::u16string_view sql,
                                std::string_view restoreSchema = {});

}  // namespace pelmar::db

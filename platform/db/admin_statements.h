#pragma once
// The two administration statements the local server carries out on its administration catalog
// ("master"), which holds none of the client's data:
//
//   BACKUP DATABASE n TO DISK = 'f' WITH INIT
//   RESTORE DATABASE n FROM DISK = 'f' WITH MOVE 'Pelmar_dat' TO 'p', MOVE 'Pelmar_log' TO 'q'
//
// n is a plain name (letters, digits, "_"), f a Windows path (ToLocalPath), quotes doubled inside
// a literal. The backup file is a copy of the catalog's database file made with SQLite's online
// backup and marked as this version's backup (kBackupApplicationId in its header), written beside f
// and renamed over it only when complete, readable and writable by its owner only. A restore opens
// f read-only and checks it before anything changes: a database that passes the integrity check and
// whose tables of the expected layout have exactly its columns, in order, by name and type affinity
// (the layout is the local database's schema, which the caller passes in as its CREATE TABLE text;
// without one nothing is restored). A file with the mark may lack tables of the layout (the
// code-table refresh removes tables): they are made empty from the layout in a copy in memory,
// which is restored instead. A file without it must hold every table of the layout. A catalog that
// still reads takes the copy in one transaction, also while other connections read it. A catalog
// that no longer reads (not a database, its table list damaged) is replaced: the checked copy is
// written beside its file and renamed over it, its stale write-ahead log, index and journal moved
// aside first and removed once the rename is done (put back when it fails), only while no other
// connection has it open (else "in use", the file untouched). The MOVE clauses are checked for their
// form and logical names only, the catalog keeps its one file. Any other shape raises
// DB_E_ERRORSINCOMMAND; a failure leaves the catalog, its companion files and the previous backup
// file as they were.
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

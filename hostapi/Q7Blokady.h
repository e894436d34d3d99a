// Management of the named locks that the runtime's lock service holds for a process.
//
// A lock taken through IQ7Blokada is an open transaction on the caller's database connection
// (an uncommitted insert of the key into the lock table), recorded in a process-wide registry
// under (connection, key). The server rolls that transaction back when the connection ends, in
// whatever way the process ends, so no lock outlives its holder.
//
// The connection's owner should call ZwolnijBlokady(baza) before it disconnects or destroys an
// fb::Database on which locks may still be held. Forgetting it does no harm beyond a stale
// registry entry: the database layer rolls back and detaches every transaction of an
// attachment when it disconnects or is destroyed, the registry treats an entry whose
// transaction is no longer active as free, and it never touches the fb::Database of such an
// entry again.
#pragma once

namespace fb {
class Database;
}

namespace q7 {

// Frees every lock held on this connection, whatever its count. Safe to call when nothing is
// held or the connection is already closed.
void ZwolnijBlokady(fb::Database* baza);

// Number of keys currently held on this connection (re-entrant holds of one key count once).
int LiczbaBlokad(fb::Database* baza);

}  // namespace q7

// One read-write transaction around an operation: everything it wrote stays, or
// nothing does.
import type { IDBPDatabase, IDBPTransaction } from 'idb';

export type WriteTransaction = IDBPTransaction<unknown, string[], 'readwrite'>;

// Runs `body` in a read-write transaction over `tables` and resolves once the
// transaction has committed. When anything fails (a request, the core, the body's
// own code), the transaction is aborted, so none of its writes remains, and the
// failure is rethrown. `body` must await nothing but requests of `tx`.
export async function inWriteTransaction<T>(
  db: IDBPDatabase, tables: string[], body: (tx: WriteTransaction) => Promise<T>,
): Promise<T> {
  const tx = db.transaction(tables, 'readwrite');
  try {
    const result = await body(tx);
    await tx.done;
    return result;
  } catch (error) {
    tx.done.catch(() => undefined);
    try {
      tx.abort();
    } catch {
      // Already aborted by the failed request.
    }
    throw error;
  }
}

// Issues every request at once and waits for all of them. A request refused as it is
// issued (a row without key) throws; those already issued then fail with the aborted
// transaction and are awaited by nobody, so their failure is caught here.
export async function issueAll(requests: (() => Promise<unknown>)[]): Promise<void> {
  const issued: Promise<unknown>[] = [];
  try {
    for (const request of requests) issued.push(request());
  } catch (failure) {
    for (const pending of issued) pending.catch(() => undefined);
    throw failure;
  }
  await Promise.all(issued);
}

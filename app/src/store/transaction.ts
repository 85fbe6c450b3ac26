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

// Issues every request at once. A request refused as it is issued (a row without key)
// throws; those already issued then fail with the aborted transaction and are awaited
// by nobody, so their failure is caught here.
function issue(requests: (() => Promise<unknown>)[]): Promise<unknown>[] {
  const issued: Promise<unknown>[] = [];
  try {
    for (const request of requests) issued.push(request());
  } catch (failure) {
    for (const pending of issued) pending.catch(() => undefined);
    throw failure;
  }
  return issued;
}

// Issues every request at once and waits for all of them.
export async function issueAll(requests: (() => Promise<unknown>)[]): Promise<void> {
  await Promise.all(issue(requests));
}

// Ends an operation with its last writes: issues them, asks the transaction to commit
// as soon as they are done, without first waiting for their answers to come back to
// the page, then waits for them. A write refused as it is issued commits nothing, and
// a failing write still aborts the whole transaction.
export async function commitWith(tx: WriteTransaction, writes: (() => Promise<unknown>)[]): Promise<void> {
  const issued = issue(writes);
  // Browsers before commit() (older Android web views) commit when the writes end.
  if (typeof tx.commit === 'function') tx.commit();
  await Promise.all(issued);
}

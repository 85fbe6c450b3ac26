// A Web Worker that runs core work off the page's thread, one request after the other:
// the page's client side (one worker for the page's lifetime, started at the first
// request, replies matched by id, the page's thread as the last resort) and the
// worker's side (requests answered in the order they came, failures sent back as text).

export type WorkerRequest<T> = T & { id: number };
export type WorkerReply<A> = { id: number; valeur: A } | { id: number; erreur: string };

// Runs `work` for one request; any failure comes back as its message.
export async function answerRequest<T, A>(
  request: WorkerRequest<T>, work: (request: T) => Promise<A>,
): Promise<WorkerReply<A>> {
  try {
    return { id: request.id, valeur: await work(request) };
  } catch (error) {
    return { id: request.id, erreur: error instanceof Error ? error.message : String(error) };
  }
}

interface WorkerScope<T, A> {
  onmessage: ((event: MessageEvent<WorkerRequest<T>>) => void) | null;
  postMessage(reply: WorkerReply<A>): void;
}

// The worker's entry: answers every request with `work`, in the order they came.
export function serveRequests<T, A>(scope: unknown, work: (request: T) => Promise<A>): void {
  const worker = scope as WorkerScope<T, A>;
  let queue: Promise<void> = Promise.resolve();
  worker.onmessage = (event) => {
    queue = queue.then(async () => worker.postMessage(await answerRequest(event.data, work)));
  };
}

interface Pending<T, A> {
  request: T;
  resolve: (answer: A) => void;
  reject: (error: Error) => void;
}

export class WorkerClient<T extends object, A> {
  // `spawn` starts the worker; `onPageThread` does the same work without it.
  constructor(private readonly spawn: () => Worker, private readonly onPageThread: (request: T) => Promise<A>) {}

  private worker: Worker | null = null;
  private failed = false;
  private nextId = 1;
  private readonly pending = new Map<number, Pending<T, A>>();

  // The worker's answer; rejects with the worker's failure message.
  run(request: T): Promise<A> {
    if (this.failed || typeof Worker === 'undefined') return this.onPageThread(request);
    return new Promise((resolve, reject) => {
      const id = this.nextId++;
      this.pending.set(id, { request, resolve, reject });
      try {
        this.start().postMessage({ ...request, id });
      } catch {
        this.fallBack();
      }
    });
  }

  private start(): Worker {
    if (this.worker) return this.worker;
    const worker = this.spawn();
    worker.onmessage = (event: MessageEvent<WorkerReply<A>>) => this.settle(event.data);
    worker.onerror = () => this.fallBack();
    this.worker = worker;
    return worker;
  }

  private settle(reply: WorkerReply<A>): void {
    const pending = this.pending.get(reply.id);
    if (!pending) return;
    this.pending.delete(reply.id);
    if ('valeur' in reply) pending.resolve(reply.valeur);
    else pending.reject(new Error(reply.erreur));
  }

  // The worker could not start (missing file, blocked script): every waiting request,
  // and every later one, runs on the page's thread instead.
  private fallBack(): void {
    this.failed = true;
    this.worker?.terminate();
    this.worker = null;
    const waiting = [...this.pending.values()];
    this.pending.clear();
    for (const { request, resolve, reject } of waiting) this.onPageThread(request).then(resolve, reject);
  }
}

// The page's end of its worker's protocol (worker.js tells its messages): each request a
// promise, settled by the answer that carries its id, or by its failure.

let lastId = 0;
// Returns a new request id: one count for every kind, so that a later request has a higher id.
export const nextId = () => ++lastId;

// Returns the channel to a worker made from the script at url: call(type, fields, {id, moved,
// onOutput}) sends a request and returns the promise of its answer, rejected with an Error that
// has superseded set where the worker dropped it as no longer wanted, or dead set where the
// worker has ended, and onOutput(bytes) hears its output; post(message, moved) sends what is no
// request; onRead(message) hears the worker's asks for files; onDead(message) hears, once, that
// the worker failed or stopped by itself, after which every request fails at once (dead() tells
// whether it has); end() ends the worker, and every request still open fails as superseded.
export function channelOf(url, onRead, onDead = () => {}) {
  const worker = new Worker(url);
  const open = new Map();  // id → {resolve, reject, onOutput}
  let ended = false;
  let deadWith = null;
  const failure = (message, how) => Object.assign(new Error(message), how);
  const failAll = (message, how) => {
    for (const { reject } of open.values()) reject(failure(message, how));
    open.clear();
  };
  // A worker that failed, or that stopped without a word, answers nothing more.
  const die = (message) => {
    if (ended || deadWith !== null) return;
    deadWith = message;
    worker.terminate();
    failAll(message, { dead: true });
    onDead(message);
  };
  // The worker holds a lock of this name for as long as it lives, so the lock's release tells
  // of a worker that stopped by itself, which no error reports.
  const lock = `quorvel-worker-${performance.timeOrigin}-${Math.random()}`;
  worker.onmessage = ({ data }) => {
    if (data.type === 'read') {
      onRead(data);
      return;
    }
    if (data.type === 'held') {
      navigator.locks.request(lock, () => die('the page\'s worker stopped'));
      return;
    }
    const request = open.get(data.id);
    if (!request) return;
    if (data.type === 'output') {
      request.onOutput?.(data.bytes);
      return;
    }
    open.delete(data.id);
    if (data.type === 'answer') request.resolve(data);
    else request.reject(failure(data.message, { superseded: data.superseded }));
  };
  worker.onerror = (event) => {
    event.preventDefault();
    die(event.message || 'the page\'s worker failed');
  };
  if (navigator.locks) worker.postMessage({ type: 'alive', lock });
  return {
    call(type, fields = {}, { id = nextId(), moved = [], onOutput = null } = {}) {
      if (deadWith !== null) return Promise.reject(failure(deadWith, { dead: true }));
      return new Promise((resolve, reject) => {
        open.set(id, { resolve, reject, onOutput });
        worker.postMessage({ ...fields, type, id }, moved);
      });
    },
    post: (message, moved) => worker.postMessage(message, moved),
    dead: () => deadWith !== null,
    end() {
      ended = true;
      worker.terminate();
      failAll('the pick was replaced', { superseded: true });
    },
  };
}

// The page's end of its worker's protocol (worker.js tells its messages): each request a
// promise, settled by the answer that carries its id, or by its failure.

let lastId = 0;
// Returns a new request id: one count for every kind, so that a later request has a higher id.
export const nextId = () => ++lastId;

// Returns the channel to a worker made from the script at url: call(type, fields, {id, moved,
// onOutput}) sends a request and returns the promise of its answer, rejected with an Error that
// has superseded set where the worker dropped it as no longer wanted, and onOutput(bytes) hears
// its output; post(message, moved) sends what is no request; onRead(message) hears the worker's
// asks for files; end() ends the worker, and every request still open fails as superseded.
export function channelOf(url, onRead) {
  const worker = new Worker(url);
  const open = new Map();  // id → {resolve, reject, onOutput}
  const failAll = (message, superseded) => {
    for (const { reject } of open.values()) reject(Object.assign(new Error(message), { superseded }));
    open.clear();
  };
  worker.onmessage = ({ data }) => {
    if (data.type === 'read') {
      onRead(data);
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
    else request.reject(Object.assign(new Error(data.message), { superseded: data.superseded }));
  };
  worker.onerror = (event) => {
    event.preventDefault();
    failAll(event.message || 'the page\'s worker failed', false);
  };
  return {
    call(type, fields = {}, { id = nextId(), moved = [], onOutput = null } = {}) {
      return new Promise((resolve, reject) => {
        open.set(id, { resolve, reject, onOutput });
        worker.postMessage({ ...fields, type, id }, moved);
      });
    },
    post: (message, moved) => worker.postMessage(message, moved),
    end() {
      worker.terminate();
      failAll('the pick was replaced', true);
    },
  };
}

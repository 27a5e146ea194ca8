-- Spreads wrk's requests over the REST sessions listed in $SESIONES (one id
-- per line), sending each back in the "Pragma" header as clients do. Each
-- wrk thread takes its own share of the ids, so two threads never send the
-- same session at once. Without $SESIONES no "Pragma" is sent: every call
-- opens a session. Ends with one line for the scripts: "resumen: requests/s
-- p99-ms failures" (socket errors and answers other than 200 together).
local hilos = {}

function setup(thread)
  thread:set("hilo", #hilos)
  hilos[#hilos + 1] = thread
end

-- The requests are formatted once, in init: formatting one on every call
-- cost wrk 2.2 µs of user time a request at 1,000 connections (17.9 against
-- 15.7), CPU that wrk, on the server's cores, took from the server.
local peticiones = {}
local siguiente = 0

function init()
  local archivo = os.getenv("SESIONES")
  if not archivo or archivo == "" then
    peticiones[1] = wrk.format()
    return
  end
  local todos = {}
  for linea in io.lines(archivo) do todos[#todos + 1] = linea end
  local n = tonumber(os.getenv("HILOS_WRK") or "1")
  for i = hilo + 1, #todos, n do
    peticiones[#peticiones + 1] = wrk.format(nil, nil, { ["Pragma"] = "dssession=" .. todos[i] })
  end
end

function request()
  siguiente = siguiente % #peticiones + 1
  return peticiones[siguiente]
end

function done(summary, latency, requests)
  local e = summary.errors
  local fallos = e.connect + e.read + e.write + e.timeout + e.status
  io.write(string.format("resumen: %.0f %.2f %d\n", summary.requests / (summary.duration / 1e6),
                         latency:percentile(99) / 1000, fallos))
end

#!/usr/bin/env python3
"""Opens TLS connections to the server from one source address and holds them.

usage: conexiones.py PORT COUNT SOURCE_ADDRESS SECONDS_TO_HOLD
Prints how many were admitted (handshake done) and how many refused, then
holds the admitted ones open for the given time before closing them all.
"""
import resource
import socket
import ssl
import sys
import time

puerto, cantidad, origen, espera = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], float(sys.argv[4])
blando, duro = resource.getrlimit(resource.RLIMIT_NOFILE)
resource.setrlimit(resource.RLIMIT_NOFILE, (min(duro, cantidad + 256), duro))

contexto = ssl.SSLContext(ssl.PROTOCOL_TLS_CLIENT)
contexto.check_hostname = False
contexto.verify_mode = ssl.CERT_NONE
abiertas, rechazadas = [], 0
inicio = time.monotonic()
for _ in range(cantidad):
    try:
        crudo = socket.create_connection(("127.0.0.1", puerto), timeout=10, source_address=(origen, 0))
        abiertas.append(contexto.wrap_socket(crudo))
    except (OSError, ssl.SSLError):
        rechazadas += 1
print(f"conexiones desde {origen}: {len(abiertas)} admitidas, {rechazadas} rechazadas "
      f"en {time.monotonic() - inicio:.1f} s", flush=True)
time.sleep(espera)
for c in abiertas:
    c.close()

#!/usr/bin/env python3
"""The tests' proxy in front of the CalDAV/CardDAV server: forwards every
request to the server and answers as told for the requests its rules name.

    proxy_dav.py PORT_SERVEUR [REGLE ...]

A rule is VERBE:ACTION[:VALEUR][:FOIS]:
  retard:MS    forwards, then holds the server's answer MS milliseconds
  statut:CODE  answers CODE without forwarding
  coupure      forwards, then closes the connection without an answer
  illisible    forwards, then answers 207 with a body that is not XML
FOIS (default: always) is how many matching requests the rule takes.
The port it listens on (127.0.0.1) is printed on the first line."""

import http.client
import http.server
import socketserver
import sys
import threading
import time

amont = int(sys.argv[1])
regles = []
for texte in sys.argv[2:]:
    morceaux = texte.split(":")
    regle = {"verbe": morceaux[0].upper(), "action": morceaux[1], "valeur": None, "fois": -1}
    if len(morceaux) > 2 and morceaux[2]:
        regle["valeur"] = morceaux[2]
    if len(morceaux) > 3:
        regle["fois"] = int(morceaux[3])
    regles.append(regle)
verrou = threading.Lock()


def regle_pour(verbe):
    with verrou:
        for regle in regles:
            if regle["verbe"] in (verbe, "*") and regle["fois"] != 0:
                if regle["fois"] > 0:
                    regle["fois"] -= 1
                return regle
    return None


class Relais(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def relayer(self):
        longueur = int(self.headers.get("Content-Length") or 0)
        corps = self.rfile.read(longueur) if longueur else b""
        regle = regle_pour(self.command)
        if regle and regle["action"] == "statut":
            code = int(regle["valeur"])
            texte = b"erreur du serveur"
            self.send_response(code)
            self.send_header("Content-Length", str(len(texte)))
            self.send_header("Content-Type", "text/plain")
            self.end_headers()
            self.wfile.write(texte)
            return
        entetes = {k: v for k, v in self.headers.items() if k.lower() not in ("host", "connection", "content-length")}
        connexion = http.client.HTTPConnection("127.0.0.1", amont, timeout=30)
        connexion.request(self.command, self.path, body=corps, headers=entetes)
        reponse = connexion.getresponse()
        donnees = reponse.read()
        statut = reponse.status
        retour = [(k, v) for k, v in reponse.getheaders()
                  if k.lower() not in ("connection", "content-length", "transfer-encoding")]
        connexion.close()
        if regle and regle["action"] == "retard":
            time.sleep(int(regle["valeur"]) / 1000.0)
        if regle and regle["action"] == "coupure":
            self.close_connection = True
            return
        if regle and regle["action"] == "illisible":
            statut, donnees = 207, b"<multistatus pas fini"
        try:
            self.send_response(statut)
            for k, v in retour:
                self.send_header(k, v)
            self.send_header("Content-Length", str(len(donnees)))
            self.end_headers()
            self.wfile.write(donnees)
        except (BrokenPipeError, ConnectionResetError):
            self.close_connection = True

    def __getattr__(self, nom):
        if nom.startswith("do_"):
            return self.relayer
        raise AttributeError(nom)


class Serveur(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


serveur = Serveur(("127.0.0.1", 0), Relais)
print(serveur.server_address[1], flush=True)
serveur.serve_forever()

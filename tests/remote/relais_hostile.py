#!/usr/bin/env python3
"""A hostile relay for Telvane's tests: what a relay site gone wrong, or
anyone who took its place, may send. Listens on 127.0.0.1 (port 0), prints
"PORT <n>" first. The behaviour of dnlservread.php and dnlserwrite.php is
chosen with /_test/mode?lecture=...&formulaire=...; /_test/posts gives the
sizes of the bodies posted back to the answer form.

Reads ("lecture"):
  empty      "empty"
  requete    one phone request ("x util Dupont: reqsoc1"), then "empty"
  enorme     an endless reply, as fast as the socket takes it
  longueur   a reply that announces 100 MB
  goutte     a byte every two seconds, never ending
  coupee     headers that promise more than is sent, then the connection cut
Answer forms ("formulaire"):
  normal     the form with "Reponse" and "OK"
  zones      the form, then 20,000 <textarea> never closed
"""

import json
import socket
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

etat = {"lecture": "empty", "formulaire": "normal", "posts": [], "requete_servie": False}
verrou = threading.Lock()


class Hostile(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def envoyer(self, corps, genre="text/html"):
        if isinstance(corps, str):
            corps = corps.encode("utf-8")
        self.send_response(200)
        self.send_header("Content-Type", genre)
        self.send_header("Content-Length", str(len(corps)))
        self.end_headers()
        self.wfile.write(corps)

    def lecture(self):
        mode = etat["lecture"]
        try:
            if mode == "requete":
                with verrou:
                    premiere = not etat["requete_servie"]
                    etat["requete_servie"] = True
                return self.envoyer("x util Dupont: reqsoc1" if premiere else "empty", "text/plain")
            if mode in ("enorme", "longueur", "goutte", "coupee"):
                self.send_response(200)
                self.send_header("Content-Type", "text/plain")
                if mode == "longueur":
                    self.send_header("Content-Length", str(100 * 1024 * 1024))
                elif mode == "coupee":
                    self.send_header("Content-Length", "5000")
                else:
                    self.send_header("Connection", "close")
                self.end_headers()
                if mode == "coupee":
                    self.wfile.write(b"x util Dupont: reqsoc")
                    self.wfile.flush()
                    self.connection.shutdown(socket.SHUT_RDWR)
                    return None
                bloc = b"x util Dupont: " + b"a" * 65536
                fin = time.time() + 120
                while time.time() < fin:
                    if mode == "goutte":
                        self.wfile.write(b"a")
                        self.wfile.flush()
                        time.sleep(2)
                    else:
                        self.wfile.write(bloc)
                return None
        except (BrokenPipeError, ConnectionResetError, OSError):
            return None
        return self.envoyer("empty", "text/plain")

    def do_GET(self):
        chemin, _, requete = self.path.partition("?")
        page = chemin.lstrip("/")
        if page == "dnlservread.php":
            return self.lecture()
        if page == "dnlserwrite.php":
            formulaire = ("<html><body><form method=post action=\"dnlserwrite.php\">"
                          "<textarea name=Reponse></textarea><input type=submit name=OK value=OK>")
            if etat["formulaire"] == "zones":
                formulaire += "<textarea name=suite>" + "".join("<textarea name=z%d>" % i for i in range(20000))
            formulaire += "</form></body></html>"
            return self.envoyer(formulaire)
        if page == "dnlservdel.php":
            return self.envoyer("ok")
        if page == "_test/mode":
            for morceau in requete.split("&"):
                cle, _, valeur = morceau.partition("=")
                if cle in ("lecture", "formulaire"):
                    etat[cle] = valeur
            etat["requete_servie"] = False
            return self.envoyer("ok")
        if page == "_test/posts":
            with verrou:
                return self.envoyer(json.dumps(etat["posts"]), "application/json")
        return self.envoyer("introuvable")

    def do_POST(self):
        longueur = int(self.headers.get("Content-Length", "0"))
        recus = 0
        while recus < longueur:
            morceau = self.rfile.read(min(1 << 20, longueur - recus))
            if not morceau:
                break
            recus += len(morceau)
        with verrou:
            etat["posts"].append(recus)
        return self.envoyer("ok")


class Serveur(ThreadingHTTPServer):
    daemon_threads = True


def main():
    serveur = Serveur(("127.0.0.1", 0), Hostile)
    print("PORT %d" % serveur.server_address[1], flush=True)
    serveur.serve_forever(poll_interval=0.1)


if __name__ == "__main__":
    main()
